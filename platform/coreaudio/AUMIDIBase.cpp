/*
 * Carries MIDI from a component call to the virtual handlers. ComponentEntryDispatch unpacks the
 * arguments for MIDIEvent or SysEx, which pass them to HandleMidiEvent or HandleSysEx; the
 * versions here report success and do nothing, so a subclass overrides the ones it needs.
 */
#include "platform/coreaudio/AUMIDIBase.h"

OSStatus AUMIDIBase::MIDIEvent(UInt32 status, UInt32 data1, UInt32 data2, UInt32 offsetSampleFrame) {
    // Status 0x93 becomes message 0x90 on channel 3. The data values keep only their low eight
    // bits.
    return HandleMidiEvent(static_cast<UInt8>(status & 0xF0), static_cast<UInt8>(status & 0x0F),
                           static_cast<UInt8>(data1), static_cast<UInt8>(data2), offsetSampleFrame);
}

OSStatus AUMIDIBase::SysEx(const UInt8* data, UInt32 length) { return HandleSysEx(data, length); }

OSStatus AUMIDIBase::HandleMidiEvent(UInt8, UInt8, UInt8, UInt8, UInt32) { return noErr; }

OSStatus AUMIDIBase::HandleSysEx(const UInt8*, UInt32) { return noErr; }

bool AUMIDIBase::CanDo(SInt16 selector) {
    return selector == kMusicDeviceMIDIEventSelect || selector == kMusicDeviceSysExSelect;
}

OSStatus AUMIDIBase::ComponentEntryDispatch(ComponentParameters* params, AUMIDIBase* object) {
    if (params == nullptr || object == nullptr) return paramErr;
    switch (params->what) {
        case kMusicDeviceMIDIEventSelect:
            if (!HasComponentArguments(params, 4)) return paramErr;
            return object->MIDIEvent(ComponentArgument<UInt32>(params, 0), ComponentArgument<UInt32>(params, 1),
                                     ComponentArgument<UInt32>(params, 2), ComponentArgument<UInt32>(params, 3));
        case kMusicDeviceSysExSelect:
            if (!HasComponentArguments(params, 2)) return paramErr;
            return object->SysEx(ComponentArgument<const UInt8*>(params, 0), ComponentArgument<UInt32>(params, 1));
        default:
            // kComponentCanDoSelect ends up here too, so a class that mixes this in has to answer
            // it itself, as AUMIDIEffectBase does.
            return badComponentSelector;
    }
}

/*
 * Routes a music device's component calls to the object that answers them. The dispatcher handles
 * the four instrument and note selectors itself by unpacking the block and calling a virtual
 * method, sends MIDI and SysEx to AUMIDIBase and leaves the rest to AUBase. MIDI events can also
 * skip the parameter block through a plain function pointer, which ends in the same object's
 * MIDIEvent.
 */
#include "platform/coreaudio/MusicDeviceBase.h"

namespace {

// [render thread] The fast MIDI entry: `self` is the instance's storage.
OSStatus midiEventFast(void* self, UInt32 status, UInt32 data1, UInt32 data2, UInt32 offsetSampleFrame) {
    if (self == nullptr) return paramErr;
    // The storage pointer was stored as a ComponentBase, so it must be turned back into that type
    // first. Casting void* straight to MusicDeviceBase would skip any pointer adjustment between
    // base and derived class.
    auto* device = static_cast<MusicDeviceBase*>(static_cast<ComponentBase*>(self));
    return device->MIDIEvent(status, data1, data2, offsetSampleFrame);
}

}  // namespace

OSStatus MusicDeviceBase::PrepareInstrument(MusicDeviceInstrumentID) { return noErr; }

OSStatus MusicDeviceBase::ReleaseInstrument(MusicDeviceInstrumentID) { return noErr; }

// The default starts nothing and leaves the note id unwritten; a device that plays notes overrides
// it together with StopNote.
OSStatus MusicDeviceBase::StartNote(MusicDeviceInstrumentID, MusicDeviceGroupID, NoteInstanceID*, UInt32,
                                    const MusicDeviceNoteParams&) {
    return noErr;
}

OSStatus MusicDeviceBase::StopNote(MusicDeviceGroupID, NoteInstanceID, UInt32) { return noErr; }

MusicDeviceMIDIEventProc MusicDeviceBase::FastDispatchEntry(SInt16 selector) {
    // Other selectors get nullptr, which tells the caller that there is no direct function for
    // them.
    return selector == kMusicDeviceMIDIEventSelect ? midiEventFast : nullptr;
}

bool MusicDeviceBase::CanDo(SInt16 selector) {
    switch (selector) {
        case kMusicDevicePrepareInstrumentSelect:
        case kMusicDeviceReleaseInstrumentSelect:
        case kMusicDeviceStartNoteSelect:
        case kMusicDeviceStopNoteSelect:
            return true;
        default:
            // A selector handled in the dispatcher's own cases must also be listed above, or hosts
            // are told it is unsupported.
            return AUMIDIBase::CanDo(selector) || AUBase::CanDo(selector);
    }
}

OSStatus MusicDeviceBase::ComponentEntryDispatch(ComponentParameters* params, MusicDeviceBase* object) {
    if (params == nullptr || object == nullptr) return paramErr;
    auto need = [&](int count) { return HasComponentArguments(params, count); };
    switch (params->what) {
        case kComponentCanDoSelect:
            if (!need(1)) return paramErr;
            // CanDo is static, not virtual, so the question is answered here, where the name means
            // this class's version.
            return CanDo(ComponentArgument<SInt16>(params, 0)) ? 1 : 0;
        case kMusicDeviceMIDIEventSelect:
        case kMusicDeviceSysExSelect:
            return AUMIDIBase::ComponentEntryDispatch(params, object);
        case kMusicDevicePrepareInstrumentSelect:
            if (!need(1)) return paramErr;
            return object->PrepareInstrument(ComponentArgument<UInt32>(params, 0));
        case kMusicDeviceReleaseInstrumentSelect:
            if (!need(1)) return paramErr;
            return object->ReleaseInstrument(ComponentArgument<UInt32>(params, 0));
        case kMusicDeviceStartNoteSelect: {
            // Five arguments plus the instance make six slots, so with 8-byte slots paramSize must
            // be at least 48.
            if (!need(5)) return paramErr;
            const auto* noteParams = ComponentArgument<const MusicDeviceNoteParams*>(params, 4);
            // StartNote takes the parameters by reference, so a null pointer has to be refused
            // before it is dereferenced.
            if (noteParams == nullptr) return paramErr;
            return object->StartNote(ComponentArgument<UInt32>(params, 0), ComponentArgument<UInt32>(params, 1),
                                     ComponentArgument<NoteInstanceID*>(params, 2),
                                     ComponentArgument<UInt32>(params, 3), *noteParams);
        }
        case kMusicDeviceStopNoteSelect:
            if (!need(3)) return paramErr;
            return object->StopNote(ComponentArgument<UInt32>(params, 0), ComponentArgument<UInt32>(params, 1),
                                    ComponentArgument<UInt32>(params, 2));
        default:
            return AUBase::ComponentEntryDispatch(params, object);
    }
}

/*
 * Adds the in-place property to AUBase's property calls and routes MIDI into effects. The three
 * property methods handle kAudioUnitProperty_InPlaceProcessing themselves through mProcessInPlace
 * and pass other IDs to AUBase. MIDI events reach MIDIEvent by two paths, the component dispatcher
 * or the function that FastDispatchEntry hands out, so both end in the same handler.
 */
#include "platform/coreaudio/AUEffectBase.h"

#include <cstring>

OSStatus AUEffectBase::GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                       UInt32& outDataSize, Boolean& outWritable) {
    if (id == kAudioUnitProperty_InPlaceProcessing) {
        if (scope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
        outDataSize = sizeof(UInt32);
        outWritable = true;
        return noErr;
    }
    return AUBase::GetPropertyInfo(id, scope, element, outDataSize, outWritable);
}

OSStatus AUEffectBase::GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                   void* outData) {
    if (id == kAudioUnitProperty_InPlaceProcessing) {
        const UInt32 value = mProcessInPlace ? 1 : 0;
        // Copied as bytes because outData is untyped; it needs room for the size that
        // GetPropertyInfo reports.
        std::memcpy(outData, &value, sizeof value);
        return noErr;
    }
    return AUBase::GetProperty(id, scope, element, outData);
}

OSStatus AUEffectBase::SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                   const void* inData, UInt32 inDataSize) {
    if (id == kAudioUnitProperty_InPlaceProcessing) {
        if (scope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
        if (inData == nullptr || inDataSize != sizeof(UInt32)) return kAudioUnitErr_InvalidPropertyValue;
        UInt32 value = 0;
        std::memcpy(&value, inData, sizeof value);
        // Any nonzero value turns it on, so a host that writes 2 reads back 1.
        mProcessInPlace = value != 0;
        return noErr;
    }
    return AUBase::SetProperty(id, scope, element, inData, inDataSize);
}

namespace {

// [render thread] The fast MIDI entry: `self` is the instance's storage.
OSStatus midiEventFast(void* self, UInt32 status, UInt32 data1, UInt32 data2, UInt32 offsetSampleFrame) {
    if (self == nullptr) return paramErr;
    // self must have been a ComponentBase pointer before it became void*. The cast goes back
    // through that type first, because with two base classes the address of the whole object need
    // not equal that of a base.
    auto* effect = static_cast<AUMIDIEffectBase*>(static_cast<ComponentBase*>(self));
    return effect->MIDIEvent(status, data1, data2, offsetSampleFrame);
}

}  // namespace

MusicDeviceMIDIEventProc AUMIDIEffectBase::FastDispatchEntry(SInt16 selector) {
    // System-exclusive data has no fast entry and goes through ComponentEntryDispatch.
    return selector == kMusicDeviceMIDIEventSelect ? midiEventFast : nullptr;
}

bool AUMIDIEffectBase::CanDo(SInt16 selector) { return AUMIDIBase::CanDo(selector) || AUBase::CanDo(selector); }

OSStatus AUMIDIEffectBase::ComponentEntryDispatch(ComponentParameters* params, AUMIDIEffectBase* object) {
    if (params == nullptr || object == nullptr) return paramErr;
    switch (params->what) {
        case kComponentCanDoSelect:
            if (!HasComponentArguments(params, 1)) return paramErr;
            return CanDo(ComponentArgument<SInt16>(params, 0)) ? 1 : 0;
        case kMusicDeviceMIDIEventSelect:
        case kMusicDeviceSysExSelect:
            // Passing object as an AUMIDIBase* moves the pointer to that base part of the object.
            return AUMIDIBase::ComponentEntryDispatch(params, object);
        default:
            return AUBase::ComponentEntryDispatch(params, object);
    }
}

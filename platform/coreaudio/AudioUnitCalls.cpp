// The calls a host or a view makes on a unit: each packs its arguments, in
// the order it names them, and calls the unit's entry.

#include "platform/coreaudio/AudioUnit.h"

OSStatus AudioUnitInitialize(AudioUnit unit) { return CallComponentSelector(unit, kAudioUnitInitializeSelect); }

OSStatus AudioUnitUninitialize(AudioUnit unit) { return CallComponentSelector(unit, kAudioUnitUninitializeSelect); }

OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, UInt32* outDataSize, Boolean* outWritable) {
    // The two output pointers are passed on as they are, so the unit writes straight into the
    // caller's variables and nothing is copied back here.
    return CallComponentSelector(unit, kAudioUnitGetPropertyInfoSelect, id, scope, element, outDataSize, outWritable);
}

OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              void* outData, UInt32* ioDataSize) {
    // The entry reads arguments by position, counting from 0: id, scope, element, then the buffer
    // at 3 and the pointer to its size at 4. Reordering them here would still compile, yet the
    // unit would take one for another.
    return CallComponentSelector(unit, kAudioUnitGetPropertySelect, id, scope, element, outData, ioDataSize);
}

OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              const void* inData, UInt32 inDataSize) {
    // Position 4 holds the size itself, whereas the get call puts a pointer there; an entry
    // handling both selectors must read that position with a different type for each.
    return CallComponentSelector(unit, kAudioUnitSetPropertySelect, id, scope, element, inData, inDataSize);
}

OSStatus AudioUnitAddPropertyListener(AudioUnit unit, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                                      void* refCon) {
    return CallComponentSelector(unit, kAudioUnitAddPropertyListenerSelect, id, proc, refCon);
}

OSStatus AudioUnitRemovePropertyListenerWithUserData(AudioUnit unit, AudioUnitPropertyID id,
                                                     AudioUnitPropertyListenerProc proc, void* refCon) {
    // Uses selector 18 and not 11, because this form sends refCon too, which tells apart two
    // registrations of one procedure made with different contexts.
    return CallComponentSelector(unit, kAudioUnitRemovePropertyListenerWithUserDataSelect, id, proc, refCon);
}

OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               AudioUnitParameterValue* outValue) {
    return CallComponentSelector(unit, kAudioUnitGetParameterSelect, id, scope, element, outValue);
}

OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               AudioUnitParameterValue value, UInt32 bufferOffsetInFrames) {
    // The value sits at position 3 as a Float32, where the get call has a pointer to one. The
    // entry has to read it with exactly that type.
    return CallComponentSelector(unit, kAudioUnitSetParameterSelect, id, scope, element, value, bufferOffsetInFrames);
}

OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element) {
    // No id is sent, so scope is at position 0 and element at 1, one place earlier than in the
    // property and parameter calls.
    return CallComponentSelector(unit, kAudioUnitResetSelect, scope, element);
}

OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* inTimeStamp,
                         UInt32 inOutputBusNumber, UInt32 inNumberFrames, AudioBufferList* ioData) {
    // The flags and the buffer list are passed by pointer and work in both directions: the unit
    // may change the flags, and it delivers its audio through ioData.
    return CallComponentSelector(unit, kAudioUnitRenderSelect, ioActionFlags, inTimeStamp, inOutputBusNumber,
                                 inNumberFrames, ioData);
}

OSStatus MusicDeviceMIDIEvent(AudioUnit unit, UInt32 status, UInt32 data1, UInt32 data2, UInt32 offsetSampleFrame) {
    // The MIDI bytes are widened to 32 bits each, not packed into one word. A note-on for key 60
    // at velocity 100 on the first channel is sent as 0x90, 60, 100.
    return CallComponentSelector(unit, kMusicDeviceMIDIEventSelect, status, data1, data2, offsetSampleFrame);
}

OSStatus MusicDeviceSysEx(AudioUnit unit, const UInt8* data, UInt32 length) {
    // Only the pointer is packed, not the bytes, so the caller's buffer has to stay valid for the
    // whole call.
    return CallComponentSelector(unit, kMusicDeviceSysExSelect, data, length);
}

OSStatus MusicDevicePrepareInstrument(AudioUnit unit, MusicDeviceInstrumentID instrument) {
    return CallComponentSelector(unit, kMusicDevicePrepareInstrumentSelect, instrument);
}

OSStatus MusicDeviceReleaseInstrument(AudioUnit unit, MusicDeviceInstrumentID instrument) {
    return CallComponentSelector(unit, kMusicDeviceReleaseInstrumentSelect, instrument);
}

OSStatus MusicDeviceStartNote(AudioUnit unit, MusicDeviceInstrumentID instrument, MusicDeviceGroupID group,
                              NoteInstanceID* outNote, UInt32 offsetSampleFrame, const MusicDeviceNoteParams* params) {
    // outNote stands between the group and the offset, at position 2, and is filled by the unit
    // before the call returns.
    return CallComponentSelector(unit, kMusicDeviceStartNoteSelect, instrument, group, outNote, offsetSampleFrame,
                                 params);
}

OSStatus MusicDeviceStopNote(AudioUnit unit, MusicDeviceGroupID group, NoteInstanceID note, UInt32 offsetSampleFrame) {
    // The instrument is not sent again: the group moves to position 0 and the note id from the
    // start call follows at 1.
    return CallComponentSelector(unit, kMusicDeviceStopNoteSelect, group, note, offsetSampleFrame);
}

OSStatus AudioUnitCarbonViewCreate(AudioUnitCarbonView view, AudioUnit unit, WindowRef window, ControlRef parentControl,
                                   const Float32Point* location, const Float32Point* size, ControlRef* outControl) {
    // The call goes to the view's instance and the unit travels as argument 0. Exchanging the two
    // would compile, as both are ComponentInstance, and would send selector 1 to the unit, where
    // it means initialize.
    return CallComponentSelector(view, kAudioUnitCarbonViewCreateSelect, unit, window, parentControl, location, size,
                                 outControl);
}

OSStatus AudioUnitCarbonViewSetEventListener(AudioUnitCarbonView view, AudioUnitCarbonViewEventListener listener,
                                             void* userData) {
    // The listener and its context form one pair; userData returns as the listener's first
    // argument.
    return CallComponentSelector(view, kAudioUnitCarbonViewSetEventListenerSelect, listener, userData);
}

#pragma once
// MIDI for Audio Units: the mix-in a music device or a MIDI-controlled effect
// takes MIDI through. Each channel message reaches HandleMidiEvent with its
// status byte split into the message (high four bits) and the channel (low
// four bits), whether it came through the MIDI selector or the fast MIDI
// entry; system-exclusive data reaches HandleSysEx. [render thread, or any
// thread the host serialises with rendering]

#include "platform/coreaudio/AudioUnit.h"

class AUBase;

class AUMIDIBase {
public:
    explicit AUMIDIBase(AUBase& base) : mAUBaseInstance(base) {}
    virtual ~AUMIDIBase() = default;
    AUMIDIBase(const AUMIDIBase&) = delete;
    AUMIDIBase& operator=(const AUMIDIBase&) = delete;

    OSStatus MIDIEvent(UInt32 status, UInt32 data1, UInt32 data2, UInt32 offsetSampleFrame);
    OSStatus SysEx(const UInt8* data, UInt32 length);

    // status: the message (0x80 .. 0xF0); channel 0 .. 15. Ignored here.
    virtual OSStatus HandleMidiEvent(UInt8 status, UInt8 channel, UInt8 data1, UInt8 data2, UInt32 startFrame);
    // Ignored here.
    virtual OSStatus HandleSysEx(const UInt8* data, UInt32 length);

    // The MIDI and system-exclusive selectors; badComponentSelector for others.
    static OSStatus ComponentEntryDispatch(ComponentParameters* params, AUMIDIBase* object);
    static bool CanDo(SInt16 selector);

protected:
    AUBase& mAUBaseInstance;
};

#pragma once
// The base of music devices (instruments): an Audio Unit that takes MIDI
// (AUMIDIBase) and answers the music-device selectors (prepare and release an
// instrument, start and stop a note).

#include "platform/coreaudio/AUBase.h"
#include "platform/coreaudio/AUMIDIBase.h"

class MusicDeviceBase : public AUBase, public AUMIDIBase {
public:
    MusicDeviceBase(ComponentInstance instance, UInt32 numInputs, UInt32 numOutputs, UInt32 numGroups = 0,
                    UInt32 numParts = 0)
        : AUBase(instance, numInputs, numOutputs, numGroups, numParts), AUMIDIBase(static_cast<AUBase&>(*this)) {}

    virtual OSStatus PrepareInstrument(MusicDeviceInstrumentID instrument);
    virtual OSStatus ReleaseInstrument(MusicDeviceInstrumentID instrument);
    virtual OSStatus StartNote(MusicDeviceInstrumentID instrument, MusicDeviceGroupID group, NoteInstanceID* outNote,
                               UInt32 offsetSampleFrame, const MusicDeviceNoteParams& params);
    virtual OSStatus StopNote(MusicDeviceGroupID group, NoteInstanceID note, UInt32 offsetSampleFrame);

    // The fast MIDI entry.
    MusicDeviceMIDIEventProc FastDispatchEntry(SInt16 selector) override;

    // MIDI through AUMIDIBase, the music-device selectors, then AUBase's.
    // `object` is what the entry stored: the unit as a ComponentBase.
    static OSStatus ComponentEntryDispatch(ComponentParameters* params, MusicDeviceBase* object);
    static bool CanDo(SInt16 selector);
};

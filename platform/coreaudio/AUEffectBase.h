#pragma once
// The bases of effects: AUEffectBase has one input and one output element
// and answers whether it processes in place (kAudioUnitProperty_InPlaceProcessing,
// global, UInt32, writable); AUMIDIEffectBase is an effect that also takes
// MIDI (AUMIDIBase) through the MIDI selectors and the fast MIDI entry.

#include "platform/coreaudio/AUBase.h"
#include "platform/coreaudio/AUMIDIBase.h"

class AUEffectBase : public AUBase {
public:
    explicit AUEffectBase(ComponentInstance instance, bool processesInPlace = true)
        : AUBase(instance, 1, 1), mProcessInPlace(processesInPlace) {}

    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             UInt32& outDataSize, Boolean& outWritable) override;
    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         void* outData) override;
    OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* inData,
                         UInt32 inDataSize) override;

    bool ProcessesInPlace() const { return mProcessInPlace; }

private:
    bool mProcessInPlace;
};

class AUMIDIEffectBase : public AUEffectBase, public AUMIDIBase {
public:
    explicit AUMIDIEffectBase(ComponentInstance instance, bool processesInPlace = false)
        : AUEffectBase(instance, processesInPlace), AUMIDIBase(static_cast<AUBase&>(*this)) {}

    MusicDeviceMIDIEventProc FastDispatchEntry(SInt16 selector) override;

    // MIDI through AUMIDIBase, then AUBase's selectors.
    static OSStatus ComponentEntryDispatch(ComponentParameters* params, AUMIDIEffectBase* object);
    static bool CanDo(SInt16 selector);
};

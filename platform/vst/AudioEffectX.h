#pragma once
// The VST 2.x extensions of the plug-in base: events, host time, capability
// queries, identity strings, indexed program names, and the host calls that
// go with them (time info, display refresh, edit gestures).

#include "platform/vst/AudioEffect.h"

class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
        : AudioEffect(audioMaster, numPrograms, numParams) {}

    // [audio thread] MIDI and other events for the next block. The base takes
    // none and answers 0; a plug-in that takes them answers 1.
    virtual int32_t processEvents(VstEvents* events) {
        (void)events;
        return 0;
    }
    // [main thread] Asks the host for MIDI events when the plug-in is an
    // instrument or declares it receives MIDI events.
    void resume() override;

    // [main thread] Capability query: 1 yes, -1 no, 0 don't know.
    virtual int32_t canDo(char* text) {
        (void)text;
        return 0;
    }
    virtual bool getEffectName(char* name) {
        (void)name;
        return false;
    }
    virtual bool getVendorString(char* text) {
        (void)text;
        return false;
    }
    virtual bool getProductString(char* text) {
        (void)text;
        return false;
    }
    virtual int32_t getVendorVersion() { return 0; }
    virtual VstPlugCategory getPlugCategory() {
        return (cEffect.flags & effFlagsIsSynth) != 0 ? kPlugCategSynth : kPlugCategUnknown;
    }
    virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text) {
        (void)category;
        (void)index;
        (void)text;
        return false;
    }
    virtual bool canParameterBeAutomated(int32_t index) {
        (void)index;
        return true;
    }
    virtual bool setBypass(bool onOff) {
        (void)onOff;
        return false;
    }
    virtual int32_t getVstVersion() { return kVstVersion; }
    // [main thread] effVendorSpecific: a request that a host and a plug-in
    // agree on between themselves; 0 when it is not understood.
    virtual intptr_t vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) {
        (void)index;
        (void)value;
        (void)ptr;
        (void)opt;
        return 0;
    }

    // Set-up calls.
    void isSynth(bool state = true) { setFlag(effFlagsIsSynth, state); }
    void noTail(bool state = true) { setFlag(effFlagsNoSoundInStop, state); }

    // Host calls.
    // [any thread] The host's time record, or nullptr when it gives none.
    // `filter` is the set of kVst*Valid flags wanted.
    virtual VstTimeInfo* getTimeInfo(int32_t filter);
    // [any thread] Ask the host to re-read names and values.
    virtual bool updateDisplay();
    // [main thread] Bracket a user's edit of one parameter.
    virtual bool beginEdit(int32_t index);
    virtual bool endEdit(int32_t index);
    // [main thread] Ask the host for events (audioMasterWantMidi).
    void wantEvents(int32_t filter = 1);
    // [main thread] Ask the host whether it can do something (1 yes, -1 no, 0 don't know).
    virtual int32_t canHostDo(char* text);
    // [main thread] Ask the host to resize the editor window; true when it did.
    virtual bool sizeWindow(int32_t width, int32_t height);
    // [main thread] The host's sample rate and block size (the plug-in's own
    // when the host does not say); neither is stored.
    virtual double updateSampleRate();
    virtual int32_t updateBlockSize();
    // [main thread] The host's output latency in samples.
    virtual int32_t getOutputLatency();
    // [main thread] Samples of sound after the input stops (effGetTailSize); 0: the default.
    virtual int32_t getGetTailSize() { return 0; }

    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;
};

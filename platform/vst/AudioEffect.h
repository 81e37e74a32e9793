#pragma once
// The VST 2.4 plug-in base classes: AudioEffect owns the AEffect descriptor
// and turns each host request arriving through the descriptor's C entry points
// into a virtual call on the plug-in. AEffEditor is the editor a plug-in may own.
//
// Thread contract, host side: dispatcher requests and parameter calls arrive on
// the host's main thread unless noted; processing and processEvents arrive on
// the host's real-time thread. The classes themselves create no threads and
// take no locks.

#include <cstdint>

#include "platform/vst/VstAbi.h"

class AudioEffect;

// An editor window of a plug-in. The plug-in owns it (AudioEffect's destructor
// deletes it); open/close/idle come from the host's main thread.
class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect) : effect(effect) {}
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    // [main thread] The window's rectangle; *rect stays valid while the editor lives.
    virtual bool getRect(ERect** rect) {
        *rect = nullptr;
        return false;
    }
    // [main thread] Open as a child of the host's window (an X11 window id on Linux).
    virtual bool open(void* parentWindow) {
        systemWindow = parentWindow;
        return false;
    }
    // [main thread]
    virtual void close() { systemWindow = nullptr; }
    // [main thread] Called repeatedly by the host while the window is open.
    virtual void idle() {}
    // [main thread] 0 circular, 1 relative circular, 2 linear.
    virtual bool setKnobMode(int32_t mode) {
        (void)mode;
        return false;
    }
    // [any thread] The plug-in tells its editor of every parameter write, on the
    // writer's thread; an editor moves the matching control here.
    virtual void setParameter(int32_t index, float value) {
        (void)index;
        (void)value;
    }
    virtual bool isOpen() const { return systemWindow != nullptr; }

    AudioEffect* getEffect() const { return effect; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
};

class AudioEffect {
public:
    // [main thread] Sets sample rate 44100, block size 1024, current program 0,
    // one input, two outputs and plug-in version 1.
    AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);
    // Deletes the editor, if any.
    virtual ~AudioEffect();
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    // [any thread] Parameter access; indices come straight from the host.
    virtual void setParameter(int32_t index, float value) {
        (void)index;
        (void)value;
    }
    virtual float getParameter(int32_t index) {
        (void)index;
        return 0.0f;
    }
    // [main thread] Sets the parameter and tells the host, so it can record the edit.
    virtual void setParameterAutomated(int32_t index, float value);

    AEffect* getAeffect() { return &cEffect; }
    audioMasterCallback getAudioMaster() const { return audioMaster; }
    // Registers the plug-in's editor: keeps the pointer and raises effFlagsHasEditor.
    void setEditor(AEffEditor* newEditor);
    AEffEditor* getEditor() const { return editor; }

    // [main thread] effOpen / effClose.
    virtual void open() {}
    virtual void close() {}
    // [main thread] effMainsChanged 0 and 1.
    virtual void suspend() {}
    virtual void resume() {}
    // [main thread] effSetSampleRate / effSetBlockSize, while suspended.
    virtual void setSampleRate(float newSampleRate) { sampleRate = newSampleRate; }
    virtual void setBlockSize(int32_t newBlockSize) { blockSize = newBlockSize; }
    float getSampleRate() const { return sampleRate; }
    int32_t getBlockSize() const { return blockSize; }

    // [audio thread] Overwrites the outputs with sampleFrames samples.
    virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) = 0;

    // [main thread] Programs.
    virtual int32_t getProgram() { return curProgram; }
    virtual void setProgram(int32_t program) { curProgram = program; }
    virtual void setProgramName(char* name) { (void)name; }
    virtual void getProgramName(char* name) { *name = 0; }

    // [main thread] Parameter texts, written into host buffers.
    virtual void getParameterLabel(int32_t index, char* label) {
        (void)index;
        *label = 0;
    }
    virtual void getParameterDisplay(int32_t index, char* text) {
        (void)index;
        *text = 0;
    }
    virtual void getParameterName(int32_t index, char* text) {
        (void)index;
        *text = 0;
    }

    // The dispatcher behind AEffect::dispatcher; subclasses extend it.
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    // Set-up calls, used in constructors.
    void setUniqueID(int32_t id) { cEffect.uniqueID = id; }
    void setNumInputs(int32_t inputs) { cEffect.numInputs = inputs; }
    void setNumOutputs(int32_t outputs) { cEffect.numOutputs = outputs; }
    void canProcessReplacing(bool state = true);
    void programsAreChunks(bool state = true);
    void setInitialDelay(int32_t delay) { cEffect.initialDelay = delay; }

    // The host's interface version (1 when the host does not say).
    virtual int32_t getMasterVersion();

    // Value-to-text helpers a plug-in may use for its display texts (a level
    // in decibels, a frequency and a length from samples, a number, an
    // integer), into a buffer of maxLen + 1 bytes. The engine formats its own
    // texts, so here they only leave an empty text; a subclass may replace them.
    virtual void dB2string(float value, char* text, int32_t maxLen);
    virtual void Hz2string(float samples, char* text, int32_t maxLen);
    virtual void ms2string(float samples, char* text, int32_t maxLen);
    virtual void float2string(float value, char* text, int32_t maxLen);
    virtual void int2string(int32_t value, char* text, int32_t maxLen);

protected:
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);
    void setFlag(int32_t flag, bool state);

    audioMasterCallback audioMaster;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    int32_t blockSize = 1024;
    int32_t numPrograms;
    int32_t numParams;
    int32_t curProgram = 0;
    AEffect cEffect{};

private:
    static intptr_t dispatchEffectClass(AEffect* e, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                        float opt);
    static void processClassAccumulating(AEffect* e, float** inputs, float** outputs, int32_t sampleFrames);
    static void processClassReplacing(AEffect* e, float** inputs, float** outputs, int32_t sampleFrames);
    static void setParameterClass(AEffect* e, int32_t index, float value);
    static float getParameterClass(AEffect* e, int32_t index);
};

// The plug-in's factory under the SDK's name, defined once per product and
// handed to vstPluginMain: creates the plug-in object.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster);

#pragma once
// OstranePlugin: the engine as the Audio Unit face uses it. It answers the
// engine's calls to its host from the Ostrane that owns it: time information
// from the render time stamp and the host's callbacks, automation and edit
// gestures as Audio Unit parameter and event notifications, window sizes
// through the open view, and the host's capabilities from a fixed list.
// Every other host request reaches VST2AUAudioMasterCallback.

#include <cstdint>

#include "engine/VornAudio.h"

class Ostrane;

// The host callback handed to the engine: the product text (33) and the
// display update (42, ends at the owner); every other request answers 0.
intptr_t VST2AUAudioMasterCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                   float opt);

// The host capabilities canHostDo affirms.
extern const char* const asCanDoTbl[];

// Writes the product text for host `name` and host `version` (either may be
// nullptr or empty) into `text` of `size` bytes: "Dravik Ostrane NAME MAJOR",
// or "Dravik Ostrane NAME" without a version. The name is cut to 31 bytes and
// becomes "Logic" when it holds "LOGIC"; the version is cut to 31 bytes and
// at its first "."; the whole text is cut to `size`.
void formatProductText(const char* name, const char* version, char* text, size_t size);

class OstranePlugin : public VornAudio {
public:
    // [main thread] The whole engine, with VST2AUAudioMasterCallback as its host.
    OstranePlugin(Ostrane* owner, EditorFactory makeEditor);

    // [main thread, from the editor] The engine's parameter, then the Audio
    // Unit parameter set and its listeners told, then a value-change event.
    void setParameterAutomated(int32_t index, float value) override;
    int32_t getMasterVersion() override { return 10; }
    void dB2string(float, char*, int32_t) override {}
    void Hz2string(float, char*, int32_t) override {}
    void ms2string(float, char*, int32_t) override {}
    void float2string(float, char*, int32_t) override {}
    void int2string(int32_t, char*, int32_t) override {}
    // [main thread] Mouse down and up in a control of the open view, or a
    // parameter notification without a view; then a gesture event. Always true.
    bool beginEdit(int32_t index) override;
    bool endEdit(int32_t index) override;
    double updateSampleRate() override;
    int32_t updateBlockSize() override;
    // [render thread, or the thread resetting the engine] The owner's time
    // record, filled from the render time stamp and the host's callbacks; never nullptr.
    VstTimeInfo* getTimeInfo(int32_t filter) override;
    int32_t canHostDo(char* text) override;
    // [main thread] Resizes the open view's pane; true either way.
    bool sizeWindow(int32_t width, int32_t height) override;

    Ostrane* const mOwner;

private:
    bool gesture(int32_t index, bool begin);
};

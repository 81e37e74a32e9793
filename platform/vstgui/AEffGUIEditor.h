#pragma once
// The VST editor base of GUI-kit editors: holds the window rectangle the host
// asks for (effEditGetRect), the frame while the window is open, and the knob
// mode; registers itself with the plug-in on construction (editor pointer and
// has-editor flag); forwards the controls' edit gestures to the plug-in.
//
// A subclass sets `rect` in its constructor, creates `frame` in open() and
// deletes it in close(). The base's close() and destructor delete a frame
// still present. All members run on the host's main thread.
//
// The base counts the gestures it passes on, so that close() can end every
// one still open: a window closed in the middle of a drag never hears the
// mouse go up, and a host would otherwise keep the parameter touched.

#include <cstdint>
#include <vector>

#include "platform/vst/AudioEffect.h"
#include "platform/vst/VstAbi.h"
#include "platform/vstgui/CGraphics.h"

class CFrame;

class AEffGUIEditor : public AEffEditor {
public:
    // [main thread] Registers the editor with effect (effect->setEditor(this)).
    explicit AEffGUIEditor(AudioEffect* effect);
    // [main thread] Deletes a frame that is still open.
    ~AEffGUIEditor() override;

    // [main thread] Answers &rect.
    bool getRect(ERect** ppRect) override;
    // [main thread] Keeps the parent window as the system window; true.
    bool open(void* ptr) override;
    // [main thread] Ends every gesture still open, then deletes the frame, if any.
    void close() override;
    // [main thread] Runs the frame's idle: window events, dirty views drawn.
    void idle() override;
    // [main thread] kCircularMode, kRelativCircularMode or kLinearMode; true.
    bool setKnobMode(int32_t val) override;
    long getKnobMode() const { return knobMode; }
    bool isOpen() const override { return frame != nullptr; }

    // [main thread] Edit gestures of the control with this tag: passed to the
    // plug-in's AudioEffectX::beginEdit/endEdit when the tag is a parameter
    // index (0 .. numParams - 1); other tags are not parameters and go nowhere.
    virtual void beginEdit(long index);
    virtual void endEdit(long index);
    // [main thread] Sends endEdit for every gesture begun and not yet ended.
    void endOpenGestures();

    CFrame* getFrame() const { return frame; }

protected:
    ERect rect{};
    CFrame* frame = nullptr;
    long knobMode = kCircularMode;

private:
    // Per parameter index, the gestures begun and not yet ended.
    std::vector<int32_t> openGestures;
};

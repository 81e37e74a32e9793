#pragma once
// OstraneView: the Carbon view of the Audio Unit. It shows the engine's own
// editor inside the pane the host's window gives, drives the editor's idle
// every 50 ms from an event-loop timer, and registers itself with its unit
// (kOstraneProperty_View) so that the engine's edit gestures reach the host's
// view listener. It reaches the engine only through the unit's property
// kOstraneProperty_PluginInstance and the engine's dispatcher (editor open,
// rectangle, idle and close). Both editions use it unchanged.
//
// On this platform the editor opens in the native window the host's Carbon
// window stands for; the GUI kit's frame has no view of its own in the Carbon
// window, so the view places a plain view of the editor's size there to stand
// for it (carrying the frame's native window id), moved by the pane's offsets
// and embedded in the pane. [main thread] for everything.

#include <cstdint>

#include "platform/carbon/CarbonEvents.h"
#include "platform/coreaudio/AUCarbonViewBase.h"
#include "platform/corefoundation/CFBundle.h"

class OstranePlugin;

class OstraneView : public AUCarbonViewBase {
public:
    explicit OstraneView(ComponentInstance instance);
    // Unregisters from the unit, removes the timer, closes the editor, lets go of the bundle.
    ~OstraneView() override;

    // Whether `address` is a view of this module that is still open: the unit
    // takes only such an address as its view.
    static bool isLive(const void* address);

    // Opens the editor in the host's window; 0, or
    // kAudioUnitErr_FailedInitialization without the plug-in's bundle or engine.
    OSStatus CreateUI(Float32 xOffset, Float32 yOffset) override;
    // Sizes the pane (the engine asks through sizeWindow).
    void setSize(int32_t width, int32_t height);
    // The idle timer's procedure: the engine's editor idle.
    static void MyEventLoopTimerCallback(EventLoopTimerRef timer, void* userData);

    // [main thread] The unit is going before its view: the view stops its
    // timer and forgets the engine, so it never reaches a deleted engine.
    void unitClosed();

    // State, in order; all zero until CreateUI.
    OstranePlugin* mPlugin = nullptr;
    int32_t mEditorWidth = 0;
    int32_t mEditorHeight = 0;
    EventLoopTimerUPP mIdleTimerUPP = nullptr;
    EventLoopTimerRef mIdleTimer = nullptr;
    CFBundleRef mBundle = nullptr;
    HIViewRef mEditorView = nullptr;  // stands for the editor's frame; the pane owns it

private:
    void removeTimer();

    OstraneView* mNextLive = nullptr;  // the module's open views
    static OstraneView* sFirstLive;
};

/*
 * Hosts the engine's editor in a Carbon window and keeps it running. CreateUI fetches the engine
 * from the unit, registers the view there, opens the editor, measures it, sizes the pane to match
 * and starts the idle timer. Teardown comes from the destructor or, when the unit goes first, from
 * unitClosed; both stop the timer before closing the editor. Open views are also linked in a
 * module-wide list, which isLive searches.
 */
#include "audiounit/OstraneView.h"

#include <cstdio>

#include "audiounit/Ostrane.h"
#include "audiounit/OstranePlugin.h"
#include "engine/dsp/FastMath.h"
#include "platform/carbon/OSUtils.h"
#include "platform/carbon/Resources.h"
#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/BundleRef.h"
#include "platform/vstgui/CFrame.h"

namespace {

constexpr EventTimerInterval kIdleInterval = 0.05;  // 50 ms

// Carbon rectangles and control sizes are 16-bit, so the value is clamped: 40000 becomes 32767,
// where a bare cast would wrap to -25536.
SInt16 pixels(int32_t v) { return static_cast<SInt16>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

}  // namespace

OstraneView* OstraneView::sFirstLive = nullptr;

OstraneView::OstraneView(ComponentInstance instance) : AUCarbonViewBase(instance, 0.1f) {
    mNextLive = sFirstLive;
    sFirstLive = this;
}

// Compares addresses without dereferencing `address`, so a pointer to a view already destroyed may
// be passed; nullptr gives false.
bool OstraneView::isLive(const void* address) {
    for (const OstraneView* v = sFirstLive; v != nullptr; v = v->mNextLive)
        if (v == address) return true;
    return false;
}

OstraneView::~OstraneView() {
    // `link` is the pointer that leads to the current view, so unlinking the head and unlinking a
    // later view are the same assignment.
    for (OstraneView** link = &sFirstLive; *link != nullptr; link = &(*link)->mNextLive) {
        if (*link == this) {
            *link = mNextLive;
            break;
        }
    }
    AudioUnitSetProperty(mEditAudioUnit, kOstraneProperty_View, kAudioUnitScope_Global, 1, nullptr, sizeof(void*));
    removeTimer();
    // mPlugin is null here if CreateUI never obtained an engine, or if unitClosed has already
    // closed the editor.
    if (mPlugin != nullptr) mPlugin->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    if (mBundle != nullptr) {
        CFRelease(mBundle);
        mBundle = nullptr;
    }
}

// The timer goes before the UPP it calls through. Both fields are cleared, so a second call, as
// when the destructor follows unitClosed, does nothing.
void OstraneView::removeTimer() {
    if (mIdleTimer != nullptr) {
        RemoveEventLoopTimer(mIdleTimer);
        mIdleTimer = nullptr;
    }
    if (mIdleTimerUPP != nullptr) {
        DisposeEventLoopTimerUPP(mIdleTimerUPP);
        mIdleTimerUPP = nullptr;
    }
}

void OstraneView::unitClosed() {
    removeTimer();
    if (mPlugin != nullptr) mPlugin->dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    mPlugin = nullptr;
    mEditAudioUnit = nullptr;
}

OSStatus OstraneView::CreateUI(Float32 xOffset, Float32 yOffset) {
    if (mPlugin == nullptr) {
        UInt32 size = sizeof mPlugin;
        // Starts null so that a unit that writes nothing leaves mPlugin null, which is tested
        // before the editor is touched.
        void* engine = nullptr;
        AudioUnitGetProperty(mEditAudioUnit, kOstraneProperty_PluginInstance, kAudioUnitScope_Global, 1, &engine,
                             &size);
        mPlugin = static_cast<OstranePlugin*>(engine);
    }
    AudioUnitSetProperty(mEditAudioUnit, kOstraneProperty_View, kAudioUnitScope_Global, 1, this, sizeof(void*));

    if (mBundle == nullptr) {
        if (gBundleRef == nullptr) {
            std::puts("ERROR opening the bundle!");
            return kAudioUnitErr_FailedInitialization;
        }
        // Takes a reference of the view's own, once even if CreateUI runs again; the destructor
        // releases it.
        mBundle = static_cast<CFBundleRef>(const_cast<void*>(CFRetain(gBundleRef)));
    }
    // A unit that gave no engine has no editor to show.
    if (mPlugin == nullptr) return kAudioUnitErr_FailedInitialization;
    AEffEditor* editor = mPlugin->getEditor();

    // Opening the bundle's resource map changes the current resource file, so the host's is noted
    // here and put back once the editor is up.
    const ResFileRefNum savedResources = CurResFile();
    const ResFileRefNum bundleResources = CFBundleOpenBundleResourceMap(mBundle);

    mPlugin->dispatcher(effEditOpen, 0, 0, GetWindowNativeHandle(mCarbonWindow), 0.0f);
    ERect* rect = nullptr;
    mPlugin->dispatcher(effEditGetRect, 0, 0, &rect, 0.0f);
    mEditorWidth = rect != nullptr ? rect->right - rect->left : 0;
    mEditorHeight = rect != nullptr ? rect->bottom - rect->top : 0;

    // The editor's frame, at the window's origin, moved by the offsets (each
    // truncated toward zero) and embedded in the pane.
    if (mEditorView == nullptr) {
        // Rect's fields run top, left, bottom, right, hence height before width.
        const Rect bounds{0, 0, pixels(mEditorHeight), pixels(mEditorWidth)};
        if (CreateUserPaneControl(mCarbonWindow, &bounds, 0, &mEditorView) == noErr) {
            auto* gui = dynamic_cast<AEffGUIEditor*>(editor);
            if (gui != nullptr && gui->getFrame() != nullptr)
                SetControlReference(mEditorView, static_cast<SInt64>(gui->getFrame()->getSystemWindowId()));
            HIViewMoveBy(mEditorView, dsp::truncToInt32(xOffset), dsp::truncToInt32(yOffset));
            EmbedControl(mEditorView);
        }
    }
    SizeControl(mCarbonPane, pixels(mEditorWidth), pixels(mEditorHeight));

    UseResFile(savedResources);
    CFBundleCloseBundleResourceMap(mBundle, bundleResources);

    if (mIdleTimer == nullptr) {
        mIdleTimerUPP = NewEventLoopTimerUPP(MyEventLoopTimerCallback);
        // The timer carries the engine's pointer, not the view's, so it must be removed before the
        // engine is deleted.
        if (InstallEventLoopTimer(GetCurrentEventLoop(), 0, kIdleInterval, mIdleTimerUPP, mPlugin, &mIdleTimer) !=
            noErr)
            SysBeep(1);
    }
    return noErr;
}

void OstraneView::setSize(int32_t width, int32_t height) { SizeControl(mCarbonPane, pixels(width), pixels(height)); }

void OstraneView::MyEventLoopTimerCallback(EventLoopTimerRef, void* userData) {
    auto* engine = static_cast<OstranePlugin*>(userData);
    if (engine != nullptr) engine->dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
}

#pragma once
// The base of Carbon views of Audio Units. A host opens the view component,
// asks it to create the view for a unit in one of its windows
// (kAudioUnitCarbonViewCreateSelect: the base makes a pane of the given size
// at the given place in the parent view and calls CreateUI with that place),
// and may register a listener for the view's mouse events in controls. The
// pane is the view's own and goes with it; the host closes the view before
// it disposes the window. [main thread] for everything.

#include "platform/coreaudio/AudioUnit.h"
#include "platform/coreaudio/ComponentBase.h"

class AUCarbonViewBase : public ComponentBase {
public:
    explicit AUCarbonViewBase(ComponentInstance instance, Float32 notificationInterval = 0.1f)
        : ComponentBase(instance), mNotificationInterval(notificationInterval) {}
    // Disposes the pane.
    ~AUCarbonViewBase() override;

    OSStatus CreateCarbonView(AudioUnit unit, WindowRef window, ControlRef parentControl, const Float32Point& location,
                              const Float32Point& size, ControlRef& outPane);
    // Builds the view's contents in the pane; the offsets are the pane's place in the window.
    virtual OSStatus CreateUI(Float32 xOffset, Float32 yOffset);
    // Embeds a control in the pane.
    OSStatus EmbedControl(ControlRef control);
    void SetEventListener(AudioUnitCarbonViewEventListener listener, void* userData) {
        mEventListener = listener;
        mEventListenerUserData = userData;
    }

    AudioUnit GetEditAudioUnit() const { return mEditAudioUnit; }
    WindowRef GetCarbonWindow() const { return mCarbonWindow; }
    ControlRef GetCarbonPane() const { return mCarbonPane; }
    AudioUnitCarbonViewEventListener GetEventListener() const { return mEventListener; }
    void* GetEventListenerUserData() const { return mEventListenerUserData; }
    Float32 GetNotificationInterval() const { return mNotificationInterval; }

    // The Carbon-view selectors, then ComponentBase's.
    static OSStatus ComponentEntryDispatch(ComponentParameters* params, AUCarbonViewBase* object);
    static bool CanDo(SInt16 selector);

protected:
    AudioUnit mEditAudioUnit = nullptr;
    WindowRef mCarbonWindow = nullptr;
    ControlRef mCarbonPane = nullptr;
    AudioUnitCarbonViewEventListener mEventListener = nullptr;
    void* mEventListenerUserData = nullptr;
    Float32 mNotificationInterval;
};

/*
 * Puts an Audio Unit's editor into a Carbon window. ComponentEntryDispatch unpacks a host's
 * component call for CreateCarbonView or SetEventListener and leaves other selectors to
 * ComponentBase. CreateCarbonView records the unit and window, makes a user pane, embeds it in the
 * parent if there is one, then calls the virtual CreateUI, whose overrides can add controls
 * through EmbedControl because the pane exists by then.
 */
#include "platform/coreaudio/AUCarbonViewBase.h"

#include <cmath>

namespace {

// Converts to 16-bit window coordinates, dropping the fraction: 10.9 gives 10. The negated test
// also catches NaN, which fails every comparison, so the cast sees only values that fit.
SInt16 pixels(Float32 v) {
    if (!(v > -32768.0f)) return -32768;
    if (v > 32767.0f) return 32767;
    return static_cast<SInt16>(v);
}

}  // namespace

AUCarbonViewBase::~AUCarbonViewBase() { DisposeControl(mCarbonPane); }

OSStatus AUCarbonViewBase::CreateCarbonView(AudioUnit unit, WindowRef window, ControlRef parentControl,
                                            const Float32Point& location, const Float32Point& size,
                                            ControlRef& outPane) {
    outPane = nullptr;
    // A pane left by a create that failed at a later step also counts, since the member stays set
    // until the destructor.
    if (mCarbonPane != nullptr) return kAudioUnitErr_CannotDoInCurrentContext;  // one view per component instance
    mEditAudioUnit = unit;
    mCarbonWindow = window;
    // A Rect is ordered top, left, bottom, right, so y comes first: location (10, 20) with size
    // (300, 200) gives 20, 10, 220, 310.
    const Rect bounds{pixels(location.y), pixels(location.x), pixels(location.y + size.y), pixels(location.x + size.x)};
    OSStatus result = CreateUserPaneControl(window, &bounds, 0, &mCarbonPane);
    if (result != noErr) return result;
    if (parentControl != nullptr) {
        result = ::EmbedControl(mCarbonPane, parentControl);
        if (result != noErr) return result;
    }
    result = CreateUI(location.x, location.y);
    if (result != noErr) return result;
    // The caller gets the pane only once each step has worked; until then outPane is null.
    outPane = mCarbonPane;
    return noErr;
}

OSStatus AUCarbonViewBase::CreateUI(Float32, Float32) { return noErr; }

OSStatus AUCarbonViewBase::EmbedControl(ControlRef control) {
    if (mCarbonPane == nullptr) return errInvalidControl;
    return ::EmbedControl(control, mCarbonPane);
}

bool AUCarbonViewBase::CanDo(SInt16 selector) {
    return selector == kAudioUnitCarbonViewCreateSelect || selector == kAudioUnitCarbonViewSetEventListenerSelect ||
           ComponentBase::CanDo(selector);
}

OSStatus AUCarbonViewBase::ComponentEntryDispatch(ComponentParameters* params, AUCarbonViewBase* object) {
    if (params == nullptr || object == nullptr) return paramErr;
    switch (params->what) {
        case kComponentCanDoSelect:
            if (!HasComponentArguments(params, 1)) return paramErr;
            // The answer travels in the OSStatus result, so 1 means yes here and is not an error
            // code.
            return CanDo(ComponentArgument<SInt16>(params, 0)) ? 1 : 0;
        case kAudioUnitCarbonViewCreateSelect: {
            if (!HasComponentArguments(params, 6)) return paramErr;
            const auto* location = ComponentArgument<const Float32Point*>(params, 3);
            const auto* size = ComponentArgument<const Float32Point*>(params, 4);
            auto* outControl = ComponentArgument<ControlRef*>(params, 5);
            // These pointers are dereferenced in the call below, so they must be checked first;
            // the parent control may be null.
            if (location == nullptr || size == nullptr || outControl == nullptr) return paramErr;
            return object->CreateCarbonView(ComponentArgument<AudioUnit>(params, 0),
                                            ComponentArgument<WindowRef>(params, 1),
                                            ComponentArgument<ControlRef>(params, 2), *location, *size, *outControl);
        }
        case kAudioUnitCarbonViewSetEventListenerSelect:
            if (!HasComponentArguments(params, 2)) return paramErr;
            object->SetEventListener(ComponentArgument<AudioUnitCarbonViewEventListener>(params, 0),
                                     ComponentArgument<void*>(params, 1));
            return noErr;
        default:
            return ComponentBase::ComponentEntryDispatch(params, object);
    }
}

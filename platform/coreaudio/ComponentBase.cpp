/*
 * Answers the selectors common to all components once an object exists. Open is among those CanDo
 * accepts, but the dispatcher does not handle it, since opening is what creates the object.
 */
#include "platform/coreaudio/ComponentBase.h"

bool ComponentBase::CanDo(SInt16 selector) {
    return selector == kComponentOpenSelect || selector == kComponentCloseSelect || selector == kComponentCanDoSelect ||
           selector == kComponentVersionSelect;
}

OSStatus ComponentBase::ComponentEntryDispatch(ComponentParameters* params, ComponentBase* object) {
    if (params == nullptr || object == nullptr) return paramErr;
    switch (params->what) {
        case kComponentCloseSelect:
            // Runs before delete because virtual calls still reach the derived class here; inside
            // the base destructor they no longer would.
            object->PreDestructor();
            delete object;
            return noErr;
        case kComponentVersionSelect:
            // The version travels in the result, so the default answer of 1 is a version and not
            // an error.
            return object->Version();
        case kComponentCanDoSelect:
            if (!HasComponentArguments(params, 1)) return paramErr;
            return CanDo(ComponentArgument<SInt16>(params, 0)) ? 1 : 0;
        default:
            return badComponentSelector;
    }
}

#pragma once
// The base of every component object: the instance it serves, the steps run
// after construction and before destruction, its version, and the dispatcher
// of the selectors every component answers (close, version, can-do).
// Component objects are made by their entry on the open selector.

#include "platform/coreaudio/Components.h"

class ComponentBase {
public:
    explicit ComponentBase(ComponentInstance instance) : mComponentInstance(instance) {}
    virtual ~ComponentBase() = default;
    ComponentBase(const ComponentBase&) = delete;
    ComponentBase& operator=(const ComponentBase&) = delete;

    // [main thread] Run by the entry right after construction and right before deletion.
    virtual void PostConstructor() {}
    virtual void PreDestructor() {}
    // [any thread] The version selector's answer.
    virtual OSStatus Version() { return 1; }

    ComponentInstance GetComponentInstance() const { return mComponentInstance; }

    // Close (the pre-destruction step, then the object is deleted), version
    // and can-do; any other selector is badComponentSelector.
    static OSStatus ComponentEntryDispatch(ComponentParameters* params, ComponentBase* object);
    // Whether this level answers `selector`.
    static bool CanDo(SInt16 selector);

protected:
    ComponentInstance mComponentInstance;
};

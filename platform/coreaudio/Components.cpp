/*
 * Keeps the list of registered components and turns an entry into an open instance that can be
 * called. An entry is registered, found by description, and opened, which allocates the instance
 * and sends it the open selector; later calls pass through CallComponent to the entry with the
 * storage attached to the instance. Closing sends the close selector and frees the instance. The
 * list head is shared by registration, removal and search.
 */
#include "platform/coreaudio/Components.h"

#include <cstdlib>
#include <new>

// The record owns one reference to name, taken at registration and released on removal.
struct ComponentRecord {
    ComponentDescription description;
    ComponentRoutine entry;
    CFStringRef name;
    Component next;
};

namespace {

Component registry = nullptr;

bool isOpen(ComponentInstance instance) { return instance != nullptr && instance->magic == kComponentInstanceMagic; }

// Zero in the wanted field is a wildcard; zero in the component's own field is not, and matches
// only a wanted zero.
bool matches(UInt32 wanted, UInt32 have) { return wanted == 0 || wanted == have; }

}  // namespace

void SetComponentInstanceStorage(ComponentInstance instance, void* storage) {
    if (isOpen(instance)) instance->storage = storage;
}

void* GetComponentInstanceStorage(ComponentInstance instance) { return isOpen(instance) ? instance->storage : nullptr; }

OSStatus CallComponent(ComponentInstance instance, ComponentParameters* params) {
    if (!isOpen(instance) || instance->entry == nullptr || params == nullptr) return badComponentSelector;
    return instance->entry(params, instance->storage);
}

Component RegisterComponentEntry(const ComponentDescription* description, ComponentRoutine entry, CFStringRef name) {
    if (description == nullptr || entry == nullptr) return nullptr;
    // name starts as nullptr and is retained only after the allocation succeeds, so the failure
    // path has nothing to release.
    auto* c = new (std::nothrow) ComponentRecord{*description, entry, nullptr, nullptr};
    if (c == nullptr) return nullptr;
    c->name = static_cast<CFStringRef>(CFRetain(name));
    // Walks the links themselves, not the records, so an empty list needs no special case.
    // Appending at the tail makes searches return components in registration order.
    Component* link = &registry;
    while (*link != nullptr) link = &(*link)->next;
    *link = c;
    return c;
}

OSErr UnregisterComponent(Component component) {
    for (Component* link = &registry; *link != nullptr; link = &(*link)->next) {
        if (*link == component) {
            *link = component->next;
            CFRelease(component->name);
            delete component;
            return noErr;
        }
    }
    return invalidComponentID;
}

Component FindNextComponent(Component after, const ComponentDescription* looking) {
    Component c = registry;
    if (after != nullptr) {
        while (c != nullptr && c != after) c = c->next;
        // A component no longer in the list ends the search instead of restarting it from the
        // head.
        if (c == nullptr) return nullptr;
        c = c->next;
    }
    for (; c != nullptr; c = c->next) {
        if (looking == nullptr) return c;
        const ComponentDescription& d = c->description;
        // Flags are compared only where the mask has bits. With mask 0x3 and wanted flags 0x1, a
        // component with 0x5 matches (1 == 1) and one with 0x3 does not (3 != 1); a mask of 0
        // accepts any flags.
        if (matches(looking->componentType, d.componentType) &&
            matches(looking->componentSubType, d.componentSubType) &&
            matches(looking->componentManufacturer, d.componentManufacturer) &&
            (d.componentFlags & looking->componentFlagsMask) == (looking->componentFlags & looking->componentFlagsMask))
            return c;
    }
    return nullptr;
}

OSErr GetComponentInfo(Component component, ComponentDescription* description, CFStringRef* name) {
    if (component == nullptr) return invalidComponentID;
    if (description != nullptr) *description = component->description;
    // Lent without a retain: a caller keeping the name beyond the component's removal must retain
    // it.
    if (name != nullptr) *name = component->name;
    return noErr;
}

OSStatus OpenAComponent(Component component, ComponentInstance* outInstance) {
    if (outInstance == nullptr) return paramErr;
    *outInstance = nullptr;
    if (component == nullptr) return invalidComponentID;
    auto* instance =
        new (std::nothrow) ComponentInstanceRecord{kComponentInstanceMagic, component, component->entry, nullptr};
    if (instance == nullptr) return memFullErr;
    // The magic is already set at this point, because SetComponentInstanceStorage ignores an
    // instance without it and the entry attaches its object during this call.
    ComponentParameters open = ComponentArguments(instance, kComponentOpenSelect, instance);
    const OSStatus result = component->entry(&open, nullptr);
    // No close selector follows a failed open, so the entry must itself have freed whatever it
    // made.
    if (result != noErr) {
        instance->magic = 0;
        delete instance;
        return result;
    }
    *outInstance = instance;
    return noErr;
}

OSStatus CloseComponent(ComponentInstance instance) {
    if (!isOpen(instance)) return invalidComponentID;
    // The instance is freed whatever the entry answers, so even after an error result the caller
    // must not use it or close it again.
    const OSStatus result = CallComponentSelector(instance, kComponentCloseSelect);
    instance->magic = 0;
    delete instance;
    return result;
}

OSStatus GetComponentVersion(ComponentInstance instance) {
    return CallComponentSelector(instance, kComponentVersionSelect);
}

OSStatus CallComponentCanDo(ComponentInstance instance, SInt16 selector) {
    return CallComponentSelector(instance, kComponentCanDoSelect, selector);
}

Component GetComponentOf(ComponentInstance instance) { return isOpen(instance) ? instance->component : nullptr; }

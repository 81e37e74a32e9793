#pragma once
// The Component Manager: how a host finds a component (by type, subtype and
// manufacturer), opens instances of it and calls them. Every call reaches the
// component's entry as one parameter block and the instance's storage (the
// object the entry made on open).
//
// The parameter block, laid out here once for both sides of a call:
//
//   offset 0  UInt8   flags       0
//   offset 1  UInt8   paramSize   bytes of the slots in use: (1 + arguments) x sizeof(ComponentSlot)
//   offset 2  SInt16  what        the selector
//   offset 8  ComponentSlot params[kComponentMaxSlots]
//
// Slot 0 holds the instance the call is for (for the open selector, the new
// instance); the call's arguments follow in the order the call names them,
// argument i in slot i + 1. Every slot is pointer-sized: a pointer as itself,
// an integer widened (signed or unsigned by its type), a Float32 by its bit
// pattern in the slot's low 32 bits. ComponentArguments packs a block and
// ComponentArgument reads one; an entry checks with HasComponentArguments
// that the block holds the arguments a selector needs before it reads them.
//
// Instances are records shared by the host and the component's module.

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/MacTypes.h"

using ComponentSlot = uintptr_t;
inline constexpr int kComponentMaxSlots = 16;

struct ComponentParameters {
    UInt8 flags;
    UInt8 paramSize;
    SInt16 what;
    ComponentSlot params[kComponentMaxSlots];
};
static_assert(offsetof(ComponentParameters, params) == sizeof(ComponentSlot), "slots follow the header");
static_assert(kComponentMaxSlots * sizeof(ComponentSlot) <= 255, "paramSize counts the slots' bytes");

// Selectors every component answers.
enum : SInt16 {
    kComponentOpenSelect = -1,
    kComponentCloseSelect = -2,
    kComponentCanDoSelect = -3,  // argument: the selector asked about (SInt16); result 1 or 0
    kComponentVersionSelect = -4,  // result: the component's version
};

inline constexpr OSStatus badComponentSelector = static_cast<OSStatus>(0x80008002);
inline constexpr OSErr invalidComponentID = -3000;

struct ComponentDescription {
    OSType componentType;
    OSType componentSubType;
    OSType componentManufacturer;
    UInt32 componentFlags;
    UInt32 componentFlagsMask;  // 0 in a search: every flag matches
};

struct ComponentInstanceRecord;
using ComponentInstance = ComponentInstanceRecord*;
struct ComponentRecord;
using Component = ComponentRecord*;

// A component's entry: the parameter block and the instance's storage
// (nullptr until the open selector has stored an object).
using ComponentRoutine = OSStatus (*)(ComponentParameters* params, void* storage);

struct ComponentInstanceRecord {
    uint32_t magic;  // kComponentInstanceMagic while open
    Component component;
    ComponentRoutine entry;
    void* storage;
};
inline constexpr uint32_t kComponentInstanceMagic = 0x434D5031;  // 'CMP1'

// ---- the instance side ----
void SetComponentInstanceStorage(ComponentInstance instance, void* storage);
void* GetComponentInstanceStorage(ComponentInstance instance);

// ---- slots ----
template <typename T>
ComponentSlot ToComponentSlot(T value) {
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
        return reinterpret_cast<ComponentSlot>(value);
    } else if constexpr (std::is_same_v<T, Float32>) {
        UInt32 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return static_cast<ComponentSlot>(bits);
    } else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "slots hold pointers, integers and Float32");
        static_assert(sizeof(T) <= sizeof(ComponentSlot), "one slot per argument");
        if constexpr (std::is_signed_v<T>)
            return static_cast<ComponentSlot>(static_cast<intptr_t>(value));
        else
            return static_cast<ComponentSlot>(value);
    }
}

template <typename T>
T FromComponentSlot(ComponentSlot slot) {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(slot);
    } else if constexpr (std::is_same_v<T, Float32>) {
        const auto bits = static_cast<UInt32>(slot);
        Float32 value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    } else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "slots hold pointers, integers and Float32");
        return static_cast<T>(slot);
    }
}

// Whether the block holds `count` arguments after the instance.
inline bool HasComponentArguments(const ComponentParameters* params, int count) {
    return params != nullptr && count + 1 <= kComponentMaxSlots &&
           params->paramSize >= static_cast<size_t>(count + 1) * sizeof(ComponentSlot) &&
           params->paramSize <= kComponentMaxSlots * sizeof(ComponentSlot);
}

// Argument `index` (0: the call's first) as T; check HasComponentArguments first.
template <typename T>
T ComponentArgument(const ComponentParameters* params, int index) {
    return FromComponentSlot<T>(params->params[index + 1]);
}

// A block for `selector` on `instance` with these arguments.
template <typename... Args>
ComponentParameters ComponentArguments(ComponentInstance instance, SInt16 selector, Args... args) {
    static_assert(sizeof...(Args) + 1 <= kComponentMaxSlots, "too many arguments for one block");
    ComponentParameters p{};
    p.what = selector;
    p.paramSize = static_cast<UInt8>((sizeof...(Args) + 1) * sizeof(ComponentSlot));
    p.params[0] = ToComponentSlot(instance);
    int i = 1;
    ((p.params[i++] = ToComponentSlot(args)), ...);
    return p;
}

// ---- the host side ----
// Calls the instance's entry with the block; badComponentSelector for no open instance.
OSStatus CallComponent(ComponentInstance instance, ComponentParameters* params);

template <typename... Args>
OSStatus CallComponentSelector(ComponentInstance instance, SInt16 selector, Args... args) {
    ComponentParameters p = ComponentArguments(instance, selector, args...);
    return CallComponent(instance, &p);
}

// The registry of components, kept by the module that calls these (the host).
// Registers a component with its entry and name (the registry keeps its own
// reference to the name); nullptr when the memory cannot be had.
Component RegisterComponentEntry(const ComponentDescription* description, ComponentRoutine entry, CFStringRef name);
// Removes a component; its instances must be closed first.
OSErr UnregisterComponent(Component component);
// The next registered component after `after` (nullptr: from the start) that
// matches `looking`: zero codes match anything, flags compare under the mask.
Component FindNextComponent(Component after, const ComponentDescription* looking);
// The component's description and name (borrowed); either out pointer may be nullptr.
OSErr GetComponentInfo(Component component, ComponentDescription* description, CFStringRef* name);
// Opens an instance: the entry's open selector. The result is the open's, in
// full 32 bits; on failure nothing stays open.
OSStatus OpenAComponent(Component component, ComponentInstance* outInstance);
// Closes an instance: the entry's close selector, then the instance is freed.
OSStatus CloseComponent(ComponentInstance instance);
// The version selector's result.
OSStatus GetComponentVersion(ComponentInstance instance);
// The can-do selector's result for `selector` (1 yes, 0 no).
OSStatus CallComponentCanDo(ComponentInstance instance, SInt16 selector);
Component GetComponentOf(ComponentInstance instance);

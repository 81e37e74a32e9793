#pragma once
// What the Audio Unit state fuzz target and the seed writer share: the unit's
// component registered in this program under the product's own entry (with
// the editor factory the product gives it), a unit opened on it as a host
// opens one, and its class-info state read and set through the property
// calls a host makes. The state's "data" blob is what the seeds and the
// fuzz inputs carry after their two shape bytes (see au_state_fuzz.cpp).

#include <cstdint>
#include <vector>

#include "FuzzCommon.h"
#include "audiounit/OstraneEntry.h"
#include "editor/EditorFactory.h"
#include "platform/coreaudio/AudioUnit.h"
#include "platform/coreaudio/Components.h"
#include "platform/corefoundation/CoreFoundation.h"

namespace aufuzz {

using fuzzcommon::fail;

inline OSStatus entry(ComponentParameters* params, void* object) {
    return ostraneEntry(params, object, makeVornEditor);
}

// One open instance of the edition's unit; the component is registered for
// its life.
class Unit {
public:
    Unit() {
        const ComponentDescription description{static_cast<OSType>(Traits::kAudioUnitType),
                                               static_cast<OSType>(Traits::kUniqueId),
                                               static_cast<OSType>(kAudioUnitManufacturer), 0, 0};
        component_ = RegisterComponentEntry(&description, &entry, CFSTR("Cordane3"));
        if (component_ == nullptr || OpenAComponent(component_, &unit_) != noErr) fail();
    }
    ~Unit() {
        CloseComponent(unit_);
        UnregisterComponent(component_);
    }
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    AudioUnit unit() const { return unit_; }

    // The class-info state, a new reference the caller releases; nullptr when the unit gives none.
    CFPropertyListRef save() const {
        CFPropertyListRef state = nullptr;
        UInt32 size = sizeof state;
        if (AudioUnitGetProperty(unit_, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state, &size) !=
            noErr)
            return nullptr;
        return state;
    }
    OSStatus restore(CFPropertyListRef state) const {
        return AudioUnitSetProperty(unit_, kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, &state,
                                    sizeof state);
    }

private:
    Component component_ = nullptr;
    AudioUnit unit_ = nullptr;
};

// The value under `key` of a state (borrowed); nullptr when there is none or
// the state is not a dictionary.
inline CFTypeRef valueOf(CFPropertyListRef state, CFStringRef key) {
    if (CFGetTypeID(state) != CFDictionaryGetTypeID()) return nullptr;
    return CFDictionaryGetValue(static_cast<CFDictionaryRef>(state), key);
}

// The bytes of a state's "data" blob; empty when it has none.
inline std::vector<UInt8> blobOf(CFPropertyListRef state) {
    const CFTypeRef value = valueOf(state, CFSTR("data"));
    if (CFGetTypeID(value) != CFDataGetTypeID()) return {};
    const auto data = static_cast<CFDataRef>(value);
    const UInt8* bytes = CFDataGetBytePtr(data);
    return bytes == nullptr ? std::vector<UInt8>{} : std::vector<UInt8>(bytes, bytes + CFDataGetLength(data));
}

}  // namespace aufuzz

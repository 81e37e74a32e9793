// The class-info state: a dictionary of the unit's codes, its preset name
// and the whole program table as one blob (ProgramBankBlob):
//
//   offset 0             int32    program count P
//   offset 4             int32    parameter count N
//   offset 8             int32    current program
//   offset 12            float32  P x N values, program by program
//   offset 12 + 4 P N    char[32] P names, NUL-terminated, the rest 0
//
// Words are in the byte order of the processor that wrote them; a reader
// that finds the first word at 0x10000 or more swaps the header and the
// values (never the names). The reader clamps the blob to the program table
// and to its own data; see Ostrane.h.

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "audiounit/Ostrane.h"
#include "audiounit/OstranePlugin.h"
#include "platform/corefoundation/CoreFoundation.h"

namespace {

constexpr int32_t kBlobHeaderSize = 12;
constexpr int32_t kBlobNameSize = 32;

void putWord(unsigned char* at, uint32_t word) { std::memcpy(at, &word, sizeof word); }

uint32_t wordAt(const UInt8* at, bool swap) {
    uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return swap ? __builtin_bswap32(word) : word;
}

void setNumber(CFMutableDictionaryRef dictionary, CFStringRef key, SInt32 value) {
    CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt32Type, &value);
    if (number == nullptr) throw std::bad_alloc();
    CFDictionarySetValue(dictionary, key, number);
    CFRelease(number);
}

// The SInt32 under `key`, when there is a number there.
bool numberOf(CFDictionaryRef dictionary, CFStringRef key, SInt32* value) {
    const void* found = CFDictionaryGetValue(dictionary, key);
    if (CFGetTypeID(found) != CFNumberGetTypeID()) return false;
    CFNumberGetValue(static_cast<CFNumberRef>(found), kCFNumberSInt32Type, value);  // as SInt32, exact or not
    return true;
}

}  // namespace

OSStatus Ostrane::SaveState(CFPropertyListRef* outData) {
    if (outData == nullptr) return kAudioUnitErr_InvalidParameter;
    const int32_t programs = mAEffect->numPrograms;
    const int32_t params = mAEffect->numParams;

    CFDataRef blob = nullptr;
    if (params > 0) {
        const size_t length =
            static_cast<size_t>(4 * params + kBlobNameSize) * static_cast<size_t>(programs) + kBlobHeaderSize;
        std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[length]);
        if (buffer != nullptr) {  // without it the state has no "data"
            std::memset(buffer.get(), 0, length);
            putWord(buffer.get(), static_cast<uint32_t>(programs));
            putWord(buffer.get() + 4, static_cast<uint32_t>(params));
            putWord(buffer.get() + 8, static_cast<uint32_t>(mPlugin->getProgram()));
            unsigned char* at = buffer.get() + kBlobHeaderSize;
            for (int32_t j = 0; j < programs; ++j) {
                for (int32_t i = 0; i < params; ++i, at += 4) {
                    const float value = getParameterIndexed(j, i);
                    std::memcpy(at, &value, sizeof value);
                }
            }
            for (int32_t j = 0; j < programs; ++j, at += kBlobNameSize)
                mPlugin->getProgramNameIndexed(0, j, reinterpret_cast<char*>(at));
            blob = CFDataCreate(nullptr, buffer.get(), static_cast<CFIndex>(length));
        }
    }

    CFMutableDictionaryRef state =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    if (state == nullptr) {
        CFRelease(blob);
        throw std::bad_alloc();
    }
    try {
        setNumber(state, CFSTR("version"), 0);
        setNumber(state, CFSTR("type"), Traits::kAudioUnitType);
        setNumber(state, CFSTR("subtype"), Traits::kUniqueId);
        setNumber(state, CFSTR("manufacturer"), kAudioUnitManufacturer);
    } catch (...) {
        CFRelease(state);
        CFRelease(blob);
        throw;
    }
    AUPreset preset{};
    if (DispatchGetProperty(kAudioUnitProperty_CurrentPreset, kAudioUnitScope_Global, 0, &preset) == noErr &&
        preset.presetName != nullptr)
        CFDictionarySetValue(state, CFSTR("name"), preset.presetName);
    if (blob != nullptr) {
        CFDictionarySetValue(state, CFSTR("data"), blob);
        CFRelease(blob);
    }
    *outData = state;
    return noErr;
}

OSStatus Ostrane::RestoreState(CFPropertyListRef data) {
    if (data == nullptr) return kAudioUnitErr_InvalidParameter;
    if (CFGetTypeID(data) != CFDictionaryGetTypeID()) return kAudioUnitErr_InvalidPropertyValue;
    const auto state = static_cast<CFDictionaryRef>(data);

    SInt32 version = -1;
    SInt32 subtype = 0;
    SInt32 manufacturer = 0;
    if (!numberOf(state, CFSTR("version"), &version) || (version != 0 && version != 0x1001))
        return kAudioUnitErr_InvalidPropertyValue;
    if (!numberOf(state, CFSTR("subtype"), &subtype) || subtype != Traits::kUniqueId)
        return kAudioUnitErr_InvalidPropertyValue;
    if (!numberOf(state, CFSTR("manufacturer"), &manufacturer) || manufacturer != kAudioUnitManufacturer)
        return kAudioUnitErr_InvalidPropertyValue;

    AUPreset present{};
    if (DispatchGetProperty(kAudioUnitProperty_CurrentPreset, kAudioUnitScope_Global, 0, &present) == noErr) {
        const void* name = CFDictionaryGetValue(state, CFSTR("name"));
        const CFStringRef presetName =
            CFGetTypeID(name) == CFStringGetTypeID() ? static_cast<CFStringRef>(name) : CFSTR("Untitled");
        SetPresentPreset(AUPreset{-1, presetName});
        PropertyChanged(kAudioUnitProperty_CurrentPreset, kAudioUnitScope_Global, 0);
        PropertyChanged(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0);
    }

    const void* value = CFDictionaryGetValue(state, CFSTR("data"));
    if (value == nullptr) return noErr;
    if (CFGetTypeID(value) != CFDataGetTypeID()) return -1;
    const auto blob = static_cast<CFDataRef>(value);
    const int64_t length = CFDataGetLength(blob);
    const UInt8* bytes = CFDataGetBytePtr(blob);
    if (length <= 0 || bytes == nullptr) return noErr;
    if (length < kBlobHeaderSize) return noErr;  // not even a header: nothing to restore

    const bool swap = wordAt(bytes, false) >= 0x10000;
    const auto programs = static_cast<int32_t>(wordAt(bytes, swap));
    const auto params = static_cast<int32_t>(wordAt(bytes + 4, swap));
    const auto current = static_cast<int32_t>(wordAt(bytes + 8, swap));

    // Values: as many as the counts promise and the data holds; those of
    // programs or parameters beyond the table are passed over.
    const int64_t available = (length - kBlobHeaderSize) / 4;
    int64_t promised = 0;
    if (programs > 0 && params > 0) {
        promised = static_cast<int64_t>(programs) * params;
        const int64_t words = std::min(promised, available);
        const int64_t tablePrograms = mAEffect->numPrograms;
        const int64_t tableParams = mAEffect->numParams;
        for (int64_t k = 0; k < words; ++k) {
            const int64_t j = k / params;
            if (j >= tablePrograms) break;
            const int64_t i = k % params;
            if (i >= tableParams) continue;
            const uint32_t word = wordAt(bytes + kBlobHeaderSize + 4 * k, swap);
            float v = 0.0f;
            std::memcpy(&v, &word, sizeof v);
            setParameterIndexed(static_cast<int32_t>(j), static_cast<int32_t>(i), v);
        }
    }

    // Names: only when exactly 32 x P bytes follow the values.
    if (programs > 0 && promised <= available &&
        length - kBlobHeaderSize - 4 * promised == static_cast<int64_t>(kBlobNameSize) * programs) {
        const UInt8* names = bytes + kBlobHeaderSize + 4 * promised;
        const int32_t count = std::min(programs, mAEffect->numPrograms);
        for (int32_t j = 0; j < count; ++j) {
            const char* field = reinterpret_cast<const char*>(names + static_cast<int64_t>(kBlobNameSize) * j);
            char name[kProgramNameSize] = {};
            std::memcpy(name, field, std::min<size_t>(strnlen(field, kBlobNameSize), kProgramNameSize - 1));
            setProgramNameIndexed(j, name);
        }
    }

    mPlugin->setProgram(current);
    return noErr;
}

// libFuzzer target of the Audio Unit class-info state: the dictionary a host
// sets through kAudioUnitProperty_ClassInfo when it restores a document.
// The input's first two bytes shape the dictionary, the rest is the "data"
// blob:
//
//   byte 0   two bits each for "version", "type", "subtype", "manufacturer"
//   byte 1   two bits each for "name" and "data", four that pick the odd value
//
// Two bits give: 0 the entry as the unit writes it, 1 no entry, 2 an object
// of another type, 3 another value of its type (for a code: a value from a
// table of near misses, other number types, NaN and values beyond SInt32;
// for the name: the first bytes of the blob as UTF-8; for the data: the blob
// handed over in place of the whole dictionary). One unit serves the whole
// run and is put back to the state it saved when opened before every input.
// Besides the sanitizers' checks every input must pass these: the restore
// gives one of its results, the unit then saves a whole table with
// terminated names and a preset name, a refused state changes nothing, one
// whose "data" is not a blob changes the preset name only, and a state taken
// is saved as one that restores into the unit and saves again to the same
// bytes.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "AuBench.h"

namespace {

using aufuzz::fail;

CFNumberRef number32(SInt32 value) { return CFNumberCreate(nullptr, kCFNumberSInt32Type, &value); }
CFNumberRef number64(SInt64 value) { return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value); }
CFNumberRef real64(Float64 value) { return CFNumberCreate(nullptr, kCFNumberFloat64Type, &value); }
CFNumberRef real32(Float32 value) { return CFNumberCreate(nullptr, kCFNumberFloat32Type, &value); }

// Another number for a code whose right value is `right`, by `pick` (0..15).
CFNumberRef nearMiss(SInt32 right, int pick) {
    const auto bits = static_cast<uint32_t>(right);
    switch (pick) {
        case 0:
            return real64(right);  // the same value as another number type: taken
        case 1:
            return number64(right);
        case 2:
            return number32(static_cast<SInt32>(bits + 1));
        case 3:
            return number32(static_cast<SInt32>(bits ^ 0x20));  // one letter's case
        case 4:
            return number32(static_cast<SInt32>(__builtin_bswap32(bits)));
        case 5:
            return number64(static_cast<SInt64>(right) + (SInt64{1} << 32));  // pinned, not wrapped
        case 6:
            return number32(0x1001);
        case 7:
            return number32(-1);
        case 8:
            return number32(0);
        case 9:
            return real64(std::numeric_limits<Float64>::quiet_NaN());
        case 10:
            return real64(1e300);
        case 11:
            return real64(right + 0.5);  // cut to the right value
        case 12:
            return real32(static_cast<Float32>(right));  // a code is rounded in 24 bits
        case 13:
            return number64(std::numeric_limits<SInt64>::min());
        case 14:
            return real64(-std::numeric_limits<Float64>::infinity());
        default:
            return number32(static_cast<SInt32>(bits | 0x80000000u));
    }
}

// An object of a type other than `avoid`'s, by `pick` (0..15).
CFTypeRef otherType(CFTypeID avoid, int pick) {
    static const UInt8 bytes[4] = {0, 0, 0, 0};
    switch (pick % 6) {
        case 0:
            return CFStringCreateWithCString(nullptr, "0", kCFStringEncodingUTF8);
        case 1:
            return CFDataCreate(nullptr, bytes, sizeof bytes);
        case 2:
            return CFRetain(kCFBooleanTrue);
        case 3:
            return CFArrayCreate(nullptr, nullptr, 0, &kCFTypeArrayCallBacks);
        case 4:
            return CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                      &kCFTypeDictionaryValueCallBacks);
        default:
            if (avoid == CFNumberGetTypeID()) return CFStringCreateWithCString(nullptr, "", kCFStringEncodingUTF8);
            return number32(0);
    }
}

enum Shape { kRight = 0, kAbsent = 1, kOtherType = 2, kOtherValue = 3 };

// Puts `value` (a new reference, or nullptr for none) under `key`.
void put(CFMutableDictionaryRef state, CFStringRef key, CFTypeRef value) {
    if (value == nullptr) return;
    CFDictionarySetValue(state, key, value);
    CFRelease(value);
}

// The state the input describes, a new reference.
CFPropertyListRef stateOf(const uint8_t* input, size_t size) {
    const uint8_t codes = size > 0 ? input[0] : 0;
    const uint8_t rest = size > 1 ? input[1] : 0;
    const UInt8* blob = size > 2 ? input + 2 : nullptr;
    const auto blobSize = static_cast<CFIndex>(size > 2 ? size - 2 : 0);
    const int pick = rest >> 4;

    auto shape = [](uint8_t byte, int slot) { return static_cast<Shape>((byte >> (2 * slot)) & 3); };
    if (shape(rest, 1) == kOtherValue) return CFDataCreate(nullptr, blob, blobSize);

    CFMutableDictionaryRef state =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    if (state == nullptr) fail();
    const struct {
        CFStringRef key;
        SInt32 right;
    } codeEntries[] = {
        {CFSTR("version"), 0},
        {CFSTR("type"), Traits::kAudioUnitType},
        {CFSTR("subtype"), Traits::kUniqueId},
        {CFSTR("manufacturer"), kAudioUnitManufacturer},
    };
    for (int slot = 0; slot < 4; ++slot) {
        const auto& e = codeEntries[slot];
        switch (shape(codes, slot)) {
            case kRight:
                put(state, e.key, number32(e.right));
                break;
            case kAbsent:
                break;
            case kOtherType:
                put(state, e.key, otherType(CFNumberGetTypeID(), pick));
                break;
            case kOtherValue:
                put(state, e.key, nearMiss(e.right, pick));
                break;
        }
    }
    switch (shape(rest, 0)) {
        case kRight:
            put(state, CFSTR("name"), CFRetain(CFSTR("Untitled")));
            break;
        case kAbsent:
            break;
        case kOtherType:
            put(state, CFSTR("name"), otherType(CFStringGetTypeID(), pick));
            break;
        case kOtherValue:
            put(state, CFSTR("name"),
                CFStringCreateWithBytes(nullptr, blob, std::min<CFIndex>(blobSize, 32), kCFStringEncodingUTF8, false));
            break;
    }
    switch (shape(rest, 1)) {
        case kRight:
            put(state, CFSTR("data"), CFDataCreate(nullptr, blob, blobSize));
            break;
        case kAbsent:
            break;
        case kOtherType:
            put(state, CFSTR("data"), otherType(CFDataGetTypeID(), pick));
            break;
        case kOtherValue:
            break;  // handed over alone, above
    }
    return state;
}

class Bench {
public:
    static Bench& get() {
        static Bench* bench = new Bench;  // lives for the whole process
        return *bench;
    }

    // Every input starts from the state the unit saved when it was opened
    // (an input it refused has left it there).
    void restore() {
        if (changed_ && unit_.restore(pristine_) != noErr) fail();
        changed_ = false;
    }

    void check(OSStatus result) {
        if (result != noErr && result != kAudioUnitErr_InvalidPropertyValue && result != -1) fail();
        CFPropertyListRef saved = unit_.save();
        if (saved == nullptr) fail();
        const std::vector<UInt8> blob = aufuzz::blobOf(saved);
        checkTable(blob);
        const CFTypeRef name = aufuzz::valueOf(saved, CFSTR("name"));
        if (CFGetTypeID(name) != CFStringGetTypeID()) fail();
        if (result == noErr) {
            // What the unit saves, it takes back as it stands.
            if (unit_.restore(saved) != noErr) fail();
            CFPropertyListRef again = unit_.save();
            if (again == nullptr || aufuzz::blobOf(again) != blob ||
                !CFEqual(aufuzz::valueOf(again, CFSTR("name")), name))
                fail();
            CFRelease(again);
        } else if (blob != pristineBlob_) {
            fail();  // refused, or taken up to the preset name only
        } else if (result == kAudioUnitErr_InvalidPropertyValue && !CFEqual(name, CFSTR("Untitled"))) {
            fail();
        }
        changed_ = result != kAudioUnitErr_InvalidPropertyValue;
        CFRelease(saved);
    }

    aufuzz::Unit& unit() { return unit_; }

private:
    Bench() {
        pristine_ = unit_.save();
        pristineBlob_ = aufuzz::blobOf(pristine_);
        checkTable(pristineBlob_);
    }

    // A whole table in this processor's order: the counts of the unit, a
    // current program in it, every name terminated in its field.
    static void checkTable(const std::vector<UInt8>& blob) {
        constexpr size_t kPrograms = kNumPrograms;
        constexpr size_t kParams = kNumParams;
        if (blob.size() != 12 + (4 * kParams + 32) * kPrograms) fail();
        int32_t header[3] = {};
        std::memcpy(header, blob.data(), sizeof header);
        if (header[0] != kNumPrograms || header[1] != kNumParams || header[2] < 0 || header[2] >= kNumPrograms) fail();
        const UInt8* names = blob.data() + 12 + 4 * kParams * kPrograms;
        for (size_t j = 0; j < kPrograms; ++j)
            if (std::memchr(names + 32 * j, 0, kProgramNameSize) == nullptr) fail();
    }

    aufuzz::Unit unit_;
    CFPropertyListRef pristine_ = nullptr;
    std::vector<UInt8> pristineBlob_;
    bool changed_ = true;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bench& bench = Bench::get();
    bench.restore();
    CFPropertyListRef state = stateOf(data, size);
    const OSStatus result = bench.unit().restore(state);
    CFRelease(state);
    bench.check(result);
    return 0;
}

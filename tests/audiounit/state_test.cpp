// The class-info state: what is saved, a round trip into the same and into a
// new instance, the checks of a restore, and blobs that do not fit the
// program table (other byte order, wrong name area, short or oversized counts,
// names without terminator).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AuTestSupport.h"
#include "support/TempFolder.h"

using autest::EachProduct;

namespace {

// Saves and restores the unit's state dictionary and examines the program table in its "data"
// blob. The blob begins with three 32-bit words (number of programs, values per program, current
// program), followed by the values of all programs as floats and then one 32-byte name field for
// each program. The fixture keeps the blob of a newly opened unit; most tests copy and alter it,
// wrap it with makeState and pass it to restore. Results are read through parameter() or by saving
// again. programsOf takes the header's counts as they stand, so it is meant for blobs whose length
// matches them.
struct Program {
    std::vector<float> values;
    std::string name;
};

// Returns a borrowed reference that stays valid only while the dictionary holds the value, or null
// when the key is absent. The temporary key can be released because the lookup compares text, not
// pointers.
CFTypeRef valueOf(CFDictionaryRef d, const char* key) {
    CFStringRef k = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
    CFTypeRef v = CFDictionaryGetValue(d, k);
    CFRelease(k);
    return v;
}

// The key must be present and hold a number, since the cast checks neither. The start value
// differs from the codes the tests expect, so it would stand out if nothing were written.
SInt32 numberOf(CFDictionaryRef d, const char* key) {
    SInt32 v = -12345;
    CFNumberGetValue(static_cast<CFNumberRef>(valueOf(d, key)), kCFNumberSInt32Type, &v);
    return v;
}

// Copies the bytes, so callers may release the state right afterwards. The "data" key must be
// present; a value of another type gives an empty vector.
std::vector<UInt8> blobOf(CFPropertyListRef state) {
    const auto data = static_cast<CFDataRef>(valueOf(static_cast<CFDictionaryRef>(state), "data"));
    if (CFGetTypeID(data) != CFDataGetTypeID()) return {};
    return std::vector<UInt8>(CFDataGetBytePtr(data), CFDataGetBytePtr(data) + CFDataGetLength(data));
}

// The program table as the blob holds it.
std::vector<Program> programsOf(const std::vector<UInt8>& blob) {
    // Reads the first two words only; the current program at offset 8 is left to wordOf. Needs at
    // least these header bytes and as much data as the counts promise.
    int32_t p = 0, n = 0;
    std::memcpy(&p, blob.data(), 4);
    std::memcpy(&n, blob.data() + 4, 4);
    std::vector<Program> table(static_cast<size_t>(p));
    for (int32_t j = 0; j < p; ++j) {
        table[j].values.resize(static_cast<size_t>(n));
        // Programs follow each other without gaps. With n = 48, program 3 starts at 12 + 4 x 3 x
        // 48 = 588.
        std::memcpy(table[j].values.data(), blob.data() + 12 + 4 * j * n, 4 * static_cast<size_t>(n));
        // Names start after the values of all programs: with 159 programs of 48 values at 12 +
        // 30528 = 30540, then every 32 bytes. The copy runs to the first zero byte, so each field
        // needs a terminator.
        table[j].name = reinterpret_cast<const char*>(blob.data() + 12 + 4 * p * n + 32 * j);
    }
    return table;
}

// Reads in the machine's own byte order; at + 4 must not exceed the blob's size.
int32_t wordOf(const std::vector<UInt8>& blob, size_t at) {
    int32_t w = 0;
    std::memcpy(&w, blob.data() + at, 4);
    return w;
}

// Overwrites in place and never grows the blob, so the four bytes must already exist.
void putWord(std::vector<UInt8>& blob, size_t at, int32_t w) { std::memcpy(blob.data() + at, &w, 4); }

// A state dictionary with these codes and, when given, this blob and name.
struct StateContents {
    // The three flags decide whether a key is written at all, which lets a test tell an absent
    // code from a wrong one.
    bool version = true;
    SInt32 versionValue = 0;
    bool subtype = true;
    // Does not match a product until contents() fills in the real subtype.
    SInt32 subtypeValue = 0;
    bool manufacturer = true;
    SInt32 manufacturerValue = static_cast<SInt32>(MakeFourCharCode("Pvlr"));
    // Replaces each code that is written with a string, whatever its value field says.
    bool numbersAsStrings = false;
    // Not owned; the vector must live until makeState has copied it.
    const std::vector<UInt8>* blob = nullptr;
    bool dataNotData = false;
    const char* name = nullptr;
};

// The caller owns the returned dictionary and must release it. Saved states also carry a "type"
// key, but none is written here, and the tests still expect such states to be accepted.
CFDictionaryRef makeState(const StateContents& c) {
    CFMutableDictionaryRef d =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    auto setNumber = [&](CFStringRef key, SInt32 value) {
        CFTypeRef v = c.numbersAsStrings
                          ? static_cast<CFTypeRef>(CFStringCreateWithCString(nullptr, "0", kCFStringEncodingUTF8))
                          : static_cast<CFTypeRef>(CFNumberCreate(nullptr, kCFNumberSInt32Type, &value));
        // The dictionary's callbacks retain what is stored, so the creating reference is given up
        // at once; the data and name below follow the same pattern.
        CFDictionarySetValue(d, key, v);
        CFRelease(v);
    };
    if (c.version) setNumber(CFSTR("version"), c.versionValue);
    if (c.subtype) setNumber(CFSTR("subtype"), c.subtypeValue);
    if (c.manufacturer) setNumber(CFSTR("manufacturer"), c.manufacturerValue);
    if (c.blob != nullptr) {
        CFDataRef data = CFDataCreate(nullptr, c.blob->data(), static_cast<CFIndex>(c.blob->size()));
        CFDictionarySetValue(d, CFSTR("data"), data);
        CFRelease(data);
    }
    // Stored after the blob, so it would replace one if both were asked for.
    if (c.dataNotData) CFDictionarySetValue(d, CFSTR("data"), CFSTR("not data"));
    if (c.name != nullptr) {
        CFStringRef name = CFStringCreateWithCString(nullptr, c.name, kCFStringEncodingUTF8);
        CFDictionarySetValue(d, CFSTR("name"), name);
        CFRelease(name);
    }
    return d;
}

// Copies the text before releasing the name, so the result does not depend on the unit or on the
// CFString.
std::string presentPresetName(auhost::HostedUnit& unit) {
    AUPreset preset{};
    unit.get(kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, &preset);
    char text[64] = {};
    CFStringGetCString(preset.presetName, text, sizeof text, kCFStringEncodingUTF8);
    CFRelease(preset.presetName);  // the caller's reference
    return text;
}

}  // namespace

class State : public EachProduct {
protected:
    // A fatal failure in here keeps the test body from running, so the tests can use unit and
    // saved without checking them again.
    void SetUp() override {
        unit = autest::openUnit(product());
        ASSERT_TRUE(unit);
        CFPropertyListRef s = unit->saveState();
        ASSERT_NE(s, nullptr);
        saved = blobOf(s);
        CFRelease(s);
        ASSERT_FALSE(saved.empty());
    }
    // The least a restore accepts: version 0, this product's subtype and the manufacturer, without
    // data or name. Tests add or spoil single fields from here.
    StateContents contents() const {
        StateContents s;
        s.subtypeValue = static_cast<SInt32>(product().subtype);
        return s;
    }
    OSStatus restore(const StateContents& s) {
        CFDictionaryRef d = makeState(s);
        const OSStatus result = unit->restoreState(d);
        CFRelease(d);
        return result;
    }
    // Goes through a new save, so it shows the unit's table as it is now, not the blob that was
    // last handed in.
    std::vector<Program> table() {
        CFPropertyListRef s = unit->saveState();
        auto programs = programsOf(blobOf(s));
        CFRelease(s);
        return programs;
    }
    std::unique_ptr<auhost::HostedUnit> unit;
    // The blob as it was when the unit was opened; restores do not update it.
    std::vector<UInt8> saved;
};

TEST_P(State, WhatIsSaved) {
    CFPropertyListRef s = unit->saveState();
    ASSERT_EQ(CFGetTypeID(s), CFDictionaryGetTypeID());
    const auto d = static_cast<CFDictionaryRef>(s);
    EXPECT_EQ(CFGetRetainCount(s), 1);  // the caller's
    EXPECT_EQ(numberOf(d, "version"), 0);
    EXPECT_EQ(numberOf(d, "type"), static_cast<SInt32>(product().type));
    EXPECT_EQ(numberOf(d, "subtype"), static_cast<SInt32>(product().subtype));
    EXPECT_EQ(numberOf(d, "manufacturer"), static_cast<SInt32>(MakeFourCharCode("Pvlr")));
    EXPECT_EQ(autest::cfText(static_cast<CFStringRef>(valueOf(d, "name"))), "Untitled");
    // Each program takes 4 x 48 + 32 = 224 bytes: 159 x 224 + 12 = 35628, and 158 x 224 + 12 =
    // 35404.
    const size_t expected = product().programs == 159 ? 35628 : 35404;  // (4 x 48 + 32) x P + 12
    EXPECT_EQ(saved.size(), expected);
    EXPECT_EQ(wordOf(saved, 0), product().programs);
    EXPECT_EQ(wordOf(saved, 4), 48);
    EXPECT_EQ(wordOf(saved, 8), 0);
    const auto programs = programsOf(saved);
    for (int32_t j = 0; j < product().programs; ++j) {
        const UInt8* field = saved.data() + 12 + 4 * 48 * product().programs + 32 * j;
        // A name has at most 23 characters, so with its terminator it ends within bytes 0 to 23.
        for (int k = 24; k < 32; ++k) ASSERT_EQ(field[k], 0) << j;  // the last 8 bytes of every name field
    }
    EXPECT_FALSE(programs[0].name.empty());
    CFRelease(s);
}

TEST_P(State, RoundTripIntoANewInstanceGivesBackEveryProgram) {
    // Change two programs' values and names and the current program.
    CFPropertyListRef original = unit->saveState();
    std::vector<UInt8> blob = blobOf(original);
    CFRelease(original);
    const int32_t p = product().programs;
    // One program inside the table and the last one, so a wrong stride or a table cut short would
    // show.
    for (int32_t j : {3, p - 1}) {
        for (int i = 0; i < 48; ++i) {
            // Gives multiples of 1/97 from 0 up to 96/97. For program 3, value 5: (144 + 5) % 97 =
            // 52, so 52/97.
            const float v = static_cast<float>((j * 48 + i) % 97) / 97.0f;
            std::memcpy(blob.data() + 12 + 4 * (j * 48 + i), &v, 4);
        }
        char* name = reinterpret_cast<char*>(blob.data() + 12 + 4 * 48 * p + 32 * j);
        // Clears the old name first, so no remainder of it follows the new terminator.
        std::memset(name, 0, 32);
        std::snprintf(name, 24, "Program %d", j);
    }
    // Selects one of the altered programs, so the check of the live value at the end cannot pass
    // on the old contents.
    putWord(blob, 8, 3);
    StateContents s = contents();
    s.blob = &blob;
    s.name = "My song";
    ASSERT_EQ(restore(s), noErr);
    EXPECT_EQ(presentPresetName(*unit), "My song");

    // Through a file, into a second instance.
    testsupport::TempFolder folder;
    std::string error;
    ASSERT_TRUE(unit->writeState(folder.file("state.plist"), &error)) << error;
    // A new unit has not seen the altered blob, so the changes can reach it only through the file.
    auto second = autest::openUnit(product());
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->readState(folder.file("state.plist"), &error)) << error;
    CFPropertyListRef back = second->saveState();
    const std::vector<UInt8> restored = blobOf(back);
    // The name is borrowed from back and must be read before back is released.
    EXPECT_EQ(autest::cfText(static_cast<CFStringRef>(valueOf(static_cast<CFDictionaryRef>(back), "name"))), "My song");
    CFRelease(back);
    ASSERT_EQ(restored.size(), blob.size());
    EXPECT_EQ(wordOf(restored, 8), 3);
    const auto want = programsOf(blob);
    const auto got = programsOf(restored);
    ASSERT_EQ(got.size(), want.size());
    for (size_t j = 0; j < want.size(); ++j) {
        ASSERT_EQ(got[j].name, want[j].name) << j;
        ASSERT_EQ(got[j].values, want[j].values) << j;
    }
    // The current program's values are live in the engine.
    EXPECT_EQ(second->parameter(5), want[3].values[5]);
}

TEST_P(State, RestoreChecksTheCodes) {
    const std::vector<UInt8> blob = saved;
    using Change = void (*)(StateContents&, SInt32 otherSubtype);
    struct Case {
        const char* name;
        Change change;
        OSStatus result;
    };
    constexpr OSStatus kRefused = kAudioUnitErr_InvalidPropertyValue;
    const Case cases[] = {
        {"version 2", [](StateContents& s, SInt32) { s.versionValue = 2; }, kRefused},
        {"no version", [](StateContents& s, SInt32) { s.version = false; }, kRefused},
        {"the other edition's subtype", [](StateContents& s, SInt32 other) { s.subtypeValue = other; }, kRefused},
        {"no subtype", [](StateContents& s, SInt32) { s.subtype = false; }, kRefused},
        {"another manufacturer", [](StateContents& s, SInt32) { s.manufacturerValue = 1; }, kRefused},
        {"no manufacturer", [](StateContents& s, SInt32) { s.manufacturer = false; }, kRefused},
        {"codes that are not numbers", [](StateContents& s, SInt32) { s.numbersAsStrings = true; }, kRefused},
        {"version 0x1001", [](StateContents& s, SInt32) { s.versionValue = 0x1001; }, noErr},
    };
    const SInt32 other =
        static_cast<SInt32>(product().inputs > 0 ? MakeFourCharCode("KVDX") : MakeFourCharCode("KVDQ"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker set before each case, since an accepted state would replace it. The same intact
        // blob goes with each case, so a refusal is due to the codes alone.
        ASSERT_EQ(unit->setParameter(1, 0.123f), noErr);
        StateContents state = contents();
        state.blob = &blob;
        c.change(state, other);
        EXPECT_EQ(restore(state), c.result);
        // A refused state changes nothing; a taken one loads program 0.
        EXPECT_EQ(unit->parameter(1), c.result == noErr ? programsOf(saved)[0].values[1] : 0.123f);
    }
    // No object at all and an object of the wrong type give different codes.
    EXPECT_EQ(unit->restoreState(nullptr), kAudioUnitErr_InvalidParameter);
    EXPECT_EQ(unit->restoreState(CFSTR("not a dictionary")), kAudioUnitErr_InvalidPropertyValue);
    const UInt32 tooShort = 1;
    EXPECT_EQ(unit->set(kAudioUnitProperty_ClassInfo, kAudioUnitScope_Global, 0, tooShort),
              kAudioUnitErr_InvalidPropertyValue);
}

TEST_P(State, PresetNameAndMissingData) {
    struct Heard {
        std::vector<AudioUnitPropertyID> ids;
    } heard;
    auto listener = [](void* refCon, AudioUnit, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement) {
        static_cast<Heard*>(refCon)->ids.push_back(id);
    };
    // Both listeners write to one list, so the order of the two notices can be checked as well.
    AudioUnitAddPropertyListener(unit->unit(), kAudioUnitProperty_CurrentPreset, listener, &heard);
    AudioUnitAddPropertyListener(unit->unit(), kAudioUnitProperty_PresentPreset, listener, &heard);

    StateContents named = contents();
    named.name = "Verse";
    ASSERT_EQ(unit->setParameter(1, 0.3f), noErr);
    EXPECT_EQ(restore(named), noErr);  // no "data": only the name changes
    EXPECT_EQ(presentPresetName(*unit), "Verse");
    EXPECT_EQ(unit->parameter(1), 0.3f);
    EXPECT_EQ(heard.ids, (std::vector<AudioUnitPropertyID>{28, 36}));
    // A state without a name does not keep "Verse" but falls back to the default name.
    EXPECT_EQ(restore(contents()), noErr);
    EXPECT_EQ(presentPresetName(*unit), "Untitled");

    StateContents notData = contents();
    notData.dataNotData = true;
    notData.name = "Chorus";
    // The restore reports failure and yet is not undone: the name applied before it stays.
    EXPECT_EQ(restore(notData), -1);
    EXPECT_EQ(presentPresetName(*unit), "Chorus");  // applied before the data was looked at

    // Both blobs are shorter than the 12-byte header. That is not an error; the data is simply
    // passed over.
    const std::vector<UInt8> empty;
    const std::vector<UInt8> header5(5, 0);
    for (const auto* blob : {&empty, &header5}) {
        StateContents s = contents();
        s.blob = blob;
        EXPECT_EQ(restore(s), noErr);
        EXPECT_EQ(unit->parameter(1), 0.3f);  // nothing restored
    }
}

TEST_P(State, BlobsThatDoNotFitTheTable) {
    const int32_t p = product().programs;
    const std::vector<Program> before = programsOf(saved);
    auto restoreBlob = [&](const std::vector<UInt8>& blob) {
        StateContents s = contents();
        s.blob = &blob;
        return restore(s);
    };

    // The other byte order: header and values swapped, names as they stand.
    std::vector<UInt8> swapped = saved;
    // Reverses each 4-byte group from the header to the end of the values and stops where the
    // names begin, as text has no byte order.
    for (size_t at = 0; at < 12 + static_cast<size_t>(4 * 48 * p); at += 4)
        std::reverse(&swapped[at], &swapped[at + 4]);
    putWord(swapped, 12, 0);  // program 0's first value: 0 either way round
    // For 159 programs the count 0x0000009F now reads as 0x9F000000, far above the 0x10000
    // mentioned below, which is how the swapped order can be told.
    ASSERT_EQ(wordOf(swapped, 0), p << 24);
    std::vector<UInt8> expected = saved;
    putWord(expected, 12, 0);
    ASSERT_EQ(restoreBlob(swapped), noErr);
    EXPECT_EQ(table()[p - 1].values, programsOf(expected)[p - 1].values);
    EXPECT_EQ(table()[0].values, programsOf(expected)[0].values);

    // A name area of another size: values and current program taken, names kept.
    std::vector<UInt8> oddNames = saved;
    putWord(oddNames, 8, 2);
    std::memcpy(oddNames.data() + 12 + 4 * 48 * p, "Renamed", 8);
    // One byte less makes the name area differ from 32 x p, so even the complete "Renamed" in the
    // first field must be ignored.
    oddNames.pop_back();
    ASSERT_EQ(restoreBlob(oddNames), noErr);
    EXPECT_EQ(table()[0].name, before[0].name);
    CFPropertyListRef afterOddNames = unit->saveState();
    EXPECT_EQ(wordOf(blobOf(afterOddNames), 8), 2);
    CFRelease(afterOddNames);

    // No programs: nothing restored, the current program still selected.
    std::vector<UInt8> none(12, 0);
    putWord(none, 4, 48);
    putWord(none, 8, 5);
    ASSERT_EQ(restoreBlob(none), noErr);
    CFPropertyListRef now = unit->saveState();
    // The selection in the header is taken even though no program came with it.
    EXPECT_EQ(wordOf(blobOf(now), 8), 5);
    CFRelease(now);

    // Counts beyond the table and data shorter than they promise: only what
    // the table holds and the data carries is taken.
    std::vector<UInt8> oversized(12 + 4 * 60 + 3, 0);
    putWord(oversized, 0, 40000);  // below 0x10000, so read in this byte order
    // The blob's own 50 values per program set the stride, not the table's 48. Program 1 therefore
    // starts at the float k = 50, which holds 0.55.
    putWord(oversized, 4, 50);
    putWord(oversized, 8, 1);
    for (int k = 0; k < 60; ++k) {
        const float v = 0.5f + static_cast<float>(k) / 1000.0f;
        std::memcpy(oversized.data() + 12 + 4 * k, &v, 4);
    }
    ASSERT_EQ(restoreBlob(oversized), noErr);
    const auto clamped = table();
    for (int i = 0; i < 48; ++i) EXPECT_EQ(clamped[0].values[i], 0.5f + static_cast<float>(i) / 1000.0f) << i;
    // Values 48 and 49 of program 0 lie beyond the table; 50 .. 59 are program 1's.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(clamped[1].values[i], 0.5f + static_cast<float>(50 + i) / 1000.0f) << i;
    // Value 10 of program 1 would be float 60, of which only three bytes exist, so the old value
    // stays.
    EXPECT_EQ(clamped[1].values[10], before[1].values[10]);
    std::vector<UInt8> huge(12, 0);
    // The largest count still read in this byte order, with a per-program count that makes the
    // total far exceed 32 bits. No values follow, so nothing may be copied.
    putWord(huge, 0, 0xFFFF);
    putWord(huge, 4, 0x7FFFFFFF);
    ASSERT_EQ(restoreBlob(huge), noErr);

    // A name field without a terminator is cut to 23 characters.
    std::vector<UInt8> longNames = saved;
    // Fills all 32 bytes, so no zero ends the text before the next program's field.
    std::memset(longNames.data() + 12 + 4 * 48 * p, 'N', 32);
    ASSERT_EQ(restoreBlob(longNames), noErr);
    EXPECT_EQ(table()[0].name, std::string(23, 'N'));
}

TEST_P(State, SeededRandomBlobsNeverReachOutsideTableOrData) {
    // Headers of every kind (either byte order, counts small, at the table's
    // size or huge, negative) over data of any length; run under the address
    // sanitizer this shows that no blob reads or writes out of bounds.
    uint32_t seed = 22222;
    auto next = [&seed]() {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on.
        seed = seed * 196314165u + 907633515u;
        return seed;
    };
    const int32_t counts[] = {0, 1, 47, 48, 49, product().programs, product().programs + 1, 0x7FFF, -1, 0x7FFFFFFF};
    for (int round = 0; round < 80; ++round) {
        // Some lengths are 0 to 15, to cover headers that are cut off; the others reach up to 599
        // bytes past a full blob.
        std::vector<UInt8> blob(next() % 3 == 0 ? next() % 16 : next() % (saved.size() + 600));
        // Takes the top byte because the low bits of such a generator repeat after short periods.
        for (UInt8& b : blob) b = static_cast<UInt8>(next() >> 24);
        // putWord does not grow the blob, so header words are written only where all three fit.
        if (blob.size() >= 12) {
            for (size_t at : {size_t{0}, size_t{4}, size_t{8}}) {
                int32_t word = counts[next() % std::size(counts)];
                if (next() % 2 == 0) word = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(word)));
                putWord(blob, at, word);
            }
        }
        StateContents s = contents();
        s.blob = &blob;
        const OSStatus result = restore(s);
        // Every shape of blob is expected to be accepted, since counts that do not fit are limited
        // rather than refused.
        ASSERT_EQ(result, noErr) << "round " << round;
    }
    // The unit still saves a whole table.
    CFPropertyListRef after = unit->saveState();
    // The counts in a blob never resize the unit's own table.
    EXPECT_EQ(blobOf(after).size(), saved.size());
    CFRelease(after);
}

INSTANTIATE_FOR_EACH_PRODUCT(State);

// Strings in the encodings the stand-ins know: what is accepted, how long it
// is in UTF-16 units, and which forms it has in each encoding.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CFTestSupport.h"

using cftest::Ref;

namespace {

// Rows with valid false are only checked for being refused: the loop moves on before it reads
// their later fields, so the zeros and nulls there carry no expectation.
struct StringCase {
    const char* name;
    std::string bytes;
    CFStringEncoding encoding;
    bool valid;
    // Counts units, not bytes or characters. The four bytes F0 9F 8E B5 are one character but take
    // a surrogate pair, so 2; the three bytes E2 82 AC take a single unit, so 1.
    CFIndex length;
    const char* utf8;  // the text in UTF-8
    bool directMacRoman;  // CFStringGetCStringPtr gives Mac Roman text
    const char* latin1;  // the text in Latin-1, nullptr when it has none
};

const StringCase kStrings[] = {
    {"ascii in latin-1", "Cutoff", kCFStringEncodingISOLatin1, true, 6, "Cutoff", true, "Cutoff"},
    {"latin-1 e acute", "Caf\xE9", kCFStringEncodingISOLatin1, true, 4, "Caf\xC3\xA9", false, "Caf\xE9"},
    {"utf-8 e acute", "Caf\xC3\xA9", kCFStringEncodingUTF8, true, 4, "Caf\xC3\xA9", false, "Caf\xE9"},
    {"utf-8 beyond latin-1", "\xE2\x82\xAC", kCFStringEncodingUTF8, true, 1, "\xE2\x82\xAC", false, nullptr},
    {"utf-8 beyond the BMP", "\xF0\x9F\x8E\xB5", kCFStringEncodingUTF8, true, 2, "\xF0\x9F\x8E\xB5", false, nullptr},
    {"utf-8 broken sequence", "\xC3\x28", kCFStringEncodingUTF8, false, 0, nullptr, false, nullptr},
    {"utf-8 overlong slash", "\xC0\xAF", kCFStringEncodingUTF8, false, 0, nullptr, false, nullptr},
    {"utf-8 surrogate", "\xED\xA0\x80", kCFStringEncodingUTF8, false, 0, nullptr, false, nullptr},
    {"utf-8 cut short", "ab\xE2\x82", kCFStringEncodingUTF8, false, 0, nullptr, false, nullptr},
    {"mac roman ascii", "LOGIC Pro", kCFStringEncodingMacRoman, true, 9, "LOGIC Pro", true, "LOGIC Pro"},
    {"mac roman beyond ascii", "\x8E", kCFStringEncodingMacRoman, false, 0, nullptr, false, nullptr},
    {"ascii with a high byte", "a\x80", kCFStringEncodingASCII, false, 0, nullptr, false, nullptr},
    {"unknown encoding", "a", 0x7777, false, 0, nullptr, false, nullptr},
    {"empty", "", kCFStringEncodingUTF8, true, 0, "", true, ""},
};

}  // namespace

TEST(CFString, EncodingsTable) {
    for (const StringCase& c : kStrings) {
        SCOPED_TRACE(c.name);
        // The byte count comes from the std::string, so no terminator is relied on. The last
        // argument says that the bytes are not an external representation.
        Ref<CFStringRef> s(CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(c.bytes.data()),
                                                   static_cast<CFIndex>(c.bytes.size()), c.encoding, false));
        // A mismatch must end the test here, because the calls below would otherwise run on a null
        // string.
        ASSERT_EQ(s.get() != nullptr, c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(CFGetTypeID(s), CFStringGetTypeID());
        EXPECT_EQ(CFStringGetLength(s), c.length);
        EXPECT_STREQ(CFStringGetCStringPtr(s, kCFStringEncodingUTF8), c.utf8);
        const char* roman = CFStringGetCStringPtr(s, kCFStringEncodingMacRoman);
        EXPECT_EQ(roman != nullptr, c.directMacRoman);
        // The longest row needs 9 characters and a NUL, so lack of room cannot be the reason for a
        // refusal; only the encoding can.
        char buffer[32];
        EXPECT_EQ(CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingISOLatin1) != 0, c.latin1 != nullptr);
        if (c.latin1 != nullptr) {
            EXPECT_STREQ(buffer, c.latin1);
        }
    }
}

TEST(CFString, CStringNeedsRoomForTheTerminator) {
    Ref<CFStringRef> s(CFStringCreateWithCString(nullptr, "Reso", kCFStringEncodingISOLatin1));
    // Exactly the four letters and the NUL: a size of 4 holds the text but not its end, and 5 is
    // the smallest size that works.
    char buffer[5];
    // The filler makes the zero checked below something the call itself had to write.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_FALSE(CFStringGetCString(s, buffer, 4, kCFStringEncodingISOLatin1));
    EXPECT_EQ(buffer[0], 0);  // left empty, not half-written
    EXPECT_FALSE(CFStringGetCString(s, buffer, 4, kCFStringEncodingUTF8));
    EXPECT_EQ(buffer[0], 0);
    EXPECT_TRUE(CFStringGetCString(s, buffer, 5, kCFStringEncodingMacRoman));
    EXPECT_STREQ(buffer, "Reso");
    EXPECT_FALSE(CFStringGetCString(s, buffer, 0, kCFStringEncodingUTF8));
    EXPECT_FALSE(CFStringGetCString(nullptr, buffer, 5, kCFStringEncodingUTF8));
}

TEST(CFString, CharactersAreUtf16Units) {
    // The literal is in two pieces because a hex escape takes in every hex digit that follows, so
    // "\xB5b" would be read as one escape.
    Ref<CFStringRef> s(CFStringCreateWithCString(nullptr,
                                                 "a\xF0\x9F\x8E\xB5"
                                                 "b",
                                                 kCFStringEncodingUTF8));
    // One unit for a, two for the character beyond the BMP and one for b; the reads below rely on
    // all four being there.
    ASSERT_EQ(CFStringGetLength(s), 4);
    UniChar units[4] = {};
    CFStringGetCharacters(s, CFRangeMake(0, 4), units);
    EXPECT_EQ(units[0], 'a');
    // The character is U+1F3B5. Less 0x10000 that is 0xF3B5: its upper ten bits, 0x3C, are added
    // to 0xD800, and its lower ten, 0x3B5, to 0xDC00.
    EXPECT_EQ(units[1], 0xD83C);
    EXPECT_EQ(units[2], 0xDFB5);
    EXPECT_EQ(units[3], 'b');
    // The range asks for five units from index 3, where one is left. Clamping keeps the write
    // inside these two elements, and the second one staying 0 shows that nothing followed the b.
    UniChar tail[2] = {0, 0};
    CFStringGetCharacters(s, CFRangeMake(3, 5), tail);  // clamped to the string
    EXPECT_EQ(tail[0], 'b');
    EXPECT_EQ(tail[1], 0);
}

TEST(CFString, ByteOrderMarkOfAnExternalRepresentationIsSkipped) {
    const UInt8 bytes[] = {0xEF, 0xBB, 0xBF, 'h', 'i'};
    Ref<CFStringRef> external(CFStringCreateWithBytes(nullptr, bytes, 5, kCFStringEncodingUTF8, true));
    // Taken as internal bytes, EF BB BF is ordinary text and decodes to the single unit U+FEFF,
    // hence 3 units against 2.
    Ref<CFStringRef> internal(CFStringCreateWithBytes(nullptr, bytes, 5, kCFStringEncodingUTF8, false));
    EXPECT_EQ(CFStringGetLength(external), 2);
    EXPECT_EQ(CFStringGetLength(internal), 3);
}

TEST(CFString, CompareOrdersByCodePointWithOptionalCase) {
    Ref<CFStringRef> a(cftest::str("Logic"));
    Ref<CFStringRef> b(cftest::str("LOGIC"));
    Ref<CFStringRef> c(cftest::str("\xC3\xA9"));
    // The second letters decide: o is 0x6F and O is 0x4F, so the lower-case text is the greater.
    EXPECT_EQ(CFStringCompare(a, b, 0), kCFCompareGreaterThan);
    EXPECT_EQ(CFStringCompare(a, b, kCFCompareCaseInsensitive), kCFCompareEqualTo);
    EXPECT_EQ(CFStringCompare(a, c, 0), kCFCompareLessThan);
    EXPECT_FALSE(CFEqual(a, b));
}

TEST(CFString, CopyOfAnImmutableStringIsTheSameObject) {
    Ref<CFStringRef> s(cftest::str("x"));
    Ref<CFStringRef> copy(CFStringCreateCopy(nullptr, s));
    EXPECT_EQ(copy.get(), s.get());
    // The copy adds a reference to the one object, so it counts 2 while s and copy both hold it.
    EXPECT_EQ(CFGetRetainCount(s), 2);
}

// XML property lists: a tree written and read back is equal to itself, the
// text has the expected form, and malformed text is refused.

#include <gtest/gtest.h>

#include <string>

#include "CFTestSupport.h"

using cftest::Ref;
using cftest::str;

namespace {

// Turns property lists into XML text and back. dataOf and textOf move between std::string and
// CFData, wrap puts a body inside a plist element, and parse reads a text and gives the caller a
// tree to release, or nullptr when the text is refused. The tests write and reread a tree, read
// forms found in files, and feed in malformed or randomly damaged text.
CFDataRef dataOf(const std::string& s) {
    return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(s.data()), static_cast<CFIndex>(s.size()));
}

std::string textOf(CFDataRef d) {
    return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(d)), static_cast<size_t>(CFDataGetLength(d)));
}

// The data object is released on return, so the tree that comes back is used after its source text
// has been let go. The caller owns the tree.
CFPropertyListRef parse(const std::string& s) {
    Ref<CFDataRef> d(dataOf(s));
    return CFPropertyListCreateWithData(nullptr, d, kCFPropertyListImmutable, nullptr, nullptr);
}

// With the outer element in order, a malformed case can be refused only for what is in its body.
std::string wrap(const std::string& body) { return "<plist version=\"1.0\">" + body + "</plist>"; }

}  // namespace

TEST(CFPropertyList, TreeRoundTrip) {
    CFMutableDictionaryRef root =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    // The writer is expected to print this in decimal, as 1263944792.
    const SInt32 subtype = 0x4B564458;
    const double rate = 44100.5;
    UInt8 blob[300];
    // The product wraps at 256, so entry 37 holds 259 - 256 = 3. As 7 is odd, the first 256
    // entries take on each byte value once.
    for (int i = 0; i < 300; ++i) blob[i] = static_cast<UInt8>(i * 7);
    Ref<CFNumberRef> n(CFNumberCreate(nullptr, kCFNumberSInt32Type, &subtype));
    Ref<CFNumberRef> r(CFNumberCreate(nullptr, kCFNumberFloat64Type, &rate));
    Ref<CFDataRef> d(CFDataCreate(nullptr, blob, sizeof blob));
    Ref<CFDataRef> empty(CFDataCreate(nullptr, nullptr, 0));
    // Holds characters that XML must escape, quotes, and one letter outside ASCII.
    Ref<CFStringRef> name(str("A <tricky> & \"odd\" caf\xC3\xA9"));
    CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    CFArrayAppendValue(list, n);
    CFArrayAppendValue(list, kCFBooleanTrue);
    CFArrayAppendValue(list, empty);
    CFDictionarySetValue(root, CFSTR("subtype"), n);
    CFDictionarySetValue(root, CFSTR("rate"), r);
    CFDictionarySetValue(root, CFSTR("data"), d);
    CFDictionarySetValue(root, CFSTR("name"), name);
    CFDictionarySetValue(root, CFSTR("list"), list);
    // The dictionary has its own reference to the list by now, so releasing root at the end frees
    // the list too.
    CFRelease(list);

    Ref<CFDataRef> xml(CFPropertyListCreateData(nullptr, root, kCFPropertyListXMLFormat_v1_0, 0, nullptr));
    ASSERT_TRUE(xml);
    const std::string text = textOf(xml);
    EXPECT_NE(text.find("<key>subtype</key>\n\t<integer>1263944792</integer>"), std::string::npos) << text;
    EXPECT_NE(text.find("&lt;tricky&gt; &amp;"), std::string::npos);
    // "subtype" was put in before "data", so the order in the text does not come from the order of
    // insertion.
    EXPECT_LT(text.find("<key>data</key>"), text.find("<key>subtype</key>"));  // keys in order

    // Starts with the other format, so the check below shows that the reader has set it.
    CFPropertyListFormat format = kCFPropertyListBinaryFormat_v1_0;
    Ref<CFDataRef> again(dataOf(text));
    Ref<CFTypeRef> back(CFPropertyListCreateWithData(nullptr, again, 0, &format, nullptr));
    ASSERT_TRUE(back);
    EXPECT_EQ(format, kCFPropertyListXMLFormat_v1_0);
    // Arrays and dictionaries compare by contents, so this one check covers the nested list as
    // well.
    EXPECT_TRUE(CFEqual(back, root));
    CFRelease(root);
}

TEST(CFPropertyList, ReadsTheFormsFilesUse) {
    // The text mixes a decimal and a hexadecimal character reference with named entities, has
    // blanks around the integer, and breaks the base64 over lines. AAEC stands for the bytes 0, 1,
    // 2 and Aw== for 3, so the data has four bytes once the white space is skipped.
    Ref<CFTypeRef> list(parse(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<!-- a comment -->\n"
        "<plist version=\"1.0\">\n<dict>\n"
        "  <key>text</key><string>&#233;&#x20AC;&amp;&apos;&quot;</string>\n"
        "  <key>none</key><string/>\n"
        "  <key>negative</key><integer> -42 </integer>\n"
        "  <key>real</key><real>2.5e3</real>\n"
        "  <key>bytes</key><data>\n  AAEC\n  Aw==\n  </data>\n"
        "  <key>no</key><false/>\n"
        "  <key>empty</key><array/>\n"
        "</dict>\n</plist>\n"));
    // The casts below are not checked, so the test stops here if the tree is missing or not a
    // dictionary.
    ASSERT_EQ(CFGetTypeID(list), CFDictionaryGetTypeID());
    auto d = static_cast<CFDictionaryRef>(list.get());
    EXPECT_EQ(cftest::text(static_cast<CFStringRef>(CFDictionaryGetValue(d, CFSTR("text")))),
              "\xC3\xA9\xE2\x82\xAC&'\"");
    EXPECT_EQ(CFStringGetLength(static_cast<CFStringRef>(CFDictionaryGetValue(d, CFSTR("none")))), 0);
    SInt32 v = 0;
    EXPECT_TRUE(CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(d, CFSTR("negative"))),
                                 kCFNumberSInt32Type, &v));
    EXPECT_EQ(v, -42);
    double real = 0;
    CFNumberGetValue(static_cast<CFNumberRef>(CFDictionaryGetValue(d, CFSTR("real"))), kCFNumberFloat64Type, &real);
    EXPECT_EQ(real, 2500.0);
    auto bytes = static_cast<CFDataRef>(CFDictionaryGetValue(d, CFSTR("bytes")));
    ASSERT_EQ(CFDataGetLength(bytes), 4);
    EXPECT_EQ(CFDataGetBytePtr(bytes)[3], 3);
    EXPECT_FALSE(CFBooleanGetValue(static_cast<CFBooleanRef>(CFDictionaryGetValue(d, CFSTR("no")))));
    EXPECT_EQ(CFArrayGetCount(static_cast<CFArrayRef>(CFDictionaryGetValue(d, CFSTR("empty")))), 0);
}

TEST(CFPropertyList, MalformedTextIsRefused) {
    // 300 arrays, one inside the other and all properly closed, so the depth is the only ground
    // for refusing them.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<array>";
    for (int i = 0; i < 300; ++i) deep += "</array>";
    // Each text is paired with the name shown when it fails. &nbsp; belongs to HTML and is not
    // among the five entities XML defines, D800 is half of a surrogate pair and no character by
    // itself, and the long integer is past the range of 64 bits. The date element counts as
    // unknown to this reader.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"no plist element", "<dict></dict>"},
        {"unclosed plist", "<plist><dict/>"},
        {"truncated", "<plist><dict><key>a</key><string>b"},
        {"value without key", wrap("<dict><string>b</string></dict>")},
        {"key without value", wrap("<dict><key>a</key></dict>")},
        {"mismatched end tag", wrap("<string>a</integer>")},
        {"unknown element", wrap("<date>2024-01-01T00:00:00Z</date>")},
        {"unknown entity", wrap("<string>&nbsp;</string>")},
        {"unterminated entity", wrap("<string>&amp</string>")},
        {"reference to NUL", wrap("<string>&#0;</string>")},
        {"reference to a surrogate", wrap("<string>&#xD800;</string>")},
        {"not utf-8", wrap("<string>\xFF</string>")},
        {"bad integer", wrap("<integer>12x</integer>")},
        {"integer out of range", wrap("<integer>99999999999999999999</integer>")},
        {"bad real", wrap("<real>fast</real>")},
        {"bad base64", wrap("<data>AA*A</data>")},
        {"base64 after padding", wrap("<data>AA==AA</data>")},
        {"two values", wrap("<string/><string/>")},
        {"trailing text", wrap("<string/>") + "x"},
        {"too deep", wrap(deep)},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        CFPropertyListRef list = parse(text);
        EXPECT_EQ(list, nullptr);
        // Does nothing for the expected nullptr, and frees the tree if a text is read after all.
        CFRelease(list);
    }
}

TEST(CFPropertyList, OnlyPropertyListTypesAreWritten) {
    Ref<CFURLRef> url(CFURLCreateWithString(nullptr, CFSTR("https://x/"), nullptr));
    EXPECT_EQ(CFPropertyListCreateData(nullptr, url, kCFPropertyListXMLFormat_v1_0, 0, nullptr), nullptr);
    const SInt32 one = 1;
    Ref<CFNumberRef> n(CFNumberCreate(nullptr, kCFNumberSInt32Type, &one));
    // The number serves as both key and value. It may be written as a value, so the refusal comes
    // from a key that is not a string.
    const void* keys[] = {n.get()};
    const void* values[] = {n.get()};
    Ref<CFDictionaryRef> numberKeys(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    EXPECT_EQ(CFPropertyListCreateData(nullptr, numberKeys, kCFPropertyListXMLFormat_v1_0, 0, nullptr), nullptr);
    // A number by itself can be written, so here it is the binary format that is refused.
    EXPECT_EQ(CFPropertyListCreateData(nullptr, n, kCFPropertyListBinaryFormat_v1_0, 0, nullptr), nullptr);
}

TEST(CFPropertyList, SeededDamageToAValidTextIsReadOrRefusedNeverOverrun) {
    // A valid list, then copies cut short, with bytes changed, inserted or
    // removed; each is either read or refused (the address sanitizer checks
    // that no read passes the text).
    const std::string valid = wrap(
        "<dict><key>a&amp;b</key><array><integer>-7</integer><real>1.5</real><true/><data>AAECAw==</data>"
        "<dict><key>s</key><string>t&#233;xt</string></dict></array><key>e</key><string/></dict>");
    Ref<CFTypeRef> original(parse(valid));
    ASSERT_TRUE(original);
    // The fixed start gives the same sequence of damage on each run, so a failing round can be
    // repeated. The unsigned arithmetic wraps at 2^32.
    uint32_t seed = 22222;
    auto next = [&seed]() {
        seed = seed * 196314165u + 907633515u;
        return seed;
    };
    // Made up of markup signs, digits and letters used in the element names, so that many changes
    // still look like markup and get further into the reader.
    const char alphabet[] = "<>/&;#x=\"' \nadkeyinstgrlmufp0123456789AZ";
    for (int round = 0; round < 2000; ++round) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(next() % 4);
        // A cut at position 0 empties the text. The loop must stop then, because the remainder by
        // a size of zero is undefined.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = next() % text.size();
            switch (next() % 4) {
                case 0:
                    text.resize(at);
                    break;
                case 1:
                    // One is taken off the size to leave out the NUL that ends the literal.
                    text[at] = alphabet[next() % (sizeof alphabet - 1)];
                    break;
                case 2:
                    text.insert(at, 1, alphabet[next() % (sizeof alphabet - 1)]);
                    break;
                default:
                    // Takes out one to eight characters; erase stops at the end of the text when
                    // fewer are left.
                    text.erase(at, 1 + next() % 8);
            }
        }
        // Both outcomes are accepted, so the result is not checked. CFRelease ignores the nullptr
        // of a refused text and frees a tree that was read.
        CFRelease(parse(text));
    }
}

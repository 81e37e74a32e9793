/*
 * Turns bytes of four encodings into immutable string objects and hands their text back out.
 * Creation checks the input and converts it to UTF-8 in a std::string, then copies that into a
 * single allocation together with its cached lengths. The readers check the object's type first
 * and work from the stored UTF-8, decoding it again one code point at a time when another encoding
 * or UTF-16 units are wanted. Since the objects are shared rather than copied, nothing here
 * changes one after it is built.
 */
#include <cstring>
#include <new>
#include <string>

#include "platform/corefoundation/CFObjects.h"

using namespace cf_detail;

namespace {

// Reads one code point of UTF-8 at text[*at], advancing *at; false for a
// malformed sequence (overlong forms, surrogates and values above U+10FFFF
// included).
bool nextUtf8(const unsigned char* text, size_t length, size_t* at, uint32_t* c) {
    // Reads without a bounds check, so callers must make sure that *at < length.
    const unsigned char lead = text[*at];
    int extra = 0;
    uint32_t value = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        *c = lead;
        ++*at;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    // The lead byte counts too: a three-byte form needs more than 2 bytes left, so a sequence cut
    // off by the end of the text fails here before its tail is read.
    if (length - *at <= static_cast<size_t>(extra)) return false;
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = text[*at + static_cast<size_t>(i)];
        if ((next & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits. E2 82 AC starts with value 2, becomes 0x82, then
        // 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 yields 0, below the 0x80 that a two-byte form must
    // reach. *at and *c are still untouched on this failure.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    *at += static_cast<size_t>(extra) + 1;
    *c = value;
    return true;
}

// Decodes bytes of `encoding` into UTF-8; false when they are not valid there.
bool decode(const UInt8* bytes, size_t count, CFStringEncoding encoding, std::string* out) {
    switch (encoding) {
        case kCFStringEncodingUTF8: {
            size_t at = 0;
            uint32_t c = 0;
            // The whole input is checked before anything is stored, because the length count and
            // the later readers rely on well-formed text.
            while (at < count)
                if (!nextUtf8(bytes, count, &at, &c)) return false;
            out->assign(reinterpret_cast<const char*>(bytes), count);
            return true;
        }
        case kCFStringEncodingASCII:
        case kCFStringEncodingMacRoman:
            for (size_t i = 0; i < count; ++i)
                if (bytes[i] >= 0x80) return false;
            out->assign(reinterpret_cast<const char*>(bytes), count);
            return true;
        case kCFStringEncodingISOLatin1:
            out->clear();
            // A Latin-1 byte is its own code point, so 0xE9 becomes the two bytes C3 A9 and this
            // case cannot fail.
            for (size_t i = 0; i < count; ++i) appendUtf8(*out, bytes[i]);
            return true;
        default:
            return false;
    }
}

// The highest code point an 8-bit encoding holds; 0 for an unknown encoding.
uint32_t encodingLimit(CFStringEncoding encoding) {
    switch (encoding) {
        case kCFStringEncodingUTF8:
            return 0x10FFFF;
        case kCFStringEncodingISOLatin1:
            return 0xFF;
        case kCFStringEncodingASCII:
        case kCFStringEncodingMacRoman:
            return 0x7F;
        default:
            return 0;
    }
}

// Expects valid UTF-8, which utf16Length needs for a correct count. Object and text share one
// malloc block, with the text right behind the struct, so the utf8 pointer is good exactly as long
// as the block. Returns nullptr when malloc fails.
CFStringRef makeString(const std::string& utf8) {
    const size_t bytes = utf8.size();
    void* memory = std::malloc(sizeof(__CFString) + bytes + 1);
    if (memory == nullptr) return nullptr;
    auto* s = new (memory) __CFString{};
    char* text = static_cast<char*>(memory) + sizeof(__CFString);
    std::memcpy(text, utf8.data(), bytes);
    // The terminator lets utf8 serve directly as a C string; byteLength leaves it out.
    text[bytes] = 0;
    s->header = makeHeader(kStringType);
    s->utf8 = text;
    s->byteLength = static_cast<CFIndex>(bytes);
    s->length = utf16Length(text, s->byteLength);
    s->ascii = allAscii(text, s->byteLength);
    return s;
}

bool isString(CFStringRef s) { return isType(s, kStringType); }

}  // namespace

namespace cf_detail {

// Picks the shortest form for the code point, as nextUtf8 demands on the way back. It does not
// check c, so surrogates and values above 0x10FFFF are the caller's to exclude.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace cf_detail

CFTypeID CFStringGetTypeID() { return kStringType; }

CFStringEncoding CFStringGetSystemEncoding() { return kCFStringEncodingUTF8; }

CFStringRef CFStringCreateWithBytes(CFAllocatorRef, const UInt8* bytes, CFIndex count, CFStringEncoding encoding,
                                    Boolean isExternalRepresentation) {
    if (count < 0 || (bytes == nullptr && count > 0)) return nullptr;
    auto n = static_cast<size_t>(count);
    // The mark is dropped only on request; otherwise EF BB BF stays in the text as the character
    // U+FEFF.
    if (isExternalRepresentation && encoding == kCFStringEncodingUTF8 && n >= 3 && bytes[0] == 0xEF &&
        bytes[1] == 0xBB && bytes[2] == 0xBF) {
        bytes += 3;
        n -= 3;
    }
    std::string utf8;
    try {
        if (!decode(bytes, n, encoding, &utf8)) return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return makeString(utf8);
}

CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding) {
    if (text == nullptr) return nullptr;
    return CFStringCreateWithBytes(allocator, reinterpret_cast<const UInt8*>(text),
                                   static_cast<CFIndex>(std::strlen(text)), encoding, false);
}

CFStringRef CFStringCreateCopy(CFAllocatorRef, CFStringRef string) {
    // The caller owns the extra reference and must release it, just as with a newly created
    // string.
    return isString(string) ? static_cast<CFStringRef>(CFRetain(string)) : nullptr;
}

CFIndex CFStringGetLength(CFStringRef string) { return isString(string) ? string->length : 0; }

Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex size, CFStringEncoding encoding) {
    if (buffer == nullptr || size <= 0) return false;
    // Emptied before the other checks, so that each later failure leaves a terminated buffer.
    buffer[0] = 0;
    const uint32_t limit = encodingLimit(encoding);
    // A limit of 0 marks an encoding that is not supported.
    if (!isString(string) || limit == 0) return false;
    const auto* text = reinterpret_cast<const unsigned char*>(string->utf8);
    const auto length = static_cast<size_t>(string->byteLength);
    const auto room = static_cast<size_t>(size);
    if (encoding == kCFStringEncodingUTF8) {
        // Needs room for the NUL as well: a text of 5 bytes fits in a buffer of 6, not 5.
        if (length + 1 > room) return false;
        std::memcpy(buffer, text, length + 1);
        return true;
    }
    size_t written = 0;
    size_t at = 0;
    while (at < length) {
        uint32_t c = 0;
        // One slot is held back for the NUL, so with room 4 a fourth character fails. Characters
        // already written are then hidden by resetting buffer[0], never returned as a truncated
        // text.
        if (!nextUtf8(text, length, &at, &c) || c > limit || written + 1 >= room) {
            buffer[0] = 0;
            return false;
        }
        buffer[written++] = static_cast<char>(static_cast<unsigned char>(c));
    }
    buffer[written] = 0;
    return true;
}

const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding) {
    if (!isString(string)) return nullptr;
    if (encoding == kCFStringEncodingUTF8) return string->utf8;
    // ASCII text has the same bytes in each supported encoding, so the stored text can be lent
    // without conversion.
    if (string->ascii && encodingLimit(encoding) != 0) return string->utf8;
    return nullptr;
}

// UTF-8 has no direct index by UTF-16 unit, so this walks from the start of the string and counts
// units until the range is reached. The cost grows with range.location, not just with
// range.length. The buffer gets no terminator.
void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer) {
    if (!isString(string) || buffer == nullptr || range.location < 0 || range.length <= 0) return;
    const auto* text = reinterpret_cast<const unsigned char*>(string->utf8);
    const auto length = static_cast<size_t>(string->byteLength);
    CFIndex unit = 0;
    CFIndex out = 0;
    const CFIndex end = range.location + range.length;
    size_t at = 0;
    while (at < length && unit < end) {
        uint32_t c = 0;
        if (!nextUtf8(text, length, &at, &c)) return;
        UniChar units[2];
        int count = 1;
        if (c >= 0x10000) {
            // Splits the 20 bits above 0x10000 into a surrogate pair: U+1F600 leaves 0xF600,
            // giving 0xD83D and 0xDE00.
            units[0] = static_cast<UniChar>(0xD800 + ((c - 0x10000) >> 10));
            units[1] = static_cast<UniChar>(0xDC00 + ((c - 0x10000) & 0x3FF));
            count = 2;
        } else {
            units[0] = static_cast<UniChar>(c);
        }
        for (int i = 0; i < count; ++i, ++unit)
            if (unit >= range.location && unit < end) buffer[out++] = units[i];
    }
}

CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding) {
    if (length < 0) return 0;
    // One unit needs at most 3 bytes of UTF-8; a surrogate pair takes 4 bytes for its two units,
    // which stays below 6.
    return encoding == kCFStringEncodingUTF8 ? length * 3 : length;
}

// Comparing UTF-8 bytes as unsigned values gives code point order, so nothing is decoded. An
// argument that is not a string counts as empty.
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options) {
    const char* ta = isString(a) ? a->utf8 : "";
    const char* tb = isString(b) ? b->utf8 : "";
    for (;; ++ta, ++tb) {
        auto ca = static_cast<unsigned char>(*ta);
        auto cb = static_cast<unsigned char>(*tb);
        if ((options & kCFCompareCaseInsensitive) != 0) {
            // Folding goes to lower case, which affects the order against the signs between 'Z'
            // and 'a': "_" sorts after "A" without the option but before it with it.
            if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
            if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
        }
        // A shorter text that is a prefix of the other stops here, its NUL being the lowest byte:
        // "ab" comes before "abc".
        if (ca != cb) return ca < cb ? kCFCompareLessThan : kCFCompareGreaterThan;
        if (ca == 0) return kCFCompareEqualTo;
    }
}

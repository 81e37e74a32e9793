#pragma once
// Immutable Unicode strings. Text is kept as UTF-8; lengths and indices are
// counted in UTF-16 units, as CoreFoundation counts them.
//
// Encodings: UTF-8, ASCII, ISO Latin-1 (every byte is the character of that
// number) and Mac Roman. Of Mac Roman only its ASCII half is known here: a
// character outside ASCII has no Mac Roman form (creating from such bytes
// fails, converting to Mac Roman fails, and no direct Mac Roman pointer is
// given).

#include "platform/corefoundation/CFBase.h"

using CFStringEncoding = UInt32;
inline constexpr CFStringEncoding kCFStringEncodingMacRoman = 0;
inline constexpr CFStringEncoding kCFStringEncodingISOLatin1 = 0x0201;
inline constexpr CFStringEncoding kCFStringEncodingASCII = 0x0600;
inline constexpr CFStringEncoding kCFStringEncodingUTF8 = 0x08000100;

using UniChar = UInt16;

enum : CFOptionFlags {
    kCFCompareCaseInsensitive = 1,  // ASCII letters compare without case
};

struct __CFString {
    cf_detail::ObjectHeader header;
    const char* utf8;  // NUL-terminated
    CFIndex byteLength;  // bytes of utf8 without the NUL
    CFIndex length;  // UTF-16 units
    Boolean ascii;  // every character is ASCII
};
using CFStringRef = const __CFString*;
using CFMutableStringRef = __CFString*;

CFTypeID CFStringGetTypeID();

// The encoding of the system's C strings (file names, messages): UTF-8 here.
CFStringEncoding CFStringGetSystemEncoding();

// A new string from a NUL-terminated text in `encoding`; nullptr when the
// bytes are not valid in it.
CFStringRef CFStringCreateWithCString(CFAllocatorRef allocator, const char* text, CFStringEncoding encoding);
// The same from `count` bytes (which may hold NULs). An external
// representation may start with a byte-order mark, which is skipped for UTF-8.
CFStringRef CFStringCreateWithBytes(CFAllocatorRef allocator, const UInt8* bytes, CFIndex count,
                                    CFStringEncoding encoding, Boolean isExternalRepresentation);
// A string equal to `string` (immutable strings are shared: the same object, retained).
CFStringRef CFStringCreateCopy(CFAllocatorRef allocator, CFStringRef string);

CFIndex CFStringGetLength(CFStringRef string);
// The text in `encoding` with its NUL, when it fits in `size` bytes and every
// character has a form in the encoding; false (and an empty buffer when size > 0) otherwise.
Boolean CFStringGetCString(CFStringRef string, char* buffer, CFIndex size, CFStringEncoding encoding);
// The string's own text when it is already in `encoding` (UTF-8 always;
// ASCII, Latin-1 and Mac Roman when every character is ASCII), else nullptr.
// Valid while the string lives.
const char* CFStringGetCStringPtr(CFStringRef string, CFStringEncoding encoding);
// The UTF-16 units of `range` (clamped to the string) into `buffer`.
void CFStringGetCharacters(CFStringRef string, CFRange range, UniChar* buffer);
// Bytes the text of `length` UTF-16 units may need in `encoding`, without the NUL.
CFIndex CFStringGetMaximumSizeForEncoding(CFIndex length, CFStringEncoding encoding);
// Orders by Unicode code point.
CFComparisonResult CFStringCompare(CFStringRef a, CFStringRef b, CFOptionFlags options);

namespace cf_detail {

// UTF-16 units of valid UTF-8 text.
constexpr CFIndex utf16Length(const char* text, CFIndex bytes) {
    CFIndex units = 0;
    for (CFIndex i = 0; i < bytes; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

constexpr Boolean allAscii(const char* text, CFIndex bytes) {
    for (CFIndex i = 0; i < bytes; ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
    return true;
}

template <size_t N>
constexpr __CFString constantString(const char (&text)[N]) {
    const auto bytes = static_cast<CFIndex>(N - 1);
    return __CFString{ObjectHeader{kObjectMagic, static_cast<uint32_t>(kStringType), kImmortalCount, kImmortal}, text,
                      bytes, utf16Length(text, bytes), allAscii(text, bytes)};
}

}  // namespace cf_detail

// A constant string from a UTF-8 literal: never freed, retain and release do
// nothing; equal literals may or may not be the same object.
#define CFSTR(literal)                                                               \
    ([]() -> CFStringRef {                                                           \
        static constexpr __CFString constant = ::cf_detail::constantString(literal); \
        return &constant;                                                            \
    }())

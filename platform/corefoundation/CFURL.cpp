/*
 * Builds URL objects around one ASCII string and converts between file URLs and file-system paths.
 * Paths are percent-encoded on the way in, while text supplied as a URL is checked against the
 * permitted characters; both then go through makeUrl. No parsed parts are stored, so each query
 * searches the text again. Path queries first cut the encoded path out of a file URL and then
 * decode it, and they fail for other schemes. Functions that create or copy return nullptr on
 * failure and otherwise give the caller a reference to release.
 */
#include <unistd.h>

#include <cstring>
#include <new>
#include <string>

#include "platform/corefoundation/CFObjects.h"

using namespace cf_detail;

namespace {

constexpr char kFilePrefix[] = "file://";
// Leaves out the array's NUL, giving 7.
constexpr size_t kFilePrefixLength = sizeof kFilePrefix - 1;

bool isAlpha(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHex(unsigned char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Valid just for characters that pass isHex; anything else falls through to the last line and
// yields a meaningless number.
int hexValue(unsigned char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Characters a path segment keeps as they are; every other byte is encoded.
bool keptInPath(unsigned char c) { return isAlpha(c) || isDigit(c) || std::strchr("-._~!$&'()*+,;=:@/", c) != nullptr; }

// Characters a URL may hold anywhere (with '%' checked apart).
bool allowedInUrl(unsigned char c) {
    return isAlpha(c) || isDigit(c) || (c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr);
}

// Checks characters, escapes and the scheme, but not the structure of host or path. Text without a
// scheme passes too.
bool validUrlText(const std::string& text) {
    if (text.empty()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // Both hex digits must lie inside the text: in "a%4" the index i + 2 equals the size
            // 3, so it is refused.
            if (i + 2 >= text.size() || !isHex(static_cast<unsigned char>(text[i + 1])) ||
                !isHex(static_cast<unsigned char>(text[i + 2])))
                return false;
            i += 2;
        } else if (!allowedInUrl(c)) {
            return false;
        }
    }
    // A scheme, when there is one, is a letter followed by letters, digits, "+", "-" or ".".
    const size_t colon = text.find(':');
    const size_t slash = text.find_first_of("/?#");
    // A colon counts as the end of a scheme only ahead of the first "/", "?" or "#". "a/b:c" thus
    // has none and passes, while "1a:b" fails on its first character.
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) {
        if (colon == 0 || !isAlpha(static_cast<unsigned char>(text[0]))) return false;
        for (size_t i = 1; i < colon; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return false;
        }
    }
    return true;
}

// Creating the string as ASCII makes any byte from 0x80 up fail, so a URL's text is plain ASCII.
// The new URL takes over the string's reference, which is why it is released here when the second
// allocation fails.
CFURLRef makeUrl(const std::string& text) {
    CFStringRef string = CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                                 static_cast<CFIndex>(text.size()), kCFStringEncodingASCII, false);
    if (string == nullptr) return nullptr;
    void* memory = std::malloc(sizeof(__CFURL));
    if (memory == nullptr) {
        CFRelease(string);
        return nullptr;
    }
    auto* url = new (memory) __CFURL{};
    url->header = makeHeader(kURLType);
    url->string = string;
    return url;
}

bool isUrl(CFURLRef url) { return isType(url, kURLType); }

std::string textOf(CFURLRef url) {
    return std::string(url->string->utf8, static_cast<size_t>(url->string->byteLength));
}

// Appends to out without clearing it. With keepSlash false a "/" is data rather than a separator,
// so "a/b" becomes "a%2Fb". "%", "?" and "#" are not among the kept characters, so a name holding
// them cannot be read back as an escape, query or fragment.
void appendEncoded(std::string& out, const unsigned char* bytes, size_t count, bool keepSlash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = bytes[i];
        if (keptInPath(c) && (keepSlash || c != '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}

// The encoded path of a file URL ("/..."); false for another URL.
bool encodedFilePath(CFURLRef url, std::string* path) {
    // Reads the url's fields directly, so the caller must have checked its type.
    const std::string text = textOf(url);
    if (text.compare(0, kFilePrefixLength, kFilePrefix) != 0) return false;
    size_t start = kFilePrefixLength;
    if (text.compare(start, 9, "localhost") == 0) start += 9;
    if (start >= text.size() || text[start] != '/') return false;
    const size_t end = text.find_first_of("?#", start);
    *path = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

// Percent-decoding; false when the result would hold a NUL.
bool decodePercent(const std::string& encoded, std::string* out) {
    out->clear();
    for (size_t i = 0; i < encoded.size(); ++i) {
        char c = encoded[i];
        // A "%" without two hex digits after it is kept as it is. "%41" gives 4 * 16 + 1 = 65, the
        // letter A.
        if (c == '%' && i + 2 < encoded.size() && isHex(static_cast<unsigned char>(encoded[i + 1])) &&
            isHex(static_cast<unsigned char>(encoded[i + 2]))) {
            c = static_cast<char>(hexValue(static_cast<unsigned char>(encoded[i + 1])) * 16 +
                                  hexValue(static_cast<unsigned char>(encoded[i + 2])));
            i += 2;
        }
        // Catches both a raw NUL and "%00", since the path is handed out as a C string and would
        // end early there. On failure out may already hold the part before it.
        if (c == 0) return false;
        *out += c;
    }
    return true;
}

// The type check must come first, because the next step dereferences url. Callers of this function
// can therefore pass a url they have not checked.
bool decodedFilePath(CFURLRef url, std::string* path) {
    std::string encoded;
    return isUrl(url) && encodedFilePath(url, &encoded) && decodePercent(encoded, path);
}

CFStringRef utf8String(const std::string& text) {
    return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(text.data()),
                                   static_cast<CFIndex>(text.size()), kCFStringEncodingUTF8, false);
}

// The last component of an encoded path ("" for "/"), without a final "/".
std::string lastComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    // For "/" the slash is at 0 and the rest is empty; "/a/b/" is trimmed to "/a/b" and gives "b".
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Keeps std::bad_alloc from the string work inside from leaving the API, turning it into nullptr.
// The callable must return a pointer type, and the lambdas spell theirs out because they mix
// nullptr with typed returns.
template <typename F>
auto guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

CFTypeID CFURLGetTypeID() { return kURLType; }

CFURLRef CFURLCreateWithString(CFAllocatorRef, CFStringRef text, CFURLRef baseURL) {
    // Base URLs are not supported, so passing one fails rather than being ignored.
    if (baseURL != nullptr || !isType(text, kStringType) || !text->ascii) return nullptr;
    return guarded([&]() -> CFURLRef {
        const std::string s(text->utf8, static_cast<size_t>(text->byteLength));
        return validUrlText(s) ? makeUrl(s) : nullptr;
    });
}

CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef, const UInt8* path, CFIndex length,
                                                 Boolean isDirectory) {
    if (path == nullptr || length <= 0 || std::memchr(path, 0, static_cast<size_t>(length)) != nullptr) return nullptr;
    return guarded([&]() -> CFURLRef {
        std::string absolute;
        if (path[0] != '/') {
            char folder[4096];
            if (getcwd(folder, sizeof folder) == nullptr) return nullptr;
            absolute = folder;
            if (absolute.back() != '/') absolute += '/';
        }
        absolute.append(reinterpret_cast<const char*>(path), static_cast<size_t>(length));
        // The final slash is what CFURLHasDirectoryPath later looks for, so the directory flag
        // survives in the text alone.
        if (isDirectory && absolute.back() != '/') absolute += '/';
        std::string text = kFilePrefix;
        appendEncoded(text, reinterpret_cast<const unsigned char*>(absolute.data()), absolute.size(), true);
        return makeUrl(text);
    });
}

CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef path, CFURLPathStyle style,
                                       Boolean isDirectory) {
    if (style != kCFURLPOSIXPathStyle || !isType(path, kStringType)) return nullptr;
    // Passes byteLength, not length: the callee counts bytes, and the two differ once the path has
    // a character outside ASCII.
    return CFURLCreateFromFileSystemRepresentation(allocator, reinterpret_cast<const UInt8*>(path->utf8),
                                                   path->byteLength, isDirectory);
}

// Lends the URL's own string without retaining it, so it must not be released by the caller and
// may go away with the URL.
CFStringRef CFURLGetString(CFURLRef url) { return isUrl(url) ? url->string : nullptr; }

CFStringRef CFURLCopyScheme(CFURLRef url) {
    if (!isUrl(url)) return nullptr;
    return guarded([&]() -> CFStringRef {
        const std::string text = textOf(url);
        const size_t colon = text.find(':');
        const size_t slash = text.find_first_of("/?#");
        // Same rule as in validUrlText: a colon behind the first "/", "?" or "#" belongs to the
        // path or what follows it.
        if (colon == std::string::npos || (slash != std::string::npos && slash < colon)) return nullptr;
        return utf8String(text.substr(0, colon));
    });
}

Boolean CFURLHasDirectoryPath(CFURLRef url) {
    if (!isUrl(url)) return false;
    const std::string text = textOf(url);
    const size_t end = text.find_first_of("?#");
    const std::string path = text.substr(0, end);
    return !path.empty() && path.back() == '/';
}

Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean, UInt8* buffer, CFIndex size) {
    if (buffer == nullptr || size <= 0) return false;
    try {
        std::string path;
        // size must cover the NUL too. The buffer is left untouched on failure, and a final "/" of
        // the URL's path is kept in the result.
        if (!decodedFilePath(url, &path) || path.size() + 1 > static_cast<size_t>(size)) return false;
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Unlike CFURLGetFileSystemRepresentation, this drops final slashes, except for the root itself.
// It also needs the decoded bytes to be valid UTF-8, so a path with "%FF" gives nullptr here.
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style) {
    if (style != kCFURLPOSIXPathStyle) return nullptr;
    return guarded([&]() -> CFStringRef {
        std::string path;
        if (!decodedFilePath(url, &path)) return nullptr;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return utf8String(path);
    });
}

CFStringRef CFURLCopyLastPathComponent(CFURLRef url) {
    return guarded([&]() -> CFStringRef {
        std::string path;
        if (!decodedFilePath(url, &path)) return nullptr;
        return utf8String(path == "/" ? std::string() : lastComponent(path));
    });
}

CFStringRef CFURLCopyPathExtension(CFURLRef url) {
    return guarded([&]() -> CFStringRef {
        std::string path;
        if (!decodedFilePath(url, &path)) return nullptr;
        const std::string name = lastComponent(path);
        const size_t dot = name.rfind('.');
        // A leading dot marks a name rather than an extension, and a final dot has nothing behind
        // it: ".profile" and "a." both give nullptr, while "a.tar.gz" gives "gz".
        if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return nullptr;
        return utf8String(name.substr(dot + 1));
    });
}

CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef, CFURLRef url, CFStringRef component,
                                               Boolean isDirectory) {
    if (!isUrl(url) || !isType(component, kStringType)) return nullptr;
    return guarded([&]() -> CFURLRef {
        std::string text = textOf(url);
        // Text added at the end would land in the query or fragment instead of the path, so such
        // URLs are refused.
        if (text.find_first_of("?#") != std::string::npos) return nullptr;
        if (text.empty() || text.back() != '/') text += '/';
        // The slash is encoded, so the argument stays one component however it is spelled: "b/c"
        // is added as "b%2Fc".
        appendEncoded(text, reinterpret_cast<const unsigned char*>(component->utf8),
                      static_cast<size_t>(component->byteLength), false);
        if (isDirectory) text += '/';
        return makeUrl(text);
    });
}

CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef, CFURLRef url) {
    if (!isUrl(url)) return nullptr;
    return guarded([&]() -> CFURLRef {
        std::string path;
        // Works on the encoded path, so an escaped slash, "%2F", does not split a component and no
        // re-encoding is needed.
        if (!encodedFilePath(url, &path)) return nullptr;
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        const size_t slash = path.rfind('/');
        // Keeps the slash, so the result is a directory URL: "/a/b/" becomes "/a/", and "/" stays
        // "/". The path starts with "/", so rfind finds one.
        path = path.substr(0, slash + 1);
        // Rebuilt from the bare prefix and path, which drops a "localhost" host and any query or
        // fragment.
        return makeUrl(std::string(kFilePrefix) + path);
    });
}

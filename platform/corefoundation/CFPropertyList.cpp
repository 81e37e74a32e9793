// XML property lists: a writer for the trees these stand-ins hold and a
// reader for the subset of XML that such files use (a prolog, a document
// type, comments, elements without attributes except on <plist>, text with
// the five named entities and numeric character references). The reader
// never reads outside the text it is given and nests at most kMaxDepth levels.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/corefoundation/CFBoolean.h"
#include "platform/corefoundation/CFObjects.h"
#include "platform/corefoundation/CFPropertyList.h"

using namespace cf_detail;

namespace {

// Turns trees of strings, numbers, booleans, data, arrays and dictionaries into XML text and back.
// Writing is one recursive function that appends to a string, and any unsupported value makes the
// whole result fail. Reading is a recursive descent over a pointer pair: the element parser picks
// a branch by tag name, and containers call it again for their children. A nullptr from any level
// abandons the document, with Owned releasing the partly built objects on the way out. This limit
// bounds the recursion in both directions.
constexpr int kMaxDepth = 256;
// Serves both directions: the writer indexes it by 6-bit value, and the reader takes a character's
// position in it as that value.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// ---- writing ----

void appendEscaped(std::string& out, const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        switch (text[i]) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += text[i];
        }
    }
}

void appendBase64(std::string& out, const UInt8* bytes, size_t length, const std::string& indent) {
    // 48 bytes make a line of 64 characters. As 48 is a multiple of 3, padding can occur only at
    // the end of the last line.
    for (size_t line = 0; line < length; line += 48) {
        out += indent;
        const size_t end = std::min(length, line + 48);
        for (size_t i = line; i < end; i += 3) {
            const size_t left = end - i;
            // Packs up to three bytes into 24 bits, with missing ones as zero. The single byte
            // 0x4D gives 0x4D0000, whose first two 6-bit groups are 19 and 16, so the output is
            // TQ==.
            const uint32_t chunk = (static_cast<uint32_t>(bytes[i]) << 16) |
                                   (left > 1 ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0u) |
                                   (left > 2 ? static_cast<uint32_t>(bytes[i + 2]) : 0u);
            out += kBase64[(chunk >> 18) & 63];
            out += kBase64[(chunk >> 12) & 63];
            out += left > 1 ? kBase64[(chunk >> 6) & 63] : '=';
            out += left > 2 ? kBase64[chunk & 63] : '=';
        }
        out += '\n';
    }
}

void appendString(std::string& out, CFStringRef s) { appendEscaped(out, s->utf8, static_cast<size_t>(s->byteLength)); }

// Appends value as an element indented by depth tabs. On false, out may already hold part of the
// tree, so the caller must discard it.
bool write(std::string& out, CFTypeRef value, int depth) {
    // The outermost value has depth 0, so depths up to 256 are written and 257 fails. This also
    // ends the recursion for a container that reaches itself.
    if (depth > kMaxDepth) return false;
    const std::string indent(static_cast<size_t>(depth), '\t');
    switch (CFGetTypeID(value)) {
        case kStringType:
            out += indent + "<string>";
            appendString(out, static_cast<CFStringRef>(value));
            out += "</string>\n";
            return true;
        case kNumberType: {
            const auto* n = static_cast<CFNumberRef>(value);
            // Large enough for the longest cases: a 20-character integer with its tags takes 40
            // characters, a 24-character real 38. The 17 significant digits let a finite double
            // read back as the same value.
            char text[64];
            if (n->isFloat)
                std::snprintf(text, sizeof text, "<real>%.17g</real>\n", n->real);
            else
                std::snprintf(text, sizeof text, "<integer>%lld</integer>\n", static_cast<long long>(n->integer));
            out += indent + text;
            return true;
        }
        case kBooleanType:
            out += indent + (CFBooleanGetValue(static_cast<CFBooleanRef>(value)) ? "<true/>\n" : "<false/>\n");
            return true;
        case kDataType: {
            const auto* d = static_cast<CFDataRef>(value);
            out += indent + "<data>\n";
            appendBase64(out, d->bytes, static_cast<size_t>(d->length), indent);
            out += indent + "</data>\n";
            return true;
        }
        case kArrayType: {
            const auto* a = static_cast<CFArrayRef>(value);
            out += indent + "<array>\n";
            for (CFIndex i = 0; i < a->count; ++i)
                if (!write(out, a->values[i], depth + 1)) return false;
            out += indent + "</array>\n";
            return true;
        }
        case kDictionaryType: {
            const auto* d = static_cast<CFDictionaryRef>(value);
            // Indexes are sorted instead of the entries, leaving the dictionary untouched. Sorted
            // keys make the output independent of the order of insertion.
            std::vector<CFIndex> order(static_cast<size_t>(d->count));
            for (CFIndex i = 0; i < d->count; ++i) {
                // All keys are checked before the sort, since the comparison casts them to strings
                // without looking.
                if (CFGetTypeID(d->keys[i]) != kStringType) return false;
                order[static_cast<size_t>(i)] = i;
            }
            std::sort(order.begin(), order.end(), [d](CFIndex x, CFIndex y) {
                return CFStringCompare(static_cast<CFStringRef>(d->keys[x]), static_cast<CFStringRef>(d->keys[y]), 0) ==
                       kCFCompareLessThan;
            });
            out += indent + "<dict>\n";
            for (const CFIndex i : order) {
                // The extra tab puts the key at the same indentation as its value, which is
                // written at depth + 1.
                out += indent + "\t<key>";
                appendString(out, static_cast<CFStringRef>(d->keys[i]));
                out += "</key>\n";
                if (!write(out, d->values[i], depth + 1)) return false;
            }
            out += indent + "</dict>\n";
            return true;
        }
        default:
            return false;
    }
}

// ---- reading ----

// Releases what it holds unless handed on.
struct Owned {
    CFTypeRef ref = nullptr;
    Owned() = default;
    explicit Owned(CFTypeRef r) : ref(r) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { CFRelease(ref); }
    CFTypeRef release() {
        CFTypeRef r = ref;
        // Clearing ref keeps the destructor from dropping the reference that now belongs to the
        // caller.
        ref = nullptr;
        return r;
    }
};

class Reader {
public:
    Reader(const char* text, size_t length) : p(text), end(text + length) {}

    // Accepts exactly one value inside <plist>, and returns it with a reference that the caller
    // owns.
    CFTypeRef document() {
        skipMisc();
        if (!startsWith("<plist")) return nullptr;
        p += 6;
        // The name must end here, so <plistx> is refused. Attributes are not parsed: everything up
        // to the next '>' is skipped.
        if (p < end && *p != '>' && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return nullptr;
        const char* close = find(">");
        if (close == nullptr) return nullptr;
        p = close + 1;
        skipMisc();
        Owned value(element(0));
        if (value.ref == nullptr) return nullptr;
        skipMisc();
        if (!consume("</plist>")) return nullptr;
        skipMisc();
        // Only white space, comments and the like may follow the closing tag. With other trailing
        // text the finished value is released and the document fails.
        return p == end ? value.release() : nullptr;
    }

private:
    const char* p;
    const char* end;

    // Compares the remaining length first, so memcmp never reads past the end; the text need not
    // be null-terminated.
    bool startsWith(const char* s) const {
        const size_t n = std::strlen(s);
        return static_cast<size_t>(end - p) >= n && std::memcmp(p, s, n) == 0;
    }
    bool consume(const char* s) {
        if (!startsWith(s)) return false;
        p += std::strlen(s);
        return true;
    }
    const char* find(const char* s) const {
        const size_t n = std::strlen(s);
        for (const char* q = p; static_cast<size_t>(end - q) >= n; ++q)
            if (std::memcmp(q, s, n) == 0) return q;
        return nullptr;
    }
    void skipSpace() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    }
    // Whitespace, the prolog, a document type and comments.
    void skipMisc() {
        // Loops because several such items may follow one another. Each pass either moves p past
        // one or returns.
        for (;;) {
            skipSpace();
            const char* close = nullptr;
            if (startsWith("<?"))
                close = find("?>");
            else if (startsWith("<!--"))
                close = find("-->");
            else if (startsWith("<!DOCTYPE"))
                close = find(">");
            else
                return;
            if (close == nullptr) {
                // For an unclosed construct the rest of the text is given up. Callers then find
                // nothing at p and fail, instead of reading the inside of a comment as elements.
                p = end;
                return;
            }
            // p still points at the opening here, so it tells how long the closing mark is: 1 for
            // the document type, 2 for ?> and 3 for -->.
            p = close + (startsWith("<!DOCTYPE") ? 1 : (startsWith("<?") ? 2 : 3));
        }
    }

    // A tag "<name>", "<name/>" or "</name>": its name and kind.
    enum class Tag { None, Open, Empty, Close };
    // Moves past the tag only when it is well formed; on Tag::None, p stays at the tag, apart from
    // skipped white space and comments. The name takes ASCII letters only and must be followed
    // directly by the end of the tag, so attributes give Tag::None.
    Tag tag(std::string* name) {
        skipMisc();
        if (p >= end || *p != '<') return Tag::None;
        const char* q = p + 1;
        bool closing = false;
        if (q < end && *q == '/') {
            closing = true;
            ++q;
        }
        const char* nameStart = q;
        while (q < end && ((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z'))) ++q;
        name->assign(nameStart, static_cast<size_t>(q - nameStart));
        if (name->empty() || q >= end) return Tag::None;
        if (*q == '>') {
            p = q + 1;
            return closing ? Tag::Close : Tag::Open;
        }
        if (!closing && *q == '/' && q + 1 < end && q[1] == '>') {
            p = q + 2;
            return Tag::Empty;
        }
        return Tag::None;
    }

    // Character data up to the next '<', entities decoded; false for a bad entity.
    bool text(std::string* out) {
        out->clear();
        while (p < end && *p != '<') {
            if (*p != '&') {
                *out += *p++;
                continue;
            }
            const char* semicolon = static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(end - p)));
            // Allows at most 11 characters between & and the semicolon, so a lone & fails rather
            // than pairing with a semicolon far away.
            if (semicolon == nullptr || semicolon - p > 12) return false;
            const std::string entity(p + 1, static_cast<size_t>(semicolon - p - 1));
            p = semicolon + 1;
            if (entity == "amp") {
                *out += '&';
            } else if (entity == "lt") {
                *out += '<';
            } else if (entity == "gt") {
                *out += '>';
            } else if (entity == "quot") {
                *out += '"';
            } else if (entity == "apos") {
                *out += '\'';
            } else if (entity.size() >= 2 && entity[0] == '#') {
                const bool hex = entity[1] == 'x';
                const std::string digits = entity.substr(hex ? 2 : 1);
                // Eight digits fit in an unsigned long even where that has 32 bits, so strtoul
                // cannot overflow on them. Both &#65; and &#x41; give the letter A.
                if (digits.empty() || digits.size() > 8) return false;
                char* stop = nullptr;
                const unsigned long c = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
                // Refuses leftover characters, zero, values above the Unicode range and
                // surrogates, which have no UTF-8 form of their own.
                if (*stop != 0 || c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
                cf_detail::appendUtf8(*out, static_cast<uint32_t>(c));
            } else {
                return false;
            }
        }
        return true;
    }

    // Text then the closing tag of `name`; an empty element gives "".
    bool content(const std::string& name, Tag kind, std::string* out) {
        out->clear();
        if (kind == Tag::Empty) return true;
        if (!text(out)) return false;
        return consume(("</" + name + ">").c_str());
    }

    static CFStringRef makeString(const std::string& s) {
        return CFStringCreateWithBytes(nullptr, reinterpret_cast<const UInt8*>(s.data()),
                                       static_cast<CFIndex>(s.size()), kCFStringEncodingUTF8, false);
    }

    static std::string trimmed(const std::string& s) {
        const size_t first = s.find_first_not_of(" \t\r\n");
        // Text that is all white space must stop here, because the length computed below needs a
        // first and a last character. For two spaces, 42 and a newline, first is 2 and last is 3,
        // which gives length 2.
        if (first == std::string::npos) return {};
        return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    }

    // Takes decimal text within the int64_t range and nothing else: 12x stops early and fails, as
    // does a lone sign.
    static CFTypeRef integer(const std::string& raw) {
        const std::string s = trimmed(raw);
        if (s.empty()) return nullptr;
        // strtoll reports overflow through errno but does not clear it on success, so an old error
        // would otherwise reject a good number.
        errno = 0;
        char* stop = nullptr;
        const long long v = std::strtoll(s.c_str(), &stop, 10);
        if (errno != 0 || *stop != 0) return nullptr;
        const auto value = static_cast<int64_t>(v);
        return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value);
    }

    static CFTypeRef real(const std::string& raw) {
        const std::string s = trimmed(raw);
        if (s.empty()) return nullptr;
        char* stop = nullptr;
        const double v = std::strtod(s.c_str(), &stop);
        if (*stop != 0) return nullptr;
        return CFNumberCreate(nullptr, kCFNumberFloat64Type, &v);
    }

    // Gathers 6 bits per character and emits a byte whenever 8 are there. For TQ== the values 19
    // and 16 make 12 bits; the upper 8 are 0x4D, and the 4 left over are dropped.
    static CFTypeRef data(const std::string& s) {
        std::vector<UInt8> bytes;
        uint32_t chunk = 0;
        int bits = 0;
        bool padded = false;
        for (const char c : s) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
            if (c == '=') {
                padded = true;
                continue;
            }
            const char* at = std::strchr(kBase64, c);
            // The zero character needs its own test: strchr finds the string's terminator for it
            // and would yield position 64. Once a '=' was seen, only white space and more '=' may
            // follow.
            if (c == 0 || at == nullptr || padded) return nullptr;
            // Old bits may shift out at the top of chunk, which does no harm because only the
            // lowest bits counted by bits are still needed.
            chunk = (chunk << 6) | static_cast<uint32_t>(at - kBase64);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                bytes.push_back(static_cast<UInt8>((chunk >> bits) & 0xFF));
            }
        }
        // An empty element may leave bytes.data() as nullptr, which CFDataCreate accepts together
        // with length 0.
        return CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
    }

    // Parses one value at p and returns it, or nullptr for bad syntax, an unknown tag, a failed
    // creation or too much depth. A stray closing tag also gives nullptr, so containers test for
    // their own end before calling this.
    CFTypeRef element(int depth) {
        if (depth > kMaxDepth) return nullptr;
        std::string name;
        const Tag kind = tag(&name);
        if (kind != Tag::Open && kind != Tag::Empty) return nullptr;
        std::string body;
        if (name == "string") return content(name, kind, &body) ? makeString(body) : nullptr;
        if (name == "integer") return content(name, kind, &body) ? integer(body) : nullptr;
        if (name == "real") return content(name, kind, &body) ? real(body) : nullptr;
        if (name == "data") return content(name, kind, &body) ? data(body) : nullptr;
        if (name == "true" || name == "false") {
            // The long form <true></true> is accepted as well, but only with nothing between the
            // two tags.
            if (kind == Tag::Open && !consume(("</" + name + ">").c_str())) return nullptr;
            return name == "true" ? kCFBooleanTrue : kCFBooleanFalse;
        }
        if (name == "array") return array(kind, depth);
        if (name == "dict") return dictionary(kind, depth);
        return nullptr;
    }

    // Fills a mutable array and freezes it before handing it on. At the end of the text, element
    // finds no tag and returns nullptr, so an unclosed array cannot loop forever.
    CFTypeRef array(Tag kind, int depth) {
        Owned list(CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks));
        if (list.ref == nullptr) return nullptr;
        auto* a = static_cast<CFMutableArrayRef>(const_cast<void*>(list.ref));
        if (kind == Tag::Open) {
            for (;;) {
                skipMisc();
                if (consume("</array>")) break;
                // The array takes its own reference on append, and this holder drops the parser's
                // at the end of each pass.
                Owned item(element(depth + 1));
                if (item.ref == nullptr) return nullptr;
                const CFIndex before = CFArrayGetCount(a);
                CFArrayAppendValue(a, item.ref);
                // The append returns no status, so an unchanged count is the only sign that memory
                // ran out; without this test an item would go missing unnoticed.
                if (CFArrayGetCount(a) != before + 1) return nullptr;
            }
        }
        a->header.flags &= ~kMutable;
        return list.release();
    }

    // Expects pairs of a key element and a value. A key without a value fails, because element
    // then meets the closing tag or the next key. Of repeated keys the last value stays.
    CFTypeRef dictionary(Tag kind, int depth) {
        Owned dict(
            CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
        if (dict.ref == nullptr) return nullptr;
        auto* d = static_cast<CFMutableDictionaryRef>(const_cast<void*>(dict.ref));
        if (kind == Tag::Open) {
            for (;;) {
                skipMisc();
                if (consume("</dict>")) break;
                std::string name;
                const Tag keyTag = tag(&name);
                if (name != "key" || (keyTag != Tag::Open && keyTag != Tag::Empty)) return nullptr;
                std::string keyText;
                if (!content(name, keyTag, &keyText)) return nullptr;
                Owned key(makeString(keyText));
                if (key.ref == nullptr) return nullptr;
                Owned value(element(depth + 1));
                if (value.ref == nullptr) return nullptr;
                CFDictionarySetValue(d, key.ref, value.ref);
                // Setting reports no failure either. Looking the key up and finding this very
                // object proves that the pair went in, also when it replaced an earlier value.
                if (CFDictionaryGetValue(d, key.ref) != value.ref) return nullptr;
            }
        }
        d->header.flags &= ~kMutable;
        return dict.release();
    }
};

}  // namespace

// Returns a new data object owned by the caller, or nullptr. The error output is only ever set to
// nullptr, so failure shows in the result alone.
CFDataRef CFPropertyListCreateData(CFAllocatorRef, CFPropertyListRef list, CFPropertyListFormat format, CFOptionFlags,
                                   CFErrorRef* error) {
    if (error != nullptr) *error = nullptr;
    if (format != kCFPropertyListXMLFormat_v1_0) return nullptr;
    // Keeps a memory failure in the string and vector code from leaving as a C++ exception;
    // callers see nullptr instead.
    try {
        std::string out =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
            "<plist version=\"1.0\">\n";
        if (!write(out, list, 0)) return nullptr;
        out += "</plist>\n";
        // The bytes are copied into the data object, so the local string may go away.
        return CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(out.data()), static_cast<CFIndex>(out.size()));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Returns the root value, owned by the caller. *format is written only on success, and the error
// output is only ever cleared.
CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef, CFDataRef data, CFOptionFlags,
                                               CFPropertyListFormat* format, CFErrorRef* error) {
    if (error != nullptr) *error = nullptr;
    if (!isType(data, kDataType)) return nullptr;
    try {
        // The reader borrows the bytes of data without retaining it, so data must stay alive for
        // the length of this call.
        Reader reader(reinterpret_cast<const char*>(data->bytes), static_cast<size_t>(data->length));
        CFTypeRef list = reader.document();
        if (list != nullptr && format != nullptr) *format = kCFPropertyListXMLFormat_v1_0;
        return list;
    } catch (const std::bad_alloc&) {
        // By the time this is reached, unwinding has run the Owned destructors, so the partly
        // built containers have been released.
        return nullptr;
    }
}

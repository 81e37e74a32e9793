#pragma once
// Internal: the records behind the CoreFoundation references. Every module
// that carries these stand-ins compiles the same layouts, which is what lets
// one module release an object another one made. Not for callers.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/corefoundation/CFArray.h"
#include "platform/corefoundation/CFBase.h"
#include "platform/corefoundation/CFBundle.h"
#include "platform/corefoundation/CFData.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFNumber.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/CFURL.h"

namespace cf_detail {

// A new header for a counted object with one reference.
inline ObjectHeader makeHeader(ObjectType type, uint32_t flags = 0) {
    return ObjectHeader{kObjectMagic, static_cast<uint32_t>(type), 1, flags};
}

// The header of a reference, nullptr when it is none of ours.
inline const ObjectHeader* headerOf(CFTypeRef cf) {
    const auto* h = static_cast<const ObjectHeader*>(cf);
    return h != nullptr && h->magic == kObjectMagic ? h : nullptr;
}

inline bool isType(CFTypeRef cf, ObjectType type) {
    const ObjectHeader* h = headerOf(cf);
    return h != nullptr && h->typeID == type;
}

inline bool isMutable(CFTypeRef cf) {
    const ObjectHeader* h = headerOf(cf);
    return h != nullptr && (h->flags & kMutable) != 0;
}

}  // namespace cf_detail

struct __CFNumber {
    cf_detail::ObjectHeader header;
    CFNumberType type;  // as created
    Boolean isFloat;
    int64_t integer;  // the value when !isFloat
    double real;  // the value when isFloat
};

struct __CFData {
    cf_detail::ObjectHeader header;
    CFIndex length;
    UInt8* bytes;  // inside the same allocation
};

struct __CFArray {
    cf_detail::ObjectHeader header;
    CFArrayCallBacks callbacks;
    CFIndex count;
    CFIndex capacity;
    const void** values;
};

struct __CFDictionary {
    cf_detail::ObjectHeader header;
    CFDictionaryKeyCallBacks keyCallbacks;
    CFDictionaryValueCallBacks valueCallbacks;
    CFIndex count;
    CFIndex capacity;
    const void** keys;
    const void** values;
};

struct __CFURL {
    cf_detail::ObjectHeader header;
    CFStringRef string;  // the URL's text, owned
};

struct __CFBundle {
    cf_detail::ObjectHeader header;
    CFURLRef url;  // owned
    CFDictionaryRef info;  // owned; an empty dictionary when the bundle declares nothing
    CFStringRef identifier;  // borrowed from info, or nullptr
};

namespace cf_detail {

// Per-type teardown, called by CFRelease for the last reference; each frees
// what the record holds, not the record itself.
void destroyArray(__CFArray* array);
void destroyDictionary(__CFDictionary* dictionary);
Boolean arraysEqual(const __CFArray* a, const __CFArray* b);
Boolean dictionariesEqual(const __CFDictionary* a, const __CFDictionary* b);
Boolean numbersEqual(const __CFNumber* a, const __CFNumber* b);
CFHashCode numberHash(const __CFNumber* n);
CFHashCode bytesHash(const void* bytes, size_t length);
// Appends code point c as UTF-8.
void appendUtf8(std::string& out, uint32_t c);

}  // namespace cf_detail

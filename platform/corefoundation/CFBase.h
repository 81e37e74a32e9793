#pragma once
// CoreFoundation's object model: reference-counted, immutable-by-default
// objects behind opaque references, with the ownership rule every caller
// relies on: a function whose name holds Create or Copy hands out a
// reference the caller owns and must CFRelease; a Get function lends one that
// stays valid while its owner holds it.
//
// Every object here is a plain record with a fixed layout and lives in the
// C heap, so an object made by one module of the process (a plug-in) can be
// read and released by another one (its host) that carries its own copy of
// these functions. Reference counts are atomic; objects themselves are not
// locked and are not changed while shared between threads.

#include <cstddef>
#include <cstdint>

#include "platform/corefoundation/MacTypes.h"

using CFIndex = long;
using CFTypeID = unsigned long;
using CFHashCode = unsigned long;
using CFOptionFlags = unsigned long;
using CFTypeRef = const void*;

// Allocators are accepted for the calls' shape; every object comes from the C heap.
struct __CFAllocator;
using CFAllocatorRef = const __CFAllocator*;
inline constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

struct CFRange {
    CFIndex location;
    CFIndex length;
};
constexpr CFRange CFRangeMake(CFIndex location, CFIndex length) { return CFRange{location, length}; }

enum CFComparisonResult : CFIndex { kCFCompareLessThan = -1, kCFCompareEqualTo = 0, kCFCompareGreaterThan = 1 };

inline constexpr CFIndex kCFNotFound = -1;

// Adds a reference and answers cf. nullptr is passed through unchanged.
CFTypeRef CFRetain(CFTypeRef cf);
// Drops a reference; the last one frees the object (and releases what it holds).
// nullptr does nothing.
void CFRelease(CFTypeRef cf);
// The current count (constant objects answer a large fixed value). 0 for nullptr.
CFIndex CFGetRetainCount(CFTypeRef cf);
// The object's type; 0 for nullptr or for memory that is no object of these stand-ins.
CFTypeID CFGetTypeID(CFTypeRef cf);
// Same type and same contents (numbers: the same value). Two nullptrs are not equal.
Boolean CFEqual(CFTypeRef a, CFTypeRef b);
// Equal objects have equal hashes.
CFHashCode CFHash(CFTypeRef cf);

namespace cf_detail {

// The head of every object record (the records themselves are internal).
// Bumped whenever a record changes its layout.
inline constexpr uint32_t kObjectMagic = 0x43460001;  // 'CF', layout 1

// Type identifiers are fixed numbers, the same in every module.
enum ObjectType : CFTypeID {
    kNoType = 0,
    kStringType = 1,
    kNumberType,
    kDataType,
    kArrayType,
    kDictionaryType,
    kURLType,
    kBundleType,
    kBooleanType,
};

enum ObjectFlags : uint32_t {
    kImmortal = 1u << 0,  // a constant: never counted, never freed
    kMutable = 1u << 1,
};

struct ObjectHeader {
    uint32_t magic;
    uint32_t typeID;
    int32_t refCount;  // changed only through atomic builtins
    uint32_t flags;
};

inline constexpr int32_t kImmortalCount = 0x7FFFFFFF;

}  // namespace cf_detail

/*
 * Implements the operations shared by all object types: counting references, freeing, comparing
 * and hashing, along with the two boolean constants. Each call first gets the object's header
 * through headerOf and then chooses its work by the type number stored there. When the last
 * reference is dropped, destroy releases what the object holds, which may in turn free further
 * objects. CFEqual and CFHash must change together, because equal objects have to hash alike.
 */
#include <cstring>

#include "platform/corefoundation/CFBoolean.h"
#include "platform/corefoundation/CFObjects.h"

using namespace cf_detail;

namespace {

// References are pointers to const, yet the count behind them changes, so the const is taken off
// here. Constants really are read-only, so callers must test kImmortal before writing.
ObjectHeader* mutableHeader(CFTypeRef cf) { return const_cast<ObjectHeader*>(headerOf(cf)); }

// Frees what the record holds and the record itself.
void destroy(ObjectHeader* object) {
    switch (object->typeID) {
        case kArrayType:
            destroyArray(reinterpret_cast<__CFArray*>(object));
            break;
        case kDictionaryType:
            destroyDictionary(reinterpret_cast<__CFDictionary*>(object));
            break;
        case kURLType:
            CFRelease(reinterpret_cast<__CFURL*>(object)->string);
            break;
        case kBundleType: {
            auto* bundle = reinterpret_cast<__CFBundle*>(object);
            // The bundle's identifier is not released here: it is borrowed from info and goes away
            // with it.
            CFRelease(bundle->url);
            CFRelease(bundle->info);
            break;
        }
        default:  // strings, numbers and data hold their bytes in the same allocation
            break;
    }
    object->magic = 0;  // a stale reference is no object any more
    std::free(object);
}

}  // namespace

CFTypeRef CFRetain(CFTypeRef cf) {
    ObjectHeader* h = mutableHeader(cf);
    // Relaxed order is enough for an increment, since the caller already holds a reference that
    // keeps the object alive.
    if (h != nullptr && (h->flags & kImmortal) == 0) __atomic_fetch_add(&h->refCount, 1, __ATOMIC_RELAXED);
    return cf;
}

void CFRelease(CFTypeRef cf) {
    ObjectHeader* h = mutableHeader(cf);
    if (h == nullptr || (h->flags & kImmortal) != 0) return;
    // The subtraction returns the new count, so exactly one thread sees zero and frees the object.
    // Acquire-release order makes the other threads' earlier use of the object complete before
    // destroy runs.
    if (__atomic_sub_fetch(&h->refCount, 1, __ATOMIC_ACQ_REL) == 0) destroy(h);
}

CFIndex CFGetRetainCount(CFTypeRef cf) {
    const ObjectHeader* h = headerOf(cf);
    if (h == nullptr) return 0;
    if ((h->flags & kImmortal) != 0) return kImmortalCount;
    return __atomic_load_n(&h->refCount, __ATOMIC_RELAXED);
}

CFTypeID CFGetTypeID(CFTypeRef cf) {
    const ObjectHeader* h = headerOf(cf);
    return h != nullptr ? static_cast<CFTypeID>(h->typeID) : static_cast<CFTypeID>(kNoType);
}

Boolean CFEqual(CFTypeRef a, CFTypeRef b) {
    const ObjectHeader* ha = headerOf(a);
    const ObjectHeader* hb = headerOf(b);
    // This test comes before the identity test, so two nullptrs compare as unequal.
    if (ha == nullptr || hb == nullptr) return false;
    if (a == b) return true;
    // The casts below rely on both objects having the same type.
    if (ha->typeID != hb->typeID) return false;
    switch (ha->typeID) {
        case kStringType: {
            const auto* sa = static_cast<CFStringRef>(a);
            const auto* sb = static_cast<CFStringRef>(b);
            // Comparing lengths first keeps memcmp inside both strings: "ab" and "abc" already
            // differ as 2 and 3. The comparison is of bytes, so case and different encodings of
            // the same character count as differences.
            return sa->byteLength == sb->byteLength &&
                   std::memcmp(sa->utf8, sb->utf8, static_cast<size_t>(sa->byteLength)) == 0;
        }
        case kNumberType:
            return numbersEqual(static_cast<const __CFNumber*>(a), static_cast<const __CFNumber*>(b));
        case kDataType: {
            const auto* da = static_cast<const __CFData*>(a);
            const auto* db = static_cast<const __CFData*>(b);
            // Empty data objects are equal without a look at their byte pointers.
            return da->length == db->length &&
                   (da->length == 0 || std::memcmp(da->bytes, db->bytes, static_cast<size_t>(da->length)) == 0);
        }
        case kArrayType:
            return arraysEqual(static_cast<const __CFArray*>(a), static_cast<const __CFArray*>(b));
        case kDictionaryType:
            return dictionariesEqual(static_cast<const __CFDictionary*>(a), static_cast<const __CFDictionary*>(b));
        case kURLType:
            return CFEqual(static_cast<const __CFURL*>(a)->string, static_cast<const __CFURL*>(b)->string);
        case kBooleanType:  // each module has its own two constants
            // Comparing addresses would make true from a plug-in differ from true in its host, so
            // the values are compared instead.
            return CFBooleanGetValue(static_cast<CFBooleanRef>(a)) == CFBooleanGetValue(static_cast<CFBooleanRef>(b));
        default:  // bundles are equal only to themselves
            return false;
    }
}

CFHashCode CFHash(CFTypeRef cf) {
    const ObjectHeader* h = headerOf(cf);
    if (h == nullptr) return 0;
    switch (h->typeID) {
        case kStringType: {
            const auto* s = static_cast<CFStringRef>(cf);
            return bytesHash(s->utf8, static_cast<size_t>(s->byteLength));
        }
        case kNumberType:
            return numberHash(static_cast<const __CFNumber*>(cf));
        case kDataType: {
            const auto* d = static_cast<const __CFData*>(cf);
            return bytesHash(d->bytes, static_cast<size_t>(d->length));
        }
        case kArrayType:
            // The count alone is a valid but coarse hash: equal arrays have equal counts, while
            // all arrays of three values share the hash 3. Dictionaries below do the same, which
            // also avoids any dependence on the order of their entries.
            return static_cast<CFHashCode>(static_cast<const __CFArray*>(cf)->count);
        case kDictionaryType:
            return static_cast<CFHashCode>(static_cast<const __CFDictionary*>(cf)->count);
        case kURLType:
            return CFHash(static_cast<const __CFURL*>(cf)->string);
        case kBooleanType:
            return CFBooleanGetValue(static_cast<CFBooleanRef>(cf));
        default:
            // Bundles are equal only by identity, so the address serves as their hash.
            return static_cast<CFHashCode>(reinterpret_cast<uintptr_t>(cf));
    }
}

namespace {
// The kImmortal flag makes CFRetain and CFRelease leave these constants alone; without it they
// would write to const objects and could pass one to free.
constexpr __CFBoolean kTrue{{kObjectMagic, static_cast<uint32_t>(kBooleanType), kImmortalCount, kImmortal}, true};
constexpr __CFBoolean kFalse{{kObjectMagic, static_cast<uint32_t>(kBooleanType), kImmortalCount, kImmortal}, false};
}  // namespace

const CFBooleanRef kCFBooleanTrue = &kTrue;
const CFBooleanRef kCFBooleanFalse = &kFalse;

CFTypeID CFBooleanGetTypeID() { return kBooleanType; }

Boolean CFBooleanGetValue(CFBooleanRef boolean) { return isType(boolean, kBooleanType) && boolean->value; }

CFHashCode cf_detail::bytesHash(const void* bytes, size_t length) {
    // FNV-1a, 64 bits.
    uint64_t hash = 14695981039346656037ull;
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length; ++i) {
        // The XOR comes before the multiplication, and unsigned arithmetic wraps at 64 bits. With
        // length 0 the loop is skipped and the starting value is the result, so the pointer is not
        // read.
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
    return static_cast<CFHashCode>(hash);
}

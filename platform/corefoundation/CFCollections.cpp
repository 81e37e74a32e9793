// Arrays and dictionaries: plain growable arrays of pointers. Dictionaries
// search their keys linearly: the dictionaries these stand-ins serve hold a
// handful of keys.

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/corefoundation/CFObjects.h"

using namespace cf_detail;

namespace {

// Growable pointer arrays and linearly searched dictionaries whose ownership and comparison rules
// come from callback tables copied into each object. The wrappers here adapt CFRetain, CFRelease,
// CFEqual and CFHash to those tables. Mutable and immutable objects share one record type: the
// Create functions build through the mutable path, then clear kMutable, after which the changing
// calls do nothing. Both kinds grow through reserve, which runs before an element is retained, so
// failed growth leaves no stray reference. The destroy and equality functions serve the generic
// object code and expect records of the right type.
const void* typeRetain(CFAllocatorRef, const void* value) { return CFRetain(value); }
void typeRelease(CFAllocatorRef, const void* value) { CFRelease(value); }
Boolean typeEqual(const void* a, const void* b) { return CFEqual(a, b); }
CFHashCode typeHash(const void* value) { return CFHash(value); }

// Room for at least `needed` entries in each of the `arrays`; false when the
// memory cannot be had (nothing changed then).
bool reserve(const void*** const* arrays, int arrayCount, CFIndex* capacity, CFIndex needed) {
    // A request for 0 entries on a new object ends here, so an empty collection has no storage and
    // its array pointers stay nullptr.
    if (needed <= *capacity) return true;
    // Doubling keeps repeated appends cheap: capacity 0 with 1 needed gives 4, and 4 with 5 needed
    // gives 8. A larger request wins over doubling, so 4 with 100 needed gives exactly 100.
    CFIndex grown = *capacity < 4 ? 4 : *capacity * 2;
    if (grown < needed) grown = needed;
    // Keeps the byte count below within range. As no stored capacity exceeds this bound, doubling
    // one cannot overflow CFIndex either.
    if (grown > static_cast<CFIndex>(PTRDIFF_MAX / sizeof(const void*))) return false;
    const auto bytes = static_cast<size_t>(grown) * sizeof(const void*);
    // The capacity is shared by all the arrays and is written only after each has grown. If keys
    // grow and values then fail, the old capacity still describes room that both have.
    for (int i = 0; i < arrayCount; ++i) {
        auto* fresh = static_cast<const void**>(std::realloc(static_cast<void*>(*arrays[i]), bytes));
        if (fresh == nullptr) return false;  // arrays already grown stay valid and larger
        *arrays[i] = fresh;
    }
    *capacity = grown;
    return true;
}

}  // namespace

const CFArrayCallBacks kCFTypeArrayCallBacks = {0, typeRetain, typeRelease, nullptr, typeEqual};
// The hash callback is carried for callers that expect a full table; lookups in findKey go through
// equal alone.
const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks = {0,       typeRetain, typeRelease,
                                                                nullptr, typeEqual,  typeHash};
const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks = {0, typeRetain, typeRelease, nullptr, typeEqual};

// ---- arrays ----

CFTypeID CFArrayGetTypeID() { return kArrayType; }

// The capacity argument is ignored, since storage is first allocated when something is added. The
// callback table is copied, so the caller's need not outlive the call.
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef, CFIndex, const CFArrayCallBacks* callbacks) {
    void* memory = std::malloc(sizeof(__CFArray));
    if (memory == nullptr) return nullptr;
    // Value initialisation zeroes count, capacity, values and callbacks. That is what lets realloc
    // act as the first allocation, and what makes elements plain unretained pointers when no
    // callbacks are given.
    auto* a = new (memory) __CFArray{};
    a->header = makeHeader(kArrayType, kMutable);
    if (callbacks != nullptr) a->callbacks = *callbacks;
    return a;
}

// Builds a mutable array, fills it by appending, then freezes it. Each element goes through the
// retain callback exactly as in a later append.
CFArrayRef CFArrayCreate(CFAllocatorRef allocator, const void** values, CFIndex count,
                         const CFArrayCallBacks* callbacks) {
    if (count < 0 || (values == nullptr && count > 0)) return nullptr;
    __CFArray* a = CFArrayCreateMutable(allocator, count, callbacks);
    if (a == nullptr) return nullptr;
    const void*** arrays[1] = {&a->values};
    // Taking the full room up front means that the appends below cannot run out of memory and
    // silently drop an element. On failure count is still 0, so the release has no elements to let
    // go.
    if (!reserve(arrays, 1, &a->capacity, count)) {
        CFRelease(a);
        return nullptr;
    }
    for (CFIndex i = 0; i < count; ++i) CFArrayAppendValue(a, values[i]);
    // Must come after the loop, because CFArrayAppendValue refuses an array without kMutable.
    a->header.flags &= ~kMutable;
    return a;
}

CFIndex CFArrayGetCount(CFArrayRef array) { return isType(array, kArrayType) ? array->count : 0; }

// The element is borrowed: no retain is made for the caller. A stored nullptr cannot be told from
// a bad index by the result alone.
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index) {
    if (!isType(array, kArrayType) || index < 0 || index >= array->count) return nullptr;
    return array->values[index];
}

// Returns nothing, so a caller that must know whether the append worked compares the count before
// and after.
void CFArrayAppendValue(CFMutableArrayRef array, const void* value) {
    if (!isType(array, kArrayType) || !isMutable(array)) return;
    const void*** arrays[1] = {&array->values};
    if (!reserve(arrays, 1, &array->capacity, array->count + 1)) return;
    // What the callback returns is what gets stored, so a retain callback may substitute another
    // pointer, such as a copy.
    if (array->callbacks.retain != nullptr) value = array->callbacks.retain(nullptr, value);
    array->values[array->count++] = value;
}

// Gives back one reference per element, then the pointer storage. The array record must still be
// intact here, because its callbacks and count drive the loop.
void cf_detail::destroyArray(__CFArray* array) {
    if (array->callbacks.release != nullptr)
        for (CFIndex i = 0; i < array->count; ++i) array->callbacks.release(nullptr, array->values[i]);
    std::free(static_cast<void*>(array->values));
}

// Order matters: elements are compared position by position. Only the equal callback of a is used,
// and without one the pointers themselves are compared.
Boolean cf_detail::arraysEqual(const __CFArray* a, const __CFArray* b) {
    if (a->count != b->count) return false;
    for (CFIndex i = 0; i < a->count; ++i) {
        const bool same = a->callbacks.equal != nullptr ? a->callbacks.equal(a->values[i], b->values[i])
                                                        : a->values[i] == b->values[i];
        if (!same) return false;
    }
    return true;
}

// ---- dictionaries ----

namespace {

bool keysEqual(const __CFDictionary* d, const void* a, const void* b) {
    return d->keyCallbacks.equal != nullptr ? d->keyCallbacks.equal(a, b) != 0 : a == b;
}

// The index found is valid for both keys and values, which run in parallel. It holds only until
// the next removal, which shifts later entries down.
CFIndex findKey(const __CFDictionary* d, const void* key) {
    for (CFIndex i = 0; i < d->count; ++i)
        if (keysEqual(d, d->keys[i], key)) return i;
    return kCFNotFound;
}

bool isDictionary(CFDictionaryRef d) { return isType(d, kDictionaryType); }

// Shared core of Set, Add and CFDictionaryCreate; replace decides what happens to a key already
// present. The callers have checked type and mutability.
void putValue(__CFDictionary* d, const void* key, const void* value, bool replace) {
    const CFIndex at = findKey(d, key);
    if (at != kCFNotFound) {
        if (!replace) return;
        // The new value is retained before the old one is released, since both may be the same
        // object with the dictionary holding its last reference. The key already stored stays, and
        // the one passed in is not retained.
        if (d->valueCallbacks.retain != nullptr) value = d->valueCallbacks.retain(nullptr, value);
        if (d->valueCallbacks.release != nullptr) d->valueCallbacks.release(nullptr, d->values[at]);
        d->values[at] = value;
        return;
    }
    const void*** arrays[2] = {&d->keys, &d->values};
    // Room comes before the retains, so giving up here leaves both the dictionary and the
    // reference counts as they were.
    if (!reserve(arrays, 2, &d->capacity, d->count + 1)) return;
    if (d->keyCallbacks.retain != nullptr) key = d->keyCallbacks.retain(nullptr, key);
    if (d->valueCallbacks.retain != nullptr) value = d->valueCallbacks.retain(nullptr, value);
    d->keys[d->count] = key;
    d->values[d->count] = value;
    ++d->count;
}

}  // namespace

CFTypeID CFDictionaryGetTypeID() { return kDictionaryType; }

CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef, CFIndex, const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks) {
    void* memory = std::malloc(sizeof(__CFDictionary));
    if (memory == nullptr) return nullptr;
    auto* d = new (memory) __CFDictionary{};
    d->header = makeHeader(kDictionaryType, kMutable);
    if (keyCallBacks != nullptr) d->keyCallbacks = *keyCallBacks;
    if (valueCallBacks != nullptr) d->valueCallbacks = *valueCallBacks;
    return d;
}

// Goes through putValue with replace on, so for keys A, B, A the result has count 2, and A keeps
// its first position with its last value.
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef allocator, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks) {
    if (count < 0 || ((keys == nullptr || values == nullptr) && count > 0)) return nullptr;
    __CFDictionary* d = CFDictionaryCreateMutable(allocator, count, keyCallBacks, valueCallBacks);
    if (d == nullptr) return nullptr;
    const void*** arrays[2] = {&d->keys, &d->values};
    // Room for count pairs is enough even with duplicates, which only make the result smaller, so
    // the puts below need no further memory.
    if (!reserve(arrays, 2, &d->capacity, count)) {
        CFRelease(d);
        return nullptr;
    }
    for (CFIndex i = 0; i < count; ++i) putValue(d, keys[i], values[i], true);
    d->header.flags &= ~kMutable;
    return d;
}

CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary) { return isDictionary(dictionary) ? dictionary->count : 0; }

// When the key is absent *value is left untouched; the result, not the output, tells whether there
// was an entry.
Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dictionary, const void* key, const void** value) {
    if (!isDictionary(dictionary)) return false;
    const CFIndex at = findKey(dictionary, key);
    if (at == kCFNotFound) return false;
    if (value != nullptr) *value = dictionary->values[at];
    return true;
}

// A key stored with a nullptr value looks the same as a missing key here; CFDictionaryContainsKey
// tells them apart.
const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key) {
    const void* value = nullptr;
    return CFDictionaryGetValueIfPresent(dictionary, key, &value) ? value : nullptr;
}

Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, const void* key) {
    return CFDictionaryGetValueIfPresent(dictionary, key, nullptr);
}

// Each non-null output array must have room for CFDictionaryGetCount entries, as nothing is passed
// to bound the writes. The same index in both outputs belongs to the same pair.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dictionary, const void** keys, const void** values) {
    if (!isDictionary(dictionary)) return;
    for (CFIndex i = 0; i < dictionary->count; ++i) {
        if (keys != nullptr) keys[i] = dictionary->keys[i];
        if (values != nullptr) values[i] = dictionary->values[i];
    }
}

void CFDictionarySetValue(CFMutableDictionaryRef dictionary, const void* key, const void* value) {
    if (isDictionary(dictionary) && isMutable(dictionary)) putValue(dictionary, key, value, true);
}

void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, const void* key, const void* value) {
    if (isDictionary(dictionary) && isMutable(dictionary)) putValue(dictionary, key, value, false);
}

void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, const void* key) {
    if (!isDictionary(dictionary) || !isMutable(dictionary)) return;
    const CFIndex at = findKey(dictionary, key);
    if (at == kCFNotFound) return;
    // The pair is saved now and released only after it is out of the arrays, so a release callback
    // that looks at this dictionary finds it consistent.
    const void* oldKey = dictionary->keys[at];
    const void* oldValue = dictionary->values[at];
    // With 5 entries and the one at index 1 removed, tail is 3: entries 2 to 4 move down one
    // place. The ranges overlap, hence memmove, and the remaining order is kept.
    const auto tail = static_cast<size_t>(dictionary->count - at - 1);
    std::memmove(static_cast<void*>(dictionary->keys + at), dictionary->keys + at + 1, tail * sizeof(const void*));
    std::memmove(static_cast<void*>(dictionary->values + at), dictionary->values + at + 1, tail * sizeof(const void*));
    --dictionary->count;
    if (dictionary->keyCallbacks.release != nullptr) dictionary->keyCallbacks.release(nullptr, oldKey);
    if (dictionary->valueCallbacks.release != nullptr) dictionary->valueCallbacks.release(nullptr, oldValue);
}

void cf_detail::destroyDictionary(__CFDictionary* d) {
    for (CFIndex i = 0; i < d->count; ++i) {
        if (d->keyCallbacks.release != nullptr) d->keyCallbacks.release(nullptr, d->keys[i]);
        if (d->valueCallbacks.release != nullptr) d->valueCallbacks.release(nullptr, d->values[i]);
    }
    std::free(static_cast<void*>(d->keys));
    std::free(static_cast<void*>(d->values));
}

// Insertion order does not matter. With equal counts and distinct keys, finding each key of a in b
// is enough, so b is not walked in turn. Keys are matched by the callbacks of b, values by those
// of a.
Boolean cf_detail::dictionariesEqual(const __CFDictionary* a, const __CFDictionary* b) {
    if (a->count != b->count) return false;
    for (CFIndex i = 0; i < a->count; ++i) {
        const void* other = nullptr;
        if (!CFDictionaryGetValueIfPresent(b, a->keys[i], &other)) return false;
        const bool same = a->valueCallbacks.equal != nullptr ? a->valueCallbacks.equal(a->values[i], other) != 0
                                                             : a->values[i] == other;
        if (!same) return false;
    }
    return true;
}

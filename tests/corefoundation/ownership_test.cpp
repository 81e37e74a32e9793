// The reference-counting rules callers rely on: Create and Copy give one
// reference, Get lends one, collections with the CF-type callbacks retain what
// they hold and release it when replaced, removed or freed.

#include <gtest/gtest.h>

#include "CFTestSupport.h"

using cftest::Ref;
using cftest::str;

// Follows who holds a reference by reading the retain count around each call. An object starts at
// one, a retain adds one, and a collection with the CF-type callbacks adds one for each place that
// holds the object. Most tests keep their own reference in a Ref, so a count of one after a
// collection lets go means that nothing leaked and nothing was released twice. The last tests turn
// to equality by contents and to data objects.
TEST(CFOwnership, CreateRetainReleaseCount) {
    CFStringRef s = str("Cutoff");
    EXPECT_EQ(CFGetRetainCount(s), 1);
    EXPECT_EQ(CFRetain(s), s);
    EXPECT_EQ(CFGetRetainCount(s), 2);
    CFRelease(s);
    EXPECT_EQ(CFGetRetainCount(s), 1);
    CFRelease(s);
    // nullptr is passed through and ignored.
    EXPECT_EQ(CFRetain(nullptr), nullptr);
    CFRelease(nullptr);
    EXPECT_EQ(CFGetRetainCount(nullptr), 0);
    EXPECT_EQ(CFGetTypeID(nullptr), 0u);
}

TEST(CFOwnership, ConstantStringsAreNeverFreed) {
    CFStringRef constant = CFSTR("version");
    // The count is read instead of assumed, since only its staying the same matters. One retain
    // against three releases would free an ordinary string.
    const CFIndex count = CFGetRetainCount(constant);
    CFRetain(constant);
    CFRelease(constant);
    CFRelease(constant);
    CFRelease(constant);
    EXPECT_EQ(CFGetRetainCount(constant), count);
    Ref<CFStringRef> made(str("version"));
    EXPECT_TRUE(CFEqual(constant, made));
    // Equal strings need equal hashes, or a value stored under a CFSTR key could not be found with
    // a string made at run time.
    EXPECT_EQ(CFHash(constant), CFHash(made));
    EXPECT_EQ(CFStringGetLength(constant), 7);
}

TEST(CFOwnership, DictionaryRetainsKeysAndValuesAndReleasesThemOnReplaceRemoveAndFree) {
    Ref<CFStringRef> key(str("data"));
    Ref<CFStringRef> first(str("one"));
    Ref<CFStringRef> second(str("two"));
    // Held as a plain reference, not in a Ref, because the test frees it midway and then looks at
    // the counts.
    CFMutableDictionaryRef d =
        CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);

    CFDictionarySetValue(d, key, first);
    // One reference belongs to the Ref and one to the dictionary.
    EXPECT_EQ(CFGetRetainCount(key), 2);
    EXPECT_EQ(CFGetRetainCount(first), 2);
    // Get lends: no new reference.
    EXPECT_EQ(CFDictionaryGetValue(d, key), first.get());
    EXPECT_EQ(CFGetRetainCount(first), 2);

    // An equal key finds the value; Set replaces and releases the old value.
    Ref<CFStringRef> sameKey(str("data"));
    CFDictionarySetValue(d, sameKey, second);
    EXPECT_EQ(CFDictionaryGetCount(d), 1);
    EXPECT_EQ(CFGetRetainCount(first), 1);
    EXPECT_EQ(CFGetRetainCount(second), 2);
    EXPECT_EQ(CFGetRetainCount(sameKey), 1);  // the key already there is kept

    // Add does not replace.
    CFDictionaryAddValue(d, key, first);
    EXPECT_EQ(CFDictionaryGetValue(d, key), second.get());
    EXPECT_EQ(CFGetRetainCount(first), 1);

    // Removal gives back both the key and the value, so each returns to the one reference of its
    // Ref.
    CFDictionaryRemoveValue(d, key);
    EXPECT_EQ(CFDictionaryGetCount(d), 0);
    EXPECT_EQ(CFGetRetainCount(key), 1);
    EXPECT_EQ(CFGetRetainCount(second), 1);

    CFDictionarySetValue(d, key, first);
    CFRelease(d);
    EXPECT_EQ(CFGetRetainCount(key), 1);
    EXPECT_EQ(CFGetRetainCount(first), 1);
}

TEST(CFOwnership, CollectionsWithoutCallbacksHoldPlainPointers) {
    int a = 1, b = 2;
    // Without callbacks nothing is retained or released, so the addresses of plain local variables
    // can be stored.
    CFMutableDictionaryRef d = CFDictionaryCreateMutable(nullptr, 0, nullptr, nullptr);
    CFDictionarySetValue(d, &a, &b);
    EXPECT_EQ(CFDictionaryGetValue(d, &a), &b);
    int otherA = 1;
    EXPECT_EQ(CFDictionaryGetValue(d, &otherA), nullptr);  // keys compare by address
    CFRelease(d);

    CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, nullptr);
    CFArrayAppendValue(list, &a);
    EXPECT_EQ(CFArrayGetValueAtIndex(list, 0), &a);
    CFRelease(list);
}

TEST(CFOwnership, ArraysRetainTheirValuesAndAnswerNothingOutsideTheirRange) {
    Ref<CFStringRef> s(str("x"));
    CFMutableArrayRef list = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
    for (int i = 0; i < 9; ++i) CFArrayAppendValue(list, s);  // grows past its first capacity
    EXPECT_EQ(CFArrayGetCount(list), 9);
    // Nine entries hold the same string nine times, and the Ref holds it once more.
    EXPECT_EQ(CFGetRetainCount(s), 10);
    EXPECT_EQ(CFArrayGetValueAtIndex(list, 8), s.get());
    // The last valid index is 8; the first one past the end and a negative one both answer
    // nullptr.
    EXPECT_EQ(CFArrayGetValueAtIndex(list, 9), nullptr);
    EXPECT_EQ(CFArrayGetValueAtIndex(list, -1), nullptr);
    CFRelease(list);
    EXPECT_EQ(CFGetRetainCount(s), 1);
}

TEST(CFOwnership, ImmutableCollectionsRefuseChanges) {
    Ref<CFStringRef> k(str("k"));
    Ref<CFStringRef> v(str("v"));
    const void* keys[] = {k.get()};
    const void* values[] = {v.get()};
    Ref<CFDictionaryRef> d(
        CFDictionaryCreate(nullptr, keys, values, 1, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks));
    // The cast only satisfies the compiler; the object was created immutable and must ignore both
    // calls. Had the first worked, the lookup below would give k, and had the second, nullptr.
    CFDictionarySetValue(const_cast<CFMutableDictionaryRef>(d.get()), k, k);
    CFDictionaryRemoveValue(const_cast<CFMutableDictionaryRef>(d.get()), k);
    EXPECT_EQ(CFDictionaryGetValue(d, k), v.get());

    Ref<CFArrayRef> a(CFArrayCreate(nullptr, values, 1, &kCFTypeArrayCallBacks));
    CFArrayAppendValue(const_cast<CFMutableArrayRef>(a.get()), v);
    EXPECT_EQ(CFArrayGetCount(a), 1);
    // The Ref, the dictionary and the array hold one each. The refused append must not leave a
    // fourth.
    EXPECT_EQ(CFGetRetainCount(v), 3);
}

TEST(CFOwnership, EqualityByContents) {
    const SInt32 seven = 7;
    const double sevenReal = 7.0, half = 7.5;
    Ref<CFNumberRef> n(CFNumberCreate(nullptr, kCFNumberSInt32Type, &seven));
    Ref<CFNumberRef> r(CFNumberCreate(nullptr, kCFNumberFloat64Type, &sevenReal));
    Ref<CFNumberRef> h(CFNumberCreate(nullptr, kCFNumberFloat64Type, &half));
    // An integer and a real of the same value are equal, so their hashes must agree too. The 7.5
    // shows that the comparison does not cut off the fraction.
    EXPECT_TRUE(CFEqual(n, r));
    EXPECT_EQ(CFHash(n), CFHash(r));
    EXPECT_FALSE(CFEqual(n, h));

    const UInt8 bytes[] = {1, 2, 3};
    Ref<CFDataRef> d1(CFDataCreate(nullptr, bytes, 3));
    Ref<CFDataRef> d2(CFDataCreate(nullptr, bytes, 3));
    // Takes only the first two of the same three bytes, so a matching beginning is not enough for
    // equality.
    Ref<CFDataRef> d3(CFDataCreate(nullptr, bytes, 2));
    EXPECT_TRUE(CFEqual(d1, d2));
    EXPECT_FALSE(CFEqual(d1, d3));
    Ref<CFStringRef> s(str("7"));
    // The text "7" and the number 7 are of different types and so not equal.
    EXPECT_FALSE(CFEqual(s, n));
    EXPECT_FALSE(CFEqual(nullptr, nullptr));
}

TEST(CFOwnership, DataKeepsItsOwnCopy) {
    UInt8 bytes[] = {9, 8, 7};
    Ref<CFDataRef> d(CFDataCreate(nullptr, bytes, 3));
    // Changing the caller's buffer after creation must not reach the object, which still has 9 as
    // its first byte.
    bytes[0] = 0;
    ASSERT_EQ(CFDataGetLength(d), 3);
    EXPECT_EQ(CFDataGetBytePtr(d)[0], 9);
    // A negative length is refused, and so is a null pointer with a length above zero. Null with
    // length 0 is accepted and gives an empty object.
    EXPECT_EQ(CFDataCreate(nullptr, bytes, -1), nullptr);
    EXPECT_EQ(CFDataCreate(nullptr, nullptr, 4), nullptr);
    Ref<CFDataRef> empty(CFDataCreate(nullptr, nullptr, 0));
    EXPECT_EQ(CFDataGetLength(empty), 0);
}

#pragma once
// Immutable numbers. A number keeps the value it was made from, an integer
// or a floating-point value, and converts it on request.

#include "platform/corefoundation/CFBase.h"

enum CFNumberType : CFIndex {
    kCFNumberSInt8Type = 1,
    kCFNumberSInt16Type = 2,
    kCFNumberSInt32Type = 3,
    kCFNumberSInt64Type = 4,
    kCFNumberFloat32Type = 5,
    kCFNumberFloat64Type = 6,
    kCFNumberCharType = 7,
    kCFNumberShortType = 8,
    kCFNumberIntType = 9,
    kCFNumberLongType = 10,
    kCFNumberLongLongType = 11,
    kCFNumberFloatType = 12,
    kCFNumberDoubleType = 13,
    kCFNumberCFIndexType = 14,
};

struct __CFNumber;
using CFNumberRef = const __CFNumber*;

CFTypeID CFNumberGetTypeID();
// A new number from the value of `type` at `value`; nullptr for an unknown type.
CFNumberRef CFNumberCreate(CFAllocatorRef allocator, CFNumberType type, const void* value);
CFNumberType CFNumberGetType(CFNumberRef number);
Boolean CFNumberIsFloatType(CFNumberRef number);
// Writes the value as `type` into `value`. True when it is exact there; false
// when it had to be cut (a fraction dropped, a value beyond the type's range
// pinned to its end, NaN as 0 in an integer type) or the type is unknown.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value);

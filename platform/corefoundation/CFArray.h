#pragma once
// Ordered lists of values. How the list holds its values is given by its
// callbacks, copied into the list: with kCFTypeArrayCallBacks it retains each
// CF object it takes and releases it when removed or when the list goes;
// with nullptr callbacks it holds plain pointers.

#include "platform/corefoundation/CFBase.h"

struct __CFString;

using CFArrayRetainCallBack = const void* (*)(CFAllocatorRef allocator, const void* value);
using CFArrayReleaseCallBack = void (*)(CFAllocatorRef allocator, const void* value);
using CFArrayCopyDescriptionCallBack = const __CFString* (*)(const void* value);
using CFArrayEqualCallBack = Boolean (*)(const void* a, const void* b);

struct CFArrayCallBacks {
    CFIndex version;
    CFArrayRetainCallBack retain;
    CFArrayReleaseCallBack release;
    CFArrayCopyDescriptionCallBack copyDescription;
    CFArrayEqualCallBack equal;
};
extern const CFArrayCallBacks kCFTypeArrayCallBacks;

struct __CFArray;
using CFArrayRef = const __CFArray*;
using CFMutableArrayRef = __CFArray*;

CFTypeID CFArrayGetTypeID();
CFArrayRef CFArrayCreate(CFAllocatorRef allocator, const void** values, CFIndex count,
                         const CFArrayCallBacks* callbacks);
// An empty list that grows as values are appended (capacity is a hint; 0: unbounded).
CFMutableArrayRef CFArrayCreateMutable(CFAllocatorRef allocator, CFIndex capacity, const CFArrayCallBacks* callbacks);
CFIndex CFArrayGetCount(CFArrayRef array);
// The value at `index` (borrowed); nullptr outside 0 .. count - 1.
const void* CFArrayGetValueAtIndex(CFArrayRef array, CFIndex index);
// Appends to a mutable list (an immutable one is left unchanged).
void CFArrayAppendValue(CFMutableArrayRef array, const void* value);

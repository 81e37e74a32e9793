#pragma once
// Key-to-value maps. Keys are compared and hashed, and keys and values held,
// as the callbacks say (copied into the dictionary): with
// kCFTypeDictionaryKeyCallBacks and kCFTypeDictionaryValueCallBacks keys are
// CF objects compared with CFEqual, and both are retained while in the
// dictionary and released when replaced, removed or when the dictionary goes.
// With nullptr callbacks keys and values are plain pointers, compared by address.

#include "platform/corefoundation/CFBase.h"

struct __CFString;

using CFDictionaryRetainCallBack = const void* (*)(CFAllocatorRef allocator, const void* value);
using CFDictionaryReleaseCallBack = void (*)(CFAllocatorRef allocator, const void* value);
using CFDictionaryCopyDescriptionCallBack = const __CFString* (*)(const void* value);
using CFDictionaryEqualCallBack = Boolean (*)(const void* a, const void* b);
using CFDictionaryHashCallBack = CFHashCode (*)(const void* value);

struct CFDictionaryKeyCallBacks {
    CFIndex version;
    CFDictionaryRetainCallBack retain;
    CFDictionaryReleaseCallBack release;
    CFDictionaryCopyDescriptionCallBack copyDescription;
    CFDictionaryEqualCallBack equal;
    CFDictionaryHashCallBack hash;
};

struct CFDictionaryValueCallBacks {
    CFIndex version;
    CFDictionaryRetainCallBack retain;
    CFDictionaryReleaseCallBack release;
    CFDictionaryCopyDescriptionCallBack copyDescription;
    CFDictionaryEqualCallBack equal;
};

extern const CFDictionaryKeyCallBacks kCFTypeDictionaryKeyCallBacks;
extern const CFDictionaryValueCallBacks kCFTypeDictionaryValueCallBacks;

struct __CFDictionary;
using CFDictionaryRef = const __CFDictionary*;
using CFMutableDictionaryRef = __CFDictionary*;

CFTypeID CFDictionaryGetTypeID();
// A dictionary of `count` pairs; a key given twice keeps its last value.
CFDictionaryRef CFDictionaryCreate(CFAllocatorRef allocator, const void** keys, const void** values, CFIndex count,
                                   const CFDictionaryKeyCallBacks* keyCallBacks,
                                   const CFDictionaryValueCallBacks* valueCallBacks);
// An empty dictionary that grows (capacity is a hint; 0: unbounded).
CFMutableDictionaryRef CFDictionaryCreateMutable(CFAllocatorRef allocator, CFIndex capacity,
                                                 const CFDictionaryKeyCallBacks* keyCallBacks,
                                                 const CFDictionaryValueCallBacks* valueCallBacks);
CFIndex CFDictionaryGetCount(CFDictionaryRef dictionary);
// The value under `key` (borrowed), nullptr when there is none.
const void* CFDictionaryGetValue(CFDictionaryRef dictionary, const void* key);
// Whether `key` is present; its value (borrowed) into *value when value is not nullptr.
Boolean CFDictionaryGetValueIfPresent(CFDictionaryRef dictionary, const void* key, const void** value);
Boolean CFDictionaryContainsKey(CFDictionaryRef dictionary, const void* key);
// Borrowed keys and values in one order; either array may be nullptr.
void CFDictionaryGetKeysAndValues(CFDictionaryRef dictionary, const void** keys, const void** values);

// Changes of a mutable dictionary (an immutable one is left unchanged):
// Set puts the value, replacing one already there; Add only when the key is absent.
void CFDictionarySetValue(CFMutableDictionaryRef dictionary, const void* key, const void* value);
void CFDictionaryAddValue(CFMutableDictionaryRef dictionary, const void* key, const void* value);
void CFDictionaryRemoveValue(CFMutableDictionaryRef dictionary, const void* key);

#pragma once
// Immutable byte buffers.

#include "platform/corefoundation/CFBase.h"

struct __CFData;
using CFDataRef = const __CFData*;

CFTypeID CFDataGetTypeID();
// A new buffer holding a copy of `length` bytes; nullptr for a negative
// length, or for bytes == nullptr with a length above 0.
CFDataRef CFDataCreate(CFAllocatorRef allocator, const UInt8* bytes, CFIndex length);
CFIndex CFDataGetLength(CFDataRef data);
// The bytes, valid while the data lives (never nullptr for a data object).
const UInt8* CFDataGetBytePtr(CFDataRef data);

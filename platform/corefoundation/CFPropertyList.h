#pragma once
// Property lists: trees of dictionaries (string keys), arrays, strings,
// numbers and data, written to and read from the XML property-list format
// (version 1.0). Numbers are written as <integer> or <real> by their kind;
// data as base64 in <data>.

#include "platform/corefoundation/CFBase.h"
#include "platform/corefoundation/CFData.h"

using CFPropertyListRef = CFTypeRef;

enum CFPropertyListFormat : CFIndex {
    kCFPropertyListOpenStepFormat = 1,
    kCFPropertyListXMLFormat_v1_0 = 100,
    kCFPropertyListBinaryFormat_v1_0 = 200,
};

enum : CFOptionFlags { kCFPropertyListImmutable = 0 };

// Errors are reported only by a nullptr result; *error is set to nullptr.
struct __CFError;
using CFErrorRef = __CFError*;

// The XML text of a property list; nullptr for another format, or for a tree
// holding anything but the types above (or nested deeper than 256 levels).
CFDataRef CFPropertyListCreateData(CFAllocatorRef allocator, CFPropertyListRef list, CFPropertyListFormat format,
                                   CFOptionFlags options, CFErrorRef* error);
// The property list an XML text holds (a new reference, immutable); nullptr
// for text that is not such a list. *format is set when given.
CFPropertyListRef CFPropertyListCreateWithData(CFAllocatorRef allocator, CFDataRef data, CFOptionFlags options,
                                               CFPropertyListFormat* format, CFErrorRef* error);

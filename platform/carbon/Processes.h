#pragma once
// The running process as the Process Manager names it.

#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/MacTypes.h"

struct ProcessSerialNumber {
    UInt32 highLongOfPSN;
    UInt32 lowLongOfPSN;
};
inline constexpr UInt32 kCurrentProcess = 2;

inline constexpr OSErr procNotFound = -600;

OSErr GetCurrentProcess(ProcessSerialNumber* psn);
// The process's name as a new string: the kernel's name of this process (at
// most 15 bytes, as UTF-8 when it is, else as Latin-1). Only the current
// process ({0, kCurrentProcess} or what GetCurrentProcess gives) is known;
// any other gives procNotFound.
OSStatus CopyProcessName(const ProcessSerialNumber* psn, CFStringRef* name);

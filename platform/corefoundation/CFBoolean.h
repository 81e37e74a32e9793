#pragma once
// The two boolean objects (constants: retain and release do nothing).

#include "platform/corefoundation/CFBase.h"

struct __CFBoolean {
    cf_detail::ObjectHeader header;
    Boolean value;
};
using CFBooleanRef = const __CFBoolean*;

extern const CFBooleanRef kCFBooleanTrue;
extern const CFBooleanRef kCFBooleanFalse;

CFTypeID CFBooleanGetTypeID();
// false for anything but a boolean object holding true.
Boolean CFBooleanGetValue(CFBooleanRef boolean);

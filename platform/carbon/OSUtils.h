#pragma once
// The system beep.

#include "platform/corefoundation/MacTypes.h"

// Sounds the host's beep (see CarbonHost.h); without a host's, a bell on
// standard error when that is a terminal.
void SysBeep(SInt16 duration);

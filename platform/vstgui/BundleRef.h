#pragma once
// The bundle of the module the GUI kit is part of (the plug-in's own), set
// the first time an editor is created; nullptr before, or when the module's
// file cannot be found. Lives as long as the module. [main thread]

#include "platform/corefoundation/CFBundle.h"

extern CFBundleRef gBundleRef;

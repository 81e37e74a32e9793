#pragma once
// The resource chain: which resource file is current. Resources themselves
// are read from a bundle's files by whoever needs them; a resource map here
// is a reference number that can be made current and closed.

#include "platform/corefoundation/CFBundle.h"
#include "platform/corefoundation/MacTypes.h"

using ResFileRefNum = SInt16;
inline constexpr ResFileRefNum kResFileNotOpened = -1;

ResFileRefNum CurResFile();
void UseResFile(ResFileRefNum refNum);
// Opens the bundle's resource map and makes it current; kResFileNotOpened without a bundle.
ResFileRefNum CFBundleOpenBundleResourceMap(CFBundleRef bundle);
void CFBundleCloseBundleResourceMap(CFBundleRef bundle, ResFileRefNum refNum);

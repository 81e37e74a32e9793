#include "platform/carbon/Resources.h"

namespace {

// The module's resource chain: the current map and the last number handed out.
ResFileRefNum currentMap = 0;
ResFileRefNum lastMap = 0;

}  // namespace

ResFileRefNum CurResFile() { return currentMap; }

void UseResFile(ResFileRefNum refNum) { currentMap = refNum; }

ResFileRefNum CFBundleOpenBundleResourceMap(CFBundleRef bundle) {
    if (bundle == nullptr || CFGetTypeID(bundle) != CFBundleGetTypeID()) return kResFileNotOpened;
    lastMap = static_cast<ResFileRefNum>(lastMap == 0x7FFF ? 1 : lastMap + 1);
    currentMap = lastMap;
    return currentMap;
}

void CFBundleCloseBundleResourceMap(CFBundleRef, ResFileRefNum refNum) {
    if (refNum == currentMap) currentMap = 0;
}

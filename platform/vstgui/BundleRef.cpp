/*
 * Finds the file this code was loaded from and keeps a bundle reference for it.
 */
#include "platform/vstgui/BundleRef.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <cstring>

#include "platform/vstgui/KitInternal.h"

CFBundleRef gBundleRef = nullptr;

void vstgui_detail::findModuleBundle() {
    // A failed lookup leaves the reference null, so the next call tries again.
    if (gBundleRef != nullptr) return;
    Dl_info info{};
    // The function's own address leads dladdr to this module, not to the host's executable.
    if (dladdr(reinterpret_cast<const void*>(&vstgui_detail::findModuleBundle), &info) == 0 ||
        info.dli_fname == nullptr)
        return;
    char path[PATH_MAX];
    if (realpath(info.dli_fname, path) == nullptr) return;
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path),
                                                           static_cast<CFIndex>(std::strlen(path)), false);
    gBundleRef = CFBundleCreate(nullptr, url);
    CFRelease(url);
}

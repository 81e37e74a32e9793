#include "platform/settings/SettingsFolder.h"

#include <cstdlib>
#include <cstring>

namespace {

bool isAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

}  // namespace

bool userSettingsFolder(const char* folderName, char* out, size_t size) {
    if (out == nullptr || size == 0) return false;
    out[0] = 0;
    if (folderName == nullptr || folderName[0] == 0) return false;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const char* base = nullptr;
    const char* middle = "";
    if (isAbsolute(xdg)) {
        base = xdg;
    } else if (isAbsolute(home)) {
        base = home;
        middle = "/.config";
    }
    if (base == nullptr) return false;
    // base + middle + "/" + name + "/" and the terminator; a folder that cannot
    // be named fully is no folder.
    const size_t needed = std::strlen(base) + std::strlen(middle) + std::strlen(folderName) + 3;
    if (needed > size) return false;
    std::strcpy(out, base);
    std::strcat(out, middle);
    std::strcat(out, "/");
    std::strcat(out, folderName);
    std::strcat(out, "/");
    return true;
}

#include "editor/FileDialogs.h"

#include <cstring>
#include <string>

#include "editor/NavigationDialogs.h"

namespace {

// Copies a whole absolute path with its terminator, or nothing.
int writePath(char* path, const std::string& chosen) {
    if (chosen.empty() || chosen[0] != '/' || chosen.find('\0') != std::string::npos) return kNavPathError;
    if (chosen.size() + 1 > kNavPathSize) return kNavPathError;
    std::memcpy(path, chosen.c_str(), chosen.size() + 1);
    return 0;
}

int runDialog(char* path, const NavRequest& request) {
    std::string chosen;
    if (currentNavigationDialogs().run(request, &chosen) != NavOutcome::Chosen) return -1;
    return writePath(path, chosen);
}

}  // namespace

int SimpleNavGetFile(char* path, char const* message, char const* title) {
    NavRequest request;
    request.message = message != nullptr ? message : "";
    request.title = title != nullptr ? title : "";
    return runDialog(path, request);
}

int SimpleNavSetFile(char* path, char const* message, char const* title, char const* defaultName) {
    NavRequest request;
    request.save = true;
    request.message = message != nullptr ? message : "";
    request.title = title != nullptr ? title : "";
    request.defaultName = defaultName != nullptr ? defaultName : "";
    return runDialog(path, request);
}

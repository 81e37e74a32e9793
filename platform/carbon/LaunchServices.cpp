#include "platform/carbon/LaunchServices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

constexpr char kOpener[] = "xdg-open";
// Where a process without PATH looks, as the C library's execvp does.
constexpr char kDefaultPath[] = "/usr/local/bin:/usr/bin:/bin";

// The first executable regular file named `name` in a folder of PATH; empty
// when there is none. Empty PATH entries (the current folder) are skipped.
std::string findOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : kDefaultPath;
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        if (end > start) {
            const std::string candidate = folders.substr(start, end - start) + "/" + name;
            struct stat info {};
            if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Runs the program at `program` with `argv`, detached: an intermediate child
// starts it and exits at once, so the program is adopted by the system and
// the caller waits only for the intermediate. Between fork and exec only
// async-signal-safe calls are made (the host may run other threads).
bool startDetached(const char* program, char* const argv[]) {
    const long openMax = sysconf(_SC_OPEN_MAX);
    const int lastFd = openMax > 0 && openMax < 65536 ? static_cast<int>(openMax) : 65536;
    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t middle = fork();
    if (middle < 0) {
        if (input >= 0) close(input);
        return false;
    }
    if (middle == 0) {
        const pid_t opener = fork();
        if (opener == 0) {
            if (input >= 0) dup2(input, STDIN_FILENO);
            // The host's own files (its display connection, audio devices) stay with the host.
            if (close_range(3, ~0u, 0) != 0)
                for (int fd = 3; fd < lastFd; ++fd) close(fd);
            execve(program, argv, environ);
            _exit(127);
        }
        _exit(opener < 0 ? 1 : 0);
    }
    if (input >= 0) close(input);
    int status = 0;
    while (waitpid(middle, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

OSStatus LSOpenCFURLRef(CFURLRef inURL, CFURLRef* outLaunchedURL) {
    if (outLaunchedURL != nullptr) *outLaunchedURL = nullptr;
    if (inURL == nullptr) return paramErr;
    const CFStringRef text = CFURLGetString(inURL);
    const char* url = text != nullptr ? CFStringGetCStringPtr(text, kCFStringEncodingASCII) : nullptr;
    if (url == nullptr || url[0] == 0 || url[0] == '-') return paramErr;

    const std::string opener = findOnPath(kOpener);
    if (opener.empty()) return kLSApplicationNotFoundErr;
    std::string name = kOpener;
    std::string argument = url;
    char* argv[] = {name.data(), argument.data(), nullptr};
    if (!startDetached(opener.c_str(), argv)) return kLSUnknownErr;

    if (outLaunchedURL != nullptr) *outLaunchedURL = static_cast<CFURLRef>(CFRetain(inURL));
    return noErr;
}

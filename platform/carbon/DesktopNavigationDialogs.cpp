#include "platform/carbon/DesktopNavigationDialogs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace {

constexpr int kPumpIntervalMs = 20;
constexpr size_t kMaxOutput = 65536;  // far more than any path

// An executable regular file named `program` in an absolute entry of searchPath.
std::string findProgram(const char* program, const char* searchPath) {
    if (searchPath == nullptr) return {};
    const std::string entries = searchPath;
    size_t start = 0;
    while (start <= entries.size()) {
        size_t end = entries.find(':', start);
        if (end == std::string::npos) end = entries.size();
        const std::string folder = entries.substr(start, end - start);
        start = end + 1;
        // A relative entry would make the program depend on the host's current folder.
        if (folder.empty() || folder[0] != '/') continue;
        std::string candidate = folder;
        if (candidate.back() != '/') candidate += '/';
        candidate += program;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The child's end of things: stdout on the pipe, stdin and stderr on
// /dev/null, no other descriptor, default signal handling and no blocked
// signal whatever the host set.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    explicit SpawnSetup(int writeEnd) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, writeEnd, STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        posix_spawnattr_init(&attributes);
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

enum class ChildEnd { Exited, Unknown, Failed };

// Runs argv, collecting its standard output while pumping; *status is the
// exit status when the result is Exited.
ChildEnd runCollecting(const std::vector<std::string>& argv, std::string* output, int* status) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return ChildEnd::Failed;
    std::vector<std::string> copies = argv;
    std::vector<char*> args;
    for (std::string& a : copies) args.push_back(a.data());
    args.push_back(nullptr);

    pid_t pid = 0;
    int spawned = 0;
    {
        SpawnSetup setup(pipeEnds[1]);
        spawned = posix_spawn(&pid, copies[0].c_str(), &setup.actions, &setup.attributes, args.data(), environ);
    }
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return ChildEnd::Failed;
    }

    // Read until the child closes its output, pumping between reads.
    const int readEnd = pipeEnds[0];
    bool overflow = false;
    for (;;) {
        pollfd p{readEnd, POLLIN, 0};
        const int ready = poll(&p, 1, kPumpIntervalMs);
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0) {
            char chunk[4096];
            const ssize_t n = read(readEnd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            if (output->size() + static_cast<size_t>(n) > kMaxOutput)
                overflow = true;
            else
                output->append(chunk, static_cast<size_t>(n));
        }
        runModalWaitPump();
    }
    close(readEnd);

    // Then wait for its end, still pumping.
    ChildEnd end = ChildEnd::Unknown;
    for (;;) {
        int s = 0;
        const pid_t r = waitpid(pid, &s, WNOHANG);
        if (r == pid) {
            if (WIFEXITED(s)) {
                *status = WEXITSTATUS(s);
                end = ChildEnd::Exited;
            } else {
                end = ChildEnd::Failed;  // killed by a signal
            }
            break;
        }
        if (r < 0 && errno == EINTR) continue;
        // The host reaps its children itself (SIGCHLD ignored): the status is lost.
        if (r < 0) break;
        runModalWaitPump();
        usleep(kPumpIntervalMs * 1000);
    }
    if (overflow) output->clear();
    return end;
}

}  // namespace

std::vector<std::string> DesktopNavigationDialogs::commandFor(const NavRequest& request, const char* searchPath) {
    if (std::string zenity = findProgram("zenity", searchPath); !zenity.empty()) {
        std::vector<std::string> argv = {zenity, "--file-selection"};
        if (request.save) {
            argv.push_back("--save");
            argv.push_back("--confirm-overwrite");
            argv.push_back("--filename=" + request.defaultName);
        }
        argv.push_back("--title=" + request.title);
        return argv;
    }
    if (std::string kdialog = findProgram("kdialog", searchPath); !kdialog.empty()) {
        std::vector<std::string> argv = {kdialog, "--title", request.title};
        if (request.save) {
            argv.push_back("--getsavefilename");
            argv.push_back(request.defaultName);
        } else {
            argv.push_back("--getopenfilename");
        }
        return argv;
    }
    return {};
}

NavOutcome DesktopNavigationDialogs::run(const NavRequest& request, std::string* path) {
    const std::vector<std::string> argv = commandFor(request, std::getenv("PATH"));
    if (argv.empty()) return NavOutcome::Unavailable;
    std::string output;
    int status = -1;
    const ChildEnd end = runCollecting(argv, &output, &status);
    if (end == ChildEnd::Failed) return NavOutcome::Unavailable;
    if (!output.empty() && output.back() == '\n') output.pop_back();
    if (end == ChildEnd::Exited && status == 1) return NavOutcome::Cancelled;
    if (end == ChildEnd::Exited && status != 0) return NavOutcome::Unavailable;
    // Exit status 0, or unknown: the dialogs print a path only when one was chosen.
    if (output.empty()) return NavOutcome::Cancelled;
    *path = output;
    return NavOutcome::Chosen;
}

#pragma once
// Runs the built cordane-host as a separate process, as a user would.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace e2e {

// Runs cordane-host with these arguments (no shell) and answers its exit
// status, or -1 when it could not run or did not exit. Its standard output
// goes into *output when given, else it is discarded like its standard error.
inline int runHost(const std::vector<std::string>& args, std::string* output = nullptr) {
    std::string program = CORDANE_HOST_BINARY;
    std::vector<std::string> copies = args;
    std::vector<char*> argv{program.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (output != nullptr && pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr)
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output != nullptr) {
        close(pipeEnds[1]);
        output->clear();
        char chunk[4096];
        ssize_t n = 0;
        while (spawned == 0 && (n = read(pipeEnds[0], chunk, sizeof chunk)) != 0) {
            if (n > 0)
                output->append(chunk, static_cast<size_t>(n));
            else if (errno != EINTR)
                break;
        }
        close(pipeEnds[0]);
    }
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace e2e

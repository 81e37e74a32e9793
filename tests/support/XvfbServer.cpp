/*
 * Forks Xvfb with the write end of a pipe, which survives the exec, and reads the display number
 * from the other end up to the newline. pid_ is set before that wait, so a child that reports
 * nothing is still killed and reaped by stop().
 */
#include "support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace xvfb {

Start Server::start() {
    int fds[2];
    if (pipe(fds) != 0) return Start::NoPipe;
    const std::string fd = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        close(fds[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // With this copy left open, a child that exits without reporting would give no end of file,
    // and poll would wait out its 20 seconds.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return Start::NotStarted;
    }
    pid_ = pid;
    std::string number;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 20000) <= 0) break;
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) return Start::NoDisplay;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return Start::Started;
}

void Server::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace xvfb

#pragma once
// A private Xvfb for a test process: the display number chosen by Xvfb itself
// through -displayfd, DISPLAY pointed at it. Xvfb runs with its standard
// streams on /dev/null, so that it never holds the pipes of whoever started
// the test process, and it dies with the thread that started it (start it
// from the main thread), however the process ends.

#include <sys/types.h>

#include <string>

namespace xvfb {

enum class Start { Started, NoPipe, NotStarted, NoDisplay };

class Server {
public:
    Server() = default;
    ~Server() { stop(); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Starts Xvfb and, once it reports its display, sets DISPLAY. NotStarted:
    // no process could be made; NoDisplay: Xvfb did not report a display
    // within 20 seconds (or could not be run at all).
    Start start();
    // Stops Xvfb and waits for it; nothing when it is not running.
    void stop();

private:
    pid_t pid_ = -1;
};

}  // namespace xvfb

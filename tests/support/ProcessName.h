#pragma once
// Renames the process (its main thread, on which the tests run) for a scope.

#include <sys/prctl.h>

namespace testsupport {

class ProcessName {
public:
    explicit ProcessName(const char* name) {
        prctl(PR_GET_NAME, saved, 0, 0, 0);
        prctl(PR_SET_NAME, name, 0, 0, 0);
    }
    ~ProcessName() { prctl(PR_SET_NAME, saved, 0, 0, 0); }
    ProcessName(const ProcessName&) = delete;
    ProcessName& operator=(const ProcessName&) = delete;

private:
    char saved[32] = {};
};

}  // namespace testsupport

#pragma once
// A stand-in for the desktop's URL opener in tests: an executable script
// named xdg-open in a fresh temporary folder, which appends one line per call
// ("<argument count>|<first argument>") to a log. While the object lives PATH
// names only that folder (or, with Installed::No, an empty folder), so no
// test ever starts the real opener and a browser.

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"

namespace testsupport {

class FakeOpener {
public:
    enum class Installed { Yes, No };

    explicit FakeOpener(Installed installed = Installed::Yes)
        : folder_("cordane-opener"), log_(folder_.file("calls.log")) {
        if (installed == Installed::Yes) {
            const std::string script = folder_.file("xdg-open");
            std::ofstream out(script);
            out << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log_ << "'\n";
            out.close();
            chmod(script.c_str(), 0755);
        }
        const char* path = std::getenv("PATH");
        hadPath_ = path != nullptr;
        if (hadPath_) oldPath_ = path;
        setenv("PATH", folder_.path().c_str(), 1);
    }
    ~FakeOpener() {
        if (hadPath_)
            setenv("PATH", oldPath_.c_str(), 1);
        else
            unsetenv("PATH");
    }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    const std::string& folder() const { return folder_.path(); }

    // The calls logged so far, after waiting up to five seconds for at least
    // `expected` of them (the opener runs in the background).
    std::vector<std::string> calls(size_t expected) const {
        std::vector<std::string> lines;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            lines.clear();
            std::ifstream in(log_);
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= expected || std::chrono::steady_clock::now() > deadline) return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

private:
    TempFolder folder_;
    std::string log_;
    std::string oldPath_;
    bool hadPath_ = false;
};

}  // namespace testsupport

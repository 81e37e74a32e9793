#pragma once
// A stand-in for the desktop's URL opener in tests: an executable script
// named xdg-open in a fresh temporary folder, which appends one line per call
// ("<argument count>|<first argument>") to a log. While the object lives PATH
// names only that folder (or, with Installed::No, an empty folder), so no
// test ever starts the real opener and a browser.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class FakeOpener {
public:
    enum class Installed { Yes, No };

    explicit FakeOpener(Installed installed = Installed::Yes) {
        std::string pattern = testing::TempDir() + "cordane_opener_XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder";
            return;
        }
        folder_ = pattern;
        log_ = folder_ + "/calls.log";
        if (installed == Installed::Yes) {
            const std::string script = folder_ + "/xdg-open";
            std::ofstream out(script);
            out << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << log_ << "'\n";
            out.close();
            chmod(script.c_str(), 0755);
        }
        const char* path = std::getenv("PATH");
        hadPath_ = path != nullptr;
        if (hadPath_) oldPath_ = path;
        setenv("PATH", folder_.c_str(), 1);
    }
    ~FakeOpener() {
        if (hadPath_) setenv("PATH", oldPath_.c_str(), 1);
        else unsetenv("PATH");
        std::remove((folder_ + "/xdg-open").c_str());
        std::remove(log_.c_str());
        rmdir(folder_.c_str());
    }
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

    const std::string& folder() const { return folder_; }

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
    std::string folder_;
    std::string log_;
    std::string oldPath_;
    bool hadPath_ = false;
};

}  // namespace testsupport

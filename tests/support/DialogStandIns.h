#pragma once
// Stand-in dialog programs for the tests of the desktop's dialogs: shell
// scripts named zenity or kdialog in FOLDER/bin that record their arguments
// and answer as the real programs do (the chosen path on standard output and
// status 0, status 1 for a cancel), and PATH pointed at them for a scope.

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace dialogtest {

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// FOLDER/bin/NAME: records its arguments one per line in FOLDER/NAME.args,
// waits `seconds`, prints `answer` and exits with `status`.
inline void standIn(const std::string& folder, const std::string& name, const std::string& answer, int status,
                    double seconds = 0.0) {
    mkdir((folder + "/bin").c_str(), 0755);
    const std::string args = folder + "/" + name + ".args";
    const std::string answerFile = folder + "/" + name + ".answer";
    writeText(answerFile, answer);
    const std::string script = "#!/bin/sh\n: > '" + args + "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + args +
                               "'; done\n/bin/sleep " + std::to_string(seconds) + "\n/bin/cat '" + answerFile +
                               "'\nexit " + std::to_string(status) + "\n";
    const std::string program = folder + "/bin/" + name;
    writeText(program, script);
    chmod(program.c_str(), 0755);
}

// The arguments the stand-in NAME was run with; nullopt when it never ran.
inline std::optional<std::vector<std::string>> argsOf(const std::string& folder, const std::string& name) {
    std::ifstream in(folder + "/" + name + ".args", std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> out;
    std::string line;
    for (char b : bytes) {
        if (b == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line.push_back(b);
        }
    }
    return out;
}

// PATH for the scope.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& path) {
        if (const char* p = std::getenv("PATH")) previous = p;
        setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath() { setenv("PATH", previous.c_str(), 1); }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

private:
    std::string previous;
};

}  // namespace dialogtest

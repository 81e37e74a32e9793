#pragma once
// Temporary folders for tests and benchmarks: a fresh folder that is removed
// with everything in it when the object goes, and a private settings folder
// (XDG_CONFIG_HOME) for code that reads or writes the MIDI-learn file.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under $TMPDIR (or /tmp), made with mkdtemp so that parallel
// tests never share one. path() is empty when it could not be made.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "cordane") {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
        if (const char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() { removeTree(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // The path of an entry of the folder.
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Removes a folder and everything below it (links are removed, not followed).
    static void removeTree(const std::string& path) {
        if (path.empty()) return;
        if (DIR* dir = opendir(path.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name == "." || name == "..") continue;
                const std::string child = path + "/" + name;
                struct stat info = {};
                if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                    removeTree(child);
                else
                    unlink(child.c_str());
            }
            closedir(dir);
        }
        chmod(path.c_str(), 0755);
        rmdir(path.c_str());
    }

private:
    std::string path_;
};

// Points XDG_CONFIG_HOME at a fresh temporary folder for the object's life
// (make it before the engine, so that the engine, which writes its learn file
// when it goes, is destroyed first), then removes what was left there and
// restores the variable.
class ScopedSettingsFolder {
public:
    ScopedSettingsFolder() : root_("cordane-settings") {
        const char* saved = std::getenv("XDG_CONFIG_HOME");
        hadPrevious_ = saved != nullptr;
        if (hadPrevious_) previous_ = saved;
        setenv("XDG_CONFIG_HOME", root_.path().c_str(), 1);
    }
    ~ScopedSettingsFolder() {
        if (hadPrevious_)
            setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

    const std::string& root() const { return root_.path(); }
    std::string folder() const { return root_.file("Cordane3"); }
    std::string file() const { return folder() + "/cordane.cfg"; }

    // Writes the learn file with these bytes (creating the folder).
    void writeFile(const std::vector<uint8_t>& bytes) const {
        mkdir(folder().c_str(), 0755);
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The file's bytes; *exists false when there is none.
    std::vector<uint8_t> readFile(bool* exists = nullptr) const {
        std::ifstream in(file(), std::ios::binary);
        if (exists != nullptr) *exists = static_cast<bool>(in);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    TempFolder root_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace testsupport

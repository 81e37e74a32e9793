#pragma once
// Small helpers of the CoreFoundation tests: an owning reference and a
// temporary folder.

#include <ftw.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/corefoundation/CoreFoundation.h"

namespace cftest {

// Holds one reference and releases it.
template <typename T>
class Ref {
public:
    explicit Ref(T ref = nullptr) : ref_(ref) {}
    ~Ref() { CFRelease(ref_); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    T get() const { return ref_; }
    operator T() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    T ref_;
};

inline CFStringRef str(const char* utf8) { return CFStringCreateWithCString(nullptr, utf8, kCFStringEncodingUTF8); }

inline std::string text(CFStringRef s) {
    char buffer[1024];
    return CFStringGetCString(s, buffer, sizeof buffer, kCFStringEncodingUTF8) ? buffer : "<none>";
}

// A folder under $TMPDIR (or /tmp), removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/cordane-cf-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        if (!path_.empty())
            nftw(
                path_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return std::remove(p); }, 16,
                FTW_DEPTH | FTW_PHYS);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    bool write(const std::string& name, const std::string& contents) const {
        FILE* f = std::fopen(file(name).c_str(), "wb");
        if (f == nullptr) return false;
        const bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
        return std::fclose(f) == 0 && ok;
    }

private:
    std::string path_;
};

}  // namespace cftest

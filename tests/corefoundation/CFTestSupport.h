#pragma once
// Small helpers of the CoreFoundation tests: an owning reference, texts and files.

#include <cstdio>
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

// Writes a whole file; false when it cannot.
inline bool writeFile(const std::string& path, const std::string& contents) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(contents.data(), 1, contents.size(), f) == contents.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace cftest

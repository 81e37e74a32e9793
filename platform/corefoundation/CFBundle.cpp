/*
 * Builds bundle objects from file URLs and answers questions about them. Creation turns the URL
 * into a path, checks that something exists there, works out where its property list lies and
 * loads it, falling back to an empty dictionary. The finished bundle owns its URL and dictionary,
 * while its identifier is borrowed from the dictionary. The getters check the object's type first
 * and return nullptr for anything that is no bundle.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "platform/corefoundation/CFObjects.h"
#include "platform/corefoundation/CFPropertyList.h"

using namespace cf_detail;

const CFStringRef kCFBundleVersionKey = CFSTR("CFBundleVersion");
const CFStringRef kCFBundleNameKey = CFSTR("CFBundleName");
const CFStringRef kCFBundleIdentifierKey = CFSTR("CFBundleIdentifier");

namespace {

// Files larger than this are no information dictionary.
constexpr long kMaxInfoSize = 1 << 20;

// Where the information dictionary of the module or folder at `path` lies.
std::string infoPath(const std::string& path, bool folder) {
    if (folder) return path + (path.back() == '/' ? "" : "/") + "Info.plist";
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only inside the last path component and not as its first character. For
    // "/opt/v1.2/host" the dot is at 7 and the slash at 9, so the result is
    // "/opt/v1.2/host.plist". Without a slash, npos + 1 wraps to 0 and the test still works.
    const bool hasExtension = dot != std::string::npos && dot > slash + 1;
    return (hasExtension ? path.substr(0, dot) : path) + ".plist";
}

// The dictionary in the property-list file at `path`; nullptr when the file
// is missing, too large or holds no dictionary.
CFDictionaryRef readInfo(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    std::vector<UInt8> bytes;
    UInt8 chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
        // Reading stops within one chunk past the limit, so a huge file is not loaded whole.
        // Exactly 1048576 bytes are still accepted; one more is refused below.
        if (bytes.size() > static_cast<size_t>(kMaxInfoSize)) break;
    }
    std::fclose(file);
    if (bytes.size() > static_cast<size_t>(kMaxInfoSize)) return nullptr;
    CFDataRef data = CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
    CFPropertyListRef list = CFPropertyListCreateWithData(nullptr, data, kCFPropertyListImmutable, nullptr, nullptr);
    CFRelease(data);
    // A failed parse gives nullptr, whose type is 0, so it takes this branch too, and CFRelease
    // ignores it.
    if (CFGetTypeID(list) != kDictionaryType) {
        CFRelease(list);
        return nullptr;
    }
    return static_cast<CFDictionaryRef>(list);
}

CFBundleRef makeBundle(CFURLRef url) {
    char path[4096];
    if (!CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path)) return nullptr;
    struct stat status {};
    if (stat(path, &status) != 0) return nullptr;
    CFDictionaryRef info = readInfo(infoPath(path, S_ISDIR(status.st_mode)));
    // A missing or unusable property list is no error: an empty dictionary takes its place, so
    // later lookups always have one to search.
    if (info == nullptr)
        info = CFDictionaryCreate(nullptr, nullptr, nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                  &kCFTypeDictionaryValueCallBacks);
    if (info == nullptr) return nullptr;
    // The record comes from malloc because destroy in CFBase.cpp returns it with free.
    void* memory = std::malloc(sizeof(__CFBundle));
    if (memory == nullptr) {
        CFRelease(info);
        return nullptr;
    }
    auto* bundle = new (memory) __CFBundle{};
    bundle->header = makeHeader(kBundleType);
    bundle->url = static_cast<CFURLRef>(CFRetain(url));
    // The reference from creation passes to the bundle, so it is not retained again, unlike the
    // caller's URL above.
    bundle->info = info;
    const void* identifier = CFDictionaryGetValue(info, kCFBundleIdentifierKey);
    // The identifier takes no reference of its own and is valid only as long as info. A missing
    // key or a value that is no string gives nullptr.
    bundle->identifier = CFGetTypeID(identifier) == kStringType ? static_cast<CFStringRef>(identifier) : nullptr;
    return bundle;
}

bool isBundle(CFBundleRef bundle) { return isType(bundle, kBundleType); }

}  // namespace

CFTypeID CFBundleGetTypeID() { return kBundleType; }

CFBundleRef CFBundleCreate(CFAllocatorRef, CFURLRef url) {
    if (!isType(url, kURLType)) return nullptr;
    // The path strings and the read buffer can throw when memory runs out; callers get nullptr
    // instead of an exception.
    try {
        return makeBundle(url);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CFBundleRef CFBundleGetMainBundle() {
    // The static is set once, on the first call, even if several threads arrive together. A
    // failure is remembered as well, so later calls return the same nullptr.
    static CFBundleRef const main = []() -> CFBundleRef {
        char path[4096];
        // readlink adds no terminating zero, so the returned length is passed on to mark the end
        // of the path.
        const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        if (length <= 0) return nullptr;
        CFURLRef url = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path),
                                                               static_cast<CFIndex>(length), false);
        CFBundleRef bundle = CFBundleCreate(nullptr, url);
        CFRelease(url);
        return bundle;
    }();
    return main;
}

CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle) {
    // The extra reference lets the URL outlive the bundle; the caller must release it.
    return isBundle(bundle) ? static_cast<CFURLRef>(CFRetain(bundle->url)) : nullptr;
}

CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle) { return isBundle(bundle) ? bundle->info : nullptr; }

CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key) {
    return isBundle(bundle) ? CFDictionaryGetValue(bundle->info, key) : nullptr;
}

CFStringRef CFBundleGetIdentifier(CFBundleRef bundle) { return isBundle(bundle) ? bundle->identifier : nullptr; }

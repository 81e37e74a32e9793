/*
 * Translates between FSSpecs and POSIX paths and carries out the file calls on the result.
 * placeOfPath splits a path and registers its folder under an ID; placePath turns the ID and name
 * back into a path for the calls that open, create, delete or resolve an item. The folder table is
 * shared by all of them and lives only in this process, so an ID means nothing outside it.
 */
#include "platform/carbon/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace carbon_detail {
namespace {

// Directory IDs: index + kFirstFolderId into the folders named so far. The
// root folder "/" has fsRtParID as its parent and an empty name.
constexpr SInt32 kFirstFolderId = 16;
// Entries are only appended, since an ID is a position in this list; removing or reordering them
// would make FSSpecs already handed out name other folders.
std::vector<std::string>& folders() {
    static std::vector<std::string> named;
    return named;
}

SInt32 folderId(const std::string& folder) {
    std::vector<std::string>& named = folders();
    for (size_t i = 0; i < named.size(); ++i)
        if (named[i] == folder) return kFirstFolderId + static_cast<SInt32>(i);
    named.push_back(folder);
    return kFirstFolderId + static_cast<SInt32>(named.size() - 1);
}

// The path an FSSpec names, as a string; false for an unknown folder.
bool placePath(const FSSpec* place, std::string* out) {
    if (place == nullptr) return false;
    const std::string name(reinterpret_cast<const char*>(place->name + 1), place->name[0]);
    std::string path;
    if (place->parID == fsRtParID && name.empty()) {
        path.push_back('/');
    } else {
        const SInt32 index = place->parID - kFirstFolderId;
        if (index < 0 || static_cast<size_t>(index) >= folders().size()) return false;
        path = folders()[static_cast<size_t>(index)];
        // "/" already ends in a slash and gives "/etc"; "/tmp" has one added, giving "/tmp/a.txt".
        if (path.back() != '/') path.push_back('/');
        path += name;
    }
    out->swap(path);
    return true;
}

OSErr errorOf(int error) {
    switch (error) {
        case ENOENT:
            return fnfErr;
        case EEXIST:
            return dupFNErr;
        case EACCES:
        case EPERM:
        case EROFS:
            return permErr;
        case ENAMETOOLONG:
            return bdNamErr;
        case EISDIR:
            return notAFileErr;
        default:
            return ioErr;
    }
}

}  // namespace

bool placeOfPath(const char* path, FSSpec* place) {
    if (path == nullptr || path[0] != '/') return false;
    std::string text = path;
    if (text == "/") {
        *place = FSSpec{kFSVolumeRefNum, fsRtParID, {0}};
        return true;
    }
    if (text.back() == '/') return false;
    // "/tmp/a.txt" splits into folder "/tmp" and name "a.txt". In "/etc" the slash is at 0, so the
    // folder is set to "/"; an empty one would break placePath's look at its last character.
    const size_t slash = text.rfind('/');
    const std::string folder = slash == 0 ? "/" : text.substr(0, slash);
    const std::string name = text.substr(slash + 1);
    if (name.size() > 255) return false;
    FSSpec made{};
    made.vRefNum = kFSVolumeRefNum;
    made.parID = folderId(folder);
    made.name[0] = static_cast<unsigned char>(name.size());
    std::memcpy(made.name + 1, name.data(), name.size());
    *place = made;
    return true;
}

}  // namespace carbon_detail

using carbon_detail::errorOf;
using carbon_detail::placePath;

OSErr FSpOpenDF(const FSSpec* place, SInt8 permission, FSIORefNum* refNum) {
    (void)permission;
    std::string path;
    if (refNum == nullptr) return paramErr;
    if (!placePath(place, &path)) return dirNFErr;
    // Read only and without waiting (a fifo would block the open), whatever was asked.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errorOf(errno);
    struct stat info {};
    // Opening a folder read-only succeeds, so folders are turned away here. The reference number
    // is the descriptor itself, and one above 32767 would not fit in its 16 bits.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || fd > INT16_MAX) {
        const bool folder = S_ISDIR(info.st_mode);
        close(fd);
        return folder ? notAFileErr : ioErr;
    }
    *refNum = static_cast<FSIORefNum>(fd);
    return noErr;
}

OSErr FSClose(FSIORefNum refNum) { return refNum >= 0 && close(refNum) == 0 ? noErr : ioErr; }

OSErr FSpCreate(const FSSpec* place, OSType creator, OSType fileType, ScriptCode scriptTag) {
    (void)creator;
    (void)fileType;
    (void)scriptTag;
    std::string path;
    if (!placePath(place, &path)) return dirNFErr;
    // An empty name gets through placePath, as the root or as a folder's path ending in a slash,
    // and neither can be created as a file.
    if (place->name[0] == 0) return bdNamErr;
    // O_EXCL makes the check for an existing item and the creation one step, and refuses a
    // symbolic link too, even a dangling one.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return errorOf(errno);
    close(fd);
    return noErr;
}

OSErr FSpDelete(const FSSpec* place) {
    std::string path;
    if (!placePath(place, &path)) return dirNFErr;
    struct stat info {};
    // lstat looks at a symbolic link itself, so a link to a folder is unlinked and its target
    // stays.
    if (lstat(path.c_str(), &info) != 0) return errorOf(errno);
    const int done = S_ISDIR(info.st_mode) ? rmdir(path.c_str()) : unlink(path.c_str());
    return done == 0 ? noErr : errorOf(errno);
}

OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef) {
    std::string path;
    if (newRef == nullptr) return paramErr;
    if (!placePath(source, &path)) return dirNFErr;
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) return errorOf(errno);
    static_assert(sizeof newRef->path >= PATH_MAX);
    std::memcpy(newRef->path, resolved, std::strlen(resolved) + 1);
    return noErr;
}

OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize) {
    if (ref == nullptr || path == nullptr) return paramErr;
    const size_t length = strnlen(ref->path, sizeof ref->path);
    if (length == sizeof ref->path) return paramErr;
    // The terminator counts: "/tmp/a" has 6 bytes and needs a maxPathSize of at least 7.
    if (length + 1 > maxPathSize) return kFSPathTooLongErr;
    std::memcpy(path, ref->path, length + 1);
    return noErr;
}

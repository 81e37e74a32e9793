// The file dialogs over Navigation Services and the File Manager.
//
// Beyond the dialogs' own steps, no path is written that is not whole: a
// selection that cannot be read gives its error code, a conversion that
// fails or a combined path that would not fit kNavPathSize bytes gives
// kNavPathError, a missing or unconvertible typed name too; in every such
// case the caller's buffer is left as it was, and callers open a file only
// on 0.

#include "editor/FileDialogs.h"

#include <cstring>
#include <initializer_list>

#include "platform/carbon/Navigation.h"

namespace {

// The creation options of a dialog with its texts; releases them at the end.
class DialogOptions {
public:
    DialogOptions(const char* message, const char* title, const char* defaultName) {
        NavGetDefaultDialogCreationOptions(&options);
        options.message = text(message);
        options.windowTitle = text(title);
        options.saveFileName = text(defaultName);
    }
    ~DialogOptions() {
        for (CFStringRef s : {options.message, options.windowTitle, options.saveFileName})
            if (s != nullptr) CFRelease(s);
    }
    DialogOptions(const DialogOptions&) = delete;
    DialogOptions& operator=(const DialogOptions&) = delete;

    NavDialogCreationOptions options{};

private:
    static CFStringRef text(const char* s) {
        return s != nullptr ? CFStringCreateWithCString(nullptr, s, CFStringGetSystemEncoding()) : nullptr;
    }
};

// The first item of a reply's selection as an FSSpec.
OSErr firstPlace(NavReplyRecord& reply, FSSpec* place) {
    AEKeyword keyword = 0;
    DescType type = 0;
    Size size = 0;
    return AEGetNthPtr(&reply.selection, 1, typeFSS, &keyword, &type, place, sizeof *place, &size);
}

}  // namespace

int SimpleNavGetFile(char* path, char const* message, char const* title) {
    DialogOptions texts(message, title, nullptr);
    NavDialogRef dialog = nullptr;
    NavCreateChooseFileDialog(&texts.options, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog);
    NavDialogRun(dialog);
    NavReplyRecord reply{};
    NavDialogGetReply(dialog, &reply);
    NavDialogDispose(dialog);
    if (!reply.validRecord) return -1;

    FSSpec place{};
    const OSErr read = firstPlace(reply, &place);
    NavDisposeReply(&reply);
    if (read != noErr) return read;
    return convertFSSpecToPath(path, kNavPathSize, &place) ? 0 : kNavPathError;
}

int SimpleNavSetFile(char* path, char const* message, char const* title, char const* defaultName) {
    DialogOptions texts(message, title, defaultName);
    NavDialogRef dialog = nullptr;
    NavCreatePutFileDialog(&texts.options, 0, 0, nullptr, nullptr, &dialog);
    NavDialogRun(dialog);

    char name[kNavNameSize] = {};
    const CFStringRef typed = NavDialogGetSaveFileName(dialog);
    const bool named =
        typed != nullptr && CFStringGetCString(typed, name, sizeof name, GetApplicationTextEncoding()) && name[0] != 0;

    NavReplyRecord reply{};
    NavDialogGetReply(dialog, &reply);
    if (!reply.validRecord) {
        NavDialogDispose(dialog);
        return -1;
    }
    FSSpec folder{};
    const OSErr read = firstPlace(reply, &folder);
    NavDisposeReply(&reply);
    NavDialogDispose(dialog);
    if (read != noErr) return read;
    if (!named) return kNavPathError;

    char folderPath[kNavPathSize];
    if (!convertFSSpecToPath(folderPath, kNavPathSize, &folder)) return kNavPathError;
    const size_t folderLength = std::strlen(folderPath);
    const bool slash = folderLength == 0 || folderPath[folderLength - 1] != '/';
    const size_t nameLength = std::strlen(name);
    if (folderLength + (slash ? 1 : 0) + nameLength + 1 > kNavPathSize) return kNavPathError;
    std::memcpy(path, folderPath, folderLength);
    size_t at = folderLength;
    if (slash) path[at++] = '/';
    std::memcpy(path + at, name, nameLength + 1);
    return 0;
}

// A file that does not exist yet is given a path through an empty probe file
// made for the conversion and deleted after it; an item that exists is only
// opened for reading (or, a folder, not even that) and closed.
bool convertFSSpecToPath(char* path, unsigned long maxLength, FSSpec* place) {
    bool probe = false;
    FSIORefNum file = 0;
    if (FSpOpenDF(place, fsCurPerm, &file) == noErr)
        FSClose(file);
    else
        probe = FSpCreate(place, 0, 0, smSystemScript) == noErr;

    FSRef ref{};
    const OSErr made = FSpMakeFSRef(place, &ref);
    const UInt32 size = maxLength > UINT32_MAX ? UINT32_MAX : static_cast<UInt32>(maxLength);
    const OSStatus converted = made == noErr ? FSRefMakePath(&ref, reinterpret_cast<UInt8*>(path), size) : made;
    if (probe) FSpDelete(place);
    return made == noErr && converted == noErr;
}

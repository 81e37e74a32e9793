#pragma once
// The editor's program- and bank-file routines, which this product's own host
// (cordane-host program|bank save|load) runs through the VST vendor-specific
// request, so that converting and inspecting files from a shell takes the
// same road as the editor's buttons, without the dialogs: index
// kVendorCordane (EditorPicture.h), value one of the codes below, ptr the
// file's path (a C string). The answer is the file routine's result as an
// integer (editor/ProgramFiles.h, programfile::FileResult): 1 done, a
// negative value for what went wrong; 0 when the plug-in has no editor that
// reads and writes files or the request is not understood.

#include <cstdint>

#include "editions/Edition.h"
#include "engine/EditorPicture.h"

inline constexpr int32_t kVendorLoadProgramFile = fourCharCode("FxpL");
inline constexpr int32_t kVendorSaveProgramFile = fourCharCode("FxpS");
inline constexpr int32_t kVendorLoadBankFile = fourCharCode("FxbL");
inline constexpr int32_t kVendorSaveBankFile = fourCharCode("FxbS");

namespace programfile {

// What a file routine did. The editor's commands ignore it, as a user sees
// the result in the window; the command-line host reports it.
enum class FileResult : int32_t {
    Done = 1,  // written, or read and taken in
    NotChosen = 0,  // the dialog was cancelled or gave no usable path
    CannotOpen = -1,  // the file could not be opened (or is not a regular file)
    TooLarge = -2,  // larger than the largest file read (editor/ProgramFiles.h); nothing was read
    ReadFailed = -3,  // an error while reading; nothing was taken in
    WriteFailed = -4,  // short write or error on close; the file may be incomplete
    Rejected = -5,  // not a Cordane3 program or bank (magic or fx ID); nothing changed
};

// A short text for each result.
constexpr const char* describe(FileResult result) {
    switch (result) {
        case FileResult::Done:
            return "done";
        case FileResult::NotChosen:
            return "no file chosen";
        case FileResult::CannotOpen:
            return "cannot open the file";
        case FileResult::TooLarge:
            return "too large for a program or bank file";
        case FileResult::ReadFailed:
            return "read error";
        case FileResult::WriteFailed:
            return "write error, the file may be incomplete";
        case FileResult::Rejected:
            return "not a Cordane3 program or bank file";
    }
    return "?";
}

}  // namespace programfile

// What an editor offers beside the VST editor calls: its file routines.
class EditorFiles {
public:
    // [main thread] Runs the routine of `request` (one of the codes above) on
    // the file at `path`; 0 for a request that is not one of them.
    virtual intptr_t fileRequest(int32_t request, const char* path) = 0;

protected:
    ~EditorFiles() = default;
};

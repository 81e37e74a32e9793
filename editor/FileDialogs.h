#pragma once
// The file dialogs of the program and bank commands: free routines that give
// a caller a POSIX path chosen by the user, in a caller's buffer of
// kNavPathSize bytes. They run modal on the main thread.
//
// Results: -1 when the user cancelled or no dialog could be shown (path not
// written); 0 with the whole path, terminator included, in path; any other
// value when the choice could not be turned into a path that fits (path not
// written; the code of the Apple Event or File Manager call that failed, or
// kNavPathError). Callers open a file only on 0.

#include <cstddef>

#include "platform/carbon/Files.h"

inline constexpr size_t kNavPathSize = 512;  // path buffers, terminator included
inline constexpr size_t kNavNameSize = 1024;  // the save dialog's typed name, terminator included
inline constexpr int kNavPathError = paramErr;  // a choice that gives no usable path

// [main thread] Lets the user choose an existing file.
int SimpleNavGetFile(char* path, char const* message, char const* title);
// [main thread] Lets the user choose a folder and type a name; path is the
// folder, "/" and the name.
int SimpleNavSetFile(char* path, char const* message, char const* title, char const* defaultName);
// [main thread] The POSIX path of an FSSpec, also of a file that
// does not exist yet; true when the whole path, terminator included, was
// written into path (at most maxLength bytes), false with path untouched.
bool convertFSSpecToPath(char* path, unsigned long maxLength, FSSpec* place);

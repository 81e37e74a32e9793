#pragma once
// The file dialogs of the program and bank commands: free routines that give
// a caller a POSIX path chosen by the user, in a caller's buffer of
// kNavPathSize bytes. They run modal on the main thread.
//
// Results: -1 when the user cancelled or no dialog could be shown (path not
// written); 0 with the whole path, terminator included, in path; any other
// value when the choice could not be turned into a path that fits (path not
// written). Callers open a file only on 0.

#include <cstddef>

inline constexpr size_t kNavPathSize = 512;   // path buffers, terminator included
inline constexpr size_t kNavNameSize = 1024;  // the save dialog's typed name, terminator included
inline constexpr int kNavPathError = -50;     // a choice that gives no usable path

// [main thread] Lets the user choose an existing file.
int SimpleNavGetFile(char* path, char const* message, char const* title);
// [main thread] Lets the user choose a folder and type a name; path is the
// folder, "/" and the name.
int SimpleNavSetFile(char* path, char const* message, char const* title, char const* defaultName);

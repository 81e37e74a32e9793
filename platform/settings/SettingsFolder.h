#pragma once
// The per-user folder a plug-in keeps its settings in. On this platform
// (Linux) it is $XDG_CONFIG_HOME/<name>/, or ~/.config/<name>/ when
// XDG_CONFIG_HOME is unset or not an absolute path; without an absolute
// XDG_CONFIG_HOME or HOME there is none. The folder need not exist yet: the
// caller creates it when it first writes there.

#include <cstddef>

// Writes the folder for `folderName` (one path component, such as the
// product's name), with its trailing slash, into out[0 .. size-1] and answers
// true; answers false with an empty text when there is no folder or its path
// does not fit. Reads the environment. [main thread]
bool userSettingsFolder(const char* folderName, char* out, size_t size);

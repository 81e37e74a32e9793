#pragma once
// Launch Services: opening a URL with the user's preferred application. On
// this platform the desktop's own opener, xdg-open, found on PATH, is run
// with the URL as its one argument (an argument vector, never a shell), in
// the background: the caller does not wait for it, and no process is left
// behind for the caller to collect.

#include "platform/corefoundation/CFURL.h"
#include "platform/corefoundation/MacTypes.h"

inline constexpr OSStatus kLSUnknownErr = -10810;  // the opener could not be started
inline constexpr OSStatus kLSApplicationNotFoundErr = -10814;  // no opener on PATH

// [main thread] Opens inURL. noErr once the opener runs; paramErr for a null
// URL or one whose text could be read as an option (a leading "-");
// kLSApplicationNotFoundErr when xdg-open is not on PATH (nothing is run);
// kLSUnknownErr when it could not be started. outLaunchedURL, when given,
// receives a reference to inURL on success and nullptr otherwise.
OSStatus LSOpenCFURLRef(CFURLRef inURL, CFURLRef* outLaunchedURL);

#pragma once
// Bundles: a program or plug-in module together with its information
// dictionary. On this platform a bundle is a module file (an executable or a
// shared object) or a folder. A module's information dictionary is the XML
// property list beside it named after it with its extension replaced by
// ".plist" ("Plugin.so" -> "Plugin.plist", "host" -> "host.plist"); a
// folder's is its "Info.plist". A bundle without such a file has an empty
// dictionary.

#include "platform/corefoundation/CFBase.h"
#include "platform/corefoundation/CFDictionary.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/CFURL.h"

struct __CFBundle;
using CFBundleRef = __CFBundle*;

// Keys of the information dictionary.
extern const CFStringRef kCFBundleVersionKey;
extern const CFStringRef kCFBundleNameKey;
extern const CFStringRef kCFBundleIdentifierKey;

CFTypeID CFBundleGetTypeID();
// The running program's bundle (borrowed; lives as long as the process).
CFBundleRef CFBundleGetMainBundle();
// The bundle at a file URL; nullptr when nothing is there or the URL is no file URL.
CFBundleRef CFBundleCreate(CFAllocatorRef allocator, CFURLRef url);
// The bundle's location (a new reference).
CFURLRef CFBundleCopyBundleURL(CFBundleRef bundle);
// The information dictionary (borrowed, never nullptr for a bundle).
CFDictionaryRef CFBundleGetInfoDictionary(CFBundleRef bundle);
// The value under `key` in the information dictionary (borrowed), or nullptr.
CFTypeRef CFBundleGetValueForInfoDictionaryKey(CFBundleRef bundle, CFStringRef key);
// The CFBundleIdentifier string (borrowed), or nullptr.
CFStringRef CFBundleGetIdentifier(CFBundleRef bundle);

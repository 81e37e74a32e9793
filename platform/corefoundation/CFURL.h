#pragma once
// URLs. A URL is kept as its text, which must hold only the characters a URL
// may carry (RFC 3986: letters, digits, "-._~", the delimiters
// ":/?#[]@!$&'()*+,;=" and "%" with two hex digits); anything else is
// refused when a URL is made from text, so a URL handed to another program
// is always one word of plain ASCII.
//
// File URLs are "file://" followed by the absolute path, its bytes
// percent-encoded outside the characters above (a space is "%20"); a folder's
// URL ends with "/". Only POSIX paths exist on this platform.

#include "platform/corefoundation/CFBase.h"
#include "platform/corefoundation/CFString.h"

struct __CFURL;
using CFURLRef = const __CFURL*;

enum CFURLPathStyle : CFIndex { kCFURLPOSIXPathStyle = 0 };

CFTypeID CFURLGetTypeID();
// A URL from its text; nullptr when the text is not a URL. A base URL is not
// supported: with one the result is nullptr.
CFURLRef CFURLCreateWithString(CFAllocatorRef allocator, CFStringRef text, CFURLRef baseURL);
// A file URL from a path's bytes (`length` bytes, no NUL needed); a relative
// path is taken from the current folder. nullptr for an empty path or one
// holding a NUL.
CFURLRef CFURLCreateFromFileSystemRepresentation(CFAllocatorRef allocator, const UInt8* path, CFIndex length,
                                                 Boolean isDirectory);
CFURLRef CFURLCreateWithFileSystemPath(CFAllocatorRef allocator, CFStringRef path, CFURLPathStyle style,
                                       Boolean isDirectory);
// The URL's text (borrowed).
CFStringRef CFURLGetString(CFURLRef url);
// The scheme ("file", "https", ...) without its colon; nullptr for a relative URL.
CFStringRef CFURLCopyScheme(CFURLRef url);
Boolean CFURLHasDirectoryPath(CFURLRef url);
// A file URL's path, decoded, as NUL-terminated bytes in `buffer`; false for
// a URL of another scheme, a path that does not fit, or one that would hold a NUL.
Boolean CFURLGetFileSystemRepresentation(CFURLRef url, Boolean resolveAgainstBase, UInt8* buffer, CFIndex size);
// The same as a string, without a folder's final "/" (except for "/");
// nullptr where the call above gives false or the bytes are not UTF-8.
CFStringRef CFURLCopyFileSystemPath(CFURLRef url, CFURLPathStyle style);
// The last path component, decoded ("" for "/"); nullptr where there is no path.
CFStringRef CFURLCopyLastPathComponent(CFURLRef url);
// The extension of the last path component without its dot; nullptr without one.
CFStringRef CFURLCopyPathExtension(CFURLRef url);
// The URL with one more component (encoded) on its path.
CFURLRef CFURLCreateCopyAppendingPathComponent(CFAllocatorRef allocator, CFURLRef url, CFStringRef component,
                                               Boolean isDirectory);
// The URL of the folder that holds the last path component.
CFURLRef CFURLCreateCopyDeletingLastPathComponent(CFAllocatorRef allocator, CFURLRef url);

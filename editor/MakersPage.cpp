/*
 * Builds a CFURL from the compiled-in address and passes it to Launch Services, whose result is
 * ignored.
 */
#include "editor/MakersPage.h"

#include "platform/carbon/LaunchServices.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/CFURL.h"

void openMakersPage() {
    CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, kMakersWebAddress, kCFStringEncodingASCII);
    if (text == nullptr) return;
    if (CFURLRef url = CFURLCreateWithString(kCFAllocatorDefault, text, nullptr); url != nullptr) {
        LSOpenCFURLRef(url, nullptr);
        CFRelease(url);
    }
    // Reached with or without a URL, since the string is owned here either way.
    CFRelease(text);
}

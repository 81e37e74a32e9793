/*
 * Identifies the running process by one fixed serial number and reads its name from the kernel
 * through /proc/self/comm.
 */
#include "platform/carbon/Processes.h"

#include <cstdio>
#include <cstring>

OSErr GetCurrentProcess(ProcessSerialNumber* psn) {
    if (psn == nullptr) return paramErr;
    *psn = ProcessSerialNumber{0, kCurrentProcess};
    return noErr;
}

OSStatus CopyProcessName(const ProcessSerialNumber* psn, CFStringRef* name) {
    if (psn == nullptr || name == nullptr) return paramErr;
    *name = nullptr;
    if (psn->highLongOfPSN != 0 || psn->lowLongOfPSN != kCurrentProcess) return procNotFound;
    // The kernel's name of the process: its main thread's, at most 15 bytes.
    char text[64] = {};
    FILE* file = std::fopen("/proc/self/comm", "rb");
    if (file == nullptr) return procNotFound;
    // One byte is held back for the terminator; the newline the kernel puts after the name is cut
    // below.
    const size_t length = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[length] = 0;
    if (char* newline = std::strchr(text, '\n'); newline != nullptr) *newline = 0;
    *name = CFStringCreateWithCString(nullptr, text, kCFStringEncodingUTF8);
    // Bytes that are not UTF-8 make the first attempt fail. Latin-1 gives every byte a character,
    // so a null after this is reported as lack of memory.
    if (*name == nullptr) *name = CFStringCreateWithCString(nullptr, text, kCFStringEncodingISOLatin1);
    return *name != nullptr ? noErr : static_cast<OSStatus>(memFullErr);
}

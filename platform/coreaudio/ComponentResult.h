#pragma once
// What a component entry answers when its work throws: an allocation
// failure is memFullErr (-108), a thrown OSStatus or OSErr is that value (an
// OSErr sign-extended), anything else is -1. No exception leaves an entry.

#include <new>

#include "platform/corefoundation/MacTypes.h"

template <typename Work>
OSStatus ComponentResultOf(Work&& work) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return memFullErr;
    } catch (OSStatus status) {
        return status;
    } catch (OSErr error) {
        return static_cast<OSStatus>(error);
    } catch (...) {
        return -1;
    }
}

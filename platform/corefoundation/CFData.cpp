/*
 * Makes immutable byte buffers by copying the input into one allocation that holds both the record
 * and its bytes. The byte pointer therefore lives exactly as long as the object, and the accessors
 * answer 0 or nullptr for other objects.
 */
#include <cstring>
#include <new>

#include "platform/corefoundation/CFObjects.h"

using namespace cf_detail;

CFTypeID CFDataGetTypeID() { return kDataType; }

CFDataRef CFDataCreate(CFAllocatorRef, const UInt8* bytes, CFIndex length) {
    if (length < 0 || (bytes == nullptr && length > 0)) return nullptr;
    const auto n = static_cast<size_t>(length);
    if (n > SIZE_MAX - sizeof(__CFData)) return nullptr;
    void* memory = std::malloc(sizeof(__CFData) + n);
    if (memory == nullptr) return nullptr;
    auto* d = new (memory) __CFData{};
    d->header = makeHeader(kDataType);
    d->length = length;
    d->bytes = static_cast<UInt8*>(memory) + sizeof(__CFData);
    // An empty buffer may come with bytes == nullptr, which memcpy must not be given.
    if (n > 0) std::memcpy(d->bytes, bytes, n);
    return d;
}

CFIndex CFDataGetLength(CFDataRef data) { return isType(data, kDataType) ? data->length : 0; }

const UInt8* CFDataGetBytePtr(CFDataRef data) { return isType(data, kDataType) ? data->bytes : nullptr; }

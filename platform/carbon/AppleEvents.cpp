/*
 * Keeps an Apple Event list as a heap-allocated vector of typed byte blocks, owned through the
 * descriptor's dataHandle. appendItem creates the storage on first use, the count and get calls
 * read it, and AEDisposeDesc frees it. A null dataHandle counts as an empty list.
 */
#include "platform/carbon/AppleEvents.h"

#include <algorithm>
#include <cstring>
#include <vector>

struct OpaqueAEDataStorage {
    struct Item {
        DescType type;
        std::vector<UInt8> bytes;
    };
    std::vector<Item> items;
};

OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, DescType* typeCode,
                  void* dataPtr, Size maximumSize, Size* actualSize) {
    if (list == nullptr || list->dataHandle == nullptr || index < 1 ||
        static_cast<size_t>(index) > list->dataHandle->items.size())
        return errAEDescNotFound;
    const OpaqueAEDataStorage::Item& item = list->dataHandle->items[static_cast<size_t>(index - 1)];
    // Types must match exactly unless the wildcard is asked for; on failure no output is written.
    if (desiredType != typeWildCard && desiredType != item.type) return errAECoercionFail;
    if (keyword != nullptr) *keyword = 0;
    if (typeCode != nullptr) *typeCode = item.type;
    // The full stored size, even when the copy is cut short: a 10-byte item with maximumSize 4
    // copies 4 bytes and reports 10.
    if (actualSize != nullptr) *actualSize = static_cast<Size>(item.bytes.size());
    if (dataPtr != nullptr && maximumSize > 0)
        std::memcpy(dataPtr, item.bytes.data(), std::min(item.bytes.size(), static_cast<size_t>(maximumSize)));
    return noErr;
}

OSErr AECountItems(const AEDescList* list, long* count) {
    if (list == nullptr || count == nullptr) return paramErr;
    *count = list->dataHandle != nullptr ? static_cast<long>(list->dataHandle->items.size()) : 0;
    return noErr;
}

OSErr AEDisposeDesc(AEDesc* desc) {
    if (desc == nullptr) return paramErr;
    // The reset that follows makes a second dispose harmless, since deleting null does nothing.
    delete desc->dataHandle;
    *desc = AEDesc{typeNull, nullptr};
    return noErr;
}

namespace carbon_detail {

void appendItem(AEDescList* list, DescType type, const void* data, Size size) {
    if (list->dataHandle == nullptr) *list = AEDesc{typeAEList, new OpaqueAEDataStorage};
    const auto* bytes = static_cast<const UInt8*>(data);
    // The bytes are copied, so the caller's buffer need not outlive the call.
    list->dataHandle->items.push_back({type, std::vector<UInt8>(bytes, bytes + size)});
}

}  // namespace carbon_detail

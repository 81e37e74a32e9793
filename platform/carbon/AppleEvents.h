#pragma once
// Apple Event descriptor lists, as far as the navigation dialogs' replies use
// them: a list of typed items read by index with AEGetNthPtr.
// [main thread] for everything.

#include "platform/corefoundation/MacTypes.h"

using DescType = ResType;
using AEKeyword = FourCharCode;
using Size = long;

inline constexpr DescType typeNull = MakeFourCharCode("null");
inline constexpr DescType typeAEList = MakeFourCharCode("list");
inline constexpr DescType typeFSS = MakeFourCharCode("fss ");
inline constexpr DescType typeWildCard = MakeFourCharCode("****");

inline constexpr OSErr errAECoercionFail = -1700;  // the item is not of the type asked for
inline constexpr OSErr errAEDescNotFound = -1701;  // no item at that index

struct OpaqueAEDataStorage;
struct AEDesc {
    DescType descriptorType;
    OpaqueAEDataStorage* dataHandle;
};
using AEDescList = AEDesc;

// Item `index` (from 1) of the list into dataPtr, at most maximumSize bytes;
// *actualSize is the item's whole size. Types other than typeWildCard must
// match the item's.
OSErr AEGetNthPtr(const AEDescList* list, long index, DescType desiredType, AEKeyword* keyword, DescType* typeCode,
                  void* dataPtr, Size maximumSize, Size* actualSize);
OSErr AECountItems(const AEDescList* list, long* count);
// Frees the list's items and makes it a null descriptor.
OSErr AEDisposeDesc(AEDesc* desc);

namespace carbon_detail {

// Appends an item to a list (a null descriptor becomes a list).
void appendItem(AEDescList* list, DescType type, const void* data, Size size);

}  // namespace carbon_detail

/*
 * Looks up embedded PNG data with a linear scan of the compiled-in table, so the first entry with
 * the number wins.
 */
#include "resources/EditorBitmaps.h"

#include "resources/EmbeddedBitmaps.h"

bool findEditorBitmap(int32_t resourceId, const unsigned char** pngData, size_t* pngSize) {
    if (pngData == nullptr || pngSize == nullptr) return false;
    for (const EmbeddedBitmap& bitmap : kEmbeddedBitmaps) {
        if (bitmap.id == resourceId) {
            *pngData = bitmap.data;
            *pngSize = bitmap.size;
            return true;
        }
    }
    return false;
}

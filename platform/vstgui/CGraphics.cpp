/*
 * Clips and merges pixel rectangles in place, returning the same object so calls can be chained.
 */
#include "platform/vstgui/CGraphics.h"

#include <algorithm>

CRect& CRect::bound(const CRect& r) {
    left = std::max(left, r.left);
    top = std::max(top, r.top);
    right = std::min(right, r.right);
    bottom = std::min(bottom, r.bottom);
    // Rectangles that lie apart horizontally would come out reversed, so right collapses onto
    // left.
    if (right < left) right = left;
    if (bottom < top) bottom = top;
    return *this;
}

CRect& CRect::unite(const CRect& r) {
    if (r.isEmpty()) return *this;
    if (isEmpty()) {
        *this = r;
        return *this;
    }
    left = std::min(left, r.left);
    top = std::min(top, r.top);
    right = std::max(right, r.right);
    bottom = std::max(bottom, r.bottom);
    return *this;
}

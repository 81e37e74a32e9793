/*
 * Measures, places and paints the open list of an option menu, and turns mouse events into a
 * choice or a request to close. layout() comes first, because drawing and hit testing rely on the
 * area and cell sizes it sets. entryRect() and entryAt() map between an index and its grid cell in
 * opposite directions, so they must change together. mouse() updates the hover entry that draw()
 * highlights.
 */
#include "platform/vstgui/MenuPopup.h"

#include <algorithm>

#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/COptionMenu.h"

namespace vstgui_detail {

namespace {

constexpr CCoord kCheckArea = 12;  // left margin of an entry holding the check mark
constexpr CCoord kRightMargin = 6;

}  // namespace

void MenuPopup::measure(CDrawContext& context) {
    const COptionMenuScheme* scheme = menu.getScheme();
    const CFont font = scheme != nullptr ? scheme->getFont() : menu.getFont();
    const long size = scheme != nullptr ? scheme->getFontSize() : menu.getFontSize();
    context.setFont(font, size, kNormalFace);
    // Read back from the context rather than from `size`, so the rows follow the size the context
    // holds.
    rowHeight = context.getFontSize() + 4;
    const long n = menu.getNbEntries();
    const long perColumn = menu.getNbItemsPerColumn();
    // An empty menu still gets one row, and 25 entries at 10 per column give 10. perColumn must be
    // at least 1, both for std::clamp and for the divisions in entryRect().
    rows = std::clamp(n, 1L, perColumn);
    columns = std::max(1L, menu.getNbColumns());
    CCoord widest = 0;
    for (long i = 0; i < n; ++i) widest = std::max<CCoord>(widest, context.getStringWidth(menu.getEntryText(i)));
    columnWidth = widest + kCheckArea + kRightMargin;
    // A single column is at least as wide as the menu itself; the 2 taken off are the border
    // pixels that layout() adds back.
    if (columns == 1) columnWidth = std::max<CCoord>(columnWidth, menu.getWidth() - 2);
}

void MenuPopup::layout(CDrawContext& context, const CRect& bounds) {
    measure(context);
    const CCoord w = columns * columnWidth + 2;
    const CCoord h = rows * rowHeight + 2;
    const CRect& m = menu.getViewRect();
    CCoord x = m.left;
    CCoord y = m.bottom;
    // The list flips above the menu only if it fits there whole. With bounds ending at 400, a menu
    // from 350 to 370 and h = 82, the bottom would be 452, so y becomes 268.
    if (y + h > bounds.bottom && m.top - h >= bounds.top) y = m.top - h;
    if (y + h > bounds.bottom) y = bounds.bottom - h;
    // The top is tested after the bottom, and the left after the right, so a list too big for the
    // bounds keeps its top-left corner in view.
    if (y < bounds.top) y = bounds.top;
    if (x + w > bounds.right) x = bounds.right - w;
    if (x < bounds.left) x = bounds.left;
    area = CRect(x, y, x + w, y + h);
}

void MenuPopup::relayout(CDrawContext& context) {
    measure(context);
    area = CRect(area.left, area.top, area.left + columns * columnWidth + 2, area.top + rows * rowHeight + 2);
    // The hovered entry may be gone after the change, so its index is dropped.
    if (hover >= menu.getNbEntries()) hover = -1;
}

CRect MenuPopup::entryRect(long index) const {
    const long perColumn = menu.getNbItemsPerColumn();
    if (index < 0 || index >= menu.getNbEntries()) return CRect();
    // With 10 entries per column, index 13 lands in column 1, row 3; entryAt() turns that back
    // into 1 * 10 + 3.
    const CCoord x = area.left + 1 + (index / perColumn) * columnWidth;
    const CCoord y = area.top + 1 + (index % perColumn) * rowHeight;
    return CRect(x, y, x + columnWidth, y + rowHeight);
}

long MenuPopup::entryAt(const CPoint& where) const {
    const CCoord dx = where.h - area.left - 1;
    const CCoord dy = where.v - area.top - 1;
    // Tested before dividing, since the result is cut toward zero and dx = -5 would pass for
    // column 0.
    if (dx < 0 || dy < 0) return -1;
    const long column = dx / columnWidth;
    const long row = dy / rowHeight;
    if (column >= columns || row >= rows) return -1;
    const long index = column * menu.getNbItemsPerColumn() + row;
    // The last column may be partly filled: with 13 entries at 10 per column, column 1, row 5
    // gives 15, which is no entry.
    return index < menu.getNbEntries() ? index : -1;
}

void MenuPopup::draw(CDrawContext& context) const {
    const COptionMenuScheme* scheme = menu.getScheme();
    const CColor background = scheme != nullptr ? scheme->getBackgroundColor() : menu.getBackColor();
    const CColor selection = scheme != nullptr ? scheme->getSelectionColor() : menu.getShadowColor();
    const CColor text = scheme != nullptr ? scheme->getTextColor() : menu.getFontColor();
    const CColor hilite = scheme != nullptr ? scheme->getHiliteTextColor() : kWhiteCColor;
    const CColor disabled = scheme != nullptr ? scheme->getDisableTextColor() : kGreyCColor;
    const CFont font = scheme != nullptr ? scheme->getFont() : menu.getFont();
    const long size = scheme != nullptr ? scheme->getFontSize() : menu.getFontSize();

    context.setFillColor(background);
    context.fillRect(area);
    context.setFrameColor(text);
    context.drawRect(area);
    context.setFrameColor(disabled);
    for (long c = 1; c < columns; ++c) {
        const CCoord x = area.left + 1 + c * columnWidth;
        context.drawLine(CPoint(x, area.top + 1), CPoint(x, area.bottom - 1));
    }
    context.setFont(font, size, kNormalFace);
    const long current = menu.getCurrent();
    const bool check = (menu.getStyle() & kCheckStyle) != 0;
    for (long i = 0; i < menu.getNbEntries(); ++i) {
        const CRect r = entryRect(i);
        const bool lit = i == hover;
        if (lit) {
            context.setFillColor(selection);
            context.fillRect(r);
        }
        const CColor ink = lit ? hilite : text;
        if (check && i == current) {
            context.setFrameColor(ink);
            context.setLineWidth(1);
            const CCoord mid = r.top + rowHeight / 2;
            // Both strokes stay within x offsets 3 to 9, inside the kCheckArea margin where no
            // text is drawn.
            context.drawLine(CPoint(r.left + 3, mid), CPoint(r.left + 5, r.bottom - 3));
            context.drawLine(CPoint(r.left + 5, r.bottom - 3), CPoint(r.left + 9, r.top + 3));
        }
        context.setFontColor(ink);
        context.drawString(menu.getEntryText(i), CRect(r.left + kCheckArea, r.top, r.right - 2, r.bottom), false,
                           kLeftText);
    }
}

// A release chooses only after a press inside the list or a left-button drag through it, so merely
// releasing the click that opened the menu picks nothing. `changed` reports a new hover entry,
// including -1 on leaving, so the caller can tell when the highlight is out of date.
MenuPopup::Action MenuPopup::mouse(CMouseEventType type, const CPoint& where, long buttons, bool& changed) {
    changed = false;
    const long at = entryAt(where);
    if (at != hover) {
        hover = at;
        changed = true;
    }
    switch (type) {
        case kMouseDown:
            if (!area.pointInside(where)) return Action::Close;
            // The whole area counts, so a press on the border or an empty cell keeps the list open
            // too.
            pressInside = true;
            return Action::Nothing;
        case kMouseMoved:
            if ((buttons & kLButton) != 0 && area.pointInside(where)) draggedInside = true;
            return Action::Nothing;
        case kMouseUp:
            if (at >= 0 && (pressInside || draggedInside)) {
                chosen = at;
                return Action::Choose;
            }
            pressInside = false;
            return Action::Nothing;
    }
    return Action::Nothing;
}

}  // namespace vstgui_detail

#pragma once
// Kit-internal: the open list of a COptionMenu. Entries run down columns of
// the menu's rows per column; each row is the font size + 4 pixels high; a
// column is as wide as the widest entry plus room for the check mark. The
// list sits under the menu, or above it when there is no room below, kept
// inside the given bounds where it fits.
// [main thread] only.

#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/CGraphics.h"

class CDrawContext;
class COptionMenu;

namespace vstgui_detail {

class MenuPopup {
public:
    enum class Action { Nothing, Close, Choose };

    explicit MenuPopup(COptionMenu& menu) : menu(menu) {}

    // Measures the entries and places the list inside bounds (window pixels).
    void layout(CDrawContext& measure, const CRect& bounds);
    // Measures again after the entries changed, keeping the top-left corner.
    void relayout(CDrawContext& measure);
    // Draws the list at its place in window pixels (the caller translates
    // when the target is the pop-up's own window).
    void draw(CDrawContext& context) const;
    // One mouse event (window pixels). Choose leaves the entry in `chosen`.
    Action mouse(CMouseEventType type, const CPoint& where, long buttons, bool& changed);

    long entryAt(const CPoint& where) const;
    CRect entryRect(long index) const;
    const CRect& rect() const { return area; }
    COptionMenu& getMenu() const { return menu; }
    long chosen = -1;

private:
    void measure(CDrawContext& context);

    COptionMenu& menu;
    CRect area;
    long rows = 1;
    long columns = 1;
    CCoord rowHeight = 13;
    CCoord columnWidth = 40;
    long hover = -1;
    bool pressInside = false;
    bool draggedInside = false;
};

}  // namespace vstgui_detail

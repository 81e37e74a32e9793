#pragma once
// Basic value types of the GUI kit: points, rectangles and colours in window
// pixels, the mouse button and modifier bits, the standard font numbers, and
// the reference counter shared by bitmaps, views and menu schemes.
//
// Coordinates are whole pixels with the origin at the window's top-left
// corner, x growing to the right (h) and y downwards (v).

#include <cstdint>

using CCoord = long;

// A pixel position.
struct CPoint {
    CCoord h = 0;
    CCoord v = 0;

    constexpr CPoint() = default;
    constexpr CPoint(CCoord h, CCoord v) : h(h), v(v) {}

    CPoint& offset(CCoord dh, CCoord dv) {
        h += dh;
        v += dv;
        return *this;
    }
    bool operator==(const CPoint&) const = default;
};

// A pixel rectangle from (left, top) up to, not including, (right, bottom).
// The constructor exchanges left/right and top/bottom when they come reversed.
struct CRect {
    CCoord left = 0;
    CCoord top = 0;
    CCoord right = 0;
    CCoord bottom = 0;

    constexpr CRect() = default;
    constexpr CRect(CCoord l, CCoord t, CCoord r, CCoord b)
        : left(l < r ? l : r), top(t < b ? t : b), right(l < r ? r : l), bottom(t < b ? b : t) {}

    constexpr CCoord width() const { return right - left; }
    constexpr CCoord height() const { return bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }

    CRect& offset(CCoord dx, CCoord dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // Keeps the size, puts the top-left corner at (x, y).
    CRect& moveTo(CCoord x, CCoord y) { return offset(x - left, y - top); }
    CRect& inset(CCoord dx, CCoord dy) {
        left += dx;
        right -= dx;
        top += dy;
        bottom -= dy;
        return *this;
    }
    CRect& setWidth(CCoord w) {
        right = left + w;
        return *this;
    }
    CRect& setHeight(CCoord h) {
        bottom = top + h;
        return *this;
    }
    constexpr bool pointInside(const CPoint& p) const {
        return p.h >= left && p.h < right && p.v >= top && p.v < bottom;
    }
    constexpr bool rectOverlap(const CRect& r) const {
        return r.left < right && r.right > left && r.top < bottom && r.bottom > top;
    }
    // Intersection with r (empty when they do not overlap).
    CRect& bound(const CRect& r);
    // Smallest rectangle holding both (an empty rectangle counts as nothing).
    CRect& unite(const CRect& r);

    bool operator==(const CRect&) const = default;
};

// An 8-bit RGBA colour; alpha 255 is opaque.
struct CColor {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    unsigned char alpha = 255;

    constexpr CColor() = default;
    constexpr CColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255)
        : red(r), green(g), blue(b), alpha(a) {}
    bool operator==(const CColor&) const = default;
};

inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kGreenCColor{0, 255, 0, 255};
inline constexpr CColor kBlueCColor{0, 0, 255, 255};
inline constexpr CColor kYellowCColor{255, 255, 0, 255};
inline constexpr CColor kMagentaCColor{255, 0, 255, 255};
inline constexpr CColor kTransparentCColor{255, 255, 255, 0};

// Mouse buttons and modifier keys as CDrawContext::getMouseButtons reports them.
// On X11: Ctrl is kControl, Alt (Mod1) is kAlt, the Super/Windows key (Mod4)
// is kApple.
enum CButton : long {
    kLButton = 1 << 0,
    kMButton = 1 << 1,
    kRButton = 1 << 2,
    kShift = 1 << 3,
    kControl = 1 << 4,
    kAlt = 1 << 5,
    kApple = 1 << 6,
};

// The standard font table. Every entry is Helvetica (resolved through
// fontconfig; Nimbus Sans is its metric twin) except kSymbolFont; the default
// sizes in points (one point is one pixel) are 12, 18, 14, 12, 10, 9, 8, 12.
enum CFont : long {
    kSystemFont = 0,
    kNormalFontVeryBig,
    kNormalFontBig,
    kNormalFont,
    kNormalFontSmall,
    kNormalFontSmaller,
    kNormalFontVerySmall,
    kSymbolFont,
    kNumStandardFonts,
};

// Font style bits.
enum CTxtFace : long {
    kNormalFace = 0,
    kBoldFace = 1 << 0,
    kItalicFace = 1 << 1,
    kUnderlineFace = 1 << 2,
};

enum CHoriTxtAlign : long { kLeftText = 0, kCenterText, kRightText };

enum CDrawStyle : long { kDrawStroked = 0, kDrawFilled, kDrawFilledAndStroked };

// Knob modes (AEffGUIEditor::setKnobMode).
enum CKnobMode : long { kCircularMode = 0, kRelativCircularMode, kLinearMode };

// Control styles. kHorizontal/kVertical choose a rocker's axis; the others are
// the text styles of CParamDisplay and COptionMenu.
enum CControlStyle : long {
    kHorizontal = 1 << 0,
    kVertical = 1 << 1,
    kShadowText = 1 << 2,  // text drawn a second time, one pixel down-right, in the shadow colour
    kNoFrame = 1 << 3,  // no one-pixel frame in the frame colour
    kNoTextStyle = 1 << 4,  // no text at all
    kNoDrawStyle = 1 << 5,  // draws nothing
    kCheckStyle = 1 << 10,  // pop-up list: check mark at the current entry
};

// Shared ownership by counting: created with one reference; forget() drops a
// reference and deletes the object at zero.
class CReferenceCounter {
public:
    CReferenceCounter() = default;
    virtual ~CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;

    void remember() { ++nbReference; }
    void forget() {
        if (--nbReference == 0) delete this;
    }
    long getNbReference() const { return nbReference; }

private:
    long nbReference = 1;
};

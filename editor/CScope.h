#pragma once
// CScope: the display of the editor window. Over its own background bitmap it
// draws the filter response as one vertical bar per pixel column (heights in
// pixels from the bottom edge), up to ten lines of text (tips, tool texts,
// notices, the builder's lines), one value line, and a "LIMITER!" warning
// instead of the text while the engine's output limiter works.
//
// The text lines are shown during the first 99 draws after construction or
// after the editor resets frameCounter (a control edit), the value line during
// the first 59; afterwards both stay hidden. A click with any button inverts
// showText and writes a new tip.
//
// The state is public so that the editor (which resets frameCounter) and the
// tests read it directly. [main thread] for everything.

#include <cstdint>

#include "platform/vstgui/CView.h"

class CBitmap;
class CDrawContext;

inline constexpr int32_t kScopeMaxColumns = 512;  // widest background the view draws
inline constexpr int32_t kScopeShapeSize = 1000;
inline constexpr int32_t kScopeTextLines = 10;
inline constexpr int32_t kScopeTextSize = 256;  // 255 characters and the terminator
inline constexpr int32_t kScopeTextDraws = 99;  // draws the text lines stay visible
inline constexpr int32_t kScopeValueDraws = 59;  // draws the value line stays visible

class CScope : public CView {
public:
    // size: the view rectangle (window pixels). background: drawn behind
    // everything, neither owned nor referenced (the editor owns its bitmaps);
    // its size, taken here, is the size the view draws (at most 512 columns).
    CScope(const CRect& size, CBitmap* background);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;

    // Copies `width` bar heights and keeps the kind (0 filter 1, 1 filter 2, 2 both or flat).
    virtual void setShape(long* heights, char kind);
    virtual void setMode(char newMode);
    // Copies text (cut to 255 characters) into line 0..9; other lines are ignored.
    virtual void setText(char line, char const* text);
    // Lines 0..5: the name line, then one of 13 tips from line 2 on.
    virtual void randomText();
    // Lines 0..5: the help text of group 0..18 (other groups: empty lines).
    virtual void toolText(char group);
    // The name line a new tip puts on line 0 (cut to 255 characters).
    virtual void setUserName(char const* text);
    virtual void limiter(bool on);
    // "label : value" with two decimals; a value of -1 (or NaN) empties the line.
    virtual void setDisplayValue(char const* label, float value);

    char mode = 0;
    bool showText = true;
    int32_t frameCounter = 0;
    CBitmap* background;
    int32_t width;
    int32_t height;
    int32_t shape[kScopeShapeSize] = {};
    char shapeKind = 0;
    char textLines[kScopeTextLines][kScopeTextSize] = {};
    char valueLine[kScopeTextSize] = {};
    char userName[kScopeTextSize] = {};
    bool limiterOn = false;
};

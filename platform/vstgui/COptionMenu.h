#pragma once
// Text controls: CParamDisplay shows a text in a rectangle with its font and
// colours; COptionMenu is a list of entries showing the current one, which a
// click opens as a pop-up list (entries in columns of getNbItemsPerColumn
// rows, a check mark at the current entry with kCheckStyle) drawn with the
// colours of its COptionMenuScheme. Choosing an entry makes it current and
// reports; a click outside the list closes it without a change.
//
// The menu's value is its current entry index (as a float): setValue and
// setCurrent both select an entry and both reject an index outside
// 0 .. getNbEntries() - 1, leaving the selection unchanged.
// Threads: setValue/setCurrent/getValue/getCurrent (without text) may come
// from any thread; the entry texts are [main thread] only.

#include <string>
#include <vector>

#include "platform/vstgui/CControls.h"

// Text display: background colour fill, a one-pixel frame in the frame colour
// (unless kNoFrame), and the text in the font colour, horizontally aligned
// (centred unless changed), with a shadow copy one pixel down-right in the
// shadow colour under kShadowText.
class CParamDisplay : public CControl {
public:
    CParamDisplay(const CRect& size, CBitmap* background = nullptr, const long style = 0);

    void setFont(CFont fontID, long size = 0);
    CFont getFont() const { return fontID; }
    long getFontSize() const { return fontSize; }
    void setTxtFace(long face) { txtFace = face; }
    long getTxtFace() const { return txtFace; }
    void setFontColor(const CColor color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }
    void setBackColor(const CColor color) { backColor = color; }
    CColor getBackColor() const { return backColor; }
    void setFrameColor(const CColor color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setShadowColor(const CColor color) { shadowColor = color; }
    CColor getShadowColor() const { return shadowColor; }
    void setHoriAlign(CHoriTxtAlign align) { horiAlign = align; }
    CHoriTxtAlign getHoriAlign() const { return horiAlign; }
    void setStyle(long val) { style = val; }
    long getStyle() const { return style; }

    void draw(CDrawContext* context) override;

protected:
    // Draws the frame, background and text (the part common to subclasses).
    void drawText(CDrawContext* context, const char* text);

    CFont fontID = kSystemFont;
    long fontSize = 12;
    long txtFace = kNormalFace;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CColor shadowColor = kRedCColor;
    CHoriTxtAlign horiAlign = kCenterText;
    long style;
};

// Colours and font of a pop-up list. Reference counted; a menu takes a
// reference in setScheme and drops it when it is deleted, so the creator
// forgets its own reference once it has handed the scheme over.
class COptionMenuScheme : public CReferenceCounter {
public:
    COptionMenuScheme();

    void setColors(const CColor background, const CColor selection, const CColor text, const CColor hiliteText,
                   const CColor disableText);
    void setBackgroundColor(const CColor color) { background = color; }
    void setSelectionColor(const CColor color) { selection = color; }
    void setTextColor(const CColor color) { text = color; }
    void setHiliteTextColor(const CColor color) { hiliteText = color; }
    void setDisableTextColor(const CColor color) { disableText = color; }
    // size 0 takes the font number's standard size.
    void setFont(CFont font, long size = 0);

    CColor getBackgroundColor() const { return background; }
    CColor getSelectionColor() const { return selection; }
    CColor getTextColor() const { return text; }
    CColor getHiliteTextColor() const { return hiliteText; }
    CColor getDisableTextColor() const { return disableText; }
    CFont getFont() const { return font; }
    long getFontSize() const { return fontSize; }

private:
    CColor background{230, 230, 230, 255};
    CColor selection{60, 90, 170, 255};
    CColor text = kBlackCColor;
    CColor hiliteText = kWhiteCColor;
    CColor disableText = kGreyCColor;
    CFont font = kNormalFontSmaller;
    long fontSize = 9;
};

class COptionMenu : public CParamDisplay {
public:
    // The two bitmaps are drawn behind the text: background closed,
    // bgWhenClick while the list is open (either may be nullptr).
    COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, const long style = 0);
    ~COptionMenu() override;

    // Appends (index -1 or past the end) or inserts a copy of the text, taken
    // verbatim. False for nullptr.
    bool addEntry(const char* txt, long index = -1);
    // Replaces entry index's text; false when index is outside the entries.
    bool setEntry(long index, const char* txt);
    // Copies entry index's text into txt (up to 255 characters and a
    // terminator); false, and txt emptied, outside the entries.
    bool getEntry(long index, char* txt) const;
    const char* getEntryText(long index) const;
    bool removeEntry(long index);
    bool removeAllEntry();
    long getNbEntries() const { return nbEntries.load(std::memory_order_relaxed); }

    // Selects entry index; false (selection unchanged) outside 0 .. entries - 1.
    // countSeparator is accepted for compatibility; there are no separators.
    bool setCurrent(long index, bool countSeparator = true);
    // The current entry index; copies its text into txt when txt is given.
    long getCurrent(char* txt = nullptr, bool countSeparator = true) const;
    void setValue(float val) override;

    // Rows per column of the pop-up list (at least 1; 1024 unless set).
    void setNbItemsPerColumn(long val);
    long getNbItemsPerColumn() const { return nbItemsPerColumn; }
    // Columns the pop-up list has: entries / rows per column, rounded up.
    long getNbColumns() const;

    // The scheme of the pop-up list (a reference is taken; nullptr: the
    // menu's own colours and font).
    void setScheme(COptionMenuScheme* scheme);
    COptionMenuScheme* getScheme() const { return scheme; }

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, long buttons = -1) override;

    // [kit] The pop-up list reports a choice here: selects it, reports it
    // (bracketed by beginEdit/endEdit).
    void choose(CDrawContext* context, long index);

private:
    std::vector<std::string> entries;
    std::atomic<long> nbEntries{0};
    long nbItemsPerColumn = 1024;
    COptionMenuScheme* scheme = nullptr;
    CBitmap* bgWhenClick = nullptr;
};

#pragma once
// Drawing through cairo: lines, rectangles, text in rectangles, bitmaps
// (CBitmap::draw), plus the mouse state of the event being handled.
// CDrawContext draws onto a surface that someone else owns (the frame's back
// buffer); COffscreenContext owns an image of its own.
//
// Pixel rules: a horizontal or vertical line covers the pixels from the smaller
// coordinate up to, not including, the larger one (a line from (i, 10) to
// (i, 4) fills rows 4..9 of column i); other lines are stroked between pixel
// centres. drawRect's frame lies on the rectangle's border pixels. Text is
// clipped to its rectangle and centred vertically in it.
// [main thread] only.

#include <cstddef>

#include "platform/vstgui/CGraphics.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class CFrame;

namespace vstgui_detail {
class FontCache;
}

class CDrawContext {
public:
    // Draws with `cr`, which stays owned by the caller. frame may be nullptr.
    CDrawContext(CFrame* frame, cairo_t* cr);
    virtual ~CDrawContext();
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    // Lines in the frame colour and line width.
    void moveTo(const CPoint& point);
    void lineTo(const CPoint& point);
    void drawLine(const CPoint& from, const CPoint& to);
    void getLoc(CPoint& where) const { where = penLoc; }

    // Rectangles: stroked in the frame colour, filled in the fill colour.
    void drawRect(const CRect& rect, const CDrawStyle style = kDrawStroked);
    void fillRect(const CRect& rect);

    void setLineWidth(CCoord width);
    CCoord getLineWidth() const { return lineWidth; }
    void setFrameColor(const CColor color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }
    void setFillColor(const CColor color) { fillColor = color; }
    CColor getFillColor() const { return fillColor; }
    void setFontColor(const CColor color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }

    // size 0 takes the standard size of the font number; style is CTxtFace bits.
    void setFont(CFont fontID, const long size = 0, long style = 0);
    CFont getFont() const { return font; }
    long getFontSize() const { return fontSize; }
    long getFontStyle() const { return fontStyle; }

    // Advance width of the text in the current font, in pixels (rounded up).
    long getStringWidth(const char* string);
    // Text in the font colour, aligned horizontally in rect and centred
    // vertically; opaque fills rect with the fill colour first.
    void drawString(const char* string, const CRect& rect, const short opaque = false,
                    const CHoriTxtAlign hAlign = kCenterText);

    // Drawing outside the clip rectangle is discarded. The clip starts as the
    // whole target (or what the frame set for the view being drawn).
    void setClipRect(const CRect& clip);
    CRect& getClipRect(CRect& clip) const;
    void resetClipRect();

    // The buttons and modifier keys (CButton bits) of the mouse event being
    // handled (or of the last one), and its position in window pixels.
    long getMouseButtons();
    void getMouseLocation(CPoint& where);

    CFrame* getFrame() const { return frame; }
    cairo_t* getCairo() const { return cr; }

protected:
    void applyClip();
    void setSource(const CColor& color);
    vstgui_detail::FontCache& fonts();

    CFrame* frame;
    cairo_t* cr;
    CRect targetRect;
    CRect clipRect;
    CPoint penLoc;
    CCoord lineWidth = 1;
    CColor frameColor = kBlackCColor;
    CColor fillColor = kWhiteCColor;
    CColor fontColor = kWhiteCColor;
    CFont font = kSystemFont;
    long fontSize = 12;
    long fontStyle = 0;
    vstgui_detail::FontCache* ownFonts = nullptr;
    bool ownsCairo = false;
};

// An image of its own, width x height pixels, filled with backgroundColor
// (opaque black by default); copyFrom puts it into another context.
class COffscreenContext : public CDrawContext {
public:
    COffscreenContext(CFrame* frame, long width, long height, const CColor backgroundColor = kBlackCColor);
    ~COffscreenContext() override;

    // Copies this image, starting at srcOffset, into destRect of dest.
    void copyFrom(CDrawContext* dest, CRect destRect, CPoint srcOffset = CPoint(0, 0));

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }
    // The pixel at (x, y), unpremultiplied; transparent black outside.
    CColor getPixel(CCoord x, CCoord y) const;
    // Writes the image as a PNG file; false on failure.
    bool savePng(const char* path) const;
    cairo_surface_t* getSurface() const { return surface; }

private:
    cairo_surface_t* surface;
    CCoord width;
    CCoord height;
};

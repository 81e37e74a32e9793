/*
 * Turns the toolkit's drawing calls into cairo calls. Colours, font, line width and pen position
 * live in the context object and reach cairo when something is drawn, while the clip is applied as
 * soon as it is set. The constructor saves the cairo state and the destructor restores it, so
 * contexts sharing one cairo_t must end in the reverse order of their creation. An offscreen
 * context draws in the same way, but onto an image it creates itself and can copy into another
 * context.
 */
#include "platform/vstgui/CDrawContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/FontCache.h"
#include "platform/vstgui/KitInternal.h"

namespace {

CRect surfaceRect(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE)
        return CRect(0, 0, cairo_image_surface_get_width(target), cairo_image_surface_get_height(target));
    // Other surface types are not asked for their size, so a rectangle wide enough not to limit
    // ordinary drawing stands in.
    return CRect(-32768, -32768, 32768, 32768);
}

}  // namespace

CDrawContext::CDrawContext(CFrame* frame, cairo_t* cr) : frame(frame), cr(cr) {
    targetRect = surfaceRect(cr);
    clipRect = targetRect;
    cairo_save(cr);
}

CDrawContext::~CDrawContext() {
    cairo_restore(cr);
    // Set by COffscreenContext alone; otherwise the cairo_t belongs to the caller, who destroys it
    // after this context has restored it.
    if (ownsCairo) cairo_destroy(cr);
    delete ownFonts;
}

// Uses the frame's cache when there is a frame; without one, a private cache is created on first
// use and deleted with the context.
vstgui_detail::FontCache& CDrawContext::fonts() {
    if (frame != nullptr) return frame->fontCache();
    if (ownFonts == nullptr) ownFonts = new vstgui_detail::FontCache();
    return *ownFonts;
}

void CDrawContext::setSource(const CColor& color) {
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
}

void CDrawContext::applyClip() {
    // cairo_clip can only shrink the current clip, so without this reset a later, larger clip
    // rectangle would have no effect.
    cairo_reset_clip(cr);
    cairo_rectangle(cr, static_cast<double>(clipRect.left), static_cast<double>(clipRect.top),
                    static_cast<double>(clipRect.width()), static_cast<double>(clipRect.height()));
    cairo_clip(cr);
}

void CDrawContext::setClipRect(const CRect& clip) {
    clipRect = clip;
    clipRect.bound(targetRect);
    applyClip();
}

CRect& CDrawContext::getClipRect(CRect& clip) const {
    clip = clipRect;
    return clip;
}

void CDrawContext::resetClipRect() {
    clipRect = targetRect;
    applyClip();
}

void CDrawContext::setLineWidth(CCoord width) { lineWidth = std::max<CCoord>(width, 1); }

void CDrawContext::moveTo(const CPoint& point) { penLoc = point; }

void CDrawContext::lineTo(const CPoint& point) {
    drawLine(penLoc, point);
    penLoc = point;
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to) {
    setSource(frameColor);
    // Integer division puts the extra pixel of an even width on the right or lower side: width 3
    // at column 10 gives half 1 and fills columns 9 to 11, width 2 gives half 0 and fills 10 and
    // 11.
    const CCoord half = (lineWidth - 1) / 2;
    if (from.h == to.h || from.v == to.v) {
        // Axis-aligned: the pixel span from the smaller coordinate up to the larger one.
        CRect r = from.h == to.h
                      ? CRect(from.h - half, std::min(from.v, to.v), from.h - half + lineWidth, std::max(from.v, to.v))
                      : CRect(std::min(from.h, to.h), from.v - half, std::max(from.h, to.h), from.v - half + lineWidth);
        // Equal end points span zero pixels, so such a line draws nothing.
        if (r.isEmpty()) return;
        cairo_rectangle(cr, static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.width()),
                        static_cast<double>(r.height()));
        cairo_fill(cr);
        return;
    }
    cairo_set_line_width(cr, static_cast<double>(lineWidth));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Cairo's whole coordinates lie on pixel edges; adding 0.5 moves the ends to pixel centres.
    cairo_move_to(cr, from.h + 0.5, from.v + 0.5);
    cairo_line_to(cr, to.h + 0.5, to.v + 0.5);
    cairo_stroke(cr);
}

void CDrawContext::fillRect(const CRect& rect) {
    if (rect.isEmpty()) return;
    setSource(fillColor);
    cairo_rectangle(cr, static_cast<double>(rect.left), static_cast<double>(rect.top),
                    static_cast<double>(rect.width()), static_cast<double>(rect.height()));
    cairo_fill(cr);
}

void CDrawContext::drawRect(const CRect& rect, const CDrawStyle style) {
    if (rect.isEmpty()) return;
    if (style != kDrawStroked) fillRect(rect);
    if (style == kDrawFilled) return;
    setSource(frameColor);
    // Cairo strokes half the width on each side of the path, so the path is inset by w / 2 to keep
    // the frame inside rect. With width 1 and a rectangle from 0 to 10, it runs from 0.5 to 9.5
    // and covers pixels 0 and 9. The width is capped at the shorter side so that the inset path
    // never gets a negative size.
    const double w = static_cast<double>(std::min<CCoord>(lineWidth, std::min(rect.width(), rect.height())));
    cairo_set_line_width(cr, w);
    cairo_rectangle(cr, rect.left + w / 2, rect.top + w / 2, rect.width() - w, rect.height() - w);
    cairo_stroke(cr);
}

void CDrawContext::setFont(CFont fontID, const long size, long style) {
    // Replaced before the size is looked up, so an unknown font number also gets the system font's
    // default size.
    font = (fontID < 0 || fontID >= kNumStandardFonts) ? kSystemFont : fontID;
    fontSize = size > 0 ? size : vstgui_detail::fontDefaultSize(font);
    fontStyle = style;
}

long CDrawContext::getStringWidth(const char* string) {
    if (string == nullptr || *string == 0) return 0;
    const std::string text = vstgui_detail::toUtf8(string);
    cairo_save(cr);
    cairo_set_font_face(cr, fonts().face(font, fontStyle));
    cairo_set_font_size(cr, static_cast<double>(fontSize));
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_restore(cr);
    // The advance, unlike the ink width, includes trailing spaces; rounding up keeps a rectangle
    // of this width from being too narrow.
    return static_cast<long>(std::ceil(extents.x_advance));
}

void CDrawContext::drawString(const char* string, const CRect& rect, const short opaque, const CHoriTxtAlign hAlign) {
    if (rect.isEmpty()) return;
    cairo_save(cr);
    cairo_rectangle(cr, static_cast<double>(rect.left), static_cast<double>(rect.top),
                    static_cast<double>(rect.width()), static_cast<double>(rect.height()));
    // Narrows the clip already in force. The restore at the end undoes this, so clipRect needs no
    // update.
    cairo_clip(cr);
    if (opaque) fillRect(rect);
    if (string != nullptr && *string != 0) {
        const std::string text = vstgui_detail::toUtf8(string);
        cairo_set_font_face(cr, fonts().face(font, fontStyle));
        cairo_set_font_size(cr, static_cast<double>(fontSize));
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        cairo_text_extents_t te;
        cairo_text_extents(cr, text.c_str(), &te);
        double x = static_cast<double>(rect.left);
        if (hAlign == kCenterText)
            x += (rect.width() - te.x_advance) / 2.0;
        else if (hAlign == kRightText)
            x = rect.right - te.x_advance;
        // Centres the line's ascent plus descent, not the ink of this text, so different strings
        // share a baseline. With top 10, height 20, ascent 11 and descent 3, it is 10 + 3 + 11 =
        // 24.
        const double baseline = rect.top + (rect.height() - (fe.ascent + fe.descent)) / 2.0 + fe.ascent;
        x = std::round(x);
        const double y = std::round(baseline);
        // Has to come after the opaque fill, which sets the source to the fill colour.
        setSource(fontColor);
        cairo_move_to(cr, x, y);
        cairo_show_text(cr, text.c_str());
        if ((fontStyle & kUnderlineFace) != 0) {
            cairo_rectangle(cr, x, y + 1, te.x_advance, 1);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

long CDrawContext::getMouseButtons() { return frame != nullptr ? frame->getCurrentMouseButtons() : 0; }

void CDrawContext::getMouseLocation(CPoint& where) {
    where = frame != nullptr ? frame->getCurrentMouseLocation() : CPoint();
}

namespace {

cairo_t* createImage(long width, long height, const CColor& background) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::max(width, 0L)),
                                                          static_cast<int>(std::max(height, 0L)));
    cairo_t* cr = cairo_create(surface);
    // The cairo_t holds its own reference, so the surface lives until that cairo_t is destroyed.
    cairo_surface_destroy(surface);
    // SOURCE replaces the pixels, alpha included, so a translucent background is stored as given;
    // OVER is put back afterwards for normal blending.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, background.red / 255.0, background.green / 255.0, background.blue / 255.0,
                          background.alpha / 255.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    return cr;
}

}  // namespace

COffscreenContext::COffscreenContext(CFrame* frame, long width, long height, const CColor backgroundColor)
    : CDrawContext(frame, createImage(width, height, backgroundColor)),
      surface(cairo_get_target(cr)),
      width(std::max(width, 0L)),
      height(std::max(height, 0L)) {
    // The base constructor leaves this false; set here, it makes the base destructor release the
    // cairo_t and with it the image, to which surface is only a borrowed pointer.
    ownsCairo = true;
}

COffscreenContext::~COffscreenContext() = default;

void COffscreenContext::copyFrom(CDrawContext* dest, CRect destRect, CPoint srcOffset) {
    if (dest == nullptr || destRect.isEmpty()) return;
    cairo_surface_flush(surface);
    cairo_t* d = dest->getCairo();
    cairo_save(d);
    // Places the image origin so that srcOffset lands on the corner of destRect: with left 50 and
    // offset 20 the image starts at 30, and its column 20 falls on 50.
    cairo_set_source_surface(d, surface, static_cast<double>(destRect.left - srcOffset.h),
                             static_cast<double>(destRect.top - srcOffset.v));
    cairo_pattern_set_filter(cairo_get_source(d), CAIRO_FILTER_NEAREST);
    cairo_rectangle(d, static_cast<double>(destRect.left), static_cast<double>(destRect.top),
                    static_cast<double>(destRect.width()), static_cast<double>(destRect.height()));
    cairo_fill(d);
    cairo_restore(d);
}

CColor COffscreenContext::getPixel(CCoord x, CCoord y) const { return vstgui_detail::pixelAt(surface, x, y); }

bool COffscreenContext::savePng(const char* path) const {
    if (path == nullptr) return false;
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path) == CAIRO_STATUS_SUCCESS;
}

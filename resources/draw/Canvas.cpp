/*
 * Wraps a cairo image surface and its context as a drawing canvas, and adds free helpers for
 * colours, shapes and text that work on the raw context. Cairo keeps the pixels premultiplied in
 * memory, while pixel and setPixel convert to and from straight colours, so callers never handle
 * premultiplied values. Helpers that set a colour, gradient or font leave it selected on the
 * context. keyOnto joins the parts: it reads two canvases and writes a third in which a key colour
 * stands for transparency.
 */
#include "resources/draw/Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace paneldraw {

namespace {

// Small text on the panel is drawn with greyscale antialiasing and full hinting
// on whole-pixel advances: the labels are 7 to 9 pixels high and stay crisp.
void setTextOptions(cairo_t* cr) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    // The context has taken its own copy, so the options can go at once.
    cairo_font_options_destroy(options);
}

void selectFont(cairo_t* cr, Font font) {
    cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL,
                           font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.size);
}

// Rounds before clamping, so overshooting sums saturate instead of wrapping: 270 becomes 255 and
// -5 becomes 0.
uint8_t toByte(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Canvas::Canvas(int32_t width, int32_t height, bool withAlpha)
    : surface_(cairo_image_surface_create(withAlpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height)),
      cr_(nullptr),
      width_(width),
      height_(height),
      withAlpha_(withAlpha) {
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface_);
        // The destructor does not run when a constructor throws, so the surface is released just
        // before this.
        throw std::runtime_error("cannot create an image surface");
    }
    cr_ = cairo_create(surface_);
    setTextOptions(cr_);
    // CLEAR would make every later drawing call erase, so OVER is put back right after this paint.
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Undoes the premultiplication, rounding to nearest; a stored 100 at alpha 128 reads back as 199.
// x and y must lie inside the canvas.
Rgb Canvas::pixel(int32_t x, int32_t y) const {
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    // The top byte of an RGB24 pixel is undefined, so an opaque canvas must not read its alpha
    // from there.
    uint32_t a = withAlpha_ ? (p >> 24) : 255u;
    auto channel = [&](int shift) -> uint8_t {
        uint32_t v = (p >> shift) & 0xffu;
        return a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (v * 255u + a / 2) / a));
    };
    return {channel(16), channel(8), channel(0)};
}

uint8_t Canvas::alpha(int32_t x, int32_t y) const {
    if (!withAlpha_) return 255;
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
}

// Replaces the pixel rather than blending over it; 200 at alpha 128 is stored as 100. An opaque
// canvas ignores the given alpha.
void Canvas::setPixel(int32_t x, int32_t y, Rgb c, uint8_t a) {
    cairo_surface_flush(surface_);
    unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    uint32_t alphaValue = withAlpha_ ? a : 255u;
    auto pre = [&](uint8_t v) { return (static_cast<uint32_t>(v) * alphaValue + 127u) / 255u; };
    reinterpret_cast<uint32_t*>(row)[x] = (alphaValue << 24) | (pre(c.r) << 16) | (pre(c.g) << 8) | pre(c.b);
    // Cairo must be told that the bytes changed behind its back, or it may go on using stale
    // contents.
    cairo_surface_mark_dirty(surface_);
}

void Canvas::paint(const Canvas& source, double x, double y) {
    cairo_save(cr_);
    cairo_set_source_surface(cr_, source.surface(), x, y);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::paintPart(const Canvas& source, int32_t sx, int32_t sy, int32_t w, int32_t h, double x, double y) {
    cairo_save(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_clip(cr_);
    // Shifts the whole source so that (sx, sy) lands on (x, y): with sy 16 and y 50 its top sits
    // at 34, and the clip hides the rest.
    cairo_set_source_surface(cr_, source.surface(), x - sx, y - sy);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

bool Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

Rgb mix(Rgb a, Rgb b, double t) {
    return {toByte(a.r + (b.r - a.r) * t), toByte(a.g + (b.g - a.g) * t), toByte(a.b + (b.b - a.b) * t)};
}

Rgb shade(Rgb c, int32_t delta) { return {toByte(c.r + delta), toByte(c.g + delta), toByte(c.b + delta)}; }

void setColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

// Only builds the path; the caller fills or strokes it. cairo_arc itself adds the straight edges
// between the corners.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // A radius above half the shorter side would make the corners overlap: 20 by 8 with radius 6
    // uses 4.
    double r = std::min({radius, w / 2.0, h / 2.0});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2.0, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, M_PI / 2.0);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2.0, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void setVerticalGradient(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0.0, y0, 0.0, y1);
    cairo_pattern_add_color_stop_rgb(pattern, 0.0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(pattern, 1.0, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_set_source(cr, pattern);
    // Drops only this function's reference; the context holds its own while the gradient is its
    // source.
    cairo_pattern_destroy(pattern);
}

// Both ends are included, so 3 to 5 covers three pixels. A filled rectangle keeps the line on one
// pixel row, where a stroke at a whole coordinate would straddle two. Any path still pending on
// the context would be filled along with it.
void hLine(cairo_t* cr, int32_t x0, int32_t x1, int32_t y, Rgb c, double alpha) {
    if (x1 < x0) return;
    setColour(cr, c, alpha);
    cairo_rectangle(cr, x0, y, x1 - x0 + 1, 1);
    cairo_fill(cr);
}

void vLine(cairo_t* cr, int32_t x, int32_t y0, int32_t y1, Rgb c, double alpha) {
    if (y1 < y0) return;
    setColour(cr, c, alpha);
    cairo_rectangle(cr, x, y0, 1, y1 - y0 + 1);
    cairo_fill(cr);
}

double textWidth(cairo_t* cr, const char* text, Font font) {
    selectFont(cr, font);
    cairo_text_extents_t extents;
    if (font.tracking == 0.0) {
        cairo_text_extents(cr, text, &extents);
        return extents.x_advance;
    }
    // Letter-spaced text is laid out glyph by glyph (see drawText).
    double width = 0.0;
    char glyph[2] = {0, 0};
    for (const char* p = text; *p != 0; ++p) {
        glyph[0] = *p;
        cairo_text_extents(cr, glyph, &extents);
        // Tracking goes between glyphs only, so three letters with tracking 1 gain 2, and centred
        // text is not pushed off by a trailing gap.
        width += extents.x_advance + (p[1] != 0 ? font.tracking : 0.0);
    }
    return width;
}

double capHeight(cairo_t* cr, Font font) {
    selectFont(cr, font);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "H", &extents);
    // The bearing runs from the baseline to the top of the glyph and is negative upwards, hence
    // the sign change.
    return -extents.y_bearing;
}

void drawText(cairo_t* cr, const char* text, double x, double baseline, Align align, Font font, Rgb colour,
              double alpha) {
    double width = textWidth(cr, text, font);
    double left = x;
    if (align == Align::Centre) left = x - width / 2.0;
    if (align == Align::Right) left = x - width;
    // Centring can give half pixels, which would blur the hinted glyphs: width 21 centred on 50
    // starts at 39.5 and moves to 40.
    left = std::round(left);
    double y = std::round(baseline);
    selectFont(cr, font);
    setColour(cr, colour, alpha);
    if (font.tracking == 0.0) {
        cairo_move_to(cr, left, y);
        cairo_show_text(cr, text);
        return;
    }
    // Letter-spaced text: one glyph at a time, each advance plus the tracking.
    char glyph[2] = {0, 0};
    // Takes one byte per glyph, so tracked text has to be ASCII; a multi-byte UTF-8 character
    // would be split.
    for (const char* p = text; *p != 0; ++p) {
        glyph[0] = *p;
        cairo_move_to(cr, left, y);
        cairo_show_text(cr, glyph);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, glyph, &extents);
        left += extents.x_advance + font.tracking;
    }
}

// Flattens art with alpha into opaque pixels, blending its soft edges with the part of under that
// starts at (ux, uy). out must be at least as large as art.
void keyOnto(const Canvas& art, const Canvas& under, int32_t ux, int32_t uy, Rgb key, Canvas& out) {
    for (int32_t y = 0; y < art.height(); ++y) {
        for (int32_t x = 0; x < art.width(); ++x) {
            uint8_t a = art.alpha(x, y);
            // A keyed image has no partial transparency, so coverage below half becomes the key
            // and the rest counts as drawing.
            if (a < 128) {
                out.setPixel(x, y, key);
                continue;
            }
            // Clamping repeats the border pixels of under where art reaches past its edge.
            Rgb base = under.pixel(std::clamp(x + ux, 0, under.width() - 1), std::clamp(y + uy, 0, under.height() - 1));
            Rgb c = mix(base, art.pixel(x, y), a / 255.0);
            // A drawn pixel that happens to equal the key would turn into a hole, so the lowest
            // bit of red is flipped: (0, 255, 0) becomes (1, 255, 0).
            if (c.r == key.r && c.g == key.g && c.b == key.b) c = {static_cast<uint8_t>(key.r ^ 1), key.g, key.b};
            out.setPixel(x, y, c);
        }
    }
}

}  // namespace paneldraw

#pragma once
// A small drawing surface on cairo for the bitmap generator: an image in pixels
// (top-left origin, one unit per pixel), with the helpers the panel drawings
// share: colours, rounded rectangles, gradients, crisp one-pixel lines, text in
// Helvetica (through fontconfig) with letter spacing, and the conversion of an
// antialiased drawing into an opaque image with a transparent key colour.

#include <cairo.h>

#include <cstdint>
#include <string>

#include "resources/EditorLayout.h"

namespace paneldraw {

using panel::Rgb;

class Canvas {
public:
    // An opaque RGB image, or with withAlpha an RGBA image cleared to transparent.
    Canvas(int32_t width, int32_t height, bool withAlpha);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }

    // Pixel access after drawing (the surface is flushed first). Colours are
    // un-premultiplied; alpha is 255 for opaque images.
    Rgb pixel(int32_t x, int32_t y) const;
    uint8_t alpha(int32_t x, int32_t y) const;
    void setPixel(int32_t x, int32_t y, Rgb colour, uint8_t alpha = 255);

    // Draws another canvas with its top-left corner at (x, y), optionally only
    // the source rectangle (sx, sy, w, h) of it.
    void paint(const Canvas& source, double x, double y);
    void paintPart(const Canvas& source, int32_t sx, int32_t sy, int32_t w, int32_t h, double x, double y);

    // Writes the image as PNG (RGB for opaque images, RGBA otherwise).
    bool writePng(const std::string& path) const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int32_t width_;
    int32_t height_;
    bool withAlpha_;
};

// Colour helpers. mix(a, b, t) runs from a (t = 0) to b (t = 1).
Rgb mix(Rgb a, Rgb b, double t);
Rgb shade(Rgb c, int32_t delta);
void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);

// Path helpers (they only build the path).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);

// A vertical linear gradient from top to bottom colour over y0..y1, set as source.
void setVerticalGradient(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom);

// Crisp one-pixel lines along pixel rows and columns (x0..x1 inclusive etc.).
void hLine(cairo_t* cr, int32_t x0, int32_t x1, int32_t y, Rgb c, double alpha = 1.0);
void vLine(cairo_t* cr, int32_t x, int32_t y0, int32_t y1, Rgb c, double alpha = 1.0);

// Text. Sizes are the font's em size in pixels; tracking is extra space in
// pixels after every character. The baseline is snapped to a pixel row.
struct Font {
    double size;
    bool bold;
    double tracking;
};
enum class Align : uint8_t { Left, Centre, Right };
double textWidth(cairo_t* cr, const char* text, Font font);
// Height of a capital letter above the baseline for the font, in pixels.
double capHeight(cairo_t* cr, Font font);
void drawText(cairo_t* cr, const char* text, double x, double baseline, Align align, Font font, Rgb colour,
              double alpha = 1.0);

// Turns an antialiased RGBA drawing into an opaque RGB image for a bitmap that is
// shown with a transparent colour: pixels the drawing covers less than half
// become the key colour, the others are composited over the colour of the panel
// under the bitmap (taken from `under` at the same coordinates plus the offset
// (ux, uy)), so edges blend into the panel instead of into the key colour. No
// drawn pixel ends up with the key colour by accident.
void keyOnto(const Canvas& art, const Canvas& under, int32_t ux, int32_t uy, Rgb key, Canvas& out);

}  // namespace paneldraw

// The display background (bitmap 134): a dark screen with a faint grid for the
// filter response the display draws over it, one bar per column. The columns run
// from 187.5 Hz at column 0 in steps of 1.037 (about 23.5 kHz at column 133); a
// bar's height is 20 ln(magnitude) - 78 pixels, so a flat response stands 55
// pixels high and every factor of ten in magnitude (20 dB) is 46 pixels. The
// display's light text (210, 210, 210) with its dark shadow stays legible on it.

#include <cmath>
#include <cstdio>

#include "resources/draw/Drawings.h"

namespace paneldraw {

namespace {

constexpr double kFirstColumnHz = 187.5;
constexpr double kColumnRatio = 1.037;
constexpr int32_t kFlatBar = 55;
constexpr int32_t kPixelsPer20dB = 46;

int32_t columnOf(double hz) {
    return static_cast<int32_t>(std::lround(std::log(hz / kFirstColumnHz) / std::log(kColumnRatio)));
}

}  // namespace

void drawDisplay(Canvas& out) {
    cairo_t* cr = out.cr();
    const int32_t w = out.width();
    const int32_t h = out.height();
    setVerticalGradient(cr, 0, {24, 30, 36}, h, {10, 13, 16});
    cairo_paint(cr);
    // A soft light from the top left, as behind glass.
    cairo_pattern_t* sheen = cairo_pattern_create_radial(w * 0.25, -h * 0.2, 0, w * 0.25, -h * 0.2, h * 1.1);
    cairo_pattern_add_color_stop_rgba(sheen, 0.0, 0.55, 0.75, 0.85, 0.10);
    cairo_pattern_add_color_stop_rgba(sheen, 1.0, 0.55, 0.75, 0.85, 0.0);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);

    const Rgb grid{62, 80, 92};
    // Level lines: the flat response and 20 dB above and below it.
    for (int32_t step = -1; step <= 1; ++step) {
        int32_t y = h - kFlatBar - step * kPixelsPer20dB;
        if (y < 0 || y >= h) continue;
        for (int32_t x = 0; x < w; x += 2) hLine(cr, x, x, y, grid, step == 0 ? 0.95 : 0.6);
    }
    // Frequency lines: 1 kHz and 10 kHz brighter, 500 Hz, 2 kHz, 5 kHz, 20 kHz faint.
    struct Mark {
        double hz;
        const char* text;
    };
    const Mark marks[] = {{500, ""}, {1000, "1k"}, {2000, ""}, {5000, ""}, {10000, "10k"}, {20000, ""}};
    for (const Mark& m : marks) {
        int32_t x = columnOf(m.hz);
        if (x < 0 || x >= w) continue;
        bool major = m.text[0] != 0;
        for (int32_t y = major ? 0 : 1; y < h; y += 2) vLine(cr, x, y, y, grid, major ? 0.85 : 0.45);
        if (major) drawText(cr, m.text, x + 2, 8, Align::Left, Font{6.0, true, 0.2}, {86, 108, 122});
    }
    // Inner shadow along the top and left edges.
    hLine(cr, 0, w - 1, 0, {0, 0, 0}, 0.6);
    vLine(cr, 0, 1, h - 1, {0, 0, 0}, 0.45);
    hLine(cr, 1, w - 1, 1, {0, 0, 0}, 0.25);
}

}  // namespace paneldraw

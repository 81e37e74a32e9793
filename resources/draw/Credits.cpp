// The Cordane emblem and the credits picture (bitmap 132), which the editor
// shows at the window's top-left corner when the logo is clicked.

#include <cmath>

#include "resources/draw/Drawings.h"

namespace paneldraw {

namespace {

// A resonant low-pass response as a path across the emblem: flat, a peak near
// the cutoff, then the slope down (x and y in units of the emblem radius).
void responsePath(cairo_t* cr, double cx, double cy, double radius) {
    const int32_t points = 48;
    for (int32_t i = 0; i <= points; ++i) {
        double t = static_cast<double>(i) / points;  // 0..1 across
        double f = std::pow(10.0, (t - 0.55) * 2.2);  // frequency relative to cutoff
        double q = 3.2;
        double mag = 1.0 / std::sqrt((1 - f * f) * (1 - f * f) + (f / q) * (f / q));
        double db = 20.0 * std::log10(mag);
        double x = cx + (t * 2.0 - 1.0) * radius * 0.78;
        double y = cy + 0.10 * radius - db / 24.0 * radius * 0.42;
        y = std::min(y, cy + radius * 0.62);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
}

}  // namespace

void drawEmblem(cairo_t* cr, double cx, double cy, double radius) {
    // Disc with a shadow and a dark face.
    cairo_arc(cr, cx, cy + radius * 0.06, radius * 1.02, 0, 2 * M_PI);
    setColour(cr, {0, 0, 0}, 0.45);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    setVerticalGradient(cr, cy - radius, {250, 190, 92}, cy + radius, {178, 86, 20});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, radius * 0.9, 0, 2 * M_PI);
    setVerticalGradient(cr, cy - radius, {22, 23, 26}, cy + radius, {44, 46, 51});
    cairo_fill(cr);
    // The C: a thick arc open to the right.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, radius * 0.17);
    cairo_arc(cr, cx, cy, radius * 0.62, M_PI * 0.27, M_PI * 1.73);
    setVerticalGradient(cr, cy - radius, {255, 214, 136}, cy + radius, {226, 118, 30});
    cairo_stroke(cr);
    // The filter response through it.
    cairo_save(cr);
    cairo_arc(cr, cx, cy, radius * 0.86, 0, 2 * M_PI);
    cairo_clip(cr);
    responsePath(cr, cx, cy, radius);
    cairo_set_line_width(cr, std::max(1.1, radius * 0.075));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, {236, 240, 246});
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawCredits(Canvas& out) {
    cairo_t* cr = out.cr();
    const double w = out.width();
    const double h = out.height();
    // Ground with a warm glow behind the emblem and a frame.
    setVerticalGradient(cr, 0, {40, 43, 48}, h, {20, 21, 24});
    cairo_paint(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(78, 92, 0, 78, 92, 120);
    cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.62, 0.20, 0.22);
    cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.62, 0.20, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 5.0);
    setColour(cr, kFrameDark);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, 4.0);
    setColour(cr, kTitle, 0.55);
    cairo_stroke(cr);

    drawEmblem(cr, 78, 92, 50);

    const double textX = 150;
    drawText(cr, "CORDANE3", textX, 72, Align::Left, Font{27.0, true, 1.0}, {242, 244, 248});
    drawText(cr, "VERSION 3.3", textX + 1, 90, Align::Left, Font{9.0, true, 2.0}, kTitle);
    drawText(cr, "Stereo filter and effects processor", textX + 1, 112, Align::Left, Font{9.5, false, 0.0},
             {206, 210, 216});
    drawText(cr, "Instrument and effect for VST 2.4 hosts", textX + 1, 125, Align::Left, Font{9.5, false, 0.0},
             {206, 210, 216});

    hLine(cr, 24, static_cast<int32_t>(w) - 25, 166, kFrameDark);
    hLine(cr, 24, static_cast<int32_t>(w) - 25, 167, kFrameLight, 0.6);

    const Rgb quiet{160, 166, 174};
    drawText(cr, "Two filters with 58 types, distortion, two LFOs, envelope follower,", 24, 184, Align::Left,
             Font{8.5, false, 0.0}, quiet);
    drawText(cr, "step sequencer and 18 delays, built by the Cordane3 developers.", 24, 196, Align::Left,
             Font{8.5, false, 0.0}, quiet);
    drawText(cr, "www.cordane.example", 24, 216, Align::Left, Font{9.5, true, 0.4}, kAmber);
    drawText(cr, "Click to close and visit the web site", w - 24, 216, Align::Right, Font{8.0, false, 0.0}, quiet);
}

}  // namespace paneldraw

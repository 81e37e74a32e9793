// The small control bitmaps: the LED strip (129), the rocker (130), the two knob
// handles (131, 133), the step button (135) and the four kick buttons (136..139).

#include <cmath>

#include "resources/draw/Drawings.h"

namespace paneldraw {

namespace {

inline constexpr Rgb kGreenKey{0, 255, 0};
inline constexpr Rgb kBlackKey{0, 0, 0};

// One LED image: a rounded lens in a dark rim; lit, an orange-red glow.
void ledImage(cairo_t* cr, double y, bool on) {
    const double w = kLedWidth;
    const double h = kLedImageHeight;
    roundedRect(cr, 0, y, w, h, 2.5);
    setColour(cr, {12, 10, 10});
    cairo_fill(cr);
    if (on) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, y + h * 0.42, 0.5, w / 2, y + h / 2, h * 0.62);
        cairo_pattern_add_color_stop_rgb(glow, 0.0, 1.0, 0.93, 0.70);
        cairo_pattern_add_color_stop_rgb(glow, 0.35, 1.0, 0.55, 0.16);
        cairo_pattern_add_color_stop_rgb(glow, 1.0, 0.80, 0.22, 0.04);
        roundedRect(cr, 1, y + 1, w - 2, h - 2, 1.8);
        cairo_set_source(cr, glow);
        cairo_fill(cr);
        cairo_pattern_destroy(glow);
    } else {
        roundedRect(cr, 1, y + 1, w - 2, h - 2, 1.8);
        setVerticalGradient(cr, y + 1, {58, 24, 16}, y + h - 1, {96, 40, 24});
        cairo_fill(cr);
    }
    // Specular highlight on the lens.
    roundedRect(cr, 2, y + 1.6, w - 4, 2.2, 1.0);
    setColour(cr, {255, 255, 255}, on ? 0.55 : 0.16);
    cairo_fill(cr);
}

// One rocker image: two keys stacked, an up arrow on the upper and a down arrow
// on the lower; `pressed` is 0 (none), 1 (upper) or 2 (lower).
void rockerImage(cairo_t* cr, double y, int32_t pressed) {
    const double w = kRockerWidth;
    const double half = kRockerImageHeight / 2.0;
    roundedRect(cr, 0, y, w, kRockerImageHeight, 3.0);
    setColour(cr, kFrameDark);
    cairo_fill(cr);
    for (int32_t key = 0; key < 2; ++key) {
        const bool down = pressed == key + 1;
        const double top = y + key * half + (key == 0 ? 1.0 : 0.5);
        const double height = half - 1.5;
        roundedRect(cr, 1, top, w - 2, height, 2.0);
        if (down) {
            setVerticalGradient(cr, top, {34, 36, 40}, top + height, {52, 55, 60});
        } else {
            setVerticalGradient(cr, top, {104, 109, 117}, top + height, {62, 66, 72});
        }
        cairo_fill(cr);
        if (!down) {
            cairo_rectangle(cr, 2.5, top, w - 5, 1);
            setColour(cr, {150, 155, 163}, 0.8);
            cairo_fill(cr);
        }
        // Arrow.
        const double cx = w / 2.0;
        const double cy = top + height / 2.0 + (down ? 0.5 : 0.0);
        const double aw = 3.5;
        const double ah = 3.0;
        if (key == 0) {
            cairo_move_to(cr, cx - aw, cy + ah / 2);
            cairo_line_to(cr, cx + aw, cy + ah / 2);
            cairo_line_to(cr, cx, cy - ah / 2 - 0.5);
        } else {
            cairo_move_to(cr, cx - aw, cy - ah / 2);
            cairo_line_to(cr, cx + aw, cy - ah / 2);
            cairo_line_to(cr, cx, cy + ah / 2 + 0.5);
        }
        cairo_close_path(cr);
        setColour(cr, down ? kAmber : Rgb{222, 226, 232});
        cairo_fill(cr);
    }
}

// One step-button image: a small key; lit amber when on.
void stepImage(cairo_t* cr, double y, bool on) {
    const double w = kStepButtonWidth;
    const double h = kStepButtonImageHeight;
    roundedRect(cr, 0, y, w, h, 2.5);
    setColour(cr, on ? Rgb{96, 50, 12} : Rgb{16, 17, 19});
    cairo_fill(cr);
    roundedRect(cr, 1, y + 1, w - 2, h - 2, 1.8);
    if (on) {
        setVerticalGradient(cr, y + 1, {255, 208, 120}, y + h - 1, {228, 128, 34});
    } else {
        setVerticalGradient(cr, y + 1, {98, 103, 111}, y + h - 1, {60, 63, 69});
    }
    cairo_fill(cr);
    cairo_rectangle(cr, 2.5, y + 1, w - 5, 1);
    setColour(cr, {255, 255, 255}, on ? 0.55 : 0.25);
    cairo_fill(cr);
}

}  // namespace

void drawLed(Canvas& out, const Canvas& panel) {
    Canvas art(out.width(), out.height(), true);
    ledImage(art.cr(), 0, false);
    ledImage(art.cr(), kLedImageHeight, true);
    const PanelControl& led = firstOf(ControlKind::Led);
    // Both images blend into the panel at the first LFO LED; the step LEDs sit
    // on the same section colour.
    Canvas under(out.width(), out.height(), false);
    under.paintPart(panel, led.x, led.y, kLedWidth, kLedImageHeight, 0, 0);
    under.paintPart(panel, led.x, led.y, kLedWidth, kLedImageHeight, 0, kLedImageHeight);
    keyOnto(art, under, 0, 0, kGreenKey, out);
}

void drawRocker(Canvas& out, const Canvas& panel) {
    Canvas art(out.width(), out.height(), true);
    // In the order of the rocker's value: upper key pressed (-1), rest (0),
    // lower key pressed (+1).
    const int32_t pressedKey[3] = {1, 0, 2};
    for (int32_t i = 0; i < 3; ++i) rockerImage(art.cr(), i * kRockerImageHeight, pressedKey[i]);
    const PanelControl& rocker = firstOf(ControlKind::Rocker);
    Canvas under(out.width(), out.height(), false);
    for (int32_t i = 0; i < 3; ++i) {
        under.paintPart(panel, rocker.x, rocker.y, kRockerWidth, kRockerImageHeight, 0, i * kRockerImageHeight);
    }
    keyOnto(art, under, 0, 0, kGreenKey, out);
}

void drawKnobHandle(Canvas& out, bool big) {
    cairo_t* cr = out.cr();
    const double size = big ? kBigHandleSize : kSmallHandleSize;
    const double c = size / 2.0;
    const double r = big ? 3.3 : 2.6;
    cairo_arc(cr, c, c, r, 0, 2 * M_PI);
    setColour(cr, {20, 12, 4}, 0.85);
    cairo_fill(cr);
    cairo_pattern_t* dot = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.35, 0.0, c, c, r - 0.6);
    cairo_pattern_add_color_stop_rgb(dot, 0.0, 1.0, 0.94, 0.78);
    cairo_pattern_add_color_stop_rgb(dot, 0.55, 1.0, 0.68, 0.25);
    cairo_pattern_add_color_stop_rgb(dot, 1.0, 0.86, 0.43, 0.10);
    cairo_arc(cr, c, c, r - 0.7, 0, 2 * M_PI);
    cairo_set_source(cr, dot);
    cairo_fill(cr);
    cairo_pattern_destroy(dot);
}

void drawStepButton(Canvas& out, const Canvas& panel) {
    Canvas art(out.width(), out.height(), true);
    stepImage(art.cr(), 0, false);
    stepImage(art.cr(), kStepButtonImageHeight, true);
    Canvas under(out.width(), out.height(), false);
    for (int32_t i = 0; i < 2; ++i) {
        under.paintPart(panel, stepButtonX(0), kStepButtonY, kStepButtonWidth, kStepButtonImageHeight, 0,
                        i * kStepButtonImageHeight);
    }
    keyOnto(art, under, 0, 0, kBlackKey, out);
}

void drawKickButton(Canvas& out, const Canvas& panel, const PanelControl& button, const char* text) {
    cairo_t* cr = out.cr();
    const int32_t x = button.x;
    const int32_t y = button.y;
    const double w = kKickWidth;
    const double h = kKickImageHeight;
    // The kit draws these bitmaps opaque: both images start from the panel under
    // the button so that the rounded corners match it.
    out.paintPart(panel, x, y, kKickWidth, kKickImageHeight, 0, 0);
    out.paintPart(panel, x, y, kKickWidth, kKickImageHeight, 0, kKickImageHeight);
    // Bold lower case, as on the file buttons; the x-height centred.
    Font font = kButtonFont;
    while (textWidth(cr, text, font) > w - 6) font.size -= 0.25;
    const double cap = capHeight(cr, font) * 0.72;
    for (int32_t image = 0; image < 2; ++image) {
        const bool pressed = image == 1;
        const double top = image * h;
        roundedRect(cr, 0.5, top + 0.5, w - 1, h - 1, 3.0);
        setColour(cr, kFrameDark);
        cairo_fill(cr);
        roundedRect(cr, 1.5, top + 1.5, w - 3, h - 3, 2.2);
        if (pressed) {
            setVerticalGradient(cr, top + 1, {36, 38, 42}, top + h - 1, {56, 59, 64});
        } else {
            setVerticalGradient(cr, top + 1, {100, 105, 113}, top + h - 1, {60, 63, 69});
        }
        cairo_fill(cr);
        if (!pressed) hLine(cr, 3, static_cast<int32_t>(w) - 4, static_cast<int32_t>(top) + 2, {142, 147, 155});
        drawText(cr, text, w / 2.0, top + h / 2.0 + cap / 2.0 + (pressed ? 1.0 : 0.0), Align::Centre, font,
                 pressed ? kAmber : Rgb{230, 233, 238});
    }
}

}  // namespace paneldraw

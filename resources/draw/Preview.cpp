// A picture of the whole editor window put together from the bitmaps, drawn
// the way the editor's controls draw them, with sample values. Only for looking
// at the result; it is not embedded.

#include <cmath>
#include <cstdio>
#include <memory>

#include "resources/draw/Drawings.h"

namespace paneldraw {

namespace {

// Turns a resource id into an index by subtracting the first id, with no range check, so the id
// must belong to the editor's set and its entry must not be null.
const Canvas& bitmap(const Canvas* const bitmaps[kEditorBitmapCount], int32_t id) {
    return *bitmaps[id - kEditorBitmapFirstId];
}

// The bitmap with every pixel of the key colour made transparent.
std::unique_ptr<Canvas> unkeyed(const Canvas& source, Rgb key) {
    auto out = std::make_unique<Canvas>(source.width(), source.height(), true);
    for (int32_t y = 0; y < source.height(); ++y) {
        for (int32_t x = 0; x < source.width(); ++x) {
            Rgb c = source.pixel(x, y);
            // Only an exact match on all three channels becomes transparent; a pixel one step away
            // from the key stays opaque.
            bool transparent = c.r == key.r && c.g == key.g && c.b == key.b;
            out->setPixel(x, y, c, transparent ? 0 : 255);
        }
    }
    return out;
}

// The cases cover the tag of every Menu entry in kControls; a menu added there without a case here
// is drawn as an empty box.
const char* sampleEntry(int32_t tag) {
    switch (tag) {
        case 0:
            return "LP Moog24";
        case 3:
            return "BP SVF";
        case 6:
            return "Filter 1->2";
        case 7:
            return "Tube amp";
        case 12:
            return "none";
        case 13:
            return "Sin";
        case 15:
            return "f Filter 1";
        case 17:
            return "1/4";
        case 18:
            return "Tri";
        case 20:
            return "Q Filter 2";
        case 23:
            return "off";
        case 25:
            return "L-M-R fb";
        case 26:
            return "BPM x1";
        case 27:
            return "1/16";
        case 28:
            return "Exp med";
        case 30:
            return "Volume";
        case 109:
            return "Init Sweep";
        default:
            return "";
    }
}

// A menu as the kit draws it: filled in its colour, the current entry centred
// in Helvetica 9 with a shadow.
void drawMenu(Canvas& out, const PanelControl& c) {
    cairo_t* cr = out.cr();
    cairo_rectangle(cr, c.x, c.y, c.w, c.h);
    setColour(cr, c.menuColour);
    cairo_fill(cr);
    // The subtraction wraps modulo 256, which turns the dark menu colours into light text: 114
    // gives 254 and 30 gives 170. A channel of 116 or more would not wrap and would come out dark.
    const Rgb text{static_cast<uint8_t>(c.menuColour.r - 116), static_cast<uint8_t>(c.menuColour.g - 116),
                   static_cast<uint8_t>(c.menuColour.b - 116)};
    const Rgb shadow{static_cast<uint8_t>(c.menuColour.r / 2), static_cast<uint8_t>(c.menuColour.g / 2),
                     static_cast<uint8_t>(c.menuColour.b / 2)};
    const Font font{9.0, false, 0.0};
    // Half the capital height below the box's middle, so capitals are centred vertically.
    const double baseline = c.y + c.h / 2.0 + capHeight(cr, font) / 2.0;
    // The clip cuts an entry wider than the box; without the restore it would also cut everything
    // drawn on this canvas afterwards.
    cairo_save(cr);
    cairo_rectangle(cr, c.x, c.y, c.w, c.h);
    cairo_clip(cr);
    drawText(cr, sampleEntry(c.tag), c.x + c.w / 2.0 + 1, baseline + 1, Align::Centre, font, shadow);
    drawText(cr, sampleEntry(c.tag), c.x + c.w / 2.0, baseline, Align::Centre, font, text);
    cairo_restore(cr);
}

// The display view over its background: response bars (grey 100 + column),
// two text lines of the window builder and a tip, and a value line.
void drawScope(Canvas& out, const Canvas& background) {
    // Drawn on a canvas of its own, so coordinates count from the display's corner and the
    // background bitmap stays unchanged.
    Canvas view(background.width(), background.height(), false);
    view.paint(background, 0, 0);
    cairo_t* cr = view.cr();
    const int32_t w = view.width();
    const int32_t h = view.height();
    for (int32_t i = 0; i < w; ++i) {
        double f = 187.5 * std::pow(1.037, i) / 2500.0;
        // Second-order low-pass response with a resonance of 2.5: about 1 at the left, peaking
        // near column 71, where f reaches 1. Since f is above 0, the root is never zero.
        double mag = 1.0 / std::sqrt((1 - f * f) * (1 - f * f) + (f / 2.5) * (f / 2.5));
        // Natural logarithm: a magnitude of 1 gives 133 - 78 = 55 pixels, and the peak of 2.5
        // gives 151 - 78 = 73.
        int32_t bar = static_cast<int32_t>(20.0 * std::log(781.0 * mag)) - 78;
        // A bar taller than the view is cut at the top row; one of zero or negative height puts y
        // at h or beyond and is skipped below.
        int32_t y = std::max(0, h - bar);
        // The cap takes effect from column 155 and keeps the cast to uint8_t from wrapping.
        int32_t g = std::min(255, 100 + i);
        if (y < h) vLine(cr, i, y, h - 1, {static_cast<uint8_t>(g), static_cast<uint8_t>(g), static_cast<uint8_t>(g)});
    }
    const char* lines[] = {"", "Version: v3.3 full", "Tip: You can read the", "credits by clicking on",
                           "the Cordane logo."};
    const Font font{9.0, false, 0.0};
    const double cap = capHeight(cr, font);
    // The loop bound must match the number of lines. Each row is drawn twice, the dark copy one
    // pixel right and down and first, so the light text lies on top.
    for (int32_t k = 0; k < 5; ++k) {
        double y0 = 15 + 12 * k;
        drawText(cr, lines[k], 6, y0 + 1 + 7.5 + cap / 2.0, Align::Left, font, {40, 40, 40});
        drawText(cr, lines[k], 5, y0 + 7.5 + cap / 2.0, Align::Left, font, {210, 210, 210});
    }
    drawText(cr, "Cutoff in Hz : 1013.00", 6, h - 19 + 10 + cap / 2.0, Align::Left, font, {40, 40, 40});
    drawText(cr, "Cutoff in Hz : 1013.00", 5, h - 20 + 10 + cap / 2.0, Align::Left, font, {210, 210, 210});
    const PanelControl& place = firstOf(ControlKind::Display);
    out.paint(view, place.x, place.y);
}

}  // namespace

// The panel goes down first because everything else is painted over it; the controls then follow
// in table order.
void drawPreview(Canvas& out, const Canvas* const bitmaps[kEditorBitmapCount]) {
    out.paint(bitmap(bitmaps, 128), 0, 0);
    // Each key must be the one the bitmap was drawn with: green for LED and rocker, black for the
    // step button.
    auto led = unkeyed(bitmap(bitmaps, 129), {0, 255, 0});
    auto rocker = unkeyed(bitmap(bitmaps, 130), {0, 255, 0});
    auto step = unkeyed(bitmap(bitmaps, 135), {0, 0, 0});
    const bool stepsOn[kStepCount] = {1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1};
    for (int32_t i = 0; i < kStepCount; ++i) {
        // The bitmap stacks the off image above the on image, so a lit step starts reading one
        // image height down.
        out.paintPart(*step, 0, stepsOn[i] ? kStepButtonImageHeight : 0, kStepButtonWidth, kStepButtonImageHeight,
                      stepButtonX(i), kStepButtonY);
        out.paintPart(*led, 0, i == 5 ? kLedImageHeight : 0, kLedWidth, kLedImageHeight, stepLedX(i), kStepLedY);
    }
    // Shared by both knob sizes, so each knob in table order shows a higher value, from 0 for the
    // first to about 1 for the fifteenth.
    double knobValue = 0.0;
    int32_t ledCount = 0;
    for (const PanelControl& c : kControls) {
        switch (c.kind) {
            case ControlKind::BigKnob:
            case ControlKind::SmallKnob: {
                const Canvas& handle = bitmap(bitmaps, c.kind == ControlKind::BigKnob ? 131 : 133);
                KnobPoint p = knobHandlePoint(c.w, knobValue);
                // The point is relative to the knob's rectangle; taking off half the handle's size
                // puts the handle's centre on it.
                out.paint(handle, c.x + p.x - handle.width() / 2, c.y + p.y - handle.height() / 2);
                knobValue += 0.0715;
                break;
            }
            case ControlKind::Menu:
                drawMenu(out, c);
                break;
            case ControlKind::Led:
                // Only the first LED in the table is lit; the step LEDs do not count.
                out.paintPart(*led, 0, ledCount++ == 0 ? kLedImageHeight : 0, kLedWidth, kLedImageHeight, c.x, c.y);
                break;
            case ControlKind::Rocker:
                // The middle of the three stacked images is the rocker at rest.
                out.paintPart(*rocker, 0, kRockerImageHeight, kRockerWidth, kRockerImageHeight, c.x, c.y);
                break;
            case ControlKind::KickButton:
                out.paintPart(bitmap(bitmaps, c.bitmap), 0, 0, kKickWidth, kKickImageHeight, c.x, c.y);
                break;
            case ControlKind::Display:
                drawScope(out, bitmap(bitmaps, 134));
                break;
            // Step buttons were painted by the loop above, and the file button faces are already
            // part of bitmap 128.
            case ControlKind::StepButton:
            case ControlKind::FileButton:
            case ControlKind::Credits:
                break;
        }
    }
}

}  // namespace paneldraw

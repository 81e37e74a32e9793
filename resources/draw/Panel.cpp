// The window background (bitmap 128): section frames with their titles, the
// static parts of every control (knob bodies and scales, menu and LED recesses,
// step-button wells, the faces of the invisible file buttons), every label, and
// the Cordane logo that opens the credits.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "resources/draw/Drawings.h"

namespace paneldraw {

namespace {

struct Box {
    int32_t x0, y0, x1, y1;  // inclusive pixel bounds
};

Box boxOf(const PanelControl& c) { return {c.x, c.y, c.x + c.w - 1, c.y + c.h - 1}; }

// An LED's recess fits its image, a pixel lower than the view.
PanelControl imageOnly(PanelControl led) {
    led.h = kLedImageHeight;
    return led;
}

// Extra texts placed relative to a control's rectangle (offsets from its
// top-left corner to the text's anchor point on the baseline).
struct Caption {
    int32_t anchorTag;
    const char* text;
    int32_t dx, dy;
    Align align;
};

constexpr Caption kCaptions[] = {
    {111, "PROG", -5, 9, Align::Right},  // row of the program file buttons
    {113, "BANK", -5, 9, Align::Right},  // row of the bank file buttons
    {107, "CLIPBOARD", 33, 27, Align::Centre},  // under copy and paste
    {106, "PATCH", 33, 27, Align::Centre},  // under default and random
};

// Where frame edges and dividers must not run: over controls, and over the
// heading labels that sit on a divider.
std::vector<Box> obstacles(cairo_t* cr) {
    std::vector<Box> boxes;
    for (const PanelControl& c : kControls) {
        Box b = boxOf(c);
        boxes.push_back({b.x0 - 3, b.y0 - 2, b.x1 + 3, b.y1 + 2});
        if (c.style == LabelStyle::Heading && c.place == LabelPlace::Left) {
            int32_t width = static_cast<int32_t>(std::ceil(textWidth(cr, c.label, kTitleFont)));
            boxes.push_back({c.x - 4 - width - 4, b.y0, c.x - 1, b.y1});
        }
    }
    return boxes;
}

// A horizontal run of pixels at row y from x0 to x1, minus the obstacles and the
// extra gap [gap0, gap1].
void brokenHLine(cairo_t* cr, int32_t x0, int32_t x1, int32_t y, Rgb c, int32_t gap0, int32_t gap1) {
    std::vector<std::pair<int32_t, int32_t>> cuts;
    if (gap1 >= gap0) cuts.emplace_back(gap0, gap1);
    for (const Box& b : obstacles(cr)) {
        if (y >= b.y0 && y <= b.y1) cuts.emplace_back(b.x0, b.x1);
    }
    std::sort(cuts.begin(), cuts.end());
    int32_t start = x0;
    for (const auto& [c0, c1] : cuts) {
        if (c1 < start) continue;
        if (c0 > x1) break;
        hLine(cr, start, std::min(x1, c0 - 1), y, c);
        start = std::max(start, c1 + 1);
    }
    hLine(cr, start, x1, y, c);
}

void drawGround(Canvas& out) {
    cairo_t* cr = out.cr();
    setVerticalGradient(cr, 0, shade(kGround, 4), out.height(), shade(kGround, -4));
    cairo_paint(cr);
}

// Title on a frame edge or divider: the text is centred on the line, in a gap
// of the line. titleGap answers the gap's pixel columns.
constexpr int32_t kTitleIndent = 9;

std::pair<int32_t, int32_t> titleGap(cairo_t* cr, const char* title, int32_t x) {
    double width = textWidth(cr, title, kTitleFont);
    return {x + kTitleIndent - 4, x + kTitleIndent + static_cast<int32_t>(std::ceil(width)) + 3};
}

void drawTitle(cairo_t* cr, const char* title, int32_t x, int32_t lineY) {
    double cap = capHeight(cr, kTitleFont);
    drawText(cr, title, x + kTitleIndent, lineY + std::ceil(cap / 2.0), Align::Left, kTitleFont, kTitle);
}

void drawSection(Canvas& out, const PanelSection& s) {
    cairo_t* cr = out.cr();
    auto [g0, g1] = titleGap(cr, s.title, s.x);
    if (s.style == SectionStyle::Divider) {
        brokenHLine(cr, s.x + 3, s.x + s.w - 4, s.y, kFrameDark, g0, g1);
        brokenHLine(cr, s.x + 3, s.x + s.w - 4, s.y + 1, shade(kFrameLight, -18), g0, g1);
        drawTitle(cr, s.title, s.x, s.y);
        return;
    }
    // Soft shadow under the frame, the fill, then the edges.
    for (int32_t i = 3; i >= 1; --i) {
        roundedRect(cr, s.x - 0.5, s.y + i * 0.5, s.w + 1.0, s.h + 1.0, 5.0);
        setColour(cr, {0, 0, 0}, 0.10);
        cairo_fill(cr);
    }
    roundedRect(cr, s.x, s.y, s.w, s.h, 4.0);
    setVerticalGradient(cr, s.y, kSectionTop, s.y + s.h, kSectionBottom);
    cairo_fill(cr);
    // Edges: a dark outline, broken for the title, and a light inner line along
    // the top and the left.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, out.width(), out.height());
    cairo_rectangle(cr, g0, s.y - 1, g1 - g0 + 1, 3);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    roundedRect(cr, s.x + 0.5, s.y + 0.5, s.w - 1.0, s.h - 1.0, 4.0);
    setColour(cr, kFrameDark);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
    brokenHLine(cr, s.x + 4, s.x + s.w - 5, s.y + 1, kFrameLight, g0, g1);
    vLine(cr, s.x + 1, s.y + 4, s.y + s.h - 5, shade(kFrameLight, -22));
    drawTitle(cr, s.title, s.x, s.y);
}

// Screen bezel around the display view.
void drawDisplayBezel(Canvas& out, const PanelControl& c) {
    cairo_t* cr = out.cr();
    roundedRect(cr, c.x - 5, c.y - 5, c.w + 10, c.h + 10, 5.0);
    setVerticalGradient(cr, c.y - 5, {20, 21, 24}, c.y + c.h + 5, {38, 40, 45});
    cairo_fill(cr);
    roundedRect(cr, c.x - 4.5, c.y - 4.5, c.w + 9, c.h + 9, 4.5);
    setColour(cr, kFrameDark);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    hLine(cr, c.x - 2, c.x + c.w + 1, c.y + c.h + 5, kFrameLight, 0.7);
    roundedRect(cr, c.x - 1, c.y - 1, c.w + 2, c.h + 2, 1.5);
    setColour(cr, {6, 7, 8});
    cairo_fill(cr);
}

// An inset field under a menu: a dark rim and a light lower edge.
void drawRecess(Canvas& out, const PanelControl& c, double radius) {
    cairo_t* cr = out.cr();
    roundedRect(cr, c.x - 1, c.y - 1, c.w + 2, c.h + 2, radius);
    setColour(cr, kFrameDark);
    cairo_fill(cr);
    hLine(cr, c.x, c.x + c.w - 1, c.y + c.h + 1, kFrameLight, 0.55);
    vLine(cr, c.x + c.w + 1, c.y + 1, c.y + c.h, kFrameLight, 0.25);
}

void drawKnobBody(Canvas& out, const PanelControl& c) {
    cairo_t* cr = out.cr();
    const bool big = c.kind == ControlKind::BigKnob;
    const double cx = c.x + c.w / 2 + 0.5;
    const double cy = c.y + c.h / 2 + 0.5;
    const double skirt = big ? 19.0 : 12.0;
    const double cap = big ? 16.5 : 10.0;
    const double tick0 = big ? 21.5 : 13.5;
    const double tick1 = big ? 24.0 : 15.5;
    const int32_t ticks = 11;

    // Scale: ticks from value 0 to 1, the ends and the centre brighter.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int32_t i = 0; i < ticks; ++i) {
        double a = knobAngle(static_cast<double>(i) / (ticks - 1));
        bool major = i == 0 || i == ticks - 1 || i == ticks / 2;
        double r0 = major ? tick0 - 0.5 : tick0 + 0.3;
        cairo_move_to(cr, cx + std::cos(a) * r0, cy - std::sin(a) * r0);
        cairo_line_to(cr, cx + std::cos(a) * tick1, cy - std::sin(a) * tick1);
        setColour(cr, major ? shade(kLabel, 10) : kFaintLabel, major ? 1.0 : 0.9);
        cairo_set_line_width(cr, big ? 1.3 : 1.1);
        cairo_stroke(cr);
    }
    // Shadow.
    for (int32_t i = 4; i >= 1; --i) {
        cairo_arc(cr, cx, cy + 1.5, skirt + i * 0.6, 0, 2 * M_PI);
        setColour(cr, {0, 0, 0}, 0.09);
        cairo_fill(cr);
    }
    // Skirt: a bevelled ring, light at the top.
    cairo_arc(cr, cx, cy, skirt, 0, 2 * M_PI);
    setVerticalGradient(cr, cy - skirt, {112, 117, 125}, cy + skirt, {26, 28, 31});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, skirt - 1.0, 0, 2 * M_PI);
    setVerticalGradient(cr, cy - skirt, {74, 78, 85}, cy + skirt, {34, 36, 40});
    cairo_fill(cr);
    // Cap: a slightly domed face.
    cairo_arc(cr, cx, cy, cap, 0, 2 * M_PI);
    setVerticalGradient(cr, cy - cap, {40, 42, 46}, cy + cap, {96, 101, 108});
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, cap - 1.0, 0, 2 * M_PI);
    cairo_pattern_t* dome = cairo_pattern_create_radial(cx - cap * 0.3, cy - cap * 0.45, 0.0, cx, cy, cap);
    cairo_pattern_add_color_stop_rgb(dome, 0.0, 0.40, 0.42, 0.45);
    cairo_pattern_add_color_stop_rgb(dome, 1.0, 0.22, 0.235, 0.255);
    cairo_set_source(cr, dome);
    cairo_fill(cr);
    cairo_pattern_destroy(dome);
}

void drawFileButtonFace(Canvas& out, const PanelControl& c) {
    cairo_t* cr = out.cr();
    roundedRect(cr, c.x, c.y, c.w, c.h, 2.5);
    setColour(cr, kFrameDark);
    cairo_fill(cr);
    roundedRect(cr, c.x + 1, c.y + 1, c.w - 2, c.h - 2, 1.8);
    setVerticalGradient(cr, c.y + 1, {92, 97, 105}, c.y + c.h - 1, {58, 61, 67});
    cairo_fill(cr);
    hLine(cr, c.x + 2, c.x + c.w - 3, c.y + 1, {128, 133, 141});
    // Lower-case faces: the x-height centred on the button.
    double xHeight = capHeight(cr, kButtonFont) * 0.72;
    drawText(cr, c.label, c.x + c.w / 2.0, c.y + c.h / 2.0 + xHeight / 2.0, Align::Centre, kButtonFont,
             {226, 229, 234});
}

// A rocker that steps a menu sits just left of it; the two make one control.
const PanelControl* rockerOf(const PanelControl& menuControl) {
    for (const PanelControl& r : kControls) {
        if (r.kind != ControlKind::Rocker) continue;
        bool beside = r.x + r.w <= menuControl.x && menuControl.x - (r.x + r.w) <= 16;
        bool level = r.y < menuControl.y + menuControl.h && menuControl.y < r.y + r.h;
        if (beside && level) return &r;
    }
    return nullptr;
}

// A control's own label, placed by its LabelPlace. A menu's label above is
// centred over the menu and the rocker that steps it.
void drawLabel(Canvas& out, const PanelControl& c) {
    if (c.place == LabelPlace::None || c.place == LabelPlace::Face || c.label[0] == 0) return;
    cairo_t* cr = out.cr();
    const Font font = c.style == LabelStyle::Heading ? kTitleFont : kLabelFont;
    const Rgb colour = c.style == LabelStyle::Heading ? kTitle : kLabel;
    const double cap = capHeight(cr, font);
    const double midX =
        c.x + c.w / 2.0 + (c.kind == ControlKind::BigKnob || c.kind == ControlKind::SmallKnob ? 0.5 : 0.0);
    switch (c.place) {
        case LabelPlace::Above: {
            const PanelControl* rocker = c.kind == ControlKind::Menu ? rockerOf(c) : nullptr;
            double centre = rocker != nullptr ? (rocker->x + c.x + c.w) / 2.0 : midX;
            drawText(cr, c.label, centre, c.y - 4, Align::Centre, font, colour);
            break;
        }
        case LabelPlace::Below: {
            // Knob labels go under the scale ring.
            double ring = c.kind == ControlKind::BigKnob ? 24.0 : c.kind == ControlKind::SmallKnob ? 15.5 : 0.0;
            double bottom = ring > 0 ? c.y + c.h / 2.0 + 0.5 + ring : c.y + c.h;
            drawText(cr, c.label, midX, std::ceil(bottom + 1.5 + cap), Align::Centre, font, colour);
            break;
        }
        case LabelPlace::Left:
            drawText(cr, c.label, c.x - 4, c.y + c.h / 2.0 + cap / 2.0, Align::Right, font, colour);
            break;
        case LabelPlace::None:
        case LabelPlace::Face:
            break;
    }
}

void drawSteps(Canvas& out) {
    cairo_t* cr = out.cr();
    const double cap = capHeight(cr, kLabelFont);
    for (int32_t i = 0; i < kStepCount; ++i) {
        const PanelControl button = stepButton(i);
        drawRecess(out, button, 2.5);
        drawRecess(out, imageOnly(stepLed(i)), 2.5);
        char number[4];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(i + 1));
        // Every fourth step number is brighter: the beats of a bar.
        Rgb colour = (i % 4 == 0) ? kLabel : kFaintLabel;
        drawText(cr, number, button.x + button.w / 2.0, button.y + button.h + 2 + capHeight(cr, kSmallFont) + 1,
                 Align::Centre, kSmallFont, colour);
    }
    // Row labels left of the first LED and the first button.
    drawText(cr, "PLAY", stepButtonX(0) - 5, kStepLedY + kLedImageHeight / 2.0 + cap / 2.0, Align::Right, kLabelFont,
             kLabel);
    drawText(cr, "ON", stepButtonX(0) - 5, kStepButtonY + kStepButtonImageHeight / 2.0 + cap / 2.0, Align::Right,
             kLabelFont, kLabel);
}

void drawLogoArea(Canvas& out, const PanelControl& c) {
    cairo_t* cr = out.cr();
    const double cx = c.x + c.w / 2.0;
    drawEmblem(cr, cx, c.y + 22.0, 18.0);
    drawText(cr, "CORDANE3", cx, c.y + 51.0, Align::Centre, Font{7.5, true, 1.2}, {214, 218, 224});
}

}  // namespace

double knobAngle(double value) { return (225.0 - 270.0 * value) * M_PI / 180.0; }

KnobPoint knobHandlePoint(int32_t knobSize, double value) {
    const float radius = static_cast<float>(knobSize) / 2.0f;
    const float reach = radius - static_cast<float>(kKnobInset);
    const float a = static_cast<float>(knobAngle(value));
    return {static_cast<int32_t>(radius + std::cos(a) * reach + 0.5f),
            static_cast<int32_t>(radius - std::sin(a) * reach + 0.5f)};
}

void drawPanel(Canvas& out) {
    drawGround(out);
    for (const PanelSection& s : kSections) {
        if (s.style == SectionStyle::Frame) drawSection(out, s);
    }
    for (const PanelSection& s : kSections) {
        if (s.style == SectionStyle::Divider) drawSection(out, s);
    }
    for (const PanelControl& c : kControls) {
        switch (c.kind) {
            case ControlKind::BigKnob:
            case ControlKind::SmallKnob:
                drawKnobBody(out, c);
                break;
            case ControlKind::Menu:
                drawRecess(out, c, 1.5);
                break;
            case ControlKind::Led:
                drawRecess(out, imageOnly(c), 2.5);
                break;
            case ControlKind::FileButton:
                drawFileButtonFace(out, c);
                break;
            case ControlKind::Display:
                drawDisplayBezel(out, c);
                break;
            case ControlKind::Credits:
                drawLogoArea(out, c);
                break;
            case ControlKind::StepButton:
            case ControlKind::Rocker:
            case ControlKind::KickButton:
                break;
        }
        drawLabel(out, c);
    }
    drawSteps(out);
    for (const Caption& caption : kCaptions) {
        const PanelControl& c = controlByTag(caption.anchorTag);
        drawText(out.cr(), caption.text, c.x + caption.dx, c.y + caption.dy, caption.align, kLabelFont, kFaintLabel);
    }
}

}  // namespace paneldraw

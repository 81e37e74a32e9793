#pragma once
// The drawings of the editor's bitmaps and the palette they share. Each function
// draws one bitmap into a canvas of the bitmap's size (EditorBitmaps.h); bitmaps
// drawn over the window background take the finished background (128) to blend
// their edges into, or to copy the panel under themselves.

#include "resources/EditorLayout.h"
#include "resources/draw/Canvas.h"

namespace paneldraw {

// The drawings are made for the editor's layout and speak its terms.
using namespace panel;

// A framed group of controls with its title on the frame's top edge, or a
// divider inside a frame that starts the next group (title on the divider).
// Frame edges and dividers leave a gap where they would cross a control.
enum class SectionStyle : uint8_t { Frame, Divider };

struct PanelSection {
    const char* title;
    SectionStyle style;
    int32_t x, y, w, h;  // dividers: h = 0
};

inline constexpr std::array kSections = {
    PanelSection{"FILTER 1", SectionStyle::Frame, 4, 5, 270, 127},
    PanelSection{"FILTER 2", SectionStyle::Divider, 4, 67, 270, 0},
    PanelSection{"DISTORTION", SectionStyle::Frame, 422, 5, 104, 127},
    PanelSection{"OUTPUT", SectionStyle::Frame, 530, 5, 66, 127},
    PanelSection{"LFO 1", SectionStyle::Frame, 4, 140, 364, 106},
    PanelSection{"LFO 2", SectionStyle::Divider, 4, 193, 364, 0},
    PanelSection{"ENVELOPE", SectionStyle::Frame, 372, 140, 112, 106},
    PanelSection{"DELAY", SectionStyle::Frame, 488, 140, 108, 106},
    PanelSection{"STEP SEQUENCER", SectionStyle::Frame, 4, 252, 592, 52},
    PanelSection{"PROGRAM", SectionStyle::Frame, 4, 311, 508, 55},
};

// The panel: dark graphite sections on a darker ground, amber section titles,
// light grey capitals for the controls. The kit draws the menus in greys from 30
// to 114 with light text; the section fill sits in the middle of that range so
// that light and dark menus both read as inset fields.
inline constexpr Rgb kGround{30, 32, 36};
inline constexpr Rgb kSectionTop{52, 55, 61};
inline constexpr Rgb kSectionBottom{44, 47, 52};
inline constexpr Rgb kFrameDark{17, 18, 21};
inline constexpr Rgb kFrameLight{82, 87, 95};
inline constexpr Rgb kTitle{238, 168, 68};
inline constexpr Rgb kLabel{180, 186, 194};
inline constexpr Rgb kFaintLabel{128, 134, 142};
inline constexpr Rgb kAmber{255, 172, 64};

inline constexpr Font kLabelFont{7.0, true, 0.6};
inline constexpr Font kTitleFont{8.0, true, 1.0};
inline constexpr Font kSmallFont{6.0, true, 0.2};
inline constexpr Font kButtonFont{8.0, true, 0.0};

// Knob geometry. The kit places a handle bitmap centred on the point of the
// knob's arc, radius = half the knob's width minus the inset (6), rounded to whole
// pixels, from 225 degrees (value 0, lower left) clockwise over 270 degrees to
// -45 degrees (value 1, lower right); an odd-sized handle's centre pixel is at
// that point, so the arc's centre is half a pixel right of and below the middle
// of the knob's rectangle.
struct KnobPoint {
    int32_t x, y;  // pixel of the handle's centre, relative to the knob's rectangle
};
KnobPoint knobHandlePoint(int32_t knobSize, double value);
double knobAngle(double value);  // radians, mathematical orientation (y up)

void drawPanel(Canvas& out);  // 128
void drawLed(Canvas& out, const Canvas& panel);  // 129
void drawRocker(Canvas& out, const Canvas& panel);  // 130
void drawKnobHandle(Canvas& out, bool big);  // 131, 133
void drawCredits(Canvas& out);  // 132
void drawDisplay(Canvas& out);  // 134
void drawStepButton(Canvas& out, const Canvas& panel);  // 135
void drawKickButton(Canvas& out, const Canvas& panel, const PanelControl& button, const char* text);  // 136..139

// The Cordane emblem, centred at (cx, cy) with the given outer radius.
void drawEmblem(cairo_t* cr, double cx, double cy, double radius);

// A picture of the whole window as the editor shows it: the background with
// every bitmap composited at its layout position, menus filled in their colours
// with sample entries, and the display with sample text. For checking the look.
void drawPreview(Canvas& out, const Canvas* const bitmaps[kEditorBitmapCount]);

}  // namespace paneldraw

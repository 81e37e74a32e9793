#pragma once
// Where everything on the editor panel sits: the editor's controls with their
// rectangles (window pixels, top-left origin) and the labels drawn for them into
// the window background, and the framed sections that group them. This is the one
// place the drawing code takes coordinates from; every label is placed relative
// to its control's rectangle.

#include <array>
#include <cstdint>

#include "resources/EditorBitmaps.h"

namespace paneldraw {

enum class ControlKind : uint8_t {
    BigKnob,     // 40 x 40, handle 131
    SmallKnob,   // 26 x 26, handle 133
    Menu,        // pop-up menu drawn by the kit in its own colour
    StepButton,  // bitmap 135
    Led,         // bitmap 129
    Rocker,      // bitmap 130
    KickButton,  // bitmaps 136..139, self-labelled
    FileButton,  // invisible button over a face drawn into 128
    Credits,     // the logo area that opens the credits picture
    Display,     // bitmap 134
};

// Where a control's label goes relative to its rectangle.
enum class LabelPlace : uint8_t {
    None,
    Above,  // centred above
    Below,  // centred below (knobs: below the scale ring)
    Left,   // right-aligned to the left, vertically centred
    Face,   // drawn inside the rectangle (file buttons)
};

// Control labels are small grey capitals (button faces are bold lower case); a
// heading label names a section that has no frame of its own (the routing menu,
// which sits on the divider between the two filters).
enum class LabelStyle : uint8_t { Plain, Heading };

struct Rgb {
    uint8_t r, g, b;
};

struct PanelControl {
    ControlKind kind;
    int32_t tag;  // the editor's tag; -1 for controls without one
    int32_t x, y, w, h;
    const char* label;
    LabelPlace place;
    LabelStyle style;
    Rgb menuColour;  // menus only: the colour the kit fills them with
};

inline constexpr int32_t kBigKnobSize = 40;
inline constexpr int32_t kSmallKnobSize = 26;
inline constexpr int32_t kMenuWidth = 53;
inline constexpr int32_t kMenuHeight = 11;
inline constexpr int32_t kFileButtonWidth = 32;
inline constexpr int32_t kFileButtonHeight = 12;
inline constexpr int32_t kDisplayX = 280;
inline constexpr int32_t kDisplayY = 12;
inline constexpr int32_t kCreditsX = 520;
inline constexpr int32_t kCreditsY = 312;
inline constexpr int32_t kCreditsSize = 60;
inline constexpr int32_t kStepCount = 16;

// Step button and step LED columns, in single precision and truncated as the
// editor places them.
constexpr int32_t stepButtonX(int32_t i) { return 59 + static_cast<int32_t>(static_cast<float>(i) * 15.85f); }
constexpr int32_t stepLedX(int32_t i) { return 62 + static_cast<int32_t>(static_cast<float>(i) * 15.8f); }
inline constexpr int32_t kStepButtonY = 275;
inline constexpr int32_t kStepLedY = 259;

constexpr PanelControl bigKnob(int32_t tag, int32_t x, int32_t y, const char* label) {
    return {ControlKind::BigKnob, tag, x, y, kBigKnobSize, kBigKnobSize, label, LabelPlace::Below, LabelStyle::Plain, {}};
}
constexpr PanelControl smallKnob(int32_t tag, int32_t x, int32_t y, const char* label) {
    return {ControlKind::SmallKnob, tag, x, y, kSmallKnobSize, kSmallKnobSize, label, LabelPlace::Below, LabelStyle::Plain, {}};
}
constexpr PanelControl menu(int32_t tag, int32_t x, int32_t y, const char* label, Rgb colour) {
    return {ControlKind::Menu, tag, x, y, kMenuWidth, kMenuHeight, label, LabelPlace::Above, LabelStyle::Plain, colour};
}
constexpr PanelControl rocker(int32_t tag, int32_t x, int32_t y) {
    return {ControlKind::Rocker, tag, x, y, kRockerWidth, kRockerImageHeight, "", LabelPlace::None, LabelStyle::Plain, {}};
}
constexpr PanelControl led(int32_t x, int32_t y, const char* label, LabelPlace place) {
    return {ControlKind::Led, -1, x, y, kLedWidth, kLedImageHeight + 1, label, place, LabelStyle::Plain, {}};
}
constexpr PanelControl kick(int32_t tag, int32_t x) {
    return {ControlKind::KickButton, tag, x, 321, kKickWidth, kKickImageHeight, "", LabelPlace::None, LabelStyle::Plain, {}};
}
constexpr PanelControl fileButton(int32_t tag, int32_t x, int32_t y, const char* face) {
    return {ControlKind::FileButton, tag, x, y, kFileButtonWidth, kFileButtonHeight, face, LabelPlace::Face, LabelStyle::Plain, {}};
}

// Every control of the editor window except the 16 step buttons and step LEDs,
// which follow from stepButtonX and stepLedX.
inline constexpr std::array kControls = {
    // Filter 1 and filter 2
    menu(0, 56, 29, "TYPE", {114, 114, 114}),
    bigKnob(1, 122, 11, "CUTOFF"),
    smallKnob(2, 189, 19, "RESO"),
    menu(3, 56, 92, "TYPE", {107, 107, 107}),
    bigKnob(4, 122, 76, "CUTOFF"),
    smallKnob(5, 189, 83, "RESO"),
    // Routing
    PanelControl{ControlKind::Menu, 6, 217, 59, kMenuWidth, kMenuHeight, "ROUTING", LabelPlace::Left,
                 LabelStyle::Heading, {100, 100, 100}},
    // Distortion
    menu(7, 446, 29, "TYPE", {56, 56, 56}),
    smallKnob(8, 463, 80, "DRIVE"),
    // Output
    smallKnob(9, 556, 21, "VOLUME"),
    smallKnob(10, 556, 80, "DRY/WET"),
    // LFO 1
    smallKnob(11, 46, 148, "RATE"),
    rocker(102, 83, 143),
    menu(12, 110, 155, "SYNC", {92, 92, 92}),
    menu(13, 174, 155, "SHAPE", {92, 92, 92}),
    smallKnob(14, 236, 148, "SEND"),
    menu(15, 275, 155, "DEST", {74, 75, 75}),
    led(338, 155, "OUT", LabelPlace::Above),
    // LFO 2
    smallKnob(16, 46, 207, "RATE"),
    rocker(103, 83, 201),
    menu(17, 110, 213, "SYNC", {78, 78, 78}),
    menu(18, 174, 213, "SHAPE", {78, 78, 78}),
    smallKnob(19, 236, 207, "SEND"),
    menu(20, 275, 213, "DEST", {64, 64, 64}),
    led(338, 214, "OUT", LabelPlace::Above),
    // Envelope follower
    smallKnob(21, 385, 148, "TIME"),
    smallKnob(22, 431, 148, "SEND"),
    menu(23, 392, 218, "DEST", {49, 49, 49}),
    // Delay
    smallKnob(24, 503, 148, "SEND"),
    menu(25, 537, 156, "TYPE", {36, 36, 36}),
    rocker(105, 509, 203),
    menu(26, 537, 213, "SYNC", {33, 33, 33}),
    // Step sequencer (besides the steps)
    rocker(104, 333, 261),
    menu(27, 362, 272, "SYNC", {46, 46, 46}),
    menu(28, 426, 272, "SHAPE", {41, 41, 41}),
    smallKnob(29, 492, 266, "SEND"),
    menu(30, 528, 272, "DEST", {30, 30, 30}),
    // Program
    rocker(110, 50, 321),
    PanelControl{ControlKind::Menu, 109, 80, 331, 123, 13, "", LabelPlace::None, LabelStyle::Plain, {55, 55, 55}},
    kick(107, 333),  // copy, 139
    kick(108, 368),  // paste, 138
    kick(106, 402),  // default, 137
    kick(47, 436),   // random, 136
    fileButton(111, 264, 322, "load"),
    fileButton(112, 299, 322, "save"),
    fileButton(113, 264, 340, "load"),
    fileButton(114, 299, 340, "save"),
    PanelControl{ControlKind::Credits, 152, kCreditsX, kCreditsY, kCreditsSize, kCreditsSize, "", LabelPlace::None, LabelStyle::Plain, {}},
    PanelControl{ControlKind::Display, -1, kDisplayX, kDisplayY, kDisplayWidth, kDisplayHeight, "", LabelPlace::None, LabelStyle::Plain, {}},
};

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

}  // namespace paneldraw

#pragma once
// The editor window's layout: every control with its tag, its rectangle (window
// pixels, top-left origin), the bitmap it shows and the label drawn for it into
// the window background. The editor builds its window from this table, and the
// build-time drawer (resources/draw) paints the background under it from the
// same table, so a control and its label cannot drift apart. Header only: the
// drawer reads it without linking the editor.

#include <array>
#include <cstdint>

#include "resources/EditorBitmaps.h"

// Tags of the controls that are commands, not parameters (a parameter control's tag is its index).
enum EditorTag : int32_t {
    kTagRandom = 47,
    kTagLfo1SyncStep = 102,
    kTagLfo2SyncStep = 103,
    kTagStepSyncStep = 104,
    kTagDelaySyncStep = 105,
    kTagDefault = 106,
    kTagCopy = 107,
    kTagPaste = 108,
    kTagProgramMenu = 109,
    kTagProgramStep = 110,
    kTagLoadProgram = 111,
    kTagSaveProgram = 112,
    kTagLoadBank = 113,
    kTagSaveBank = 114,
    kTagCredits = 152,
};

namespace panel {

enum class ControlKind : uint8_t {
    BigKnob,  // handle 131 over the window background
    SmallKnob,  // handle 133 over the window background
    Menu,  // pop-up menu drawn by the kit in its own colour
    StepButton,  // bitmap 135
    Led,  // bitmap 129
    Rocker,  // bitmap 130
    KickButton,  // bitmaps 136..139, self-labelled
    FileButton,  // invisible button over a face drawn into 128
    Credits,  // the logo area that opens the credits picture (132)
    Display,  // bitmap 134
};

// Where a control's label goes relative to its rectangle.
enum class LabelPlace : uint8_t {
    None,
    Above,  // centred above
    Below,  // centred below (knobs: below the scale ring)
    Left,  // right-aligned to the left, vertically centred
    Face,  // drawn inside the rectangle (file buttons)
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
    int32_t bitmap;  // resource number of the image the control shows
    int32_t x, y, w, h;
    const char* label;
    LabelPlace place;
    LabelStyle style;
    Rgb menuColour;  // menus only: the colour the kit fills them with
};

inline constexpr int32_t kBigKnobSize = 40;
inline constexpr int32_t kSmallKnobSize = 26;
inline constexpr int32_t kKnobInset = 6;  // the handle's path runs this far inside the knob's square
inline constexpr int32_t kMenuWidth = 53;
inline constexpr int32_t kMenuHeight = 11;
inline constexpr int32_t kLedHeight = kLedImageHeight + 1;  // the view is a pixel taller than its image
inline constexpr int32_t kFileButtonWidth = 32;
inline constexpr int32_t kFileButtonHeight = 12;
inline constexpr int32_t kKickY = 321;
inline constexpr int32_t kCreditsSize = 60;
inline constexpr int32_t kStepCount = 16;

// Step button and step LED columns, in single precision and truncated, as the
// editor places them (the products stay far inside the int32 range).
constexpr int32_t stepButtonX(int32_t i) { return 59 + static_cast<int32_t>(static_cast<float>(i) * 15.85f); }
constexpr int32_t stepLedX(int32_t i) { return 62 + static_cast<int32_t>(static_cast<float>(i) * 15.8f); }
inline constexpr int32_t kStepButtonY = 275;
inline constexpr int32_t kStepLedY = 259;
inline constexpr int32_t kStepTag0 = 31;  // the step buttons' tags are parameters 31..46

constexpr PanelControl bigKnob(int32_t tag, int32_t x, int32_t y, const char* label) {
    return {ControlKind::BigKnob, tag, 131, x, y, kBigKnobSize, kBigKnobSize, label, LabelPlace::Below,
            LabelStyle::Plain,    {}};
}
constexpr PanelControl smallKnob(int32_t tag, int32_t x, int32_t y, const char* label) {
    return {ControlKind::SmallKnob, tag, 133, x, y, kSmallKnobSize, kSmallKnobSize, label, LabelPlace::Below,
            LabelStyle::Plain,      {}};
}
constexpr PanelControl menu(int32_t tag, int32_t x, int32_t y, const char* label, Rgb colour) {
    return {ControlKind::Menu, tag,   -1, x, y, kMenuWidth, kMenuHeight, label, LabelPlace::Above,
            LabelStyle::Plain, colour};
}
constexpr PanelControl rocker(int32_t tag, int32_t x, int32_t y) {
    return {ControlKind::Rocker, tag, 130, x, y, kRockerWidth, kRockerImageHeight, "", LabelPlace::None,
            LabelStyle::Plain,   {}};
}
constexpr PanelControl led(int32_t x, int32_t y, const char* label, LabelPlace place) {
    return {ControlKind::Led, -1, 129, x, y, kLedWidth, kLedHeight, label, place, LabelStyle::Plain, {}};
}
constexpr PanelControl kick(int32_t tag, int32_t bitmap, int32_t x) {
    return {ControlKind::KickButton, tag, bitmap, x, kKickY, kKickWidth, kKickImageHeight, "", LabelPlace::None,
            LabelStyle::Plain,       {}};
}
constexpr PanelControl fileButton(int32_t tag, int32_t x, int32_t y, const char* face) {
    return {ControlKind::FileButton, tag, 128, x, y, kFileButtonWidth, kFileButtonHeight, face, LabelPlace::Face,
            LabelStyle::Plain,       {}};
}
// Step i's button and LED.
constexpr PanelControl stepButton(int32_t i) {
    return {ControlKind::StepButton,
            kStepTag0 + i,
            135,
            stepButtonX(i),
            kStepButtonY,
            kStepButtonWidth,
            kStepButtonImageHeight,
            "",
            LabelPlace::None,
            LabelStyle::Plain,
            {}};
}
constexpr PanelControl stepLed(int32_t i) {
    return {ControlKind::Led,  -1, 129, stepLedX(i), kStepLedY, kLedWidth, kLedHeight, "", LabelPlace::None,
            LabelStyle::Plain, {}};
}

// Every control of the editor window except the 16 step buttons and step LEDs,
// which follow from stepButton and stepLed. Grouped by the panel's sections.
inline constexpr std::array kControls = {
    // Filter 1 and filter 2
    menu(0, 56, 29, "TYPE", {114, 114, 114}),
    bigKnob(1, 122, 11, "CUTOFF"),
    smallKnob(2, 189, 19, "RESO"),
    menu(3, 56, 92, "TYPE", {107, 107, 107}),
    bigKnob(4, 122, 76, "CUTOFF"),
    smallKnob(5, 189, 83, "RESO"),
    // Routing
    PanelControl{ControlKind::Menu,
                 6,
                 -1,
                 217,
                 59,
                 kMenuWidth,
                 kMenuHeight,
                 "ROUTING",
                 LabelPlace::Left,
                 LabelStyle::Heading,
                 {100, 100, 100}},
    // Distortion
    menu(7, 446, 29, "TYPE", {56, 56, 56}),
    smallKnob(8, 463, 80, "DRIVE"),
    // Output
    smallKnob(9, 556, 21, "VOLUME"),
    smallKnob(10, 556, 80, "DRY/WET"),
    // LFO 1
    smallKnob(11, 46, 148, "RATE"),
    rocker(kTagLfo1SyncStep, 83, 143),
    menu(12, 110, 155, "SYNC", {92, 92, 92}),
    menu(13, 174, 155, "SHAPE", {92, 92, 92}),
    smallKnob(14, 236, 148, "SEND"),
    menu(15, 275, 155, "DEST", {74, 75, 75}),
    led(338, 155, "OUT", LabelPlace::Above),
    // LFO 2
    smallKnob(16, 46, 207, "RATE"),
    rocker(kTagLfo2SyncStep, 83, 201),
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
    rocker(kTagDelaySyncStep, 509, 203),
    menu(26, 537, 213, "SYNC", {33, 33, 33}),
    // Step sequencer (besides the steps)
    rocker(kTagStepSyncStep, 333, 261),
    menu(27, 362, 272, "SYNC", {46, 46, 46}),
    menu(28, 426, 272, "SHAPE", {41, 41, 41}),
    smallKnob(29, 492, 266, "SEND"),
    menu(30, 528, 272, "DEST", {30, 30, 30}),
    // Program
    rocker(kTagProgramStep, 50, 321),
    PanelControl{ControlKind::Menu,
                 kTagProgramMenu,
                 -1,
                 80,
                 331,
                 123,
                 13,
                 "",
                 LabelPlace::None,
                 LabelStyle::Plain,
                 {55, 55, 55}},
    kick(kTagCopy, 139, 333),
    kick(kTagPaste, 138, 368),
    kick(kTagDefault, 137, 402),
    kick(kTagRandom, 136, 436),
    fileButton(kTagLoadProgram, 264, 322, "load"),
    fileButton(kTagSaveProgram, 299, 322, "save"),
    fileButton(kTagLoadBank, 264, 340, "load"),
    fileButton(kTagSaveBank, 299, 340, "save"),
    PanelControl{ControlKind::Credits,
                 kTagCredits,
                 132,
                 520,
                 312,
                 kCreditsSize,
                 kCreditsSize,
                 "",
                 LabelPlace::None,
                 LabelStyle::Plain,
                 {}},
    PanelControl{ControlKind::Display,
                 -1,
                 134,
                 280,
                 12,
                 kDisplayWidth,
                 kDisplayHeight,
                 "",
                 LabelPlace::None,
                 LabelStyle::Plain,
                 {}},
};

// The control with this tag. Asked for a tag the table does not hold, it
// throws, which in a constant expression stops the compilation.
constexpr const PanelControl& controlByTag(int32_t tag) {
    for (const PanelControl& c : kControls)
        if (c.tag == tag) return c;
    throw "no control with this tag";
}
// The first control of a kind (the display and the credits view are alone of
// theirs); throws like controlByTag for a kind the table does not hold.
constexpr const PanelControl& firstOf(ControlKind kind) {
    for (const PanelControl& c : kControls)
        if (c.kind == kind) return c;
    throw "no control of this kind";
}

}  // namespace panel

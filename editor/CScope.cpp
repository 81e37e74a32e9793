/*
 * Draws a scope view: a curve of vertical bars over a background picture, with help text, a value
 * line or a limiter notice on top. The setters only store state, and draw() turns it into a
 * picture off screen and copies that to the view in one step. The text lines are shared:
 * randomText(), toolText() and setText() write into the same array, so the last writer wins. The
 * background bitmap fixes the width and height, and without one both are zero. How long the texts
 * stay is counted in draws, not in time.
 */
#include "editor/CScope.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CDrawContext.h"

namespace {

// These counts size the tables below and also bound the random pick and the group check, so a
// table and its count have to change together.
constexpr int32_t kTipCount = 13;
constexpr int32_t kTipLines = 4;
constexpr int32_t kToolGroups = 19;
constexpr int32_t kToolLines = 5;
constexpr int32_t kWrittenLines = 6;  // lines 0..5 are rewritten by a tip or a tool text

// Lines 2..5 of each tip.
constexpr const char* kTips[kTipCount][kTipLines] = {
    {"Tip: You can make effect", "sounds by routing LFOs", "with high frequency to", "the input."},
    {"Tip: You can create a ", "random patch by clicking", "on the rand button.", ""},
    {"Tip: You can read the", "credits by clicking on", "the Cordane logo.", ""},
    {"Tip: Use the compressor", "module (under distortion)", "and a delay to create", "infinite echoes."},
    {"Tip: Modulate the filter-", "type 'delay' to make", "pitch modulation effects.", ""},
    {"Tip: Modulate the filter-", "type 'FM' slowly to make", "time modulation effects.", ""},
    {"Tip: You can use AM for", "frequency shifting effects.", "", ""},
    {"Tip: The routing type", "'1=L 2=R' is usefull for", "making great stereo", "effects."},
    {"Tip: LFO1 and LFO2 can", "modulate each other.", "", ""},
    {"Tip: Delaytypes with fb", "are are routed to", "the input, all others", "are routed to the output."},
    {"Tip: A right-click on a", "knob assigns it to the next", "incoming Midi controller.", "(Midi learn)"},
    {"Tip: Strg+click on a knob", "resets it to the default", "value.", ""},
    {"Tip: Alt+click on a knob", "activates linear knob", "movement.", ""},
};

// Lines 0..4 of each tool-text group.
constexpr const char* kToolTexts[kToolGroups][kToolLines] = {
    {"The cutoff controls", "the frequency where the", "spectrum is modified.", "", ""},
    {"Resonance controls the", "amount of modification.", "", "", ""},
    {"Volume controls the", "output gain.", "", "", ""},
    {"Dry/wet controls how", "much effect sound is", "mixed with the bypassed", "input.", ""},
    {"Distortion adds harmonic", "content by shaping the", "signal.", "", ""},
    {"Routing controls the order", "in which filter1 and", "filter2 are processed.", "", ""},
    {"If LFO sync is switched", "to none this knob controls", "the frequency of the LFO.", "", ""},
    {"LFO sync makes the LFOs", "automatically sync the", "BPM rate.", "", ""},
    {"LFO shape controls the", "shape of the LFO.", "", "", ""},
    {"LFO send controls the", "amount how much the", "LFO modulates the", "destination.", ""},
    {"LFO dest assigns to", "which destination the LFO", "is routed.", "", ""},
    {"Envelope time controls", "how fast the envelope", "follower reacts to the", "input signal.", ""},
    {"Dest assigns to which", "destination the ", "envelope follower is", "routed.", ""},
    {"Env send controls the", "amount how much the", "Envelope follower", "modulates the dest.", ""},
    {"Delay send controls", "the amount of feed-", "back.", "", ""},
    {"Delaytypes with a ->", "before are routed to", "the input, with -> behind", "are routed to the output.", ""},
    {"Delay sync controls", "the time of the delay", "relative to the BPM rate.", "", ""},
    {"You can use the step", "sequencer for creating", "rhythmic patterns.", "", ""},
    {"Midi learn enabled!", "", "The next incoming Midi event", "will be routed to this knob.",
     "Now move your controler..."},
};

// Copies at most 255 characters and always terminates.
void copyText(char (&out)[kScopeTextSize], const char* text) {
    // A null pointer must not reach "%s", so it is turned into an empty text here and the callers
    // need no check.
    if (text == nullptr) text = "";
    // The text goes in as an argument and not as the format, so a percent sign in it is printed as
    // it is. The array reference keeps sizeof out at the full buffer size.
    std::snprintf(out, sizeof out, "%s", text);
}

const CColor kShadowGrey(40, 40, 40, 255);
const CColor kTextGrey(210, 210, 210, 255);
const CColor kLimiterRed(243, 92, 93, 255);

}  // namespace

// The width is capped at kScopeMaxColumns because setShape() and draw() use it as the bound when
// they index shape.
CScope::CScope(const CRect& size, CBitmap* background)
    : CView(size),
      background(background),
      width(background != nullptr
                ? static_cast<int32_t>(std::clamp<CCoord>(background->getWidth(), 0, kScopeMaxColumns))
                : 0),
      height(background != nullptr ? static_cast<int32_t>(std::max<CCoord>(background->getHeight(), 0)) : 0) {
    copyText(userName, "Welcome!");
    randomText();
}

// Takes one height per column, so heights must hold at least width values. Each is clamped to the
// 32-bit range, which matters where long has 64 bits. On null the previous curve and kind stay.
void CScope::setShape(long* heights, char kind) {
    if (heights == nullptr) return;
    for (int32_t i = 0; i < width; ++i)
        shape[i] = static_cast<int32_t>(
            std::clamp<long>(heights[i], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    shapeKind = kind;
}

void CScope::setMode(char newMode) { mode = newMode; }

// A line number out of range is ignored, and a null text empties the line.
void CScope::setText(char line, char const* text) {
    if (line < 0 || line >= kScopeTextLines) return;
    copyText(textLines[static_cast<int>(line)], text);
}

void CScope::randomText() {
    copyText(textLines[0], userName);
    for (int32_t k = 1; k < kWrittenLines; ++k) textLines[k][0] = 0;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The remainder is 0 to 12, a valid row of kTips.
    const int tip = std::rand() % kTipCount;
    for (int32_t k = 0; k < kTipLines; ++k) copyText(textLines[2 + k], kTips[tip][k]);
}

void CScope::toolText(char group) {
    // Clearing comes before the group check, so an unknown group leaves these lines empty instead
    // of showing the previous text.
    for (int32_t k = 0; k < kWrittenLines; ++k) textLines[k][0] = 0;
    // Plain char may be unsigned; the cast makes a byte of 255 count as -1 on every platform, and
    // the check below rejects it.
    const int g = static_cast<signed char>(group);
    if (g < 0 || g >= kToolGroups) return;
    for (int32_t k = 0; k < kToolLines; ++k) copyText(textLines[k], kToolTexts[g][k]);
}

void CScope::setUserName(char const* text) { copyText(userName, text); }

void CScope::limiter(bool on) { limiterOn = on; }

void CScope::setDisplayValue(char const* label, float value) {
    // Exactly -1 serves as the signal for no value, and NaN is treated alike; other negative
    // numbers are printed.
    if (value == -1.0f || std::isnan(value)) {
        valueLine[0] = 0;
        return;
    }
    // Label "Cutoff" with 0.5 gives "Cutoff : 0.50". A text longer than the buffer is cut.
    std::snprintf(valueLine, sizeof valueLine, "%s : %1.2f", label != nullptr ? label : "", static_cast<double>(value));
}

// A click anywhere with any button toggles the text. A new tip is chosen on hiding too, and it
// replaces a tool text that was showing.
void CScope::mouse(CDrawContext* context, CPoint& where, long buttons) {
    (void)context;
    (void)where;
    (void)buttons;
    showText = !showText;
    randomText();
}

void CScope::draw(CDrawContext* context) {
    // The counter stops at its largest value instead of overflowing.
    if (frameCounter < std::numeric_limits<int32_t>::max()) ++frameCounter;

    COffscreenContext picture(getFrame(), width, height, kBlackCColor);
    COffscreenContext* offscreen = &picture;
    if (background != nullptr) background->draw(offscreen, CRect(0, 0, width, height));

    for (int32_t i = 0; i < width; ++i) {
        // Bars brighten from 100 at the left edge to 255 at column 155. Without the cap, column
        // 156 would give 256, which wraps to 0 in an unsigned char.
        const int32_t g = std::min(100 + i, 255);
        offscreen->setFrameColor(
            CColor(static_cast<unsigned char>(g), static_cast<unsigned char>(g), static_cast<unsigned char>(g), 255));
        // Computed in 64 bits because subtracting a very negative height would overflow 32. With
        // height 100 and a shape value of 30, y is 70 and the bar runs from 100 up to 70.
        int64_t y = static_cast<int64_t>(height) - shape[i];
        if (y < 0) y = 0;
        // Negative heights put y below the bottom edge. Up to 11 below is still drawn, and
        // anything further is skipped, which also keeps y small enough for the cast.
        if (y < static_cast<int64_t>(height) + 12)
            offscreen->drawLine(CPoint(i, height), CPoint(i, static_cast<CCoord>(y)));
    }

    // The limiter notice takes the place of the text lines, while the bars and the value line
    // remain.
    if (limiterOn) {
        offscreen->setFontColor(kLimiterRed);
        offscreen->setFont(kNormalFontBig, 20, 0);
        offscreen->drawString("LIMITER!", CRect(5, 0, width - 5, height), false, kCenterText);
    } else if (showText && frameCounter <= kScopeTextDraws) {
        offscreen->setFont(kNormalFontSmaller, 9, 0);
        for (int32_t k = 0; k < kScopeTextLines; ++k) {
            const int32_t y0 = 15 + 12 * k;
            offscreen->setFontColor(kShadowGrey);
            offscreen->drawString(textLines[k], CRect(6, y0 + 1, width - 4, y0 + 16), false, kLeftText);
            offscreen->setFontColor(kTextGrey);
            offscreen->drawString(textLines[k], CRect(5, y0, width - 5, y0 + 15), false, kLeftText);
        }
    }

    // The value line has its own draw limit and depends on neither showText nor the limiter.
    if (frameCounter <= kScopeValueDraws) {
        offscreen->setFont(kNormalFontSmaller, 9, 0);
        offscreen->setFontColor(kShadowGrey);
        offscreen->drawString(valueLine, CRect(6, height - 19, width - 4, height + 1), false, kLeftText);
        offscreen->setFontColor(kTextGrey);
        offscreen->drawString(valueLine, CRect(5, height - 20, width - 5, height), false, kLeftText);
    }

    // The picture has its origin at 0,0, so the target rectangle adds the view's own position.
    offscreen->copyFrom(context, CRect(size.left, size.top, size.left + width, size.top + height));
    // The setters above do not mark the view dirty, so what they store appears at the next draw.
    setDirty(false);
}

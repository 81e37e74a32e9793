// The display view on its own, in an offscreen frame: the texts it writes,
// how long text and value line stay visible (counted in draws), the limiter
// warning in place of the text, the bars, and the click that toggles the text.
// Pictures are compared with a second view whose lines are empty.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/CScope.h"
#include "platform/vstgui/vstgui.h"
#include "resources/EditorBitmaps.h"
#include "support/TempFolder.h"

namespace {

// The view sits away from the frame's origin on purpose. Frame calls take frame coordinates, so
// pixel() and click() add this offset to a position inside the view.
constexpr CCoord kLeft = 10;
constexpr CCoord kTop = 20;

// A display view at (10, 20) of a frame of its own, on bitmap 134.
class ScopeBench {
public:
    ScopeBench() {
        // The loader is static, shared by the whole process, and has to be in place before a
        // bitmap is created by its number.
        CBitmap::setResourceLoader(&findEditorBitmap);
        bitmap = new CBitmap(134);
        frame = new CFrame(CRect(0, 0, 200, 160), nullptr, nullptr);
        // The view takes the size of its background, so pixel (x, y) of the view is pixel (x, y)
        // of the bitmap.
        scope = new CScope(CRect(kLeft, kTop, kLeft + bitmap->getWidth(), kTop + bitmap->getHeight()), bitmap);
        frame->addView(scope);
    }
    ~ScopeBench() {
        // The frame owns the scope added to it, so deleting the frame deletes the view too. The
        // bench's own bitmap reference goes last, after the view that draws with it.
        delete frame;
        bitmap->forget();
    }
    // A copy would hold the same raw pointers and free them a second time.
    ScopeBench(const ScopeBench&) = delete;
    ScopeBench& operator=(const ScopeBench&) = delete;

    // Empties every line, the value line included.
    void clearAll() {
        for (char k = 0; k < 10; ++k) scope->setText(k, "");
        // A value of -1 is the display's way of emptying the value line.
        scope->setDisplayValue("", -1.0f);
    }
    // Draws the view once and returns its pixels (0xRRGGBB).
    std::vector<uint32_t> draw() {
        // Each call advances frameCounter by one, so views being compared must be drawn equally
        // often. picture() reads the pixels without spending a draw.
        scope->redraw();
        return picture();
    }
    std::vector<uint32_t> picture() const {
        std::vector<uint32_t> out;
        // Row by row from the top: pixel (x, y) lands at index y * width + x, which the bar test
        // relies on.
        for (CCoord y = 0; y < scope->height; ++y)
            for (CCoord x = 0; x < scope->width; ++x) out.push_back(pixel(x, y));
        return out;
    }
    uint32_t pixel(CCoord x, CCoord y) const {
        const CColor c = frame->getPixel(kLeft + x, kTop + y);
        return (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | c.blue;
    }
    void click(long buttons) {
        // Frame point (40, 50), well inside the 134 by 120 view.
        const CPoint at(kLeft + 30, kTop + 30);
        frame->injectMouse(kMouseDown, at, buttons);
        frame->injectMouse(kMouseUp, at, 0);
    }

    CBitmap* bitmap;
    CFrame* frame;
    CScope* scope;
};

// Which tip appears is not fixed, so tests check only the five-character prefix.
bool isTip(const char* line) { return std::strncmp(line, "Tip: ", 5) == 0; }

TEST(Scope, StartsWithAFirstTipUnderTheNameLine) {
    ScopeBench b;
    CScope& s = *b.scope;
    EXPECT_EQ(s.width, 134);
    EXPECT_EQ(s.height, 120);
    EXPECT_TRUE(s.showText);
    EXPECT_EQ(s.frameCounter, 0);
    EXPECT_EQ(s.mode, 0);
    EXPECT_STREQ(s.userName, "Welcome!");
    EXPECT_STREQ(s.textLines[0], "Welcome!");
    EXPECT_STREQ(s.textLines[1], "");
    EXPECT_TRUE(isTip(s.textLines[2])) << s.textLines[2];
    for (int k = 6; k < 10; ++k) EXPECT_STREQ(s.textLines[k], "");
    EXPECT_STREQ(s.valueLine, "");
    EXPECT_FALSE(s.limiterOn);
    for (int i = 0; i < kScopeShapeSize; ++i) ASSERT_EQ(s.shape[i], 0);
}

TEST(Scope, TextShowsForNinetyNineDraws) {
    ScopeBench shown;
    ScopeBench empty;
    empty.clearAll();
    shown.scope->setText(1, "Version: v3.3 full");
    for (int n = 1; n <= 101; ++n) {
        // Both views draw on every pass, which keeps their counters equal. The loop runs two draws
        // past the limit, so it catches text that vanishes early as well as text that stays late.
        const bool differs = shown.draw() != empty.draw();
        ASSERT_EQ(differs, n <= 99) << "draw " << n;
        ASSERT_EQ(shown.scope->frameCounter, n);
    }
    // A control edit (the counter set back to 0) shows it again.
    shown.scope->frameCounter = 0;
    // The empty view is set back as well, so the two pictures differ only by the text.
    empty.scope->frameCounter = 0;
    EXPECT_NE(shown.draw(), empty.draw());
}

TEST(Scope, ValueLineShowsForFiftyNineDraws) {
    ScopeBench shown;
    ScopeBench empty;
    // With all text lines empty in both views, a difference can come only from the value line.
    shown.clearAll();
    empty.clearAll();
    shown.scope->setDisplayValue("Drive", 0.5f);
    EXPECT_STREQ(shown.scope->valueLine, "Drive : 0.50");
    for (int n = 1; n <= 61; ++n) {
        const bool differs = shown.draw() != empty.draw();
        ASSERT_EQ(differs, n <= 59) << "draw " << n;
    }
}

TEST(Scope, LimiterWarningReplacesTheTextButNotTheValueLine) {
    ScopeBench textAndLimiter;
    ScopeBench limiterOnly;
    ScopeBench nothing;
    limiterOnly.clearAll();
    nothing.clearAll();
    // Empties the value line alone. The welcome line and the tip from the constructor stay, and
    // the warning has to hide them.
    textAndLimiter.scope->setDisplayValue("", -1.0f);
    textAndLimiter.scope->limiter(true);
    limiterOnly.scope->limiter(true);
    const std::vector<uint32_t> warning = textAndLimiter.draw();
    EXPECT_EQ(warning, limiterOnly.draw());  // no text under the warning
    EXPECT_NE(warning, nothing.draw());
    // The warning is red.
    bool red = false;
    // Strong red with weak green: white or light grey text has a high green part too and does not
    // count.
    for (uint32_t p : warning) red = red || (((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) < 130);
    EXPECT_TRUE(red);

    // The value line still shows during its 59 draws.
    ScopeBench valueAndLimiter;
    ScopeBench limiterAgain;
    valueAndLimiter.clearAll();
    limiterAgain.clearAll();
    valueAndLimiter.scope->limiter(true);
    limiterAgain.scope->limiter(true);
    valueAndLimiter.scope->setDisplayValue("Volume", 0.75f);
    for (int n = 1; n <= 60; ++n) ASSERT_EQ(valueAndLimiter.draw() != limiterAgain.draw(), n <= 59) << "draw " << n;

    // Off again: the text is back.
    textAndLimiter.scope->limiter(false);
    // Both counters restart, so the text is at the start of its 99 draws and cannot be missing
    // because it timed out.
    textAndLimiter.scope->frameCounter = 0;
    nothing.scope->frameCounter = 0;
    EXPECT_NE(textAndLimiter.draw(), nothing.draw());
}

TEST(Scope, AClickWithAnyButtonTogglesTheTextAndDrawsANewTip) {
    ScopeBench b;
    CScope& s = *b.scope;
    s.setText(0, "");
    s.setText(1, "Version: v3.3 full");
    // Moves the counter off 0, so a click that reset it would show below.
    for (int n = 0; n < 5; ++n) b.draw();
    b.click(kLButton);
    EXPECT_FALSE(s.showText);
    // The name line comes with the new tip.
    EXPECT_STREQ(s.textLines[0], "Welcome!");
    EXPECT_STREQ(s.textLines[1], "");
    EXPECT_TRUE(isTip(s.textLines[2]));
    EXPECT_GE(s.frameCounter, 5);  // the click leaves the counter alone
    b.click(kRButton);
    EXPECT_TRUE(s.showText);

    // Hidden text draws like empty lines.
    ScopeBench empty;
    empty.clearAll();
    b.click(kLButton);
    ASSERT_FALSE(s.showText);
    s.setDisplayValue("", -1.0f);
    EXPECT_EQ(b.draw(), empty.draw());
}

TEST(Scope, AClickAfterTheTextTimedOutShowsNothingUntilTheNextEdit) {
    ScopeBench b;
    ScopeBench empty;
    empty.clearAll();
    // One draw more than the 99 for which text stays visible.
    for (int n = 0; n < 100; ++n) b.draw();
    b.click(kLButton);
    // The second click turns the flag back on, yet the counter stays at 100, so the text is
    // enabled but still timed out.
    b.click(kLButton);
    EXPECT_TRUE(b.scope->showText);
    EXPECT_EQ(b.scope->frameCounter, 100);
    for (int n = 0; n < 101; ++n) empty.draw();
    EXPECT_EQ(b.draw(), empty.draw());
}

TEST(Scope, ToolTextsReplaceTipAndNameLine) {
    ScopeBench b;
    CScope& s = *b.scope;
    s.toolText(18);
    EXPECT_STREQ(s.textLines[0], "Midi learn enabled!");
    EXPECT_STREQ(s.textLines[1], "");
    EXPECT_STREQ(s.textLines[2], "The next incoming Midi event");
    EXPECT_STREQ(s.textLines[3], "will be routed to this knob.");
    EXPECT_STREQ(s.textLines[4], "Now move your controler...");
    EXPECT_STREQ(s.textLines[5], "");
    s.toolText(3);
    EXPECT_STREQ(s.textLines[0], "Dry/wet controls how");
    EXPECT_STREQ(s.textLines[3], "input.");
    // Group 18 left text in this line; a shorter tool text must clear what the longer one wrote.
    EXPECT_STREQ(s.textLines[4], "");
    s.setText(7, "kept");
    for (char group : {char(19), char(-1), char(127)}) {
        // Fills the lines first, so that finding them empty is the work of the unknown group.
        s.toolText(0);
        s.toolText(group);
        for (int k = 0; k < 6; ++k) EXPECT_STREQ(s.textLines[k], "") << int(group) << " line " << k;
        EXPECT_STREQ(s.textLines[7], "kept");
    }
    // Every group from 0 to 18 writes its first line.
    std::set<std::string> firsts;
    for (char g = 0; g <= 18; ++g) {
        s.toolText(g);
        ASSERT_STRNE(s.textLines[0], "") << int(g);
        firsts.insert(s.textLines[0]);
    }
    // 19 different strings for 19 groups: no two share a first line.
    EXPECT_EQ(firsts.size(), 19u);
    // A new tip replaces the tool text.
    s.setUserName("Bob");
    s.randomText();
    EXPECT_STREQ(s.textLines[0], "Bob");
    EXPECT_TRUE(isTip(s.textLines[2]));
}

TEST(Scope, ValueLineFormatsTwoDecimalsAndMinusOneEmptiesIt) {
    ScopeBench b;
    CScope& s = *b.scope;
    s.setDisplayValue("Cutoff in Hz", 1013.0f);
    EXPECT_STREQ(s.valueLine, "Cutoff in Hz : 1013.00");
    // Other negative values are shown; only -1 and, below, NaN empty the line.
    s.setDisplayValue("Send level", -0.5f);
    EXPECT_STREQ(s.valueLine, "Send level : -0.50");
    s.setDisplayValue("Send level", -1.0f);
    EXPECT_STREQ(s.valueLine, "");
    // Puts text in the line first, so NaN has to clear it and not merely leave it empty.
    s.setDisplayValue("Volume", 0.125f);
    s.setDisplayValue("Volume", std::nanf(""));
    EXPECT_STREQ(s.valueLine, "");
    const std::string longLabel(400, 'x');
    s.setDisplayValue(longLabel.c_str(), 1.0f);
    // 255 characters and the terminator fill a 256-byte line.
    EXPECT_EQ(std::strlen(s.valueLine), 255u);
}

TEST(Scope, TextsAreCutToTheirLinesAndLinesOutsideTheTableIgnored) {
    ScopeBench b;
    CScope& s = *b.scope;
    const std::string longText(300, 'a');
    s.setText(9, longText.c_str());
    EXPECT_EQ(std::strlen(s.textLines[9]), 255u);
    s.setUserName(longText.c_str());
    EXPECT_EQ(std::strlen(s.userName), 255u);
    // Must have the same dimensions as textLines, since memcpy and memcmp go by this array's size.
    char before[10][256];
    std::memcpy(before, s.textLines, sizeof before);
    s.setText(10, "x");
    s.setText(-1, "x");
    EXPECT_EQ(std::memcmp(before, s.textLines, sizeof before), 0);
    s.setMode(2);
    EXPECT_EQ(s.mode, 2);
}

TEST(Scope, BarsRiseFromTheBottomInGreysThatBrightenToTheRight) {
    ScopeBench bars;
    ScopeBench flat;
    for (ScopeBench* b : {&bars, &flat}) {
        b->clearAll();
        // Text is switched off as well as emptied, leaving the bars as the only difference between
        // the pictures.
        b->scope->showText = false;
    }
    std::vector<long> heights(134, 0);
    heights[10] = 10;  // ten pixels
    heights[20] = 500;  // cut at the top edge
    heights[30] = -5;  // nothing visible
    heights[133] = 1;  // one pixel, the brightest grey
    bars.scope->setShape(heights.data(), 2);
    EXPECT_EQ(bars.scope->shapeKind, 2);
    const std::vector<uint32_t> withBars = bars.draw();
    const std::vector<uint32_t> without = flat.draw();
    const int h = bars.scope->height;
    auto grey = [](uint32_t g) { return (g << 16) | (g << 8) | g; };
    auto at = [&](const std::vector<uint32_t>& p, int x, int y) { return p[static_cast<size_t>(y * 134 + x)]; };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 134; ++x) {
            // With h = 120, the bar of height 10 covers rows 110 to 119, and the one of height 500
            // covers all 120 rows. Column 30, with its negative height, falls to the comparison
            // with the flat view.
            const bool inBar = (x == 10 && y >= h - 10) || x == 20 || (x == 133 && y == h - 1);
            // The grey is 100 plus the column: 110 at column 10, 120 at column 20, 233 at column
            // 133.
            if (inBar)
                ASSERT_EQ(at(withBars, x, y), grey(static_cast<uint32_t>(100 + x))) << x << ", " << y;
            else
                ASSERT_EQ(at(withBars, x, y), at(without, x, y)) << x << ", " << y;
        }
    }
}

TEST(Scope, GreysStopAtWhiteOnAWideBackground) {
    // A 300-pixel background: columns from 155 on draw white (255).
    CBitmap::setResourceLoader(nullptr);
    std::vector<unsigned char> png;
    {
        COffscreenContext image(nullptr, 300, 20, CColor(0, 0, 80, 255));
        testsupport::TempFolder folder("cordane-scope");
        const std::string path = folder.file("scope_wide.png");
        ASSERT_TRUE(image.savePng(path.c_str()));
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // c is an int because fgetc returns EOF outside the byte range; in a char, a byte of 255
        // could end the loop early.
        for (int c; (c = std::fgetc(f)) != EOF;) png.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
    }
    CBitmap* wide = new CBitmap(png.data(), png.size());
    auto* frame = new CFrame(CRect(0, 0, 320, 40), nullptr, nullptr);
    auto* scope = new CScope(CRect(0, 0, 300, 20), wide);
    frame->addView(scope);
    scope->showText = false;
    // Every bar is as high as the view, so row 10 lies inside a bar in each column.
    std::vector<long> heights(300, 20);
    scope->setShape(heights.data(), 0);
    scope->redraw();
    // 100 + 154 = 254 is the last grey below white. Column 299 would reach 399, more than a colour
    // byte holds, and must stay at 255.
    EXPECT_EQ(frame->getPixel(154, 10), CColor(254, 254, 254, 255));
    EXPECT_EQ(frame->getPixel(155, 10), CColor(255, 255, 255, 255));
    EXPECT_EQ(frame->getPixel(299, 10), CColor(255, 255, 255, 255));
    delete frame;
    wide->forget();
    // Puts the shared loader back for whatever loads numbered bitmaps next.
    CBitmap::setResourceLoader(&findEditorBitmap);
}

}  // namespace

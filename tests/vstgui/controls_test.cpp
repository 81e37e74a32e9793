// The controls' mouse behaviour, driven through the frame's single input
// path (injectMouse), offscreen: what each control reports, the edit-gesture
// brackets, and which image it then shows.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "KitTestSupport.h"
#include "platform/vstgui/vstgui.h"

namespace {

using kittest::RecordingListener;
using kittest::sameColour;
using kittest::TestEditor;

// Solid, clearly different colours, so one pixel read tells which image of a strip was drawn, or
// with kBack that none was.
const CColor kRed(255, 0, 0);
const CColor kGreen(0, 255, 0);
const CColor kBlue(0, 0, 255);
const CColor kBack(20, 20, 20);

// googletest builds a new fixture for each test, so reports, gestures and the knob mode never
// carry over. The editor and the listener are members and outlive the frame, which TearDown
// deletes while the frame's pointer to the editor is still valid.
class ControlsTest : public testing::Test {
protected:
    // Linear mode is set here because the drag tests count pixels; tests of the other modes switch
    // it themselves.
    void SetUp() override {
        editor.setKnobMode(kLinearMode);
        frame = new CFrame(CRect(0, 0, 200, 120), nullptr, &editor);
        frame->setBackgroundColor(kBack);
    }
    // Deletes whichever frame is current, since a test may have replaced the one from SetUp. The
    // tests never delete a view they have added; views go with their frame.
    void TearDown() override { delete frame; }

    // Press and release at one point. The release drops the button bits but keeps the modifiers,
    // so kLButton | kControl ends as kControl alone, like a key still held down.
    void click(CCoord x, CCoord y, long buttons = kLButton) {
        frame->injectMouse(kMouseDown, CPoint(x, y), buttons);
        frame->injectMouse(kMouseUp, CPoint(x, y), buttons & ~(kLButton | kMButton | kRButton));
    }
    // Makes a single move from start to end, so a drag that changes the value gives one report,
    // however long the distance.
    void drag(CPoint from, CPoint to, long buttons = kLButton) {
        frame->injectMouse(kMouseDown, from, buttons);
        frame->injectMouse(kMouseMoved, to, buttons);
        frame->injectMouse(kMouseUp, to, buttons & ~(kLButton | kMButton | kRButton));
    }
    // Runs idle first so that pending changes are painted before the read. A test that must see
    // the picture before repainting has to call getPixel on the frame directly.
    CColor pixel(CCoord x, CCoord y) {
        frame->idle();
        return frame->getPixel(x, y);
    }

    TestEditor editor;
    RecordingListener listener;
    CFrame* frame = nullptr;
};

// The knob is 40 x 40 with its centre at (120, 40), the point from which the drag coordinates are
// measured, and has tag 4. It has no bitmaps, so tests using it check values rather than pixels.
CKnob* addKnob(CFrame* frame, CControlListener* listener, float value) {
    auto* knob = new CKnob(CRect(100, 20, 140, 60), listener, 4, nullptr, nullptr, CPoint(0, 0));
    knob->setValue(value);
    frame->addView(knob);
    return knob;
}

// Linear mode needs 200 px for the full range, with up and right adding and down and left
// subtracting: 20 px up is 20 / 200 = 0.1, so 0.5 becomes 0.6. With Shift, 100 px up is 100 / 2000
// = 0.05, so 0.2 becomes 0.25.
TEST_F(ControlsTest, KnobFollowsLinearDrag) {
    struct Case {
        const char* what;
        CPoint to;
        long buttons;
        float start;
        float expected;
    };
    const Case cases[] = {
        {"20 px up", CPoint(120, 20), kLButton, 0.5f, 0.6f},
        {"50 px down", CPoint(120, 90), kLButton, 0.5f, 0.25f},
        {"20 px right", CPoint(140, 40), kLButton, 0.5f, 0.6f},
        {"up and left cancel", CPoint(110, 30), kLButton, 0.5f, 0.5f},
        {"Shift: ten times finer", CPoint(120, -60), kLButton | kShift, 0.2f, 0.25f},
        {"stops at max", CPoint(120, -400), kLButton, 0.5f, 1.0f},
        {"stops at min", CPoint(120, 400), kLButton, 0.5f, 0.0f},
        {"learn gesture still drags", CPoint(120, -60), kLButton | kShift | kControl, 0.2f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CKnob* knob = addKnob(frame, &listener, c.start);
        listener.reports.clear();
        editor.gestures.clear();
        drag(CPoint(120, 40), c.to, c.buttons);
        EXPECT_NEAR(knob->getValue(), c.expected, 1e-5f);
        // One begin and one end for tag 4, the end being recorded as -1 - 4 = -5. The bracket is
        // expected even when the drag leaves the value unchanged.
        EXPECT_EQ(editor.gestures, (std::vector<long>{4, -5}));
        // Only the case where up and left cancel has equal start and expected values; there 10 px
        // up and 10 px left add to zero and nothing may be reported.
        if (c.expected != c.start) {
            ASSERT_EQ(listener.reports.size(), 1u);
            EXPECT_NEAR(listener.reports[0].value, c.expected, 1e-5f);
            // The listener reads the mouse state from the context, so the modifiers held during
            // the drag must reach it along with the button.
            EXPECT_EQ(listener.reports[0].buttons, c.buttons);
        } else {
            EXPECT_TRUE(listener.reports.empty());
        }
        // A fresh frame for each case keeps the next knob from sharing its rectangle with the
        // previous one. Replacing it at once also leaves TearDown a valid frame to delete.
        delete frame;
        frame = new CFrame(CRect(0, 0, 200, 120), nullptr, &editor);
    }
}

TEST_F(ControlsTest, KnobDragReportsEveryStepAndNothingAfterRelease) {
    CKnob* knob = addKnob(frame, &listener, 0.5f);
    frame->injectMouse(kMouseDown, CPoint(120, 40), kLButton);
    // Five moves, at y = 38, 36, 34, 32 and 30, each worth 2 / 200 = 0.01. Together they take 0.5
    // to 0.55 and give five reports, so neither the press nor the release adds one.
    for (CCoord y = 38; y >= 30; y -= 2) frame->injectMouse(kMouseMoved, CPoint(120, y), kLButton);
    frame->injectMouse(kMouseUp, CPoint(120, 30), 0);
    // If the knob still followed the mouse, these further 30 px would add 0.15 and a sixth report.
    frame->injectMouse(kMouseMoved, CPoint(120, 0), 0);
    EXPECT_EQ(listener.reports.size(), 5u);
    EXPECT_NEAR(knob->getValue(), 0.55f, 1e-5f);
}

TEST_F(ControlsTest, KnobModifiers) {
    // Ctrl+click alone: the default value, reported once.
    CKnob* knob = addKnob(frame, &listener, 0.9f);
    click(120, 40, kLButton | kControl);
    EXPECT_EQ(knob->getValue(), 0.5f);
    EXPECT_EQ(listener.values(), std::vector<float>{0.5f});

    // Alt in linear mode drags circularly: a press straight above the centre is the middle,
    // a press down-left of it is min.
    knob->setValue(0.1f);
    listener.reports.clear();
    // The angle runs clockwise from down-left over 270 degrees. Straight up is 90 degrees, so (225
    // - 90) / 270 = 0.5. The value jumps on the press itself, without a move.
    frame->injectMouse(kMouseDown, CPoint(120, 22), kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 0.5f, 1e-3f);
    frame->injectMouse(kMouseMoved, CPoint(104, 56), kLButton | kAlt);
    EXPECT_NEAR(knob->getValue(), 0.0f, 1e-3f);
    frame->injectMouse(kMouseUp, CPoint(104, 56), kAlt);

    // The right button does not turn it; the wheel does, by 0.1 a notch.
    knob->setValue(0.5f);
    listener.reports.clear();
    // With the left button these 40 px would give 0.7. The reports were cleared just before, so
    // the single one counted below must come from the wheel.
    drag(CPoint(120, 40), CPoint(120, 0), kRButton);
    EXPECT_EQ(knob->getValue(), 0.5f);
    frame->injectWheel(CPoint(120, 40), 1.0f, 0);
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-6f);
    EXPECT_EQ(listener.reports.size(), 1u);
}

// An editor may give a knob a value that is not a number (a host's automation
// read back as written): a drag or a wheel notch then starts from min, and
// nothing the knob reports is ever NaN.
TEST_F(ControlsTest, KnobGivenNaNReportsOnlyNumbers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CKnob* knob = addKnob(frame, &listener, nan);
    // Starting from min, 20 px up gives 0 + 0.1.
    drag(CPoint(120, 40), CPoint(120, 20));
    EXPECT_NEAR(knob->getValue(), 0.1f, 1e-5f);
    knob->setValue(nan);
    frame->injectWheel(CPoint(120, 40), 1.0f, 0);
    EXPECT_NEAR(knob->getValue(), 0.1f, 1e-6f);
    editor.setKnobMode(kRelativCircularMode);
    knob->setValue(nan);
    // Relative circular mode takes a different path through the knob, so only finiteness is
    // checked here, not an exact value.
    drag(CPoint(120, 22), CPoint(104, 40));
    ASSERT_FALSE(listener.reports.empty());
    // The reports are not cleared in this test, so the loop also covers those of the linear drag
    // and the wheel notch.
    for (const auto& report : listener.reports) EXPECT_TRUE(std::isfinite(report.value));
}

TEST_F(ControlsTest, KnobInCircularModeFollowsTheAngle) {
    editor.setKnobMode(kCircularMode);
    CKnob* knob = addKnob(frame, &listener, 0.0f);
    frame->injectMouse(kMouseDown, CPoint(139, 40), kLButton);  // right of the centre: 225 - 0 = 225 of 270
    EXPECT_NEAR(knob->getValue(), 225.0f / 270.0f, 1e-3f);
    // Left of the centre is 180 degrees, and 225 - 180 = 45.
    frame->injectMouse(kMouseMoved, CPoint(100, 40), kLButton);  // left: 45 of 270
    EXPECT_NEAR(knob->getValue(), 45.0f / 270.0f, 1e-3f);
    frame->injectMouse(kMouseUp, CPoint(100, 40), 0);
}

TEST_F(ControlsTest, KnobDrawsItsHandleOnTheValueCircle) {
    CBitmap* handle = kittest::makeStrip(4, 4, {kRed});
    auto* knob = new CKnob(CRect(100, 20, 140, 60), &listener, 1, nullptr, handle, CPoint(0, 0));
    // The test gives up its own reference once the knob has the bitmap; the drawing checked below
    // relies on the one the knob holds.
    handle->forget();
    knob->setInsetValue(6);  // radius 14 around (120, 40)
    frame->addView(knob);
    struct Case {
        // At 0.5 the handle is straight up: 40 - 14 = 26. At the ends it sits on the diagonal, 14
        // * 0.707 = 9.9 px from the centre each way, which rounds to (110, 50) and (130, 50).
        float value;
        CPoint centre;
    } const cases[] = {{0.5f, CPoint(120, 26)}, {0.0f, CPoint(110, 50)}, {1.0f, CPoint(130, 50)}};
    for (const Case& c : cases) {
        knob->setValue(c.value);
        EXPECT_EQ(knob->handlePoint(c.value), c.centre);
        EXPECT_TRUE(sameColour(pixel(c.centre.h, c.centre.v), kRed)) << c.value;
        // The knob has no background bitmap, so the frame's colour must show at its centre.
        EXPECT_TRUE(sameColour(pixel(120, 40), kBack)) << c.value;
    }
}

TEST_F(ControlsTest, OnOffButtonTogglesOnClick) {
    CBitmap* strip = kittest::makeStrip(20, 20, {kRed, kGreen});
    auto* button = new COnOffButton(CRect(20, 20, 40, 40), &listener, 31, strip);
    strip->forget();
    frame->addView(button);
    EXPECT_TRUE(sameColour(pixel(30, 30), kRed));
    click(30, 30);
    EXPECT_EQ(button->getValue(), 1.0f);
    EXPECT_TRUE(sameColour(pixel(30, 30), kGreen));
    click(30, 30);
    EXPECT_EQ(button->getValue(), 0.0f);
    EXPECT_TRUE(sameColour(pixel(30, 30), kRed));
    EXPECT_EQ(listener.values(), (std::vector<float>{1.0f, 0.0f}));
    // Each click has its own bracket: begin 31, then end as -1 - 31 = -32.
    EXPECT_EQ(editor.gestures, (std::vector<long>{31, -32, 31, -32}));
    click(30, 30, kRButton);
    click(50, 30);  // beside it
    // Still the two reports of the earlier clicks: neither the right button nor a click past the
    // right edge at x = 40 toggles it.
    EXPECT_EQ(listener.reports.size(), 2u);
}

TEST_F(ControlsTest, KickButtonReportsPressAndRelease) {
    CBitmap* strip = kittest::makeStrip(30, 16, {kRed, kGreen});
    auto* kick = new CKickButton(CRect(20, 20, 50, 36), &listener, 47, 16, strip, CPoint(0, 0));
    strip->forget();
    frame->addView(kick);
    frame->injectMouse(kMouseDown, CPoint(25, 25), kLButton);
    EXPECT_EQ(listener.values(), std::vector<float>{1.0f});
    EXPECT_TRUE(sameColour(pixel(25, 25), kGreen));
    // The pointer leaves the button before the release. The button must still get that release, or
    // it would stay at 1 with its edit gesture open.
    frame->injectMouse(kMouseMoved, CPoint(90, 90), kLButton);
    frame->injectMouse(kMouseUp, CPoint(90, 90), 0);
    EXPECT_EQ(listener.values(), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_TRUE(sameColour(pixel(25, 25), kRed));
    EXPECT_EQ(editor.gestures, (std::vector<long>{47, -48}));
}

// The value picks the image: -1 is the first, 0 the middle and 1 the last. Releasing reports 0 and
// returns to the middle image.
TEST_F(ControlsTest, RockerReportsMinusPlusAndRest) {
    CBitmap* strip = kittest::makeStrip(10, 20, {kRed, kGreen, kBlue});
    auto* vertical = new CRockerSwitch(CRect(20, 20, 30, 40), &listener, 110, 20, strip, CPoint(0, 0), kVertical);
    auto* horizontal = new CRockerSwitch(CRect(60, 20, 70, 40), &listener, 102, 20, strip, CPoint(0, 0), kHorizontal);
    strip->forget();
    frame->addView(vertical);
    frame->addView(horizontal);
    EXPECT_TRUE(sameColour(pixel(25, 30), kGreen));  // rest image
    // The vertical rocker spans y 20 to 40, so 22 is its upper half and 38 its lower. The
    // horizontal one spans x 60 to 70, so 61 is left and 69 right.
    struct Case {
        CPoint at;
        float pressed;
        CColor shown;
    } const cases[] = {
        {CPoint(25, 22), -1.0f, kRed},
        {CPoint(25, 38), 1.0f, kBlue},
        {CPoint(61, 30), -1.0f, kRed},
        {CPoint(69, 30), 1.0f, kBlue},
    };
    for (const Case& c : cases) {
        listener.reports.clear();
        frame->injectMouse(kMouseDown, c.at, kLButton);
        // Row 30 lies inside both switches, and an image is one solid colour, so the pixel need
        // not be at the pressed point.
        EXPECT_TRUE(sameColour(pixel(c.at.h, 30), c.shown));
        frame->injectMouse(kMouseUp, c.at, 0);
        EXPECT_EQ(listener.values(), (std::vector<float>{c.pressed, 0.0f}));
        EXPECT_TRUE(sameColour(pixel(c.at.h, 30), kGreen));
    }
}

TEST_F(ControlsTest, MovieBitmapShowsTheImageOfItsValue) {
    CBitmap* strip = kittest::makeStrip(10, 11, {kRed, kGreen});
    // The view is 12 px high but an image only 11, which leaves row 31 uncovered. Drawing the full
    // view height for image 0 would show the first green row there.
    auto* led = new CMovieBitmap(CRect(20, 20, 30, 32), &listener, 0, 2, 11, strip, CPoint(0, 0));
    strip->forget();
    frame->addView(led);
    // The switch to the second image falls at exactly 0.5. Values outside 0 to 1 are held to the
    // first or last image, and NaN gives the first, so the index stays within the strip.
    struct Case {
        float value;
        long image;
    } const cases[] = {{0.0f, 0},
                       {0.49f, 0},
                       {0.5f, 1},
                       {1.0f, 1},
                       {1.0007f, 1},
                       {-3.0f, 0},
                       {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        led->setValue(c.value);
        EXPECT_EQ(led->imageIndex(), c.image) << c.value;
        EXPECT_TRUE(sameColour(pixel(25, 25), c.image == 0 ? kRed : kGreen)) << c.value;
        EXPECT_TRUE(sameColour(pixel(25, 31), kBack)) << "only one image's rows are drawn";
    }
    // It only displays its value, so a click reports nothing.
    click(25, 25);
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(ControlsTest, SplashScreenShowsOnClickAndHidesOnTheNext) {
    CBitmap* picture = kittest::makeStrip(100, 80, {kBlue});
    CBitmap* strip = kittest::makeStrip(20, 20, {kRed, kGreen});
    auto* button = new COnOffButton(CRect(20, 20, 40, 40), &listener, 31, strip);
    // The first rectangle is the area to click while closed; the last is where the picture
    // appears, covering the button but not the click area.
    auto* splash = new CSplashScreen(CRect(150, 90, 180, 120), &listener, 152, picture, CRect(0, 0, 100, 80));
    picture->forget();
    strip->forget();
    // Full opacity, so that the picture's pixels compare equal to pure blue instead of a blend
    // with what lies below.
    splash->setBitmapTransparency(255);
    frame->addView(button);
    frame->addView(splash);
    EXPECT_TRUE(sameColour(pixel(160, 100), kBack));  // invisible while closed
    click(160, 100);
    EXPECT_EQ(splash->getValue(), 1.0f);
    EXPECT_TRUE(sameColour(pixel(30, 30), kBlue));  // drawn over the button
    EXPECT_TRUE(sameColour(pixel(5, 5), kBlue));
    button->setValue(1.0f);  // a change under the picture stays under it
    EXPECT_TRUE(sameColour(pixel(30, 30), kBlue));
    click(30, 30);  // on the picture, over the button: closes, the button stays as it is
    EXPECT_EQ(splash->getValue(), 0.0f);
    EXPECT_EQ(button->getValue(), 1.0f);
    EXPECT_TRUE(sameColour(pixel(30, 30), kGreen));
    EXPECT_TRUE(sameColour(pixel(5, 5), kBack));
    // Both reports come from the splash screen; setting the button's value from the program adds
    // none.
    ASSERT_EQ(listener.reports.size(), 2u);
    EXPECT_EQ(listener.reports[0].tag, 152);
    EXPECT_EQ(listener.values(), (std::vector<float>{1.0f, 0.0f}));
    click(30, 30);  // now the button takes clicks again
    EXPECT_EQ(button->getValue(), 0.0f);
}

TEST_F(ControlsTest, MouseOutsideTheMouseableAreaIsIgnored) {
    CBitmap* strip = kittest::makeStrip(20, 20, {kRed, kGreen});
    auto* button = new COnOffButton(CRect(20, 20, 40, 40), &listener, 31, strip);
    strip->forget();
    frame->addView(button);
    // The area ends at x = 25, inside the button. A click at 30 hits the button but not the area,
    // while one at 22 hits both.
    frame->setMouseableArea(CRect(0, 0, 25, 120));
    click(30, 30);
    EXPECT_EQ(button->getValue(), 0.0f);
    click(22, 30);
    EXPECT_EQ(button->getValue(), 1.0f);
    frame->setMouseEnabled(false);
    click(22, 30);
    // A click that got through would have toggled the button back to 0.
    EXPECT_EQ(button->getValue(), 1.0f);
}

TEST_F(ControlsTest, ValuesSetByTheProgramAreDrawnAtIdleWithoutReports) {
    CBitmap* strip = kittest::makeStrip(20, 20, {kRed, kGreen});
    auto* button = new COnOffButton(CRect(20, 20, 40, 40), &listener, 31, strip);
    strip->forget();
    frame->addView(button);
    frame->idle();
    button->setValue(1.0f);
    EXPECT_TRUE(button->isDirty());
    // Read without pixel(), whose idle call would already have painted the new value.
    EXPECT_TRUE(sameColour(frame->getPixel(30, 30), kRed));
    frame->idle();
    EXPECT_FALSE(button->isDirty());
    EXPECT_TRUE(sameColour(frame->getPixel(30, 30), kGreen));
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(ControlsTest, OverlappingViewsAreDrawnWholeAfterAChange) {
    CBitmap* strip = kittest::makeStrip(20, 20, {kRed, kGreen});
    auto* lower = new COnOffButton(CRect(20, 20, 40, 40), &listener, 31, strip);
    auto* upper = new COnOffButton(CRect(30, 30, 50, 50), &listener, 32, strip);
    strip->forget();
    frame->addView(lower);
    frame->addView(upper);
    frame->idle();
    // Both change; the upper one is drawn first over part of the lower one.
    upper->setValue(1.0f);
    lower->setValue(1.0f);
    frame->invalidate(upper->getViewRect());
    // Only the overlap from (30, 30) to (40, 40) of the lower button lies in the redrawn area. It
    // must stay dirty, or idle would skip it and leave the rest red.
    EXPECT_TRUE(lower->isDirty());
    frame->idle();
    EXPECT_FALSE(lower->isDirty());
    // Each point lies in one button only, (22, 22) in the lower and (45, 45) in the upper, so each
    // repaint is checked separately.
    EXPECT_TRUE(sameColour(frame->getPixel(22, 22), kGreen));
    EXPECT_TRUE(sameColour(frame->getPixel(45, 45), kGreen));
}

}  // namespace

// The editor window as open() builds it from the layout table
// (resources/EditorLayout.h): every control at its rectangle with its bitmap,
// inside the window and clear of every other control, the menus with their
// lists, colours and columns, the display's first lines, and the window size
// the host is told before the first opening.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "EditorTestSupport.h"
#include "editions/EditionTraits.h"
#include "resources/EditorBitmaps.h"
#include "resources/EditorLayout.h"
#include "support/TempFolder.h"

namespace {

using editortest::EditorBench;
using panel::ControlKind;
using panel::PanelControl;

// Width and height of a control or bitmap, used to work out expected rectangles from the bitmaps
// instead of from the layout table.
struct Size {
    CCoord w;
    CCoord h;
};

// An unknown id records a failure without stopping the test, since the fatal assertions cannot be
// used in a function that returns a value. The caller goes on with an empty size.
Size bitmapSize(int32_t id) {
    for (const EditorBitmapInfo& b : kEditorBitmaps)
        if (b.id == id) return {b.width, b.height};
    ADD_FAILURE() << "no bitmap " << id;
    return {0, 0};
}

// The table stores a position and a size, while CRect takes left, top, right and bottom, with
// right and bottom just outside the area.
CRect rectOf(const PanelControl& c) { return CRect(c.x, c.y, c.x + c.w, c.y + c.h); }

// The columns of the step buttons and step LEDs: 59 + (int)(i x 15.85) and
// 62 + (int)(i x 15.8) in single precision.
const CCoord kStepX[16] = {59, 74, 90, 106, 122, 138, 154, 169, 185, 201, 217, 233, 249, 265, 280, 296};
// Kept as written-out numbers so that the test does not repeat the editor's arithmetic. Some
// products are whole, such as 5 x 15.8 = 79 for column 141, and there a rounding slightly
// downwards would move the LED by one pixel.
const CCoord kLedX[16] = {62, 77, 93, 109, 125, 141, 156, 172, 188, 204, 220, 235, 251, 267, 283, 299};

// The list each parameter menu shows.
struct MenuList {
    long tag;
    NameList list;
    long count;
};
// The sixteen parameter menus by tag. Some lists serve two menus, such as FilterList for tags 0
// and 3. The program menu takes its entries from the program table and has a test of its own.
const MenuList kMenuLists[] = {
    {0, FilterList, 58},     {3, FilterList, 58},    {7, DistList, 12},         {6, RoutingList, 8},
    {25, DelayList, 18},     {23, EnvDestList, 17},  {15, LFO1DestList, 18},    {20, LFO2DestList, 18},
    {13, LFOShapeList, 15},  {18, LFOShapeList, 15}, {12, LFOSyncList, 25},     {17, LFOSyncList, 25},
    {26, DelaySyncList, 12}, {27, StepSyncList, 25}, {30, LFOStepDestList, 21}, {28, StepShapeList, 20},
};

// Alpha counts too, so a colour that differs only in opacity is reported.
bool sameColour(const CColor& a, const CColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}
std::string colourText(const CColor& c) {
    // The longest text, four values of 255, takes 20 characters and the terminator.
    char out[40];
    std::snprintf(out, sizeof out, "(%d, %d, %d, %d)", c.red, c.green, c.blue, c.alpha);
    return out;
}
// A macro, so that a failure is reported at the line of the check. On a failure the arguments are
// evaluated again for the message, so they must have no side effects.
#define EXPECT_COLOUR(actual, expected) \
    EXPECT_TRUE(sameColour(actual, expected)) << colourText(actual) << " vs " << colourText(expected)

class EditorLayout : public testing::Test {
protected:
    // Each test gets a newly opened window. If opening fails, the fatal assertion here keeps the
    // test body from running against missing views.
    void SetUp() override { ASSERT_TRUE(bench.open()); }
    EditorBench bench;
};

// Uses a bench of its own instead of the fixture, which would already have opened the window. The
// size is asked for before opening and again after closing, and must be the same both times.
TEST(EditorWindow, RectangleBeforeFirstOpenIsTheBackgroundBitmapSize) {
    EditorBench bench;
    EXPECT_NE(bench.engine->getAeffect()->flags & effFlagsHasEditor, 0);
    // The caller passes the address of a pointer, and the effect points it at a rectangle; nothing
    // is copied into storage of the test.
    ERect* rect = nullptr;
    ASSERT_EQ(bench.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    const Size background = bitmapSize(128);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, background.h);
    EXPECT_EQ(rect->right, background.w);
    // Lower limits, so that a background bitmap swapped for a smaller one fails here and not only
    // through controls outside the window.
    EXPECT_GE(background.w, 580);
    EXPECT_GE(background.h, 372);

    ASSERT_TRUE(bench.open());
    CRect frameSize;
    bench.frame()->getViewSize(frameSize);
    EXPECT_EQ(frameSize, CRect(0, 0, background.w, background.h));
    bench.close();
    ASSERT_EQ(bench.dispatch(effEditGetRect, 0, 0, &rect), 1);
    EXPECT_EQ(rect->right, background.w);
    EXPECT_EQ(rect->bottom, background.h);
}

TEST_F(EditorLayout, EveryControlSitsAtItsRectangleWithItsBitmap) {
    for (const PanelControl& p : panel::kControls) {
        // Menus, LEDs and the display are checked in their own tests. The LEDs could not be looked
        // up here anyway: they all carry tag 0, which is also the tag of a menu.
        if (p.kind == ControlKind::Menu || p.kind == ControlKind::Led || p.kind == ControlKind::Display) continue;
        SCOPED_TRACE("tag " + std::to_string(p.tag));
        CControl* c = bench.control(p.tag);
        ASSERT_NE(c, nullptr);
        // The size each kind of control has, and the resource its background shows.
        Size size{};
        // The table's bitmap is the expected background unless the kind says otherwise, as it does
        // for the knobs.
        int32_t background = p.bitmap;
        switch (p.kind) {
            case ControlKind::BigKnob:
            case ControlKind::SmallKnob: {
                auto* knob = dynamic_cast<CKnob*>(c);
                ASSERT_NE(knob, nullptr);
                const bool big = p.kind == ControlKind::BigKnob;
                size = big ? Size{40, 40} : Size{26, 26};
                ASSERT_NE(knob->getHandleBitmap(), nullptr);
                // The knob's moving part is a separate bitmap for each size, while its background
                // is the window's own picture.
                EXPECT_EQ(knob->getHandleBitmap()->getResourceID(), big ? 131 : 133);
                EXPECT_EQ(knob->getInsetValue(), 6);
                EXPECT_TRUE(knob->getTransparency());
                background = 128;
                break;
            }
            case ControlKind::Rocker:
                ASSERT_NE(dynamic_cast<CRockerSwitch*>(c), nullptr);
                // The bitmap stacks three states on top of each other, and the control shows one
                // of them, so it is a third of the bitmap's height.
                size = {bitmapSize(130).w, bitmapSize(130).h / 3};
                EXPECT_EQ(p.bitmap, 130);
                break;
            case ControlKind::KickButton:
                ASSERT_NE(dynamic_cast<CKickButton*>(c), nullptr);
                // Two states are stacked here, released and pressed, so the control has half the
                // bitmap's height.
                size = {bitmapSize(p.bitmap).w, bitmapSize(p.bitmap).h / 2};
                break;
            case ControlKind::FileButton:
                ASSERT_NE(dynamic_cast<CKickButton*>(c), nullptr);
                // The size is fixed, not derived: these buttons use the whole window background as
                // their bitmap and are just a small area of it.
                size = {32, 12};
                EXPECT_TRUE(c->getTransparency());
                EXPECT_EQ(p.bitmap, 128);
                break;
            case ControlKind::Credits: {
                auto* splash = dynamic_cast<CSplashScreen*>(c);
                ASSERT_NE(splash, nullptr);
                size = {60, 60};
                // Right after opening, only the small click area is in place and the credits
                // picture is not up yet.
                EXPECT_FALSE(splash->isShown());
                EXPECT_EQ(splash->getBitmapTransparency(), 255);
                EXPECT_EQ(p.bitmap, 132);
                break;
            }
            // A kind added to the table without a check here fails instead of passing unnoticed.
            default:
                ADD_FAILURE() << "a control kind without a check";
                break;
        }
        // The first check takes the size from the bitmaps or the fixed sizes above, the second
        // from the table. Together they make the table agree with the bitmaps.
        EXPECT_EQ(c->getViewRect(), CRect(p.x, p.y, p.x + size.w, p.y + size.h));
        EXPECT_EQ(c->getViewRect(), rectOf(p));
        ASSERT_NE(c->getBackground(), nullptr);
        EXPECT_EQ(c->getBackground()->getResourceID(), background);
        EXPECT_EQ(c->getListener(), bench.editor());
    }
    // The kick buttons show their own bitmaps: copy, paste, default and random.
    EXPECT_EQ(panel::controlByTag(kTagCopy).bitmap, 139);
    EXPECT_EQ(panel::controlByTag(kTagPaste).bitmap, 138);
    EXPECT_EQ(panel::controlByTag(kTagDefault).bitmap, 137);
    EXPECT_EQ(panel::controlByTag(kTagRandom).bitmap, 136);
}

TEST_F(EditorLayout, StepButtonsAndLedsSitOnTheirColumns) {
    const Size step = bitmapSize(135);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        // The sixteen step buttons have the consecutive tags 31 to 46, in step order.
        auto* button = dynamic_cast<COnOffButton*>(bench.control(31 + i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getViewRect(), CRect(kStepX[i], 275, kStepX[i] + step.w, 275 + step.h / 2));
        EXPECT_EQ(button->getBackground()->getResourceID(), 135);
        EXPECT_EQ(bench.editor()->stepButtons[i], button);
    }

    const Size led = bitmapSize(129);
    // Corner positions of the LEDs: sixteen computed columns in the row at 259, plus the ones
    // listed in the table. As a set drops duplicates, a size of 18 also shows that no two share a
    // place.
    std::set<std::pair<CCoord, CCoord>> expected;
    for (CCoord x : kLedX) expected.insert({x, 259});
    for (const PanelControl& c : panel::kControls)
        if (c.kind == ControlKind::Led) expected.insert({c.x, c.y});
    EXPECT_EQ(expected.size(), 18u);
    std::set<std::pair<CCoord, CCoord>> found;
    for (CMovieBitmap* m : bench.all<CMovieBitmap>()) {
        const CRect& r = m->getViewRect();
        EXPECT_EQ(r.width(), led.w);
        // One frame of the LED strip is 12 high, whatever the height of the whole bitmap.
        EXPECT_EQ(r.height(), 12);
        EXPECT_EQ(m->getTag(), 0);
        EXPECT_EQ(m->getBackground()->getResourceID(), 129);
        found.insert({r.left, r.top});
    }
    EXPECT_EQ(found, expected);
    // The set above ignores order, so this checks that each array index belongs to its own column;
    // otherwise a step could light the wrong LED.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bench.editor()->stepLeds[i]->getViewRect().left, kLedX[i]);
}

TEST_F(EditorLayout, DisplaySitsAtItsPlaceWithTheBuildersLines) {
    auto scopes = bench.all<CScope>();
    ASSERT_EQ(scopes.size(), 1u);
    CScope* scope = scopes[0];
    EXPECT_EQ(scope, bench.editor()->display);
    const Size display = bitmapSize(134);
    const PanelControl& place = panel::firstOf(ControlKind::Display);
    // The table gives the position and the bitmap gives the size, so a new display bitmap moves
    // the expected edges with it.
    EXPECT_EQ(scope->getViewRect(), CRect(place.x, place.y, place.x + display.w, place.y + display.h));
    EXPECT_EQ(scope->width, 134);
    EXPECT_EQ(scope->mode, 2);
    EXPECT_STREQ(scope->textLines[0], "");
    EXPECT_STREQ(scope->textLines[1], "Version: v3.3 full");
    // Only the prefix is compared, so any tip text passes.
    EXPECT_EQ(std::strncmp(scope->textLines[2], "Tip: ", 5), 0) << scope->textLines[2];
    EXPECT_TRUE(scope->showText);
}

TEST_F(EditorLayout, WindowHoldsExactlyTheControlsOfTheLayout) {
    // display, 15 knobs, 16 + 1 menus, 16 step buttons, 18 LEDs, 5 rockers,
    // 4 kick buttons, 4 file buttons, the credits view.
    EXPECT_EQ(bench.views().size(), 81u);
    // The step buttons and step LEDs are not rows of the table but are added per step, hence two
    // extra views for each step.
    EXPECT_EQ(bench.views().size(), panel::kControls.size() + 2 * panel::kStepCount);
    EXPECT_EQ(bench.all<CKnob>().size(), 15u);
    EXPECT_EQ(bench.all<COptionMenu>().size(), 17u);
    EXPECT_EQ(bench.all<COnOffButton>().size(), 16u);
    EXPECT_EQ(bench.all<CRockerSwitch>().size(), 5u);
    // The four file buttons are of the same class as the four kick buttons, so both groups are
    // counted together.
    EXPECT_EQ(bench.all<CKickButton>().size(), 8u);
    EXPECT_EQ(bench.all<CSplashScreen>().size(), 1u);
    // Parameter 47 has no control; tag 47 is the random-patch button.
    EXPECT_NE(dynamic_cast<CKickButton*>(bench.control(47)), nullptr);
}

TEST_F(EditorLayout, EveryViewLiesInsideTheWindowAndClearOfEveryOther) {
    CRect window;
    bench.frame()->getViewSize(window);
    const std::vector<CView*> views = bench.views();
    for (size_t i = 0; i < views.size(); ++i) {
        const CRect a = views[i]->getViewRect();
        CRect inside = a;
        // Clips the copy to the window. A rectangle that already lies inside comes back unchanged,
        // so any difference means the view sticks out.
        inside.bound(window);
        EXPECT_EQ(inside, a) << "view " << i;
        EXPECT_GT(a.width(), 0) << "view " << i;
        EXPECT_GT(a.height(), 0) << "view " << i;
        for (size_t j = i + 1; j < views.size(); ++j) {
            const CRect b = views[j]->getViewRect();
            // Right and bottom edges are exclusive, so views may touch: one ending at x = 100 and
            // the next starting at 100 do not overlap.
            const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
            EXPECT_FALSE(overlap) << "views " << i << " and " << j << ": " << testing::PrintToString(a) << " and "
                                  << testing::PrintToString(b);
        }
    }
}

TEST_F(EditorLayout, KnobsAndFileButtonsShowTheWindowBackgroundUnderThemselves) {
    bench.idle();
    CBitmap* background = bench.editor()->backgroundBitmap;
    // Reference picture: the background alone, drawn at the window's size, so the same coordinates
    // can be read from it and from the frame.
    COffscreenContext plain(nullptr, background->getWidth(), background->getHeight());
    background->draw(&plain, CRect(0, 0, background->getWidth(), background->getHeight()));
    auto samePixel = [&](CCoord x, CCoord y) {
        const CColor a = bench.frame()->getPixel(x, y);
        const CColor b = plain.getPixel(x, y);
        // Alpha is left out, as only the visible colour matters for this comparison.
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    };
    for (const PanelControl& p : panel::kControls) {
        const bool knob = p.kind == ControlKind::BigKnob || p.kind == ControlKind::SmallKnob;
        if (p.kind != ControlKind::FileButton && !knob) continue;
        SCOPED_TRACE("tag " + std::to_string(p.tag));
        const CRect r = bench.control(p.tag)->getViewRect();
        if (!knob) {
            // A file button draws nothing of its own when released, so every pixel must match. The
            // fatal assertion stops at the first difference instead of reporting hundreds.
            for (CCoord y = r.top; y < r.bottom; ++y)
                for (CCoord x = r.left; x < r.right; ++x) ASSERT_TRUE(samePixel(x, y)) << x << ", " << y;
        } else {
            // The handle never reaches the corners of the knob's square.
            EXPECT_TRUE(samePixel(r.left + 1, r.top + 1));
            // With the right edge exclusive, right - 2 is one pixel in from the last column,
            // matching left + 1 on the other side. The bottom is treated the same way.
            EXPECT_TRUE(samePixel(r.right - 2, r.top + 1));
            EXPECT_TRUE(samePixel(r.left + 1, r.bottom - 2));
            EXPECT_TRUE(samePixel(r.right - 2, r.bottom - 2));
        }
    }
}

TEST_F(EditorLayout, MenusHoldTheirListsInColumnsOf24WithTheirColours) {
    for (const MenuList& row : kMenuLists) {
        SCOPED_TRACE("menu " + std::to_string(row.tag));
        // The position and grey come from the table, while the width of 53 and height of 11 are
        // the same for all parameter menus.
        const PanelControl& place = panel::controlByTag(static_cast<int32_t>(row.tag));
        ASSERT_EQ(place.kind, ControlKind::Menu);
        auto* menu = dynamic_cast<COptionMenu*>(bench.control(row.tag));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getViewRect(), CRect(place.x, place.y, place.x + 53, place.y + 11));
        EXPECT_EQ(menu->getBackground(), nullptr);
        ASSERT_EQ(menu->getNbEntries(), row.count);
        // Order matters as well as content, because an entry's position is what a menu reports as
        // its choice.
        for (long i = 0; i < row.count; ++i) EXPECT_STREQ(menu->getEntryText(i), row.list[i]);
        EXPECT_EQ(menu->getNbItemsPerColumn(), 24);
        // Rounds up to full columns: 58 entries give 81 / 24 = 3, 25 entries give 2, and 18
        // entries give 1.
        EXPECT_EQ(menu->getNbColumns(), (row.count + 23) / 24);
        EXPECT_EQ(menu->getStyle(), 0x404);
        EXPECT_EQ(menu->getFont(), kNormalFontSmaller);
        EXPECT_EQ(menu->getFontSize(), 9);

        const panel::Rgb grey = place.menuColour;
        const CColor c(grey.r, grey.g, grey.b, 255);
        // For greys below 116 the difference is negative, and the cast brings it back into 0 to
        // 255. A grey of 75 gives -41, which becomes 215, so dark menus get light text.
        const CColor text(static_cast<unsigned char>(grey.r - 116), static_cast<unsigned char>(grey.g - 116),
                          static_cast<unsigned char>(grey.b - 116), 255);
        // Whole-number division drops the remainder, so 75 gives 37.
        const CColor half(grey.r / 2, grey.g / 2, grey.b / 2, 255);
        EXPECT_COLOUR(menu->getBackColor(), c);
        EXPECT_COLOUR(menu->getFrameColor(), c);
        EXPECT_COLOUR(menu->getFontColor(), text);
        EXPECT_COLOUR(menu->getShadowColor(), half);
        COptionMenuScheme* scheme = menu->getScheme();
        ASSERT_NE(scheme, nullptr);
        // The scheme colours the opened list, and the calls above colour the closed menu.
        // Background and text must match between the two; the halved grey marks both the selected
        // row and disabled entries.
        EXPECT_COLOUR(scheme->getBackgroundColor(), c);
        EXPECT_COLOUR(scheme->getSelectionColor(), half);
        EXPECT_COLOUR(scheme->getTextColor(), text);
        EXPECT_COLOUR(scheme->getHiliteTextColor(), CColor(255, 255, 255, 255));
        EXPECT_COLOUR(scheme->getDisableTextColor(), half);
        // One scheme per menu, held by the menu alone.
        EXPECT_EQ(scheme->getNbReference(), 1);
    }
}

TEST_F(EditorLayout, MenuTextColourWrapsModulo256) {
    // Grey 114 gives 254; grey 55 (the program menu) gives 195.
    auto* filter = dynamic_cast<COptionMenu*>(bench.control(0));
    ASSERT_NE(filter, nullptr);
    EXPECT_COLOUR(filter->getFontColor(), CColor(254, 254, 254, 255));
    EXPECT_COLOUR(filter->getShadowColor(), CColor(57, 57, 57, 255));
    auto* program = dynamic_cast<COptionMenu*>(bench.control(kTagProgramMenu));
    ASSERT_NE(program, nullptr);
    EXPECT_COLOUR(program->getFontColor(), CColor(195, 195, 195, 255));
    EXPECT_COLOUR(program->getShadowColor(), CColor(27, 27, 27, 255));
    EXPECT_COLOUR(program->getBackColor(), CColor(55, 55, 55, 255));
    // The one grey that differs per component: (74, 75, 75) gives (214, 215, 215).
    auto* lfo1Dest = dynamic_cast<COptionMenu*>(bench.control(15));
    ASSERT_NE(lfo1Dest, nullptr);
    EXPECT_COLOUR(lfo1Dest->getFontColor(), CColor(214, 215, 215, 255));
    // Halving hides the difference between the components: 74 and 75 both give 37.
    EXPECT_COLOUR(lfo1Dest->getShadowColor(), CColor(37, 37, 37, 255));
}

TEST_F(EditorLayout, ProgramMenuListsEveryProgramInColumnsOf24) {
    auto* menu = dynamic_cast<COptionMenu*>(bench.control(kTagProgramMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, bench.editor()->programMenu);
    EXPECT_EQ(menu->getViewRect(), rectOf(panel::controlByTag(kTagProgramMenu)));
    EXPECT_EQ(menu->getViewRect().width(), 123);
    EXPECT_EQ(menu->getViewRect().height(), 13);
    ASSERT_EQ(menu->getNbEntries(), kNumPrograms);
    // Compared with the engine's own table, so the menu must have been filled from the current
    // names when the window opened.
    for (int32_t p = 0; p < kNumPrograms; ++p) EXPECT_STREQ(menu->getEntryText(p), bench.engine->programs[p].name);
    EXPECT_EQ(menu->getNbItemsPerColumn(), 24);
    // Seven columns of 24 are right for 145 to 168 programs; a change of the program count outside
    // that range changes this number.
    EXPECT_EQ(menu->getNbColumns(), 7);
    EXPECT_EQ(menu->getCurrent(), 0);
    EXPECT_EQ(menu->getStyle(), 0x404);
}

// In this mode a straight drag changes the value, so drags injected at a knob do not depend on the
// angle around its centre.
TEST_F(EditorLayout, KnobsTurnLinearly) { EXPECT_EQ(bench.editor()->getKnobMode(), kLinearMode); }

// Saves the window's picture to a file through the host's dispatcher, reads it back as a bitmap
// and compares its size with the background. After closing, the same request must answer 0.
TEST_F(EditorLayout, PictureIsSavedThroughTheVendorRequestOnlyWhileOpen) {
    testsupport::TempFolder folder("cordane-layout");
    const std::string path = folder.file("picture.png");
    // The dispatcher's pointer argument is not const, although here it only carries a file name.
    char* p = const_cast<char*>(path.c_str());
    bench.idle();
    EXPECT_EQ(bench.dispatch(effVendorSpecific, kVendorCordane, kVendorSaveEditorImage, p), 1);
    CBitmap* saved = nullptr;
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::vector<unsigned char> bytes;
        // The character is held in an int, so that a byte of 255 inside the picture is not taken
        // for the end of the file.
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
        saved = new CBitmap(bytes.data(), bytes.size());
    }
    EXPECT_EQ(saved->getWidth(), bitmapSize(128).w);
    EXPECT_EQ(saved->getHeight(), bitmapSize(128).h);
    // Bitmaps are reference counted, so the reference from new is given up here instead of with
    // delete.
    saved->forget();
    std::remove(path.c_str());  // the closed window must not write it again
    bench.close();
    EXPECT_EQ(bench.dispatch(effVendorSpecific, kVendorCordane, kVendorSaveEditorImage, p), 0);
}

}  // namespace

// The editor window as open() builds it: every control at its rectangle with
// its bitmap, the menus with their lists, colours and columns, the display's
// first lines, and the window size the host is told before the first opening.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "EditorTestSupport.h"
#include "editions/EditionTraits.h"
#include "resources/EditorBitmaps.h"

namespace {

using editortest::EditorBench;

struct Size {
    CCoord w;
    CCoord h;
};

Size bitmapSize(int32_t id) {
    for (const EditorBitmapInfo& b : kEditorBitmaps)
        if (b.id == id) return {b.width, b.height};
    ADD_FAILURE() << "no bitmap " << id;
    return {0, 0};
}

enum class Kind { BigKnob, SmallKnob, Step, Rocker, Kick, File, Credits };

struct Placed {
    long tag;
    Kind kind;
    CCoord x;
    CCoord y;
    int32_t bitmap;  // resource number of the control's background
};

// The layout table, control by control.
const Placed kLayout[] = {
    {1, Kind::BigKnob, 122, 11, 128},     {4, Kind::BigKnob, 122, 76, 128},     {2, Kind::SmallKnob, 189, 19, 128},
    {5, Kind::SmallKnob, 189, 83, 128},   {8, Kind::SmallKnob, 463, 80, 128},   {9, Kind::SmallKnob, 556, 21, 128},
    {10, Kind::SmallKnob, 556, 80, 128},  {11, Kind::SmallKnob, 46, 148, 128},  {14, Kind::SmallKnob, 236, 148, 128},
    {16, Kind::SmallKnob, 46, 207, 128},  {19, Kind::SmallKnob, 236, 207, 128}, {21, Kind::SmallKnob, 385, 148, 128},
    {22, Kind::SmallKnob, 431, 148, 128}, {24, Kind::SmallKnob, 503, 148, 128}, {29, Kind::SmallKnob, 492, 266, 128},
    {102, Kind::Rocker, 83, 143, 130},    {103, Kind::Rocker, 83, 201, 130},    {104, Kind::Rocker, 333, 261, 130},
    {105, Kind::Rocker, 509, 203, 130},   {110, Kind::Rocker, 50, 321, 130},    {47, Kind::Kick, 436, 321, 136},
    {106, Kind::Kick, 402, 321, 137},     {107, Kind::Kick, 333, 321, 139},     {108, Kind::Kick, 368, 321, 138},
    {111, Kind::File, 264, 322, 128},     {112, Kind::File, 299, 322, 128},     {113, Kind::File, 264, 340, 128},
    {114, Kind::File, 299, 340, 128},     {152, Kind::Credits, 520, 312, 132},
};

const CCoord kStepX[16] = {59, 74, 90, 106, 122, 138, 154, 169, 185, 201, 217, 233, 249, 265, 280, 296};
const CCoord kLedX[16] = {62, 77, 93, 109, 125, 141, 156, 172, 188, 204, 220, 235, 251, 267, 283, 299};

struct MenuRow {
    long tag;
    CCoord x;
    CCoord y;
    NameList list;
    long count;
    unsigned char grey[3];
};

const MenuRow kMenuRows[] = {
    {0, 56, 29, FilterList, 58, {114, 114, 114}},     {3, 56, 92, FilterList, 58, {107, 107, 107}},
    {7, 446, 29, DistList, 12, {56, 56, 56}},         {6, 217, 59, RoutingList, 8, {100, 100, 100}},
    {25, 537, 156, DelayList, 18, {36, 36, 36}},      {23, 392, 218, EnvDestList, 17, {49, 49, 49}},
    {15, 275, 155, LFO1DestList, 18, {74, 75, 75}},   {20, 275, 213, LFO2DestList, 18, {64, 64, 64}},
    {13, 174, 155, LFOShapeList, 15, {92, 92, 92}},   {18, 174, 213, LFOShapeList, 15, {78, 78, 78}},
    {12, 110, 155, LFOSyncList, 25, {92, 92, 92}},    {17, 110, 213, LFOSyncList, 25, {78, 78, 78}},
    {26, 537, 213, DelaySyncList, 12, {33, 33, 33}},  {27, 362, 272, StepSyncList, 25, {46, 46, 46}},
    {30, 528, 272, LFOStepDestList, 21, {30, 30, 30}}, {28, 426, 272, StepShapeList, 20, {41, 41, 41}},
};

bool sameColour(const CColor& a, const CColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}
std::string colourText(const CColor& c) {
    char out[40];
    std::snprintf(out, sizeof out, "(%d, %d, %d, %d)", c.red, c.green, c.blue, c.alpha);
    return out;
}
#define EXPECT_COLOUR(actual, expected) EXPECT_TRUE(sameColour(actual, expected)) << colourText(actual) << " vs " << colourText(expected)

class EditorLayout : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(bench.open()); }
    EditorBench bench;
};

TEST(EditorWindow, RectangleBeforeFirstOpenIsTheBackgroundBitmapSize) {
    EditorBench bench;
    EXPECT_NE(bench.engine->getAeffect()->flags & effFlagsHasEditor, 0);
    ERect* rect = nullptr;
    ASSERT_EQ(bench.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    const Size background = bitmapSize(128);
    EXPECT_EQ(rect->top, 0);
    EXPECT_EQ(rect->left, 0);
    EXPECT_EQ(rect->bottom, background.h);
    EXPECT_EQ(rect->right, background.w);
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
    for (const Placed& p : kLayout) {
        SCOPED_TRACE("tag " + std::to_string(p.tag));
        CControl* c = bench.control(p.tag);
        ASSERT_NE(c, nullptr);
        Size size{};
        switch (p.kind) {
            case Kind::BigKnob:
            case Kind::SmallKnob: {
                auto* knob = dynamic_cast<CKnob*>(c);
                ASSERT_NE(knob, nullptr);
                const bool big = p.kind == Kind::BigKnob;
                size = big ? Size{40, 40} : Size{26, 26};
                ASSERT_NE(knob->getHandleBitmap(), nullptr);
                EXPECT_EQ(knob->getHandleBitmap()->getResourceID(), big ? 131 : 133);
                EXPECT_EQ(knob->getInsetValue(), 6);
                EXPECT_TRUE(knob->getTransparency());
                break;
            }
            case Kind::Rocker:
                ASSERT_NE(dynamic_cast<CRockerSwitch*>(c), nullptr);
                size = {bitmapSize(130).w, bitmapSize(130).h / 3};
                break;
            case Kind::Kick:
                ASSERT_NE(dynamic_cast<CKickButton*>(c), nullptr);
                size = {bitmapSize(p.bitmap).w, bitmapSize(p.bitmap).h / 2};
                break;
            case Kind::File:
                ASSERT_NE(dynamic_cast<CKickButton*>(c), nullptr);
                size = {32, 12};
                EXPECT_TRUE(c->getTransparency());
                break;
            case Kind::Credits: {
                auto* splash = dynamic_cast<CSplashScreen*>(c);
                ASSERT_NE(splash, nullptr);
                size = {60, 60};
                EXPECT_FALSE(splash->isShown());
                EXPECT_EQ(splash->getBitmapTransparency(), 255);
                break;
            }
            default:
                break;
        }
        EXPECT_EQ(c->getViewRect(), CRect(p.x, p.y, p.x + size.w, p.y + size.h));
        ASSERT_NE(c->getBackground(), nullptr);
        EXPECT_EQ(c->getBackground()->getResourceID(), p.bitmap);
        EXPECT_EQ(c->getListener(), bench.editor());
    }
}

TEST_F(EditorLayout, StepButtonsAndLedsSitOnTheirColumns) {
    const Size step = bitmapSize(135);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        auto* button = dynamic_cast<COnOffButton*>(bench.control(31 + i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getViewRect(), CRect(kStepX[i], 275, kStepX[i] + step.w, 275 + step.h / 2));
        EXPECT_EQ(button->getBackground()->getResourceID(), 135);
        EXPECT_EQ(bench.editor()->stepButtons[i], button);
    }

    const Size led = bitmapSize(129);
    std::set<std::pair<CCoord, CCoord>> expected;
    for (CCoord x : kLedX) expected.insert({x, 259});
    expected.insert({338, 155});
    expected.insert({338, 214});
    std::set<std::pair<CCoord, CCoord>> found;
    for (CMovieBitmap* m : bench.all<CMovieBitmap>()) {
        const CRect& r = m->getViewRect();
        EXPECT_EQ(r.width(), led.w);
        EXPECT_EQ(r.height(), 12);
        EXPECT_EQ(m->getTag(), 0);
        EXPECT_EQ(m->getBackground()->getResourceID(), 129);
        found.insert({r.left, r.top});
    }
    EXPECT_EQ(found, expected);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bench.editor()->stepLeds[i]->getViewRect().left, kLedX[i]);
}

TEST_F(EditorLayout, DisplaySitsAtItsPlaceWithTheBuildersLines) {
    auto scopes = bench.all<CScope>();
    ASSERT_EQ(scopes.size(), 1u);
    CScope* scope = scopes[0];
    EXPECT_EQ(scope, bench.editor()->display);
    const Size display = bitmapSize(134);
    EXPECT_EQ(scope->getViewRect(), CRect(280, 12, 280 + display.w, 12 + display.h));
    EXPECT_EQ(scope->width, 134);
    EXPECT_EQ(scope->mode, 2);
    EXPECT_STREQ(scope->textLines[0], "");
    EXPECT_STREQ(scope->textLines[1], "Version: v3.3 full");
    EXPECT_EQ(std::strncmp(scope->textLines[2], "Tip: ", 5), 0) << scope->textLines[2];
    EXPECT_TRUE(scope->showText);
}

TEST_F(EditorLayout, WindowHoldsExactlyTheControlsOfTheLayout) {
    // display, 15 knobs, 16 + 1 menus, 16 step buttons, 18 LEDs, 5 rockers,
    // 4 kick buttons, 4 file buttons, the credits view.
    EXPECT_EQ(bench.views().size(), 81u);
    EXPECT_EQ(bench.all<CKnob>().size(), 15u);
    EXPECT_EQ(bench.all<COptionMenu>().size(), 17u);
    EXPECT_EQ(bench.all<COnOffButton>().size(), 16u);
    EXPECT_EQ(bench.all<CRockerSwitch>().size(), 5u);
    EXPECT_EQ(bench.all<CKickButton>().size(), 8u);
    EXPECT_EQ(bench.all<CSplashScreen>().size(), 1u);
    // Parameter 47 has no control; tag 47 is the random-patch button.
    EXPECT_NE(dynamic_cast<CKickButton*>(bench.control(47)), nullptr);
    // Every control lies inside the window.
    CRect window;
    bench.frame()->getViewSize(window);
    for (CView* v : bench.views()) {
        CRect r = v->getViewRect();
        r.bound(window);
        EXPECT_EQ(r, v->getViewRect());
    }
}

TEST_F(EditorLayout, KnobsAndFileButtonsShowTheWindowBackgroundUnderThemselves) {
    bench.idle();
    CBitmap* background = bench.editor()->backgroundBitmap;
    COffscreenContext plain(nullptr, background->getWidth(), background->getHeight());
    background->draw(&plain, CRect(0, 0, background->getWidth(), background->getHeight()));
    auto samePixel = [&](CCoord x, CCoord y) {
        const CColor a = bench.frame()->getPixel(x, y);
        const CColor b = plain.getPixel(x, y);
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    };
    for (const Placed& p : kLayout) {
        if (p.kind != Kind::File && p.kind != Kind::BigKnob && p.kind != Kind::SmallKnob) continue;
        SCOPED_TRACE("tag " + std::to_string(p.tag));
        const CRect r = bench.control(p.tag)->getViewRect();
        if (p.kind == Kind::File) {
            for (CCoord y = r.top; y < r.bottom; ++y)
                for (CCoord x = r.left; x < r.right; ++x) ASSERT_TRUE(samePixel(x, y)) << x << ", " << y;
        } else {
            // The handle never reaches the corners of the knob's square.
            EXPECT_TRUE(samePixel(r.left + 1, r.top + 1));
            EXPECT_TRUE(samePixel(r.right - 2, r.top + 1));
            EXPECT_TRUE(samePixel(r.left + 1, r.bottom - 2));
            EXPECT_TRUE(samePixel(r.right - 2, r.bottom - 2));
        }
    }
}

TEST_F(EditorLayout, MenusHoldTheirListsInColumnsOf24WithTheirColours) {
    for (const MenuRow& row : kMenuRows) {
        SCOPED_TRACE("menu " + std::to_string(row.tag));
        auto* menu = dynamic_cast<COptionMenu*>(bench.control(row.tag));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getViewRect(), CRect(row.x, row.y, row.x + 53, row.y + 11));
        EXPECT_EQ(menu->getBackground(), nullptr);
        ASSERT_EQ(menu->getNbEntries(), row.count);
        for (long i = 0; i < row.count; ++i) EXPECT_STREQ(menu->getEntryText(i), row.list[i]);
        EXPECT_EQ(menu->getNbItemsPerColumn(), 24);
        EXPECT_EQ(menu->getNbColumns(), (row.count + 23) / 24);
        EXPECT_EQ(menu->getStyle(), 0x404);
        EXPECT_EQ(menu->getFont(), kNormalFontSmaller);
        EXPECT_EQ(menu->getFontSize(), 9);

        const CColor c(row.grey[0], row.grey[1], row.grey[2], 255);
        const CColor text(static_cast<unsigned char>(row.grey[0] - 116), static_cast<unsigned char>(row.grey[1] - 116),
                          static_cast<unsigned char>(row.grey[2] - 116), 255);
        const CColor half(row.grey[0] / 2, row.grey[1] / 2, row.grey[2] / 2, 255);
        EXPECT_COLOUR(menu->getBackColor(), c);
        EXPECT_COLOUR(menu->getFrameColor(), c);
        EXPECT_COLOUR(menu->getFontColor(), text);
        EXPECT_COLOUR(menu->getShadowColor(), half);
        COptionMenuScheme* scheme = menu->getScheme();
        ASSERT_NE(scheme, nullptr);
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
    EXPECT_COLOUR(lfo1Dest->getShadowColor(), CColor(37, 37, 37, 255));
}

TEST_F(EditorLayout, ProgramMenuListsEveryProgramInColumnsOf24) {
    auto* menu = dynamic_cast<COptionMenu*>(bench.control(kTagProgramMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu, bench.editor()->programMenu);
    EXPECT_EQ(menu->getViewRect(), CRect(80, 331, 203, 344));
    ASSERT_EQ(menu->getNbEntries(), kNumPrograms);
    for (int32_t p = 0; p < kNumPrograms; ++p) EXPECT_STREQ(menu->getEntryText(p), bench.engine->programs[p].name);
    EXPECT_EQ(menu->getNbItemsPerColumn(), 24);
    EXPECT_EQ(menu->getNbColumns(), 7);
    EXPECT_EQ(menu->getCurrent(), 0);
    EXPECT_EQ(menu->getStyle(), 0x404);
}

TEST_F(EditorLayout, KnobsTurnLinearly) { EXPECT_EQ(bench.editor()->getKnobMode(), kLinearMode); }

TEST_F(EditorLayout, PictureIsSavedThroughTheVendorRequestOnlyWhileOpen) {
    // One file per process: both editions run this test at the same time.
    const std::string path = testing::TempDir() + "editor_layout_picture_" + std::to_string(getpid()) + ".png";
    char* p = const_cast<char*>(path.c_str());
    bench.idle();
    EXPECT_EQ(bench.dispatch(effVendorSpecific, kVendorCordane, kVendorSaveEditorImage, p), 1);
    CBitmap* saved = nullptr;
    {
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::vector<unsigned char> bytes;
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(f);
        saved = new CBitmap(bytes.data(), bytes.size());
    }
    EXPECT_EQ(saved->getWidth(), bitmapSize(128).w);
    EXPECT_EQ(saved->getHeight(), bitmapSize(128).h);
    saved->forget();
    std::remove(path.c_str());
    bench.close();
    EXPECT_EQ(bench.dispatch(effVendorSpecific, kVendorCordane, kVendorSaveEditorImage, p), 0);
}

}  // namespace

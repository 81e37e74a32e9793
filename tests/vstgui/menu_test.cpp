// COptionMenu: entries, columns, the selection rules, the pop-up list and
// how the menu and its list are drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "KitTestSupport.h"
#include "platform/vstgui/vstgui.h"

namespace {

using kittest::RecordingListener;
using kittest::sameColour;
using kittest::TestEditor;

// The caller owns one reference: it either calls forget() or passes the menu to a frame with
// addView, after which the frame releases it. The tag is 3 in every test.
COptionMenu* makeMenu(CControlListener* listener, long entries, CRect where = CRect(20, 20, 73, 31)) {
    auto* menu = new COptionMenu(where, listener, 3, nullptr, nullptr, kCheckStyle | kShadowText);
    menu->setFont(kNormalFontSmaller);
    for (long i = 0; i < entries; ++i) menu->addEntry(("Entry " + std::to_string(i)).c_str());
    return menu;
}

TEST(OptionMenu, EntriesFillColumnsOfItemsPerColumn) {
    struct Case {
        long entries;
        long perColumn;
        long columns;
    } const cases[] = {{159, 24, 7}, {58, 24, 3}, {25, 24, 2}, {24, 24, 1}, {1, 24, 1}, {0, 24, 0}, {5, 0, 5}};
    for (const Case& c : cases) {
        COptionMenu* menu = makeMenu(nullptr, c.entries);
        menu->setNbItemsPerColumn(c.perColumn);
        EXPECT_EQ(menu->getNbEntries(), c.entries);
        EXPECT_EQ(menu->getNbColumns(), c.columns) << c.entries << " / " << c.perColumn;
        menu->forget();
    }
}

TEST(OptionMenu, SelectionRejectsIndicesOutsideTheEntries) {
    COptionMenu* menu = makeMenu(nullptr, 8);
    // Starts away from 0, so a rejected index that reset the selection would be noticed.
    ASSERT_TRUE(menu->setCurrent(5));
    struct Case {
        long index;
        bool accepted;
    } const cases[] = {{-1, false}, {8, false}, {99, false}, {std::numeric_limits<long>::min(), false},
                       {0, true},   {7, true},  {5, true}};
    for (const Case& c : cases) {
        const long before = menu->getCurrent();
        EXPECT_EQ(menu->setCurrent(c.index, true), c.accepted) << c.index;
        EXPECT_EQ(menu->getCurrent(), c.accepted ? c.index : before) << c.index;
        // The control's value follows the selected index, including after a rejected call.
        EXPECT_EQ(menu->getValue(), static_cast<float>(menu->getCurrent()));
    }
    // setValue selects the entry (long)v under the same rule.
    const struct {
        float value;
        // The rows build on each other, since a rejected value leaves the 3 set by the first. -0.5
        // must be rejected before truncation, because (long)-0.5 is 0 and would select the first
        // entry. Converting NaN to long is undefined, so it has to be caught earlier too.
        long current;
    } values[] = {{3.7f, 3}, {8.0f, 3}, {-0.5f, 3}, {std::numeric_limits<float>::quiet_NaN(), 3}, {0.0f, 0}};
    for (const auto& v : values) {
        menu->setValue(v.value);
        EXPECT_EQ(menu->getCurrent(), v.current) << v.value;
    }
    menu->forget();
}

TEST(OptionMenu, EntryTextsAreKeptVerbatim) {
    COptionMenu* menu = makeMenu(nullptr, 0);
    // A leading dash has no special meaning here; such texts are neither shortened nor turned into
    // separators.
    EXPECT_TRUE(menu->addEntry("->fb delay"));
    EXPECT_TRUE(menu->addEntry("-"));
    // A null text adds nothing, so the menu still has two entries and index 2 is past the end
    // below.
    EXPECT_FALSE(menu->addEntry(nullptr));
    char text[256];
    ASSERT_TRUE(menu->getEntry(0, text));
    EXPECT_STREQ(text, "->fb delay");
    ASSERT_TRUE(menu->getEntry(1, text));
    EXPECT_STREQ(text, "-");
    EXPECT_TRUE(menu->setEntry(1, "Renamed"));
    EXPECT_FALSE(menu->setEntry(2, "past the end"));
    EXPECT_FALSE(menu->setEntry(-1, "before the start"));
    EXPECT_FALSE(menu->getEntry(2, text));
    // A failed getEntry empties the buffer, so the caller never sees the text of an earlier call.
    EXPECT_STREQ(text, "");
    menu->setCurrent(1);
    EXPECT_EQ(menu->getCurrent(text), 1);
    EXPECT_STREQ(text, "Renamed");
    const std::string longText(400, 'x');
    menu->setEntry(0, longText.c_str());
    ASSERT_TRUE(menu->getEntry(0, text));
    // Texts are cut to 255 characters plus the terminator, so buffers passed to getEntry need room
    // for 256.
    EXPECT_EQ(std::string(text), std::string(255, 'x'));
    menu->forget();
}

class MenuPopupTest : public testing::Test {
protected:
    void SetUp() override {
        frame = new CFrame(CRect(0, 0, 300, 200), nullptr, &editor);
        frame->setBackgroundColor(CColor(0, 0, 0));
    }
    // Runs before the members are destroyed, so views that still point to the listener or the
    // editor are gone first.
    void TearDown() override { delete frame; }
    // Press and release at the same point. On a closed menu the press opens the list and the
    // release over the menu leaves it open; on an entry the pair chooses it.
    void click(CPoint at) {
        frame->injectMouse(kMouseDown, at, kLButton);
        frame->injectMouse(kMouseUp, at, 0);
    }
    static CPoint centre(const CRect& r) { return CPoint(r.left + r.width() / 2, r.top + r.height() / 2); }

    TestEditor editor;
    RecordingListener listener;
    CFrame* frame = nullptr;
};

TEST_F(MenuPopupTest, ListRunsDownColumnsAndAClickChooses) {
    COptionMenu* menu = makeMenu(&listener, 58);
    menu->setNbItemsPerColumn(24);
    frame->addView(menu);
    click(CPoint(30, 25));
    ASSERT_EQ(frame->getOpenMenu(), menu);
    // Opening the list is not a change, so the listener hears nothing yet.
    EXPECT_TRUE(listener.reports.empty());
    CRect first, last, next, end;
    ASSERT_TRUE(frame->getOpenMenuEntryRect(0, first));
    ASSERT_TRUE(frame->getOpenMenuEntryRect(23, last));
    ASSERT_TRUE(frame->getOpenMenuEntryRect(24, next));
    ASSERT_TRUE(frame->getOpenMenuEntryRect(57, end));
    // The failed call must leave its rectangle alone, because `end` is still compared as the one
    // of entry 57 below.
    EXPECT_FALSE(frame->getOpenMenuEntryRect(58, end));
    EXPECT_EQ(last.left, first.left);
    EXPECT_EQ(last.top, first.top + 23 * first.height());
    EXPECT_EQ(next.top, first.top);
    EXPECT_EQ(next.left, first.left + first.width());
    // 57 = 2 * 24 + 9, so the last entry lies in the third column, two column widths from the
    // first.
    EXPECT_EQ(end.left, first.left + 2 * first.width());

    click(centre(next));
    EXPECT_EQ(frame->getOpenMenu(), nullptr);
    EXPECT_EQ(menu->getCurrent(), 24);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].tag, 3);
    EXPECT_EQ(listener.reports[0].value, 24.0f);
    // The choice is wrapped in a single edit gesture for tag 3, which the recorder lists as 3 and
    // -4.
    EXPECT_EQ(editor.gestures, (std::vector<long>{3, -4}));
}

TEST_F(MenuPopupTest, ClickOutsideClosesWithoutAChange) {
    COptionMenu* menu = makeMenu(&listener, 10);
    // Selecting from code does not notify the listener: its reports are still empty at the end of
    // the test.
    menu->setCurrent(4);
    frame->addView(menu);
    click(CPoint(30, 25));
    ASSERT_EQ(frame->getOpenMenu(), menu);
    click(CPoint(290, 5));
    EXPECT_EQ(frame->getOpenMenu(), nullptr);
    EXPECT_EQ(menu->getCurrent(), 4);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_TRUE(editor.gestures.empty());
}

TEST_F(MenuPopupTest, PressDragReleaseChooses) {
    COptionMenu* menu = makeMenu(&listener, 10);
    frame->addView(menu);
    // The list opens on the press itself, before any release, which lets one held stroke open,
    // drag and choose.
    frame->injectMouse(kMouseDown, CPoint(30, 25), kLButton);
    ASSERT_EQ(frame->getOpenMenu(), menu);
    CRect entry;
    ASSERT_TRUE(frame->getOpenMenuEntryRect(6, entry));
    // The button is still held during the move, and the release that follows over the entry makes
    // the choice.
    frame->injectMouse(kMouseMoved, centre(entry), kLButton);
    frame->injectMouse(kMouseUp, centre(entry), 0);
    EXPECT_EQ(frame->getOpenMenu(), nullptr);
    EXPECT_EQ(menu->getCurrent(), 6);
    EXPECT_EQ(listener.reports.size(), 1u);
}

TEST_F(MenuPopupTest, ListSitsAboveWhenThereIsNoRoomBelow) {
    // The menu ends at 191 in a frame 200 high, which leaves 9 rows below it, too few for ten
    // entries.
    COptionMenu* menu = makeMenu(&listener, 10, CRect(20, 180, 73, 191));
    frame->addView(menu);
    click(CPoint(30, 185));
    CRect first, last;
    ASSERT_TRUE(frame->getOpenMenuEntryRect(0, first));
    ASSERT_TRUE(frame->getOpenMenuEntryRect(9, last));
    // The list must end at or above the menu's top edge and still begin inside the frame.
    EXPECT_LE(last.bottom, 180);
    EXPECT_GE(first.top, 0);
}

TEST_F(MenuPopupTest, MenuAndListDrawTheirColours) {
    const CColor back(114, 114, 114);
    const CColor text(254, 254, 254);
    const CColor shadow(57, 57, 57);
    COptionMenu* menu = makeMenu(&listener, 5, CRect(20, 20, 120, 40));
    menu->setFontColor(text);
    menu->setShadowColor(shadow);
    menu->setBackColor(back);
    // The frame has the same colour as the background, so border pixels cannot be mistaken for
    // text or shadow.
    menu->setFrameColor(back);
    auto* scheme = new COptionMenuScheme();
    const CColor listBack(10, 60, 10);
    const CColor listText(250, 250, 0);
    scheme->setColors(listBack, CColor(0, 0, 200), listText, kWhiteCColor, shadow);
    menu->setScheme(scheme);
    // The menu took its own reference in setScheme, so the pointer stays usable for the check
    // below but only as long as the menu lives.
    scheme->forget();
    EXPECT_EQ(scheme->getNbReference(), 1);
    menu->setCurrent(2);
    frame->addView(menu);
    frame->idle();
    // Text is antialiased: count the pixels at least halfway from the background to a colour.
    auto count = [&](const CRect& r, const CColor& c, const CColor& under) {
        int n = 0;
        for (CCoord y = r.top; y < r.bottom; ++y)
            for (CCoord x = r.left; x < r.right; ++x) {
                const CColor p = frame->getPixel(x, y);
                auto d = [](const CColor& a, const CColor& b) {
                    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
                };
                // Distances are sums over the three channels. Text 254 on 114 is 420 from the
                // background, so a pixel counts when it is less than 210 from the text colour.
                // Doubling instead of halving avoids integer rounding, and a pure background pixel
                // never counts.
                n += d(p, c) * 2 < d(under, c) ? 1 : 0;
            }
        return n;
    };
    const CRect menuRect(20, 20, 120, 40);
    EXPECT_TRUE(sameColour(frame->getPixel(21, 21), back));
    EXPECT_GT(count(menuRect, text, back), 10);
    EXPECT_GT(count(menuRect, shadow, back), 10);

    click(CPoint(30, 25));
    CRect current, other;
    ASSERT_TRUE(frame->getOpenMenuEntryRect(2, current));
    ASSERT_TRUE(frame->getOpenMenuEntryRect(3, other));
    frame->idle();
    // A corner of the current entry that is clear of its text. It has the normal list background
    // and not (0, 0, 200): being current is shown by the check mark alone.
    EXPECT_TRUE(sameColour(frame->getPixel(current.right - 2, current.top + 1), listBack));
    EXPECT_GT(count(other, listText, listBack), 10);
    // The check mark: ink in the left margin of the current entry only.
    const CRect checkArea(current.left, current.top, current.left + 11, current.bottom);
    const CRect otherCheck(other.left, other.top, other.left + 11, other.bottom);
    EXPECT_GT(count(checkArea, listText, listBack), 2);
    EXPECT_EQ(count(otherCheck, listText, listBack), 0);
    // The last pixel of the frame, well outside the list, so the click closes it without choosing.
    click(CPoint(299, 199));
    frame->idle();
    // Once closed, the place where the list was must be repainted with the frame's black
    // background.
    EXPECT_TRUE(sameColour(frame->getPixel(current.right - 2, current.top + 1), CColor(0, 0, 0)));
}

TEST_F(MenuPopupTest, RenamingAnEntryWhileOpenKeepsTheListUsable) {
    COptionMenu* menu = makeMenu(&listener, 30);
    menu->setNbItemsPerColumn(10);
    frame->addView(menu);
    click(CPoint(30, 25));
    // The new names are much wider than the ones the list was opened with, so a layout kept from
    // the opening would no longer fit them.
    for (long i = 0; i < 30; ++i) menu->setEntry(i, ("A much longer program name " + std::to_string(i)).c_str());
    frame->idle();
    CRect entry;
    // Asked for only after the renaming, since the old rectangle may have moved. Entry 29 ends the
    // third column of ten, where a change of column width adds up most.
    ASSERT_TRUE(frame->getOpenMenuEntryRect(29, entry));
    click(centre(entry));
    // The click must resolve to the entry whose rectangle was reported, so hit testing and layout
    // have to use the same column width.
    EXPECT_EQ(menu->getCurrent(), 29);
}

}  // namespace

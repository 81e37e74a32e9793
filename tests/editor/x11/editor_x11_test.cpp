// The editor in a real X11 window under a private Xvfb, opened through the
// dispatcher as a Linux host opens it (effEditOpen with its window id): the
// window is a child of the host's window, real pointer input (XTest through
// xdotool) reaches the step buttons and knobs, and closing removes it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Xlib last (through the fixture): its macros (None, Bool, ...) clash with the headers above.
#include "editor/x11/EditorWindowTest.h"

namespace {

using xvfb::asParent;

class EditorX11 : public editortest::EditorWindowTest {
protected:
    // Runs the editor's idle (as the host does) until done() holds or a generous bound passes.
    bool pump(const std::function<bool()>& done) {
        return X11Test::pump([&] { bench.idle(); }, done);
    }
};

TEST_F(EditorX11, OpensAsChildOfTheHostWindowAndCloseRemovesIt) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(bench.open(asParent(parent)));
        ASSERT_TRUE(bench.frame()->isWindowed());
        const Window child = bench.frame()->getSystemWindowId();
        expectSoleChild(child, 600, 372);
        // The window shows the picture: the display text and a knob.
        EXPECT_TRUE(pump([&] { return shows(child, 300, 60) && shows(child, 142, 31) && shows(child, 20, 5); }));
        bench.close();
        XSync(host, False);
        EXPECT_TRUE(xvfb::children(host, parent).empty());
    }
}

TEST_F(EditorX11, ClickOnAStepButtonTogglesIt) {
    if (!xdotoolInstalled()) return;
    ASSERT_TRUE(bench.open(asParent(parent)));
    bench.idle();
    const std::string child = std::to_string(bench.frame()->getSystemWindowId());
    CControl* step = bench.control(35);
    ASSERT_NE(step, nullptr);
    const float before = step->getValue();
    const CRect r = step->getViewRect();
    ASSERT_TRUE(xdotool({"mousemove", "--window", child, std::to_string(r.left + r.width() / 2),
                         std::to_string(r.top + r.height() / 2), "click", "1"}));
    ASSERT_TRUE(pump([&] { return step->getValue() != before; }));
    EXPECT_EQ(step->getValue(), before >= 0.5f ? 0.0f : 1.0f);
}

TEST_F(EditorX11, DragOnAKnobTurnsIt) {
    if (!xdotoolInstalled()) return;
    AEffect* e = bench.engine->getAeffect();
    e->setParameter(e, 9, 0.5f);
    ASSERT_TRUE(bench.open(asParent(parent)));
    bench.idle();
    const std::string child = std::to_string(bench.frame()->getSystemWindowId());
    CControl* volume = bench.control(9);
    ASSERT_NE(volume, nullptr);
    ASSERT_EQ(volume->getValue(), 0.5f);
    const CRect r = volume->getViewRect();
    const std::string x = std::to_string(r.left + r.width() / 2);
    const int y = static_cast<int>(r.top + r.height() / 2);
    ASSERT_TRUE(xdotool({"mousemove", "--window", child, x, std::to_string(y), "mousedown", "1", "mousemove",
                         "--window", child, x, std::to_string(y - 10), "mousemove", "--window", child, x,
                         std::to_string(y - 20), "mouseup", "1"}));
    // Linear knobs: 20 pixels up of the 200 that span the range.
    ASSERT_TRUE(pump([&] { return volume->getValue() > 0.59f; }));
    EXPECT_NEAR(volume->getValue(), 0.6f, 1e-5f);
}

TEST_F(EditorX11, ManyWindowedOpeningsLeaveNothingBehind) {
    AEffect* e = bench.engine->getAeffect();
    for (int round = 0; round < 15; ++round) {
        ASSERT_TRUE(bench.open(asParent(parent)));
        ASSERT_TRUE(bench.frame()->isWindowed());
        bench.idle();
        e->setParameter(e, round % 47, 0.5f);
        if (round % 3 == 0) {
            // Close with a pop-up list open (an override-redirect window of its own).
            bench.frame()->injectMouse(kMouseDown, CPoint(80, 34), kLButton);
            bench.frame()->injectMouse(kMouseUp, CPoint(80, 34), 0);
            EXPECT_NE(bench.frame()->getOpenMenu(), nullptr);
        }
        bench.close();
        e->setParameter(e, round % 47, 0.25f);
    }
    XSync(host, False);
    EXPECT_TRUE(xvfb::children(host, parent).empty());
}

}  // namespace

// The X11 backend under a private Xvfb: a frame opens as a child of the
// host's window, real pointer input (XTest through xdotool) reaches the
// controls, pop-up lists are windows of their own, and closing removes
// everything, however often it is done.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/vstgui/vstgui.h"
#include "vstgui/KitTestSupport.h"

// Xlib last: its macros (None, Bool, ...) clash with the headers above.
#include "support/XvfbSupport.h"

// The kit opens its own display connection. Xlib's XOpenDisplay is wrapped
// here so that the tests can watch the requests a frame sends on it: every
// call to the kit's XOpenDisplay resolves to this definition in the test
// executable, which hands on to Xlib's and remembers the connection.
namespace {
Display* gLastOpenedDisplay = nullptr;
}  // namespace

extern "C" Display* XOpenDisplay(_Xconst char* name) {
    using Open = Display* (*)(_Xconst char*);
    static const auto real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    Display* display = real != nullptr ? real(name) : nullptr;
    gLastOpenedDisplay = display;
    return display;
}

namespace {

using kittest::RecordingListener;
using kittest::TestEditor;

using xvfb::asParent;

class X11FrameTest : public xvfb::X11Test {
protected:
    // Runs the frame's idle until done() holds (or a generous bound passes).
    static bool pump(CFrame* frame, const std::function<bool()>& done) {
        return X11Test::pump([frame] { frame->idle(); }, done);
    }
};

TEST_F(X11FrameTest, OpensAsChildOfParentAndCloseRemovesIt) {
    auto* frame = new CFrame(CRect(0, 0, 200, 100), asParent(parent), nullptr);
    frame->setBackgroundColor(CColor(10, 200, 30));
    ASSERT_TRUE(frame->isWindowed());
    const Window child = frame->getSystemWindowId();
    expectSoleChild(child, 200, 100);
    // The window shows the back buffer.
    EXPECT_TRUE(pump(frame, [&] { return xvfb::pixelOf(host, child, 50, 50) == 0x0AC81Eul; }));
    delete frame;
    XSync(host, False);
    EXPECT_TRUE(xvfb::children(host, parent).empty());
}

TEST_F(X11FrameTest, ClickTogglesOnOffButton) {
    if (!xdotoolInstalled()) return;
    RecordingListener listener;
    auto* frame = new CFrame(CRect(0, 0, 200, 100), asParent(parent), nullptr);
    CBitmap* strip = kittest::makeStrip(20, 20, {CColor(255, 0, 0), CColor(0, 255, 0)});
    auto* button = new COnOffButton(CRect(20, 20, 40, 40), &listener, 31, strip);
    strip->forget();
    frame->addView(button);
    frame->idle();
    const Window child = frame->getSystemWindowId();
    ASSERT_TRUE(pump(frame, [&] { return xvfb::pixelOf(host, child, 30, 30) == 0xFF0000ul; }));

    ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(child), "30", "30", "click", "1"}));
    ASSERT_TRUE(pump(frame, [&] { return !listener.reports.empty(); }));
    EXPECT_EQ(button->getValue(), 1.0f);
    EXPECT_EQ(listener.reports[0].tag, 31);
    EXPECT_TRUE(pump(frame, [&] { return xvfb::pixelOf(host, child, 30, 30) == 0x00FF00ul; }));
    delete frame;
}

TEST_F(X11FrameTest, VerticalDragTurnsKnobInLinearMode) {
    if (!xdotoolInstalled()) return;
    TestEditor editor;
    editor.setKnobMode(kLinearMode);
    RecordingListener listener;
    auto* frame = new CFrame(CRect(0, 0, 200, 100), asParent(parent), &editor);
    auto* knob = new CKnob(CRect(100, 20, 140, 60), &listener, 4, nullptr, nullptr, CPoint(0, 0));
    knob->setValue(0.5f);
    frame->addView(knob);
    frame->idle();
    const std::string child = std::to_string(frame->getSystemWindowId());
    ASSERT_TRUE(xdotool({"mousemove", "--window", child, "120", "40", "mousedown", "1", "mousemove", "--window", child,
                         "120", "30", "mousemove", "--window", child, "120", "20", "mouseup", "1"}));
    ASSERT_TRUE(pump(frame, [&] { return editor.gestures.size() == 2; }));
    // 20 pixels up of the 200 that span the range.
    EXPECT_NEAR(knob->getValue(), 0.6f, 1e-5f);
    ASSERT_FALSE(listener.reports.empty());
    EXPECT_NEAR(listener.reports.back().value, 0.6f, 1e-5f);
    EXPECT_EQ(editor.gestures, (std::vector<long>{4, -5}));
    delete frame;
}

TEST_F(X11FrameTest, MenuOpensOverrideRedirectListAndClickChooses) {
    if (!xdotoolInstalled()) return;
    RecordingListener listener;
    auto* frame = new CFrame(CRect(0, 0, 200, 100), asParent(parent), nullptr);
    auto* menu = new COptionMenu(CRect(20, 60, 80, 71), &listener, 7, nullptr, nullptr, kCheckStyle | kShadowText);
    menu->setFont(kNormalFontSmaller);
    menu->setNbItemsPerColumn(10);
    for (int i = 0; i < 30; ++i) menu->addEntry(("Entry " + std::to_string(i)).c_str());
    frame->addView(menu);
    frame->idle();
    const Window child = frame->getSystemWindowId();
    const std::string childId = std::to_string(child);
    const size_t rootChildrenBefore = xvfb::children(host, DefaultRootWindow(host)).size();

    ASSERT_TRUE(xdotool({"mousemove", "--window", childId, "40", "65", "click", "1"}));
    ASSERT_TRUE(pump(frame, [&] { return frame->getOpenMenu() == menu; }));
    const std::vector<Window> top = xvfb::children(host, DefaultRootWindow(host));
    ASSERT_EQ(top.size(), rootChildrenBefore + 1);
    XWindowAttributes a;
    ASSERT_NE(XGetWindowAttributes(host, top.back(), &a), 0);
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.map_state, IsViewable);

    CRect entry;
    ASSERT_TRUE(frame->getOpenMenuEntryRect(12, entry));
    const CCoord x = entry.left + entry.width() / 2;
    const CCoord y = entry.top + entry.height() / 2;
    ASSERT_TRUE(xdotool({"mousemove", "--window", childId, std::to_string(x), std::to_string(y), "click", "1"}));
    ASSERT_TRUE(pump(frame, [&] { return frame->getOpenMenu() == nullptr; }));
    EXPECT_EQ(menu->getCurrent(), 12);
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].value, 12.0f);
    XSync(host, False);
    EXPECT_EQ(xvfb::children(host, DefaultRootWindow(host)).size(), rootChildrenBefore);
    delete frame;
}

TEST_F(X11FrameTest, OpeningAndClosingManyTimesLeavesNothingBehind) {
    TestEditor editor;
    RecordingListener listener;
    CBitmap* strip = kittest::makeStrip(20, 20, {CColor(255, 0, 0), CColor(0, 255, 0)});
    for (int round = 0; round < 25; ++round) {
        auto* frame = new CFrame(CRect(0, 0, 200, 100), asParent(parent), &editor);
        ASSERT_TRUE(frame->isWindowed());
        frame->setBackground(strip);
        frame->addView(new COnOffButton(CRect(20, 20, 40, 40), &listener, 31, strip));
        auto* menu = new COptionMenu(CRect(20, 60, 80, 71), &listener, 7);
        menu->addEntry("a");
        menu->addEntry("b");
        auto* scheme = new COptionMenuScheme();
        menu->setScheme(scheme);
        scheme->forget();
        frame->addView(menu);
        frame->idle();
        if (round % 5 == 0) {
            // Close with the pop-up list open, too.
            frame->injectMouse(kMouseDown, CPoint(30, 65), kLButton);
            frame->injectMouse(kMouseUp, CPoint(30, 65), 0);
            EXPECT_EQ(frame->getOpenMenu(), menu);
        }
        delete frame;
    }
    XSync(host, False);
    EXPECT_TRUE(xvfb::children(host, parent).empty());
    EXPECT_EQ(strip->getNbReference(), 1);
    strip->forget();
}

TEST_F(X11FrameTest, IdleWithNothingToDoSendsNoRequest) {
    RecordingListener listener;
    auto* frame = new CFrame(CRect(0, 0, 200, 100), asParent(parent), nullptr);
    ASSERT_TRUE(frame->isWindowed());
    Display* kit = gLastOpenedDisplay;
    ASSERT_NE(kit, host);
    CBitmap* strip = kittest::makeStrip(20, 20, {CColor(255, 0, 0), CColor(0, 255, 0)});
    auto* button = new COnOffButton(CRect(20, 20, 40, 40), &listener, 31, strip);
    strip->forget();
    frame->addView(button);
    const Window child = frame->getSystemWindowId();
    ASSERT_TRUE(pump(frame, [&] { return xvfb::pixelOf(host, child, 30, 30) == 0xFF0000ul; }));
    // Let the window's first events (mapping, exposure) arrive and be handled.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        frame->idle();
    }

    // Nothing pending, nothing dirty: not one request, so no round trip.
    const unsigned long before = XNextRequest(kit);
    for (int i = 0; i < 50; ++i) frame->idle();
    EXPECT_EQ(XNextRequest(kit), before);

    // A change is drawn and sent at the next idle, and shows.
    button->setValue(1.0f);
    button->setDirty(true);
    frame->idle();
    EXPECT_GT(XNextRequest(kit), before);
    EXPECT_TRUE(pump(frame, [&] { return xvfb::pixelOf(host, child, 30, 30) == 0x00FF00ul; }));
    delete frame;
}

TEST_F(X11FrameTest, UnusableParentFallsBackToOffscreen) {
    const Window gone = xvfb::createParent(host, 10, 10);
    XDestroyWindow(host, gone);
    XSync(host, False);
    auto* frame = new CFrame(CRect(0, 0, 50, 50), asParent(gone), nullptr);
    EXPECT_FALSE(frame->isWindowed());
    EXPECT_EQ(frame->getSystemWindowId(), 0ul);
    frame->idle();
    delete frame;
}

TEST_F(X11FrameTest, ParentDestroyedBeforeCloseIsHarmless) {
    auto* frame = new CFrame(CRect(0, 0, 50, 50), asParent(parent), nullptr);
    ASSERT_TRUE(frame->isWindowed());
    XDestroyWindow(host, parent);
    XSync(host, False);
    frame->setBackgroundColor(CColor(1, 2, 3));
    frame->idle();
    frame->injectMouse(kMouseDown, CPoint(5, 5), kLButton);
    frame->idle();
    delete frame;
}

}  // namespace

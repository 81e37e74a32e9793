// The editor's window while a file dialog waits, under a private Xvfb: the
// dialog is modal and no host idle comes meanwhile, yet a part of the window
// that another window uncovers is drawn again, and pointer input on the
// window is not taken until the dialog is over.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/carbon/NavigationDialogs.h"

// Xlib last (through the fixture): its macros (None, Bool, ...) clash with the headers above.
#include "editor/x11/EditorWindowTest.h"

namespace {

// Dialogs that run a test's code while "the user looks at them", then cancel.
class WaitingDialogs : public NavigationDialogs {
public:
    std::function<void()> whileWaiting;
    NavOutcome run(const NavRequest&, std::string*) override {
        whileWaiting();
        return NavOutcome::Cancelled;
    }
};

class FileDialogX11 : public editortest::EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(bench.open(xvfb::asParent(parent)));
        child = bench.frame()->getSystemWindowId();
        ASSERT_TRUE(pump([&] { bench.idle(); }, [&] { return drawn(); }));
    }
    // The window shows what the back buffer holds at a few points.
    bool drawn() {
        for (const CPoint p : {CPoint(300, 60), CPoint(142, 31), CPoint(20, 5), CPoint(580, 360)})
            if (!shows(child, p.h, p.v)) return false;
        return true;
    }
    // Another window over the editor for a moment, as the dialog's own window would be.
    void coverAndUncover() {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.background_pixel = 0x123456;
        const int screen = DefaultScreen(host);
        const Window cover = XCreateWindow(host, RootWindow(host, screen), 0, 0, 800, 600, 0, CopyFromParent,
                                           InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
        XMapRaised(host, cover);
        XSync(host, False);
        usleep(50000);
        XDestroyWindow(host, cover);
        XSync(host, False);
        usleep(50000);
    }

    unsigned long child = 0;
};

TEST_F(FileDialogX11, TheWindowIsDrawnAgainWhileTheDialogWaits) {
    WaitingDialogs dialogs;
    ScopedNavigationDialogs installed(dialogs);
    bool lost = false;
    bool redrawn = false;
    dialogs.whileWaiting = [&] {
        coverAndUncover();
        lost = !drawn();
        // Only the wait pump runs now, as in a real dialog: no host idle.
        redrawn = pump([] { runModalWaitPump(); }, [&] { return drawn(); });
    };
    for (bool (VornEditor::*command)() : {&VornEditor::fxpLoad, &VornEditor::fxbSave}) {
        lost = redrawn = false;
        EXPECT_FALSE((bench.editor()->*command)());
        EXPECT_TRUE(lost) << "uncovering did not spoil the window, so the test shows nothing";
        EXPECT_TRUE(redrawn);
    }
}

TEST_F(FileDialogX11, AClickOnTheWindowDuringTheDialogIsNotTaken) {
    if (!xdotoolInstalled()) return;
    CControl* step = bench.control(35);
    ASSERT_NE(step, nullptr);
    const float before = step->getValue();
    const CRect r = step->getViewRect();
    WaitingDialogs dialogs;
    ScopedNavigationDialogs installed(dialogs);
    dialogs.whileWaiting = [&] {
        ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(child), std::to_string(r.left + r.width() / 2),
                             std::to_string(r.top + r.height() / 2), "click", "1"}));
        for (int i = 0; i < 20; ++i) {
            runModalWaitPump();
            usleep(10000);
        }
    };
    EXPECT_FALSE(bench.editor()->fxpLoad());
    for (int i = 0; i < 20; ++i) {
        bench.idle();
        usleep(10000);
    }
    EXPECT_EQ(step->getValue(), before);

    // After the dialog the same click is taken again.
    ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(child), std::to_string(r.left + r.width() / 2),
                         std::to_string(r.top + r.height() / 2), "click", "1"}));
    EXPECT_TRUE(pump([&] { bench.idle(); }, [&] { return step->getValue() != before; }));
}

}  // namespace

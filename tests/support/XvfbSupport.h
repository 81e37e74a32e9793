#pragma once
// Test support for X11 windows: every test process starts its own Xvfb (the
// display number chosen by Xvfb itself through -displayfd) and points DISPLAY
// at it. Tests skip when Xvfb or xdotool is not installed, unless the
// environment sets CORDANE_REQUIRE_X11=1 (as CI does): then they fail, so that
// a machine without them cannot pass the X11 tests by skipping them all.
// Synthetic input goes through xdotool (XTest), so the events take the real
// pointer route.

// gtest comes before Xlib, whose macros (None, Bool, ...) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace xvfb {

// True once this process's Xvfb is running and DISPLAY names it.
bool available();
// Why it is not (empty when available).
const std::string& whyUnavailable();

// Runs a program found on PATH with these arguments (no shell) and waits;
// true when it exited with status 0.
bool run(const std::vector<std::string>& argv);
// True when a program is found on PATH.
bool onPath(const char* program);

// A mapped top-level window of `display`, the "host's" parent window.
Window createParent(Display* display, int width, int height);
// The children of a window.
std::vector<Window> children(Display* display, Window window);
// The colour of one pixel of a window as the server shows it (0xRRGGBB).
unsigned long pixelOf(Display* display, Window window, int x, int y);

// True when the environment asks for the X11 tests to fail rather than skip.
bool required();

// A window id as the parent pointer a host passes to an editor.
inline void* asParent(Window w) { return reinterpret_cast<void*>(static_cast<uintptr_t>(w)); }

// A test with a connection of its own to this process's Xvfb (the host's side)
// and a mapped top-level window standing for the host's window. A fixture that
// derives from it sets parentWidth and parentHeight before calling SetUp, and
// returns when SetUp skipped or failed (IsSkipped() or HasFatalFailure()).
class X11Test : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // False without xdotool, with the test skipped (or, when required,
    // failed): the caller returns.
    bool xdotoolInstalled();
    // Runs xdotool with these arguments; true when it exited with status 0.
    static bool xdotool(std::vector<std::string> args);
    // Expects `child` to be the parent's only child window, mapped and of this size.
    void expectSoleChild(Window child, int width, int height);
    // Calls idle() until done() holds, 500 times at the most, 10 ms apart.
    static bool pump(const std::function<void()>& idle, const std::function<bool()>& done);

    int parentWidth = 400;
    int parentHeight = 300;
    Display* host = nullptr;
    Window parent = 0;
};

}  // namespace xvfb

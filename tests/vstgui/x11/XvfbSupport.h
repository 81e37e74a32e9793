#pragma once
// Test support for the X11 backend: every test process starts its own Xvfb
// (the display number chosen by Xvfb itself through -displayfd) and points
// DISPLAY at it; tests skip when Xvfb is not installed. Synthetic input goes
// through xdotool (XTest), so the events take the real pointer route.

#include <X11/Xlib.h>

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

}  // namespace xvfb

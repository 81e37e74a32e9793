#include "HostWindow.h"

#include <X11/Xlib.h>

namespace {

Display* asDisplay(void* d) { return static_cast<Display*>(d); }

}  // namespace

bool HostWindow::create(int width, int height) {
    Display* d = XOpenDisplay(nullptr);
    display_ = d;
    if (d == nullptr) return false;
    const int screen = DefaultScreen(d);
    window_ = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), 0, BlackPixel(d, screen), BlackPixel(d, screen));
    XStoreName(d, window_, title_);
    XMapWindow(d, window_);
    XSync(d, False);
    return true;
}

void HostWindow::pump() {
    if (display_ == nullptr) return;
    while (XPending(asDisplay(display_)) > 0) {
        XEvent event;
        XNextEvent(asDisplay(display_), &event);
    }
}

HostWindow::~HostWindow() {
    if (display_ == nullptr) return;
    if (window_ != 0) XDestroyWindow(asDisplay(display_), window_);
    XCloseDisplay(asDisplay(display_));
}

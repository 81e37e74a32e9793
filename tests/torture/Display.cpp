/*
 * Plays the X11 side of a plug-in host. The constructor starts an Xvfb and connects to it,
 * createParent() makes a window for an editor to open in, editorWindow() finds the child placed
 * there, and mouse() sends that window hand-built events. The methods that make windows and events
 * use display_ without testing it, so ok() must hold first.
 */
#include "Display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace torture {
namespace {

Display* asDisplay(void* d) { return static_cast<Display*>(d); }

// X errors of the host's own connection (a window that went away with its
// editor) are not the plug-in's failures.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

HostDisplay::HostDisplay() {
    switch (xvfb_.start()) {
        case xvfb::Start::NoPipe:
            why_ = "pipe failed";
            return;
        case xvfb::Start::NotStarted:
            why_ = "Xvfb could not be started";
            return;
        case xvfb::Start::NoDisplay:
            why_ = "Xvfb did not report its display (is it installed?)";
            return;
        case xvfb::Start::Started:
            break;
    }
    // A null name makes Xlib read DISPLAY, so the server has to be started before this call.
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) {
        why_ = "cannot connect to Xvfb";
        return;
    }
    // The handler is process-wide. Xlib's default one would end the process on the first error.
    XSetErrorHandler(&ignoreErrors);
}

HostDisplay::~HostDisplay() {
    // Closed while the server still runs, because Xlib ends the process when it finds a connection
    // broken.
    if (display_ != nullptr) XCloseDisplay(asDisplay(display_));
    xvfb_.stop();
}

unsigned long HostDisplay::createParent() {
    Display* d = asDisplay(display_);
    const int screen = DefaultScreen(d);
    const Window w =
        XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, 640, 400, 0, BlackPixel(d, screen), WhitePixel(d, screen));
    XMapWindow(d, w);
    // Waits until the server has processed the requests, so that another connection can use the id
    // at once.
    XSync(d, False);
    return w;
}

void HostDisplay::destroyParent(unsigned long parent) {
    if (parent == 0) return;
    XDestroyWindow(asDisplay(display_), parent);
    XSync(asDisplay(display_), False);
}

unsigned long HostDisplay::editorWindow(unsigned long parent) {
    Display* d = asDisplay(display_);
    XSync(d, False);
    Window root = 0, up = 0, *list = nullptr;
    unsigned int n = 0;
    unsigned long found = 0;
    if (XQueryTree(d, parent, &root, &up, &list, &n) != 0 && n > 0) found = list[0];
    if (list != nullptr) XFree(list);
    return found;
}

void HostDisplay::mouse(unsigned long window, Mouse kind, int x, int y, int button, unsigned modifiers) {
    Display* d = asDisplay(display_);
    XEvent event;
    std::memset(&event, 0, sizeof event);
    // Button 3 gives Button1Mask << 2, which is Button3Mask. A move needs a button of 1 or more
    // too, since it is sent as a drag.
    const unsigned held = static_cast<unsigned>(Button1Mask) << (button - 1);
    long mask = 0;
    if (kind == Mouse::Move) {
        event.xmotion.type = MotionNotify;
        event.xmotion.display = d;
        event.xmotion.window = window;
        event.xmotion.root = DefaultRootWindow(d);
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.x_root = x;
        event.xmotion.y_root = y;
        event.xmotion.state = modifiers | held;
        event.xmotion.same_screen = True;
        mask = PointerMotionMask | ButtonMotionMask;
    } else {
        event.xbutton.type = kind == Mouse::Press ? ButtonPress : ButtonRelease;
        event.xbutton.display = d;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(d);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.x_root = x;
        event.xbutton.y_root = y;
        // X reports the state just before the event, so a release still shows its button held and
        // a press does not.
        event.xbutton.state = modifiers | (kind == Mouse::Release ? held : 0u);
        event.xbutton.button = static_cast<unsigned>(button);
        event.xbutton.same_screen = True;
        mask = kind == Mouse::Press ? ButtonPressMask : ButtonReleaseMask;
    }
    XSendEvent(d, window, True, mask, &event);
}

void HostDisplay::flush() { XSync(asDisplay(display_), False); }

}  // namespace torture

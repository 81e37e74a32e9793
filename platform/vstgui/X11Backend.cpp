// The X11 backend of CFrame: a child window of the host's window on a display
// connection of its own. Everything the frame shows is copied from its back
// buffer; the window's events are read during idle and turned into the
// frame's mouse dispatch here, in handleEvent, and nowhere else.
//
// X errors: the host's parent window may vanish before the editor is closed,
// and a bad window id must not end the host process (Xlib's default error
// handler exits). Every block of requests therefore runs under an ErrorTrap,
// which catches the errors of this connection and passes every other
// connection's errors on to the handler that was installed before.
// [main thread] only.

// The kit's headers come first: Xlib defines macros such as None and Success.
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/FrameBackend.h"
#include "platform/vstgui/MenuPopup.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo-xlib.h>
#include <cairo.h>

namespace vstgui_detail {

namespace {

// Catches the X errors of one display while alive; nests.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display(display) {
        if (depth++ == 0) {
            trapped = display;
            failed = false;
            previous = XSetErrorHandler(&ErrorTrap::handler);
        }
    }
    ~ErrorTrap() {
        if (display != nullptr && depth == 1) XSync(display, False);
        if (--depth == 0) {
            XSetErrorHandler(previous);
            trapped = nullptr;
        }
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // Waits for the answers to every request so far; true when one failed.
    bool sync() {
        XSync(display, False);
        return failed;
    }
    // The display is about to be closed: no final sync.
    void forgetDisplay() { display = nullptr; }

private:
    static int handler(Display* d, XErrorEvent* error) {
        if (d == trapped) {
            failed = true;
            return 0;
        }
        return previous != nullptr ? previous(d, error) : 0;
    }

    Display* display;
    static inline int depth = 0;
    static inline Display* trapped = nullptr;
    static inline bool failed = false;
    static inline int (*previous)(Display*, XErrorEvent*) = nullptr;
};

long buttonBit(unsigned int button) {
    switch (button) {
        case Button1:
            return kLButton;
        case Button2:
            return kMButton;
        case Button3:
            return kRButton;
        default:
            return 0;
    }
}

long stateBits(unsigned int state) {
    long bits = 0;
    if ((state & Button1Mask) != 0) bits |= kLButton;
    if ((state & Button2Mask) != 0) bits |= kMButton;
    if ((state & Button3Mask) != 0) bits |= kRButton;
    if ((state & ShiftMask) != 0) bits |= kShift;
    if ((state & ControlMask) != 0) bits |= kControl;
    if ((state & Mod1Mask) != 0) bits |= kAlt;
    if ((state & Mod4Mask) != 0) bits |= kApple;
    return bits;
}

constexpr long kInputMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

// Copies parts of an RGB24 image surface to a window. On the usual 24-bit
// TrueColor visual (8-bit red, green, blue masks, 32 bits per pixel) the
// image's own memory goes to the server with XPutImage; any other visual
// goes through cairo's Xlib surface, which converts.
class Blitter {
public:
    bool init(Display* display, Window window, int width, int height) {
        XWindowAttributes a;
        if (XGetWindowAttributes(display, window, &a) == 0) return false;
        Visual* v = a.visual;
        if (a.depth == 24 && v->c_class == TrueColor && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
            v->blue_mask == 0xFF) {
            XImage* probe = XCreateImage(display, v, 24, ZPixmap, 0, nullptr, 1, 1, 32, 0);
            direct = probe != nullptr && probe->bits_per_pixel == 32;
            if (probe != nullptr) XDestroyImage(probe);
        }
        if (direct) {
            visual = v;
            gc = XCreateGC(display, window, 0, nullptr);
            return gc != nullptr;
        }
        surface = cairo_xlib_surface_create(display, window, v, width, height);
        return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    }
    void resize(int width, int height) {
        if (surface != nullptr) cairo_xlib_surface_set_size(surface, width, height);
    }
    void put(Display* display, Window window, cairo_surface_t* image, const CRect& r) {
        if (r.isEmpty()) return;
        cairo_surface_flush(image);
        if (direct) {
            const int w = cairo_image_surface_get_width(image);
            const int h = cairo_image_surface_get_height(image);
            CRect part = r;
            part.bound(CRect(0, 0, w, h));
            if (part.isEmpty()) return;
            XImage* x = XCreateImage(
                display, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(cairo_image_surface_get_data(image)),
                static_cast<unsigned>(w), static_cast<unsigned>(h), 32, cairo_image_surface_get_stride(image));
            if (x == nullptr) return;
            XPutImage(display, window, gc, x, static_cast<int>(part.left), static_cast<int>(part.top),
                      static_cast<int>(part.left), static_cast<int>(part.top), static_cast<unsigned>(part.width()),
                      static_cast<unsigned>(part.height()));
            x->data = nullptr;  // the memory stays the surface's
            XDestroyImage(x);
        } else if (surface != nullptr) {
            cairo_t* cr = cairo_create(surface);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_rectangle(cr, static_cast<double>(r.left), static_cast<double>(r.top), static_cast<double>(r.width()),
                            static_cast<double>(r.height()));
            cairo_fill(cr);
            cairo_destroy(cr);
            cairo_surface_flush(surface);
        }
        XFlush(display);
    }
    void destroy(Display* display) {
        if (gc != nullptr) XFreeGC(display, gc);
        gc = nullptr;
        if (surface != nullptr) {
            cairo_surface_finish(surface);
            cairo_surface_destroy(surface);
        }
        surface = nullptr;
        direct = false;
    }

private:
    bool direct = false;
    Visual* visual = nullptr;
    GC gc = nullptr;
    cairo_surface_t* surface = nullptr;
};

class X11Backend final : public FrameBackend {
public:
    X11Backend(CFrame& frame, Display* display, Window parent) : frame(frame), display(display), parent(parent) {}
    ~X11Backend() override;

    bool open();

    bool windowed() const override { return true; }
    unsigned long windowId() const override { return window; }
    void processEvents() override;
    void processEventsWhileModal() override;
    void present(const CRect& rect) override;
    CRect popupBounds() const override;
    bool popupWindows() const override { return true; }
    void popupOpened(MenuPopup& popup) override;
    void popupChanged(MenuPopup& popup) override;
    void popupClosed() override;

private:
    void handleEvent(XEvent& event);
    CPoint toFrame(Window source, int x, int y) const;
    void drawPopup(MenuPopup& popup);
    void presentPopup(const CRect& rect);
    void destroyPopup();

    CFrame& frame;
    Display* display;
    Window parent;
    Window window = 0;
    bool windowAlive = false;
    Blitter windowBlitter;
    Window popupWindow = 0;
    CRect popupArea;
    Blitter popupBlitter;
    cairo_surface_t* popupBuffer = nullptr;
};

bool X11Backend::open() {
    ErrorTrap trap(display);
    XWindowAttributes parentAttributes;
    if (XGetWindowAttributes(display, parent, &parentAttributes) == 0 || trap.sync()) return false;
    const CRect size = frame.getViewRect();
    XSetWindowAttributes attributes{};
    attributes.event_mask = ExposureMask | StructureNotifyMask | kInputMask;
    attributes.background_pixmap = None;
    window =
        XCreateWindow(display, parent, 0, 0, static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height()),
                      0, CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWBackPixmap, &attributes);
    if (trap.sync() || window == 0) {
        window = 0;
        return false;
    }
    windowAlive = true;
    if (!windowBlitter.init(display, window, static_cast<int>(size.width()), static_cast<int>(size.height())) ||
        trap.sync())
        return false;
    XMapWindow(display, window);
    return !trap.sync();
}

X11Backend::~X11Backend() {
    {
        ErrorTrap trap(display);
        destroyPopup();
        windowBlitter.destroy(display);
        if (window != 0 && windowAlive) XDestroyWindow(display, window);
        trap.sync();
        XCloseDisplay(display);
        trap.forgetDisplay();
    }
}

void X11Backend::processEvents() {
    // XPending sends what is buffered and reads what the server has already
    // sent, without asking it anything; with no event waiting, the idle makes
    // no request at all (the error trap's closing sync would be a round trip).
    if (XPending(display) == 0) return;
    ErrorTrap trap(display);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        handleEvent(event);
    }
}

// Every event but a button release: a release that belongs to a press taken
// before the dialog ends that press at the next idle.
Bool notARelease(Display*, XEvent* event, XPointer) { return event->type != ButtonRelease ? True : False; }

void X11Backend::processEventsWhileModal() {
    ErrorTrap trap(display);
    XEvent event;
    while (XCheckIfEvent(display, &event, &notARelease, nullptr) != 0) {
        // Pointer input while another window is modal is not the editor's.
        if (event.type == ButtonPress || event.type == MotionNotify) continue;
        handleEvent(event);
    }
}

CPoint X11Backend::toFrame(Window source, int x, int y) const {
    if (source == popupWindow && popupWindow != 0) return CPoint(x + popupArea.left, y + popupArea.top);
    return CPoint(x, y);
}

// The one place where window events become the kit's input.
void X11Backend::handleEvent(XEvent& event) {
    switch (event.type) {
        case Expose: {
            const CRect r(event.xexpose.x, event.xexpose.y, event.xexpose.x + event.xexpose.width,
                          event.xexpose.y + event.xexpose.height);
            if (event.xexpose.window == window)
                present(r);
            else if (event.xexpose.window == popupWindow && popupWindow != 0)
                presentPopup(r);
            break;
        }
        case ButtonPress: {
            const XButtonEvent& b = event.xbutton;
            const CPoint where = toFrame(b.window, b.x, b.y);
            if (b.button == Button4 || b.button == Button5) {
                frame.dispatchWheel(where, b.button == Button4 ? 1.0f : -1.0f, stateBits(b.state));
            } else if (buttonBit(b.button) != 0) {
                frame.dispatchMouse(kMouseDown, where, stateBits(b.state) | buttonBit(b.button));
            }
            break;
        }
        case ButtonRelease: {
            const XButtonEvent& b = event.xbutton;
            if (buttonBit(b.button) == 0) break;
            frame.dispatchMouse(kMouseUp, toFrame(b.window, b.x, b.y), stateBits(b.state) & ~buttonBit(b.button));
            break;
        }
        case MotionNotify: {
            // Only the latest of consecutive positions matters to a drag.
            XEvent next;
            while (XEventsQueued(display, QueuedAlready) > 0 && XPeekEvent(display, &next) != 0 &&
                   next.type == MotionNotify && next.xmotion.window == event.xmotion.window)
                XNextEvent(display, &event);
            const XMotionEvent& m = event.xmotion;
            frame.dispatchMouse(kMouseMoved, toFrame(m.window, m.x, m.y), stateBits(m.state));
            break;
        }
        case DestroyNotify:
            if (event.xdestroywindow.window == window) windowAlive = false;
            break;
        default:
            break;
    }
}

void X11Backend::present(const CRect& rect) {
    if (!windowAlive || rect.isEmpty()) return;
    ErrorTrap trap(display);
    windowBlitter.put(display, window, frame.backBuffer(), rect);
}

CRect X11Backend::popupBounds() const {
    const CRect whole = frame.getViewRect();
    if (!windowAlive) return whole;
    ErrorTrap trap(display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return whole;
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    if (!XTranslateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child)) return whole;
    const int screenWidth = WidthOfScreen(attributes.screen);
    const int screenHeight = HeightOfScreen(attributes.screen);
    return CRect(-rootX, -rootY, screenWidth - rootX, screenHeight - rootY);
}

void X11Backend::popupOpened(MenuPopup& popup) {
    destroyPopup();
    if (!windowAlive) return;
    ErrorTrap trap(display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return;
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &rootX, &rootY, &child);
    popupArea = popup.rect();
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.save_under = True;
    a.background_pixmap = None;
    a.event_mask = ExposureMask | kInputMask;
    popupWindow = XCreateWindow(display, attributes.root, rootX + static_cast<int>(popupArea.left),
                                rootY + static_cast<int>(popupArea.top), static_cast<unsigned>(popupArea.width()),
                                static_cast<unsigned>(popupArea.height()), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect | CWSaveUnder | CWBackPixmap | CWEventMask, &a);
    if (trap.sync() || popupWindow == 0) {
        popupWindow = 0;
        return;
    }
    if (!popupBlitter.init(display, popupWindow, static_cast<int>(popupArea.width()),
                           static_cast<int>(popupArea.height()))) {
        destroyPopup();
        return;
    }
    popupBuffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(popupArea.width()),
                                             static_cast<int>(popupArea.height()));
    drawPopup(popup);
    XMapRaised(display, popupWindow);
    // Pointer events anywhere come to us while the list is open, so that a
    // click outside closes it.
    XGrabPointer(display, popupWindow, True, kInputMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XFlush(display);
}

void X11Backend::popupChanged(MenuPopup& popup) {
    if (popupWindow == 0) return;
    ErrorTrap trap(display);
    const CRect area = popup.rect();
    if (area.width() != popupArea.width() || area.height() != popupArea.height()) {
        popupArea = area;
        XResizeWindow(display, popupWindow, static_cast<unsigned>(area.width()), static_cast<unsigned>(area.height()));
        popupBlitter.resize(static_cast<int>(area.width()), static_cast<int>(area.height()));
        cairo_surface_destroy(popupBuffer);
        popupBuffer = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(area.width()),
                                                 static_cast<int>(area.height()));
    }
    drawPopup(popup);
}

void X11Backend::drawPopup(MenuPopup& popup) {
    cairo_t* cr = cairo_create(popupBuffer);
    cairo_translate(cr, static_cast<double>(-popupArea.left), static_cast<double>(-popupArea.top));
    {
        CDrawContext context(&frame, cr);
        context.setClipRect(popupArea);
        popup.draw(context);
    }
    cairo_destroy(cr);
    presentPopup(CRect(0, 0, popupArea.width(), popupArea.height()));
}

void X11Backend::presentPopup(const CRect& rect) {
    if (popupWindow == 0 || popupBuffer == nullptr) return;
    popupBlitter.put(display, popupWindow, popupBuffer, rect);
}

void X11Backend::popupClosed() {
    ErrorTrap trap(display);
    destroyPopup();
}

void X11Backend::destroyPopup() {
    if (popupWindow == 0) return;
    XUngrabPointer(display, CurrentTime);
    popupBlitter.destroy(display);
    if (popupBuffer != nullptr) {
        cairo_surface_destroy(popupBuffer);
        popupBuffer = nullptr;
    }
    XDestroyWindow(display, popupWindow);
    popupWindow = 0;
    XFlush(display);
}

}  // namespace

FrameBackend* createX11Backend(CFrame& frame, unsigned long parent) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return nullptr;
    auto* backend = new X11Backend(frame, display, static_cast<Window>(parent));
    if (!backend->open()) {
        delete backend;
        return nullptr;
    }
    return backend;
}

}  // namespace vstgui_detail

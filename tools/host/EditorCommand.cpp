// cordane-host editor PLUGIN --png OUT.png [--window] [--idles N]: opens the
// plug-in's editor as a host does, through the dispatcher only (effEditGetRect,
// effEditOpen, effEditIdle, effEditClose), and asks it for its picture with
// this project's vendor-specific request. Without --window the editor draws
// offscreen (a null parent window); with --window the host creates a top-level
// X11 window on $DISPLAY of the editor's size and passes its id as the parent.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Commands.h"
#include "PluginHost.h"
#include "engine/EditorPicture.h"

// Xlib last: its macros (None, Bool, Status, ...) clash with C++ headers.
#include <X11/Xlib.h>

namespace {

constexpr int kDefaultIdles = 3;
constexpr int kMaxIdles = 100000;
constexpr useconds_t kWindowIdlePause = 20000;  // between idles of a window, so the server catches up

int usage() {
    std::fprintf(stderr, "usage: cordane-host editor PLUGIN.so --png OUT.png [--window] [--idles N]\n");
    return 2;
}

// The host's own parent window on $DISPLAY: a mapped top-level window.
struct HostWindow {
    Display* display = nullptr;
    Window window = 0;

    bool create(int width, int height) {
        display = XOpenDisplay(nullptr);
        if (display == nullptr) return false;
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, static_cast<unsigned>(width),
                                     static_cast<unsigned>(height), 0, BlackPixel(display, screen),
                                     BlackPixel(display, screen));
        XStoreName(display, window, "cordane-host editor");
        XMapWindow(display, window);
        XSync(display, False);
        return true;
    }
    // Drops the host window's own events (the editor's child window has its own connection).
    void pump() {
        if (display == nullptr) return;
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
    ~HostWindow() {
        if (display == nullptr) return;
        if (window != 0) XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
};

}  // namespace

int editorCommand(const Arguments& args) {
    std::string plugin;
    std::string png;
    bool windowed = false;
    int idles = kDefaultIdles;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--png" && i + 1 < args.size()) {
            png = args[++i];
        } else if (a == "--window") {
            windowed = true;
        } else if (a == "--idles" && i + 1 < args.size()) {
            char* end = nullptr;
            const long n = std::strtol(args[++i].c_str(), &end, 10);
            if (end == nullptr || *end != 0 || n < 0 || n > kMaxIdles) return usage();
            idles = static_cast<int>(n);
        } else if (!a.empty() && a[0] != '-' && plugin.empty()) {
            plugin = a;
        } else {
            return usage();
        }
    }
    if (plugin.empty() || png.empty()) return usage();

    std::string error;
    auto host = PluginHost::load(plugin, &error);
    if (!host) {
        std::fprintf(stderr, "cordane-host: %s\n", error.c_str());
        return 1;
    }
    host->open(44100.0f, 512);
    if ((host->effect()->flags & effFlagsHasEditor) == 0) {
        std::fprintf(stderr, "cordane-host: %s has no editor\n", plugin.c_str());
        return 1;
    }

    ERect* rect = nullptr;
    if (host->dispatch(effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr) {
        std::fprintf(stderr, "cordane-host: the editor reports no window size\n");
        return 1;
    }
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "cordane-host: the editor reports an empty window (%d x %d)\n", width, height);
        return 1;
    }

    HostWindow parent;
    void* parentId = nullptr;
    if (windowed) {
        if (!parent.create(width, height)) {
            std::fprintf(stderr, "cordane-host: cannot open the X display (is DISPLAY set?)\n");
            return 1;
        }
        parentId = reinterpret_cast<void*>(static_cast<uintptr_t>(parent.window));
    }

    if (host->dispatch(effEditOpen, 0, 0, parentId) == 0) {
        std::fprintf(stderr, "cordane-host: the editor did not open\n");
        return 1;
    }
    for (int i = 0; i < idles; ++i) {
        host->dispatch(effEditIdle);
        if (windowed) {
            parent.pump();
            usleep(kWindowIdlePause);
        }
    }
    char* path = png.data();
    const bool saved = host->dispatch(effVendorSpecific, kVendorCordane, kVendorSaveEditorImage, path) == 1;
    host->dispatch(effEditClose);

    if (!saved) {
        std::fprintf(stderr, "cordane-host: the editor could not write %s\n", png.c_str());
        return 1;
    }
    std::printf("%s: editor %d x %d%s, %d idle%s -> %s\n", plugin.c_str(), width, height,
                windowed ? " in a window" : " offscreen", idles, idles == 1 ? "" : "s", png.c_str());
    return 0;
}

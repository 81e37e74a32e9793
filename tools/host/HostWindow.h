#pragma once
// A host's own parent window for a plug-in's editor: a mapped top-level X11
// window of the editor's size on $DISPLAY, on a connection of its own (the
// editor's child window has its own). Used by cordane-host's editor command
// and by the benchmark host.

#include <cstdint>

class HostWindow {
public:
    // `title` names the window (kept by pointer: a literal).
    explicit HostWindow(const char* title) : title_(title) {}
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // Opens the display and maps the window; false without a display.
    bool create(int width, int height);
    // Drops the host window's own events.
    void pump();
    // The window id, as the parent pointer a host passes to effEditOpen.
    void* parent() const { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }

private:
    const char* title_;
    void* display_ = nullptr;  // the Display of Xlib, kept out of this header
    unsigned long window_ = 0;
};

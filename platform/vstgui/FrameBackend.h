#pragma once
// Kit-internal: what lies behind a CFrame. The offscreen backend has no
// window; the X11 backend owns a child window of the host's window, a display
// connection, and the pop-up windows.
// [main thread] only.

#include "platform/vstgui/CGraphics.h"

class CFrame;

namespace vstgui_detail {

class MenuPopup;

class FrameBackend {
public:
    virtual ~FrameBackend() = default;

    virtual bool windowed() const = 0;
    virtual unsigned long windowId() const = 0;
    // Reads every pending window event and hands it to the frame's dispatch.
    virtual void processEvents() = 0;
    // While a modal dialog waits: handles exposure and the window's own
    // events, drops button presses and motion, leaves releases queued.
    virtual void processEventsWhileModal() = 0;
    // Copies rect of the frame's back buffer to the screen.
    virtual void present(const CRect& rect) = 0;
    // Where a pop-up list may lie, in window pixels.
    virtual CRect popupBounds() const = 0;
    // True when pop-ups get windows of their own (else the frame draws them
    // over its picture).
    virtual bool popupWindows() const = 0;
    virtual void popupOpened(MenuPopup& popup) = 0;
    virtual void popupChanged(MenuPopup& popup) = 0;
    virtual void popupClosed() = 0;
};

// The backend without a display.
class OffscreenBackend final : public FrameBackend {
public:
    explicit OffscreenBackend(const CRect& frameRect) : frameRect(frameRect) {}
    bool windowed() const override { return false; }
    unsigned long windowId() const override { return 0; }
    void processEvents() override {}
    void processEventsWhileModal() override {}
    void present(const CRect&) override {}
    CRect popupBounds() const override { return frameRect; }
    bool popupWindows() const override { return false; }
    void popupOpened(MenuPopup&) override {}
    void popupChanged(MenuPopup&) override {}
    void popupClosed() override {}

private:
    CRect frameRect;
};

// Opens a child window of the X11 window `parent` on the display named by
// $DISPLAY; nullptr when there is no display or the parent cannot be used.
FrameBackend* createX11Backend(CFrame& frame, unsigned long parent);

}  // namespace vstgui_detail

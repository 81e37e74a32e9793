#pragma once
// The torture host's X11 side: its own Xvfb (support/XvfbServer.h: DISPLAY
// pointed at it, dying with the process), the host's connection, its
// parent windows for the editors, and mouse events sent to the editor's window
// as the server would deliver them.
//
// Everything here runs under the GUI lock (Instance.h).

#include <string>

#include "support/XvfbServer.h"

namespace torture {

class HostDisplay {
public:
    // Starts Xvfb and connects; when that fails, ok() is false and why() says why.
    HostDisplay();
    ~HostDisplay();
    HostDisplay(const HostDisplay&) = delete;
    HostDisplay& operator=(const HostDisplay&) = delete;

    bool ok() const { return display_ != nullptr; }
    const std::string& why() const { return why_; }

    // A mapped top-level window for an editor to open in (0 on failure).
    unsigned long createParent();
    void destroyParent(unsigned long parent);
    // The editor's window inside `parent` (0 when there is none).
    unsigned long editorWindow(unsigned long parent);

    enum class Mouse { Press, Move, Release };
    // One mouse event at (x, y) of `window`; `button` 1..3, `modifiers` as X11 state bits.
    void mouse(unsigned long window, Mouse kind, int x, int y, int button, unsigned modifiers);
    void flush();

private:
    void* display_ = nullptr;  // Display*
    xvfb::Server xvfb_;
    std::string why_;
};

}  // namespace torture

#pragma once
// The requests through which this product's own host (cordane-host editor)
// plays a script of mouse actions on the open editor and reads what its
// display draws: the VST vendor-specific request with index kVendorCordane
// (EditorPicture.h), value one of the codes below and ptr the request's
// record. The answer is 1 when done, 0 when the plug-in has no editor that
// takes scripts, the window is closed or the request is not understood.
//
// A scripted mouse event takes the window's one event path, the one its X11
// events take too, so the controls and the editor's commands cannot tell it
// from a user's.

#include <cstdint>

#include "editions/Edition.h"
#include "engine/EditorPicture.h"

// ptr: a ScriptMouseEvent.
inline constexpr int32_t kVendorEditorMouse = fourCharCode("Mous");
// ptr: kScriptResponseColumns int32_t, filled with the display's
// response-curve heights (pixels above the display's bottom edge).
inline constexpr int32_t kVendorEditorResponse = fourCharCode("Resp");
inline constexpr int32_t kScriptResponseColumns = 134;

// A mouse event in window pixels. type: 0 press, 1 move, 2 release; buttons:
// the GUI kit's button and modifier bits of the state at the event (1 primary
// button, 8 Shift, 16 Ctrl, 32 Alt; for a release, the state after it).
struct ScriptMouseEvent {
    int32_t type;
    int32_t x;
    int32_t y;
    int32_t buttons;
};

// What an editor offers for scripted sessions beside the VST editor calls.
class EditorScript {
public:
    // [main thread] Takes one mouse event as the window would; false when
    // the window is closed or the event's type is none of the three.
    virtual bool scriptMouse(const ScriptMouseEvent& event) = 0;
    // [main thread] Copies the display's response-curve heights
    // (kScriptResponseColumns of them); false when the window is closed.
    virtual bool scriptResponse(int32_t* heights) = 0;

protected:
    ~EditorScript() = default;
};

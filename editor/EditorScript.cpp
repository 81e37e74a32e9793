// The editor's answers to a scripted session of the command-line host.

#include <algorithm>

#include "editor/CScope.h"
#include "editor/ResponseCurve.h"
#include "editor/VornEditor.h"
#include "platform/vstgui/CFrame.h"

// Ties the script's column count to the number of heights scriptResponse copies.
static_assert(kScriptResponseColumns == kResponseColumns);

bool VornEditor::scriptMouse(const ScriptMouseEvent& event) {
    // The range is tested before the cast, so the frame gets only types from kMouseDown to
    // kMouseUp.
    if (frame == nullptr || event.type < kMouseDown || event.type > kMouseUp) return false;
    frame->injectMouse(static_cast<CMouseEventType>(event.type), CPoint(event.x, event.y), event.buttons);
    return true;
}

bool VornEditor::scriptResponse(int32_t* heights) {
    if (frame == nullptr || display == nullptr || heights == nullptr) return false;
    // No curve is computed here, so a parameter change shows only after a later setShape.
    std::copy(display->shape, display->shape + kResponseColumns, heights);
    return true;
}

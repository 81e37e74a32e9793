/*
 * Serves vendor requests to the editor: one injects a mouse event into the frame, the other copies
 * out the display's shape. `value` selects the request and thereby the type `ptr` is read as; 1
 * means done, 0 refused.
 */
#include "editor/ScriptRequests.h"

#include <algorithm>

#include "editor/CScope.h"
#include "editor/ResponseCurve.h"
#include "editor/VornEditor.h"
#include "platform/vstgui/CFrame.h"

static_assert(kScriptResponseColumns == kResponseColumns);

intptr_t VornEditor::vendorSpecific(int32_t index, intptr_t value, void* ptr, float opt) {
    (void)opt;
    if (index != kVendorCordane || ptr == nullptr || frame == nullptr) return 0;
    switch (value) {
        case kRequestEditorMouse: {
            const auto* event = static_cast<const ScriptMouseEvent*>(ptr);
            if (event->type < kMouseDown || event->type > kMouseUp) return 0;
            frame->injectMouse(static_cast<CMouseEventType>(event->type), CPoint(event->x, event->y), event->buttons);
            return 1;
        }
        case kRequestEditorResponse:
            if (display == nullptr) return 0;
            // The caller's buffer must hold 134 int32_t values, since no size is passed to check.
            std::copy(display->shape, display->shape + kResponseColumns, static_cast<int32_t*>(ptr));
            return 1;
        default:
            return 0;
    }
}

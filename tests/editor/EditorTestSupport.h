#pragma once
// Shared pieces of the editor tests: an engine made as the product makes it
// (with the editor factory, on the scripted host), driven through its
// dispatcher as a host drives it, and lookups of the window's views.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editor/CScope.h"
#include "editor/EditorFactory.h"
#include "editor/VornEditor.h"
#include "engine/VornAudio.h"
#include "platform/vstgui/vstgui.h"
#include "support/ScriptedHost.h"

// Readable rectangles in test failures.
inline void PrintTo(const CRect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace editortest {

// The scripted host comes first: it is bound to the thread before the
// engine is made and stays bound until after the engine is gone.
struct EditorBench {
    testsupport::ScopedHost scoped;
    std::unique_ptr<VornAudio> engine =
        std::make_unique<VornAudio>(&testsupport::ScriptedHost::callback, makeVornEditor);

    // What the plug-in asked of the host.
    testsupport::ScriptedHost& host() { return scoped.host; }

    VornEditor* editor() const { return static_cast<VornEditor*>(engine->getEditor()); }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr) {
        AEffect* e = engine->getAeffect();
        return e->dispatcher(e, opcode, index, value, ptr, 0.0f);
    }
    bool open(void* parent = nullptr) { return dispatch(effEditOpen, 0, 0, parent) == 1; }
    void idle() { dispatch(effEditIdle); }
    void close() { dispatch(effEditClose); }
    CFrame* frame() const { return editor()->getFrame(); }

    // The views of the open window.
    std::vector<CView*> views() const {
        std::vector<CView*> out;
        if (CFrame* f = frame())
            for (long i = 0; i < f->getNbViews(); ++i) out.push_back(f->getView(i));
        return out;
    }
    // The one control with this tag (nullptr when there is none or more than
    // one). The LEDs, which carry tag 0 too, are left out.
    CControl* control(long tag) const {
        CControl* found = nullptr;
        for (CView* v : views()) {
            auto* c = dynamic_cast<CControl*>(v);
            if (c == nullptr || c->getTag() != tag || dynamic_cast<CMovieBitmap*>(c) != nullptr) continue;
            if (found != nullptr) return nullptr;
            found = c;
        }
        return found;
    }
    template <typename T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (CView* v : views())
            if (auto* t = dynamic_cast<T*>(v)) out.push_back(t);
        return out;
    }
};

// The text of a menu's current entry.
inline std::string currentEntry(const COptionMenu* menu) {
    const char* t = menu->getEntryText(menu->getCurrent());
    return t != nullptr ? t : "";
}

}  // namespace editortest

#pragma once
// The editor of an EditorBench in a host's window under this process's Xvfb:
// the host's parent window takes the editor's size; the test opens the
// editor in it, and TearDown closes it.

#include "editor/EditorTestSupport.h"

// Xlib last: its macros (None, Bool, ...) clash with the headers above.
#include "support/XvfbSupport.h"

namespace editortest {

class EditorWindowTest : public xvfb::X11Test {
protected:
    void SetUp() override {
        ERect* rect = nullptr;
        ASSERT_EQ(bench.dispatch(effEditGetRect, 0, 0, &rect), 1);
        parentWidth = rect->right;
        parentHeight = rect->bottom;
        X11Test::SetUp();
    }
    void TearDown() override {
        bench.close();
        X11Test::TearDown();
    }

    // The window shows what the back buffer holds at (x, y).
    bool shows(Window child, CCoord x, CCoord y) {
        const CColor c = bench.frame()->getPixel(x, y);
        const unsigned long expected = (static_cast<unsigned long>(c.red) << 16) | (c.green << 8) | c.blue;
        return xvfb::pixelOf(host, child, static_cast<int>(x), static_cast<int>(y)) == expected;
    }

    EditorBench bench;
};

}  // namespace editortest

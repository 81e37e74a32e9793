// Edit gestures as the host sees them: every beginEdit the window sends is
// matched by one endEdit, also when the window closes in the middle of a drag
// or while a button is held.

#include <gtest/gtest.h>

#include <vector>

#include "EditorTestSupport.h"
#include "support/ScriptedHost.h"

namespace {

using editortest::EditorBench;
using testsupport::Gesture;

struct Press {
    const char* what;
    CPoint at;
    int32_t parameter;  // the gesture the host hears of
};

// The big Cutoff knob (dragged in the linear mode the editor sets) and the
// random-patch button, whose tag is a parameter index too.
const Press kPresses[] = {
    {"Cutoff knob", CPoint(142, 31), kCutoff},
    {"random-patch button", CPoint(440, 325), kTagRandom},
};

TEST(EditorGestures, ClosingDuringAPressEndsItsGesture) {
    for (const Press& press : kPresses) {
        EditorBench bench;
        testsupport::ScriptedHost& host = bench.host();
        ASSERT_TRUE(bench.open());
        bench.frame()->injectMouse(kMouseDown, press.at, kLButton);
        ASSERT_EQ(host.gestures, (std::vector<Gesture>{{true, press.parameter}})) << press.what;
        bench.close();
        EXPECT_EQ(host.gestures, (std::vector<Gesture>{{true, press.parameter}, {false, press.parameter}}))
            << press.what;

        // A gesture the window ended itself is not ended again by the next close.
        host.gestures.clear();
        ASSERT_TRUE(bench.open());
        bench.frame()->injectMouse(kMouseDown, press.at, kLButton);
        bench.frame()->injectMouse(kMouseUp, press.at, 0);
        bench.close();
        EXPECT_EQ(host.gestures, (std::vector<Gesture>{{true, press.parameter}, {false, press.parameter}}))
            << press.what;
    }
}

}  // namespace

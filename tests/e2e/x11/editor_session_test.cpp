// Each built shared object's editor in a host's window under Xvfb, played as a
// user plays it, with real pointer input (XTest through xdotool): a drag on a
// knob, a click on a step button, the program stepper and the rand button.
// Each is checked as the host sees it: the plug-in's parameter values
// (getParameter), its program (effGetProgram, effGetProgramName) and the
// automation it reported (audioMasterAutomate).

// gtest and the host before Xlib (through the X11 fixture), whose macros clash with them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PluginHost.h"
#include "engine/Parameters.h"
#include "resources/EditorLayout.h"
#include "support/HostedEditorTest.h"

namespace {

struct Point {
    int x, y;
};

// The middle of a control of the window, from the layout table.
Point centreOf(int32_t tag) {
    const panel::PanelControl c = tag >= panel::kStepTag0 && tag < panel::kStepTag0 + panel::kStepCount
                                      ? panel::stepButton(tag - panel::kStepTag0)
                                      : panel::controlByTag(tag);
    return {c.x + c.w / 2, c.y + c.h / 2};
}

class EditorSession : public xvfb::HostedEditorTest {
protected:
    // A few idles, so that the window has taken in what changed.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            idle();
            usleep(10000);
        }
    }
    // Pointer actions on the editor's window, in its own pixels.
    bool click(Point p) {
        return xdotool({"mousemove", "--window", child, std::to_string(p.x), std::to_string(p.y), "click", "1"});
    }
    bool dragUp(Point p, int pixels) {
        std::vector<std::string> args = {"mousemove",         "--window",  child, std::to_string(p.x),
                                         std::to_string(p.y), "mousedown", "1"};
        for (int step = 1; step <= 4; ++step) {
            const std::vector<std::string> move = {"mousemove", "--window", child, std::to_string(p.x),
                                                   std::to_string(p.y - pixels * step / 4)};
            args.insert(args.end(), move.begin(), move.end());
        }
        args.insert(args.end(), {"mouseup", "1"});
        return xdotool(args);
    }
    int32_t program() { return static_cast<int32_t>(plugin->dispatch(effGetProgram)); }
};

TEST_P(EditorSession, AUserPlaysThePlugInFromItsWindow) {
    if (!opened || !xdotoolInstalled()) return;
    PluginHost& p = *plugin;

    // A drag of 40 pixels up turns the cutoff knob by 0.2 (linear knobs: 200
    // pixels span the range); the host hears every step of it.
    plugin->setParameter(kCutoff, 0.5f);
    settle();  // the knob takes the new value
    ASSERT_TRUE(dragUp(centreOf(kCutoff), 40));
    ASSERT_TRUE(until([&] { return p.getParameter(kCutoff) > 0.69f; }));
    EXPECT_NEAR(p.getParameter(kCutoff), 0.7f, 1e-5f);
    ASSERT_FALSE(p.automations().empty());
    EXPECT_EQ(p.automations().back().index, kCutoff);
    EXPECT_EQ(p.automations().back().value, p.getParameter(kCutoff));
    for (const PluginHost::Automation& a : p.automations()) EXPECT_EQ(a.index, kCutoff);

    // A click on step 1 toggles it, and the host hears the new value.
    const size_t afterDrag = p.automations().size();
    const float step = p.getParameter(kStep1);
    ASSERT_TRUE(click(centreOf(kStep1)));
    ASSERT_TRUE(until([&] { return p.getParameter(kStep1) != step; }));
    EXPECT_EQ(p.getParameter(kStep1), step >= 0.5f ? 0.0f : 1.0f);
    ASSERT_EQ(p.automations().size(), afterDrag + 1);
    EXPECT_EQ(p.automations().back().index, kStep1);
    EXPECT_EQ(p.automations().back().value, p.getParameter(kStep1));

    // The stepper's lower half selects the next program, its upper half the
    // one before; below program 0 it stays.
    ASSERT_EQ(program(), 0);
    const panel::PanelControl& stepper = panel::controlByTag(kTagProgramStep);
    const Point down{stepper.x + stepper.w / 2, stepper.y + stepper.h - 2};
    const Point up{stepper.x + stepper.w / 2, stepper.y + 2};
    ASSERT_TRUE(click(down));
    ASSERT_TRUE(until([&] { return program() == 1; }));
    ASSERT_TRUE(click(up));
    ASSERT_TRUE(until([&] { return program() == 0; }));
    ASSERT_TRUE(click(up));
    settle();
    EXPECT_EQ(program(), 0);

    // rand writes a random patch into the current program without telling the
    // host of each value, and names it.
    const size_t beforeRandom = p.automations().size();
    ASSERT_TRUE(click(centreOf(kTagRandom)));
    ASSERT_TRUE(until([&] { return p.programName() == "Random"; }));
    EXPECT_EQ(p.getParameter(kDrive), 0.5f);
    EXPECT_EQ(p.getParameter(kLfo1Sync), 0.0f);
    EXPECT_EQ(p.getParameter(kLfo1Dest), 0.155f);
    EXPECT_GE(p.getParameter(kCutoff), 0.2f);
    EXPECT_EQ(p.automations().size(), beforeRandom);
    EXPECT_EQ(program(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, EditorSession, testing::Values(CORDANE_INSTRUMENT_PLUGIN, CORDANE_EFFECT_PLUGIN),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("Instrument") : std::string("Effect");
                         });

}  // namespace

// cordane-host editor with a script: a program and parameters set before the
// window opens, mouse actions on it in the order given, and what the host
// reports afterwards (the program, the 48 values, the automation it received,
// the display's response curve), for each built shared object.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "engine/Parameters.h"
#include "resources/EditorLayout.h"
#include "support/TempFolder.h"

namespace {

using e2e::runHost;

// What --dump prints.
struct Dump {
    // Stays -1 when the printout has no program line, so a comparison with a real program number
    // fails instead of matching program 0 by chance.
    int program = -1;
    std::map<int, float> params;
    std::vector<std::pair<int, float>> automations;
};

// Splits the printout into lines and lets the first word of each decide where its numbers go; a
// line that starts with another word is passed over. Parameters are keyed by index, so a repeated
// index keeps its last value, while automations keep their printed order and their repeats.
Dump parseDump(const std::string& text) {
    Dump d;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "program") {
            words >> d.program;
        } else if (kind == "param") {
            int index = -1;
            std::string name;
            float value = 0.0f;
            // The name is read only to get to the value behind it. It has to be a single word:
            // with a space in it, the second word would be read as the value.
            words >> index >> name >> value;
            d.params[index] = value;
        } else if (kind == "automate") {
            int index = -1;
            float value = 0.0f;
            words >> index >> value;
            d.automations.emplace_back(index, value);
        }
    }
    return d;
}

std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
// Integer halves, so an odd size rounds down: x = 10 with w = 21 gives 20, still inside the
// control.
std::string centre(const panel::PanelControl& c) { return at(c.x + c.w / 2, c.y + c.h / 2); }

class EditorScript : public testing::TestWithParam<const char*> {};

// Checks the order of effects as well as their size. Volume is set to 0.25 before the window
// opens, and the drag of -40 in y raises it by 0.2 to 0.45, which is 0.005 for each pixel.
TEST_P(EditorScript, ActionsReachTheEngineAndTheHostHearsThem) {
    const std::string volume = centre(panel::controlByTag(kVolume));
    const std::string step1 = centre(panel::stepButton(0));
    std::string out;
    ASSERT_EQ(runHost({"editor", GetParam(), "--program", "3", "--param", "Volume=0.25", "--drag", volume + ":0,-40",
                       "--click", step1, "--dump"},
                      &out),
              0);
    const Dump d = parseDump(out);
    EXPECT_EQ(d.program, 3);
    // The map holds an index once, so 48 entries mean 48 different parameters were printed.
    ASSERT_EQ(d.params.size(), 48u);
    EXPECT_NEAR(d.params.at(kVolume), 0.45f, 1e-6f);
    // Has to stop the test when it fails: the check of the drag's last value indexes size() - 2,
    // which would wrap round with fewer than two entries.
    ASSERT_GE(d.automations.size(), 2u);
    // The drag's steps, then the step button.
    for (size_t i = 0; i + 1 < d.automations.size(); ++i) EXPECT_EQ(d.automations[i].first, kVolume);
    EXPECT_NEAR(d.automations[d.automations.size() - 2].second, 0.45f, 1e-6f);
    EXPECT_EQ(d.automations.back().first, kStep1);
    // Compared exactly, since both numbers come from the same printout: the host must have heard
    // the very value the plug-in holds.
    EXPECT_EQ(d.automations.back().second, d.params.at(kStep1));
}

TEST_P(EditorScript, TheProgramStepperAndTheLearnClick) {
    const panel::PanelControl& stepper = panel::controlByTag(kTagProgramStep);
    // Two pixels above the control's bottom edge, the part that steps forward: two clicks there
    // take program 7 to 9.
    const std::string next = at(stepper.x + stepper.w / 2, stepper.y + stepper.h - 2);
    std::string out;
    ASSERT_EQ(runHost({"editor", GetParam(), "--program", "7", "--click", next, "--click", next, "--learn-click",
                       centre(panel::stepButton(15)), "--dump"},
                      &out),
              0);
    const Dump d = parseDump(out);
    EXPECT_EQ(d.program, 9);
    // The learn click still writes the step.
    ASSERT_EQ(d.automations.size(), 1u);
    // As the only entry, it also shows that the two clicks on the program stepper reported no
    // automation.
    EXPECT_EQ(d.automations[0].first, kStep1 + 15);
}

TEST_P(EditorScript, TheResponseFileHoldsTheDisplaysColumns) {
    testsupport::TempFolder folder("cordane-response");
    ASSERT_TRUE(folder.ok());
    // One pair of settings and the curve expected from it. The settings are text because they go
    // straight into the command line as parameter values.
    struct Case {
        const char* routing;
        const char* filter;
        bool flat;
        int height;  // every column, when flat
    };
    const Case cases[] = {
        {"0.01", "0.02", true, 52},  // routing "Bypass"
        {"0.02", "0.01", true, 55},  // filter 1 "Bypass": the untouched impulse
        {"0.02", "0.02", false, 0},  // filter 1 "LP 30dB"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("routing ") + c.routing + " type " + c.filter);
        // The cases share one path, so each run has to replace the file; lines left from the run
        // before would break the count of 134.
        const std::string file = folder.file("response.txt");
        ASSERT_EQ(runHost({"editor", GetParam(), "--param", std::string("Routing=") + c.routing, "--param",
                           std::string("Filtertype=") + c.filter, "--render", "0.2", "--response", file}),
                  0);
        std::ifstream in(file);
        std::vector<int> columns;
        for (int v; in >> v;) columns.push_back(v);
        ASSERT_EQ(columns.size(), 134u);
        if (c.flat) {
            // Compares the whole curve at once: for the first case, 134 columns that are all 52.
            EXPECT_EQ(columns, std::vector<int>(134, c.height));
        } else {
            // Asks for a clear fall rather than an exact shape: if the last column is 5, the first
            // has to be at least 46.
            EXPECT_GT(columns.front(), columns.back() + 40);  // a low-pass falls towards the top
        }
    }
}

// The plug-in paths are valid here, so status 2 comes from the script itself. The note is well
// formed for the render commands but is no part of this one, and 158 is one past the effect's last
// program, 157. An unknown parameter also gives 2 here, where "program save" gives 1.
TEST(EditorScriptUsage, BadScriptsAreRefused) {
    EXPECT_EQ(runHost({"editor", CORDANE_INSTRUMENT_PLUGIN, "--dump", "--click", "10"}), 2);
    EXPECT_EQ(runHost({"editor", CORDANE_INSTRUMENT_PLUGIN, "--dump", "--drag", "10,10"}), 2);
    EXPECT_EQ(runHost({"editor", CORDANE_INSTRUMENT_PLUGIN, "--dump", "--note", "60:100:0:1"}), 2);
    EXPECT_EQ(runHost({"editor", CORDANE_INSTRUMENT_PLUGIN, "--dump", "--render", "0"}), 2);
    EXPECT_EQ(runHost({"editor", CORDANE_INSTRUMENT_PLUGIN, "--dump", "--param", "NoSuchThing=0.5"}), 2);
    EXPECT_EQ(runHost({"editor", CORDANE_EFFECT_PLUGIN, "--dump", "--program", "158"}), 2);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, EditorScript, testing::Values(CORDANE_INSTRUMENT_PLUGIN, CORDANE_EFFECT_PLUGIN),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Relies on the order of the values above, the instrument first;
                             // swapping them would swap the labels without failing a test.
                             return info.index == 0 ? std::string("Instrument") : std::string("Effect");
                         });

}  // namespace

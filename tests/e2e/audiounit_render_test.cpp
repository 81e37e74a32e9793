// `cordane-host au render` against `cordane-host render`: the Audio Unit face
// of each shared object, driven through its component entries, gives the
// same samples as its VST face with the same program, notes or input, block
// size, tempo and position; and a state saved through the Audio Unit face
// and restored into a new instance gives back every program.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "WavFile.h"
#include "support/TempFolder.h"

namespace {

using e2e::runHost;

AudioData readBack(const std::string& path) {
    AudioData data;
    std::string error;
    EXPECT_TRUE(readWav(path, &data, &error)) << error;
    return data;
}

// The first interleaved sample index where they differ bit for bit, or -1.
long firstDifference(const AudioData& a, const AudioData& b) {
    if (a.samples.size() != b.samples.size() || a.channels != b.channels) return 0;
    for (size_t i = 0; i < a.samples.size(); ++i)
        if (std::memcmp(&a.samples[i], &b.samples[i], sizeof(float)) != 0) return static_cast<long>(i);
    return -1;
}

bool audible(const AudioData& d) {
    for (float v : d.samples)
        if (std::fabs(v) > 1e-3f) return true;
    return false;
}

// A stereo input with a chord and clicks, written once per folder.
std::string writeInput(const testsupport::TempFolder& folder) {
    AudioData in;
    in.sampleRate = 44100;
    in.channels = 2;
    for (int i = 0; i < 44100; ++i) {
        const float t = static_cast<float>(i) / 44100.0f;
        in.samples.push_back(0.4f * std::sin(6.2831853f * 196.0f * t) + (i % 5512 < 30 ? 0.6f : 0.0f));
        in.samples.push_back(0.4f * std::sin(6.2831853f * 293.7f * t));
    }
    const std::string path = folder.file("in.wav");
    std::string error;
    EXPECT_TRUE(writeWav(path, in, &error)) << error;
    return path;
}

struct Case {
    const char* name;
    const char* plugin;
    bool effect;
    std::vector<std::string> options;
};

const Case kCases[] = {
    {"instrument",
     CORDANE_INSTRUMENT_PLUGIN,
     false,
     {"--program", "5", "--note", "48:100:0:0.6", "--note", "55:90:0.25:0.5", "--cc", "0.3:74:40", "--block", "300",
      "--tempo", "96", "--position", "3.5", "--length", "1.2"}},
    {"instrument, stopped",
     CORDANE_INSTRUMENT_PLUGIN,
     false,
     {"--program", "31", "--note", "60:120:0.1:0.4", "--block", "64", "--tempo", "140", "--stopped", "--length",
      "0.8"}},
    {"effect",
     CORDANE_EFFECT_PLUGIN,
     true,
     {"--program", "19", "--block", "128", "--tempo", "140", "--position", "8", "--program-change", "0.5:3", "--length",
      "1"}},
    {"effect, stopped",
     CORDANE_EFFECT_PLUGIN,
     true,
     {"--program", "42", "--block", "1000", "--tempo", "90", "--stopped", "--length", "1"}},
};

}  // namespace

TEST(AudioUnitRender, EqualsTheVstRenderSampleForSample) {
    testsupport::TempFolder folder;
    const std::string input = writeInput(folder);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> vst = {"render", c.plugin, folder.file("vst.wav")};
        std::vector<std::string> au = {"au", "render", c.plugin, folder.file("au.wav"), "--view"};
        for (auto* args : {&vst, &au}) {
            args->insert(args->end(), c.options.begin(), c.options.end());
            if (c.effect) args->insert(args->end(), {"--input", input});
        }
        ASSERT_EQ(runHost(vst), 0);
        ASSERT_EQ(runHost(au), 0);
        const AudioData a = readBack(folder.file("au.wav"));
        const AudioData v = readBack(folder.file("vst.wav"));
        EXPECT_TRUE(audible(v));
        EXPECT_EQ(firstDifference(a, v), -1);
    }
}

TEST(AudioUnitRender, StateSavedAndRestoredIntoANewInstanceGivesBackEveryProgram) {
    testsupport::TempFolder folder;
    auto fileText = [&](const std::string& name) {
        std::ifstream in(folder.file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::vector<std::string> notes = {"--note", "50:110:0:0.5", "--length", "0.3"};
    auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), notes.begin(), notes.end());
        return runHost(args);
    };
    // A plain state, and one with program 12 current and two of its values changed.
    ASSERT_EQ(run({"au", "render", CORDANE_INSTRUMENT_PLUGIN, folder.file("a.wav"), "--state-out",
                   folder.file("plain.plist")}),
              0);
    ASSERT_EQ(run({"au", "render", CORDANE_INSTRUMENT_PLUGIN, folder.file("a.wav"), "--program", "12", "--param",
                   "Cutoff=0.2", "--param", "Reso=0.9", "--state-out", folder.file("edited.plist")}),
              0);
    EXPECT_NE(fileText("edited.plist"), fileText("plain.plist"));
    // A new instance restores it and saves it again: every program's values and
    // name, the current program and the preset name come back unchanged.
    ASSERT_EQ(run({"au", "render", CORDANE_INSTRUMENT_PLUGIN, folder.file("b.wav"), "--state-in",
                   folder.file("edited.plist"), "--state-out", folder.file("again.plist")}),
              0);
    EXPECT_EQ(fileText("again.plist"), fileText("edited.plist"));
    EXPECT_TRUE(audible(readBack(folder.file("b.wav"))));
}

TEST(AudioUnitRender, RefusedUses) {
    testsupport::TempFolder folder;
    EXPECT_EQ(runHost({"au", "render", CORDANE_EFFECT_PLUGIN, folder.file("x.wav")}), 2);  // no --input
    EXPECT_EQ(runHost({"au", "render", CORDANE_INSTRUMENT_PLUGIN, folder.file("x.wav"), "--program", "500"}), 2);
    EXPECT_EQ(runHost({"au", "render", CORDANE_INSTRUMENT_PLUGIN, folder.file("x.wav"), "--state-in",
                       folder.file("missing.plist")}),
              1);
    EXPECT_EQ(runHost({"au", "info", folder.file("none.so")}), 1);
    EXPECT_EQ(runHost({"au", "frobnicate"}), 2);
    EXPECT_EQ(runHost({"au", "info", CORDANE_EFFECT_PLUGIN}), 0);
}

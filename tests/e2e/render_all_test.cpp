// cordane-host render-all run as a user runs it: one WAV file per program,
// named by number and name, with the index the contact sheet reads, and the
// usage errors of its options.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "HostProcess.h"
#include "WavFile.h"
#include "support/TempFolder.h"

namespace {

using e2e::runHost;

// The peak of a stereo file, or -1 when it is not the expected stereo render.
double peakOf(const std::string& path, int64_t frames) {
    AudioData audio;
    std::string error;
    if (!readWav(path, &audio, &error) || audio.channels != 2 || audio.frames() != frames) return -1.0;
    double peak = 0.0;
    for (const float v : audio.samples) peak = std::fmax(peak, std::fabs(v));
    return peak;
}

std::string contentsOf(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RenderAll, OneFilePerProgramAndAnIndex) {
    testsupport::TempFolder folder("cordane-render-all");
    ASSERT_TRUE(folder.ok());
    const std::string effect = folder.file("effect"), instrument = folder.file("instrument");
    ASSERT_EQ(runHost({"render-all", CORDANE_EFFECT_PLUGIN, effect, "--programs", "14-15", "--length", "0.5"}), 0);
    EXPECT_EQ(contentsOf(effect + "/programs.tsv"), "14\tFIL O\t014-FIL_O.wav\n15\tFIl Vocals\t015-FIl_Vocals.wav\n");
    // The effect hears the drum loop: both renders sound.
    EXPECT_GT(peakOf(effect + "/014-FIL_O.wav", 22050), 0.01);
    EXPECT_GT(peakOf(effect + "/015-FIl_Vocals.wav", 22050), 0.01);

    ASSERT_EQ(runHost({"render-all", CORDANE_INSTRUMENT_PLUGIN, instrument, "--programs", "158", "--rate", "48000",
                       "--length", "0.5"}),
              0);
    EXPECT_EQ(contentsOf(instrument + "/programs.tsv"), "158\tFX FM Evil\t158-FX_FM_Evil.wav\n");
    // The instrument plays the phrase from its first note on.
    EXPECT_GT(peakOf(instrument + "/158-FX_FM_Evil.wav", 24000), 0.01);
}

TEST(RenderAll, RefusesBadOptions) {
    testsupport::TempFolder folder("cordane-render-all");
    ASSERT_TRUE(folder.ok());
    const std::string out = folder.file("out");
    EXPECT_EQ(runHost({"render-all", "--help"}), 0);
    EXPECT_EQ(runHost({"render-all", CORDANE_EFFECT_PLUGIN}), 2);
    for (const char* range : {"5-3", "158", "x", "2-"})
        EXPECT_EQ(runHost({"render-all", CORDANE_EFFECT_PLUGIN, out, "--programs", range}), 2) << range;
    EXPECT_EQ(runHost({"render-all", CORDANE_EFFECT_PLUGIN, out, "--length", "0"}), 2);
    EXPECT_EQ(runHost({"render-all", CORDANE_EFFECT_PLUGIN, out, "--block", "0"}), 2);
}

}  // namespace

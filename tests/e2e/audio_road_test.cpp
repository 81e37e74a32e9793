// The audio road through the built shared objects, as a host drives it: MIDI
// through the dispatcher, blocks through processReplacing; and the
// `cordane-host render` command for both editions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "PluginHost.h"
#include "WavFile.h"
#include "support/TempFolder.h"

namespace {

using e2e::runHost;

// Two channel buffers, silent at first, and the array of channel pointers that processReplacing
// takes. The pointers refer to this object's own vectors, so a copied Signal would still point at
// the original's samples, and resizing a vector could leave its pointer dangling.
struct Signal {
    std::vector<float> left, right;
    float* pointers[2];
    explicit Signal(size_t frames) : left(frames), right(frames) {
        pointers[0] = left.data();
        pointers[1] = right.data();
    }
    float** data() { return pointers; }
};

// The peak alone would hide a NaN, because fmax returns its other argument when one is NaN. The
// flag records that case separately.
struct Level {
    float peak = 0.0f;
    bool finite = true;
};

Level levelOf(const std::vector<float>& a, const std::vector<float>& b) {
    Level l;
    for (const auto* x : {&a, &b}) {
        for (float v : *x) {
            l.finite = l.finite && std::isfinite(v);
            l.peak = std::fmax(l.peak, std::fabs(v));
        }
    }
    return l;
}

std::unique_ptr<PluginHost> loadPlugin(const char* path) {
    std::string error;
    auto host = PluginHost::load(path, &error);
    // A non-fatal check, as a fatal one cannot be used in a function that returns a value. On
    // failure the result is null, so callers must assert it before use.
    EXPECT_TRUE(host) << error;
    // Opens for blocks of at most 256 samples, the size used throughout these tests.
    if (host) host->open(44100.0f, 256);
    return host;
}

// Renders `blocks` host blocks of 256 samples; returns their level.
Level renderBlocks(PluginHost& host, Signal& in, int32_t blocks) {
    Level total;
    for (int32_t b = 0; b < blocks; ++b) {
        // A new, zeroed output for each block, so samples left from an earlier block cannot be
        // counted as sound.
        Signal out(256);
        host.processReplacing(in.data(), out.data(), 256);
        const Level l = levelOf(out.left, out.right);
        total.peak = std::fmax(total.peak, l.peak);
        total.finite = total.finite && l.finite;
    }
    return total;
}

TEST(AudioRoad, InstrumentPlaysNotesSentThroughTheDispatcher) {
    auto host = loadPlugin(CORDANE_INSTRUMENT_PLUGIN);
    ASSERT_TRUE(host);
    Signal none(256);
    const Level before = renderBlocks(*host, none, 20);
    EXPECT_TRUE(before.finite);
    EXPECT_LT(before.peak, 0.01f);  // nothing sounds before a note

    // Four note-ons on the first channel, each with status, key and velocity: a C major chord over
    // two octaves.
    host->sendMidi({{0x90, 48, 110}, {0x90, 55, 100}, {0x90, 60, 100}, {0x90, 64, 90}});
    const Level playing = renderBlocks(*host, none, 172);  // one second
    EXPECT_TRUE(playing.finite);
    EXPECT_GT(playing.peak, 0.05f);
    // 5 is the limit of the final mix.
    EXPECT_LE(playing.peak, 5.0f);

    // Controller 127 is Poly Mode On in MIDI, which also ends all sounding notes.
    host->sendMidi({{0xB0, 127, 0}});  // all notes off
    // About six seconds are rendered and dropped so that releases and effect tails can fade before
    // the level is taken again.
    renderBlocks(*host, none, 172 * 6);
    const Level after = renderBlocks(*host, none, 20);
    EXPECT_TRUE(after.finite);
    // The bound is relative to the playing level: a tenth is 20 dB down.
    EXPECT_LT(after.peak, playing.peak * 0.1f);
}

TEST(AudioRoad, EffectProcessesItsInputInPlaceAndApart) {
    // Two instances, since each keeps its own running state. Fed the same blocks, they may differ
    // only through the way the buffers are passed.
    auto apart = loadPlugin(CORDANE_EFFECT_PLUGIN);
    auto inPlace = loadPlugin(CORDANE_EFFECT_PLUGIN);
    ASSERT_TRUE(apart && inPlace);
    Level heard;
    for (int32_t b = 0; b < 172; ++b) {
        Signal in(256), shared(256), out(256);
        for (size_t i = 0; i < 256; ++i) {
            // Time counts on across blocks (block 2 starts at sample 512), so the sines have no
            // jump at block edges.
            const float t = static_cast<float>(b * 256 + static_cast<int32_t>(i)) / 44100.0f;
            in.left[i] = 0.5f * std::sin(6.2831853f * 220.0f * t);
            in.right[i] = 0.5f * std::sin(6.2831853f * 330.0f * t);
        }
        // Assigning a vector of equal size reuses its storage, so the pointers inside shared stay
        // valid.
        shared.left = in.left;
        shared.right = in.right;
        apart->processReplacing(in.data(), out.data(), 256);
        // Input and output are the same buffers here. An effect that wrote a sample before it had
        // finished reading the input at that place would differ from the other instance.
        inPlace->processReplacing(shared.data(), shared.data(), 256);
        ASSERT_EQ(out.left, shared.left) << "block " << b;
        ASSERT_EQ(out.right, shared.right) << "block " << b;
        const Level l = levelOf(out.left, out.right);
        heard.peak = std::fmax(heard.peak, l.peak);
        heard.finite = heard.finite && l.finite;
    }
    EXPECT_TRUE(heard.finite);
    // Rules out that the two outputs matched only because both were silent.
    EXPECT_GT(heard.peak, 0.01f);

    // DryWet 0 (set through the descriptor): the input comes back as it went in.
    apart->setParameter(10, 0.0f);
    Signal in(256), out(256);
    for (size_t i = 0; i < 256; ++i) in.left[i] = in.right[i] = 0.25f * std::sin(0.05f * static_cast<float>(i));
    // The instance still holds a second of earlier sound in its state, and none of it may reach
    // the output in this very next block.
    apart->processReplacing(in.data(), out.data(), 256);
    for (size_t i = 0; i < 256; ++i) ASSERT_NEAR(out.left[i], in.left[i], 1e-6f) << i;
}

class RenderCommand : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(folder.ok()); }
    testsupport::TempFolder folder{"cordane-render"};
    // Refers to the path inside folder, so it must be declared after it: members are initialised
    // in the order of their declaration.
    const std::string& dir = folder.path();
    // A fatal check in here leaves only this function, so a non-finite sample also skips the peak
    // checks but not the rest of the calling test.
    static void expectAudible(const AudioData& audio, int32_t rate, int64_t frames) {
        EXPECT_EQ(audio.channels, 2);
        EXPECT_EQ(audio.sampleRate, rate);
        EXPECT_EQ(audio.frames(), frames);
        float peak = 0.0f;
        for (float v : audio.samples) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::fmax(peak, std::fabs(v));
        }
        EXPECT_GT(peak, 0.01f);
        EXPECT_LE(peak, 5.0f);
    }
};

TEST_F(RenderCommand, InstrumentRendersNotesToAnAudibleFiniteWav) {
    const std::string out = dir + "/inst.wav";
    ASSERT_EQ(runHost({"render", CORDANE_INSTRUMENT_PLUGIN, out, "--note", "60:100:0:0.8", "--note", "67:90:0.2:0.6",
                       "--cc", "0.5:74:40", "--rate", "48000", "--block", "300", "--tempo", "100", "--length", "1.5"}),
              0);
    AudioData audio;
    std::string error;
    ASSERT_TRUE(readWav(out, &audio, &error)) << error;
    // 1.5 s at 48000 Hz are 72000 frames, or exactly 240 blocks of 300.
    expectAudible(audio, 48000, 72000);
}

TEST_F(RenderCommand, EffectRendersAWavInputToAnAudibleFiniteWav) {
    AudioData input;
    input.sampleRate = 44100;
    // One channel and one second go in, while the result must have two channels and 1.5 s, 66150
    // frames: the render goes on after its input has ended.
    input.channels = 1;
    for (int32_t i = 0; i < 44100; ++i)
        input.samples.push_back(0.4f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / 44100.0f));
    std::string error;
    ASSERT_TRUE(writeWav(dir + "/in.wav", input, &error)) << error;
    const std::string out = dir + "/fx.wav";
    ASSERT_EQ(runHost({"render", CORDANE_EFFECT_PLUGIN, out, "--input", dir + "/in.wav", "--program", "19", "--param",
                       "DryWet=0.5", "--program-change", "0.5:34", "--length", "1.5"}),
              0);
    AudioData audio;
    ASSERT_TRUE(readWav(out, &audio, &error)) << error;
    expectAudible(audio, 44100, 66150);
}

TEST_F(RenderCommand, RefusesBadArguments) {
    const std::string out = dir + "/bad.wav";
    // Asking for help succeeds with 0, whereas each misuse below must end with 2. runHost answers
    // -1 for a process that crashed, so a crash cannot pass for a refusal.
    EXPECT_EQ(runHost({"render", "--help"}), 0);
    EXPECT_EQ(runHost({"render", CORDANE_INSTRUMENT_PLUGIN}), 2);
    // The note has three fields where the render test above gives four.
    EXPECT_EQ(runHost({"render", CORDANE_INSTRUMENT_PLUGIN, out, "--note", "60:100:0"}), 2);
    // A known parameter with a value above 1; the next line has a valid value but an unknown name.
    EXPECT_EQ(runHost({"render", CORDANE_INSTRUMENT_PLUGIN, out, "--param", "Cutoff=2"}), 2);
    EXPECT_EQ(runHost({"render", CORDANE_INSTRUMENT_PLUGIN, out, "--param", "NoSuchThing=0.5"}), 2);
    EXPECT_EQ(runHost({"render", CORDANE_INSTRUMENT_PLUGIN, out, "--program", "159"}), 2);
    EXPECT_EQ(runHost({"render", CORDANE_EFFECT_PLUGIN, out}), 2);  // an effect needs --input
    EXPECT_EQ(runHost({"render", CORDANE_INSTRUMENT_PLUGIN, out, "--block", "0"}), 2);
    EXPECT_EQ(runHost({"render", CORDANE_INSTRUMENT_PLUGIN, out, "--frobnicate", "1"}), 2);
    // access fails when the file is absent: none of the refused commands may leave an output file
    // behind.
    EXPECT_NE(access(out.c_str(), F_OK), 0);
}

}  // namespace

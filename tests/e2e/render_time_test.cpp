// The host's time as the effect edition hears it, through its built shared
// object: the transport options of `cordane-host render` (tempo, start
// position, stopped, no time record), the host library's time record moving
// on block by block, and a scripted transport that jumps and starts while the
// plug-in runs. The probe is LFO1 synced at "1" (one saw cycle per beat), with
// every other source, filter, distortion and the echo off, so what is heard
// follows the LFO's phase, that is the song position modulo one beat.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "PluginHost.h"
#include "WavFile.h"
#include "support/TempFolder.h"

namespace {

using e2e::runHost;

// Parameter values of list entries: entry i is stored as (i + 1) / 100.
float entry(int32_t i) { return static_cast<float>(i + 1) / 100.0f; }

constexpr int32_t kDestVolume = 9;
constexpr int32_t kDestInputLR = 15;
constexpr int32_t kSyncOneBeat = 12;
constexpr int32_t kShapeSawUp = 2;

struct Setting {
    const char* name;  // parameter name as cordane-host takes it
    int32_t index;
    float value;
};

// The probe patch with LFO1 on `dest`.
std::vector<Setting> probePatch(int32_t dest) {
    return {
        {"Filtertype", 0, entry(0)},
        {"Filtertype2", 3, entry(0)},
        {"Routing", 6, entry(0)},
        {"Disttype", 7, entry(0)},
        {"Volume", 9, 0.7f},
        {"DryWet", 10, 1.0f},
        {"LFO1sync", 12, entry(kSyncOneBeat)},
        {"LFO1shape", 13, entry(kShapeSawUp)},
        {"LFO1send", 14, 1.0f},
        {"LFO1dest", 15, entry(dest)},
        {"LFO2dest", 20, entry(0)},
        {"Envdest", 23, entry(0)},
        {"Delaysend", 24, 0.0f},
        {"StepDest", 30, entry(0)},
    };
}

// ---- cordane-host render ---------------------------------------------------

class RenderTime : public ::testing::Test {
protected:
    testsupport::TempFolder folder{"cordane-render-time"};

    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        // Half a second of a 220 Hz sine, and of silence.
        AudioData sine, silence;
        sine.sampleRate = silence.sampleRate = 44100;
        sine.channels = silence.channels = 1;
        for (int32_t i = 0; i < 22050; ++i) {
            sine.samples.push_back(0.4f * std::sin(6.2831853f * 220.0f * static_cast<float>(i) / 44100.0f));
            silence.samples.push_back(0.0f);
        }
        std::string error;
        ASSERT_TRUE(writeWav(file("sine.wav"), sine, &error)) << error;
        ASSERT_TRUE(writeWav(file("silence.wav"), silence, &error)) << error;
    }
    std::string file(const std::string& name) const { return folder.file(name); }

    // Renders the effect with the probe patch on `input`; returns the samples
    // (empty when the command failed).
    std::vector<float> render(const std::string& name, const std::string& input, int32_t dest,
                              const std::vector<std::string>& transport) {
        std::vector<std::string> args{"render", CORDANE_EFFECT_PLUGIN, file(name), "--input", file(input)};
        for (const Setting& s : probePatch(dest)) {
            args.push_back("--param");
            args.push_back(std::string(s.name) + "=" + std::to_string(s.value));
        }
        args.insert(args.end(), transport.begin(), transport.end());
        EXPECT_EQ(runHost(args), 0) << name;
        AudioData audio;
        std::string error;
        if (!readWav(file(name), &audio, &error)) return {};
        EXPECT_EQ(audio.frames(), 22050) << name;
        return audio.samples;
    }
};

float peakOf(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

float largestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0.0f;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
}

// Two renders of the sine through the probe on "Volume" (which works whatever
// the transport does): the same song phase gives the very same samples,
// another phase, tempo or transport state gives other samples.
struct TransportPair {
    const char* what;
    std::vector<std::string> first, second;
    bool same;
};

TEST_F(RenderTime, TheReportedTransportSetsTheSyncedPhase) {
    const TransportPair pairs[] = {
        {"a whole beat apart while playing", {"--position", "4.25"}, {"--position", "5.25"}, true},
        {"a whole beat apart while stopped",
         {"--position", "4.25", "--stopped"},
         {"--position", "5.25", "--stopped"},
         true},
        {"no time record runs as stopped at 0 and 120 BPM",
         {"--no-time-info"},
         {"--stopped", "--position", "0", "--tempo", "120"},
         true},
        {"a quarter beat apart", {"--position", "4.25"}, {"--position", "4.0"}, false},
        {"playing against stopped at the same start",
         {"--position", "4.25"},
         {"--position", "4.25", "--stopped"},
         false},
        {"another tempo", {"--position", "4.25", "--tempo", "120"}, {"--position", "4.25", "--tempo", "90"}, false},
    };
    int32_t n = 0;
    for (const TransportPair& p : pairs) {
        SCOPED_TRACE(p.what);
        const auto a = render("a" + std::to_string(n) + ".wav", "sine.wav", kDestVolume, p.first);
        const auto b = render("b" + std::to_string(n) + ".wav", "sine.wav", kDestVolume, p.second);
        ++n;
        ASSERT_EQ(a.size(), b.size());
        ASSERT_FALSE(a.empty());
        EXPECT_GT(peakOf(a), 0.05f);
        if (p.same)
            EXPECT_EQ(a, b);
        else
            EXPECT_GT(largestDifference(a, b), 1e-3f);
    }
}

TEST_F(RenderTime, InputModulationSoundsOnlyWhileTheTransportPlays) {
    // Silence in, so all that comes out is what the LFO injects into the input.
    const auto playing = render("play.wav", "silence.wav", kDestInputLR, {"--position", "10"});
    const auto stopped = render("stop.wav", "silence.wav", kDestInputLR, {"--position", "10", "--stopped"});
    const auto noRecord = render("none.wav", "silence.wav", kDestInputLR, {"--no-time-info"});
    EXPECT_GT(peakOf(playing), 0.01f);
    EXPECT_GT(peakOf(noRecord), 0.01f);  // without a record the host counts as playing
    EXPECT_LT(peakOf(stopped), 1e-3f);
}

TEST_F(RenderTime, RefusesTransportOptionsItCannotReport) {
    const std::string out = file("bad.wav");
    const std::string in = file("sine.wav");
    const std::vector<std::vector<std::string>> refused = {
        {"--position", "two"},
        {"--position", "2e7"},
        {"--position"},
        {"--no-time-info", "--tempo", "100"},
        {"--no-time-info", "--position", "1"},
        {"--no-time-info", "--stopped"},
    };
    for (const auto& extra : refused) {
        std::vector<std::string> args{"render", CORDANE_EFFECT_PLUGIN, out, "--input", in};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(runHost(args), 2) << extra.front() << " " << extra.back();
        EXPECT_NE(access(out.c_str(), F_OK), 0);
    }
}

// ---- the host library's transport, driven directly ---------------------------

struct Blocks {
    std::vector<float> left, right, outLeft, outRight;
    float* inputs[2];
    float* outputs[2];
    explicit Blocks(size_t n) : left(n), right(n), outLeft(n), outRight(n) {
        inputs[0] = left.data();
        inputs[1] = right.data();
        outputs[0] = outLeft.data();
        outputs[1] = outRight.data();
    }
};

std::unique_ptr<PluginHost> probeEffect(int32_t dest) {
    std::string error;
    auto host = PluginHost::load(CORDANE_EFFECT_PLUGIN, &error);
    EXPECT_TRUE(host) << error;
    if (!host) return host;
    host->open(44100.0f, 64);
    host->dispatch(effSetProgram, 0, 0);
    for (const Setting& s : probePatch(dest)) host->setParameter(s.index, s.value);
    return host;
}

// Renders `count` silent blocks of 64 samples; appends the left output to `heard`.
void play(PluginHost& host, int32_t count, std::vector<float>* heard) {
    Blocks b(64);
    for (int32_t k = 0; k < count; ++k) {
        host.processBlock(b.inputs, b.outputs, 64);
        heard->insert(heard->end(), b.outLeft.begin(), b.outLeft.end());
    }
}

TEST(HostTransport, TheTimeRecordMovesOnWithEachBlockWhilePlaying) {
    auto host = probeEffect(kDestInputLR);
    ASSERT_TRUE(host);
    host->setTimeInfo(120.0, 4.0, true, 44100.0);
    EXPECT_EQ(host->timeInfo().samplePos, 88200.0);  // 4 beats at 120 BPM
    EXPECT_NE(host->timeInfo().flags & kVstTransportChanged, 0);
    std::vector<float> heard;
    play(*host, 3, &heard);
    EXPECT_GT(host->timeRequests(), 0);
    EXPECT_EQ(host->timeInfo().samplePos, 88200.0 + 192.0);
    EXPECT_DOUBLE_EQ(host->timeInfo().ppqPos, 4.0 + 192.0 / 44100.0 * 2.0);
    EXPECT_EQ(host->timeInfo().flags & kVstTransportChanged, 0);
    EXPECT_NE(host->timeInfo().flags & kVstTransportPlaying, 0);

    host->setTimeInfo(120.0, 6.5, false, 44100.0);
    play(*host, 3, &heard);
    EXPECT_EQ(host->timeInfo().ppqPos, 6.5);
    EXPECT_EQ(host->timeInfo().samplePos, 143325.0);
    EXPECT_EQ(host->timeInfo().flags & kVstTransportPlaying, 0);
}

TEST(HostTransport, SyncedSourcesFollowAJumpWhilePlaying) {
    // Three instances play from beat 8 for about one beat (long enough for the
    // echo gate on the wet signal to open); two then jump, to 2.5 and to 3.5
    // (the same phase of a one-beat cycle), the third plays on.
    auto toTwoAndAHalf = probeEffect(kDestInputLR);
    auto toThreeAndAHalf = probeEffect(kDestInputLR);
    auto playsOn = probeEffect(kDestInputLR);
    ASSERT_TRUE(toTwoAndAHalf && toThreeAndAHalf && playsOn);
    std::vector<float> a, b, c;
    for (PluginHost* h : {toTwoAndAHalf.get(), toThreeAndAHalf.get(), playsOn.get()})
        h->setTimeInfo(120.0, 8.0, true, 44100.0);
    play(*toTwoAndAHalf, 700, &a);
    play(*toThreeAndAHalf, 700, &b);
    play(*playsOn, 700, &c);
    ASSERT_EQ(a, c);
    const size_t jump = a.size();

    toTwoAndAHalf->setTimeInfo(120.0, 2.5, true, 44100.0);
    toThreeAndAHalf->setTimeInfo(120.0, 3.5, true, 44100.0);
    play(*toTwoAndAHalf, 80, &a);
    play(*toThreeAndAHalf, 80, &b);
    play(*playsOn, 80, &c);
    EXPECT_EQ(a, b);  // snapped to the same phase, sample for sample
    float moved = 0.0f;
    for (size_t i = jump; i < a.size(); ++i) moved = std::max(moved, std::fabs(a[i] - c[i]));
    EXPECT_GT(moved, 0.01f);  // half a cycle away from the instance that played on
}

TEST(HostTransport, InputModulationWaitsForThePlayButton) {
    // Stopped at beat 10.9 until the echo gate on the wet signal is open; then
    // the host plays on from there, across the saw's wrap at beat 11.
    auto host = probeEffect(kDestInputLR);
    ASSERT_TRUE(host);
    std::vector<float> heard;
    host->setTimeInfo(120.0, 10.9, false, 44100.0);
    play(*host, 600, &heard);
    const size_t start = heard.size();
    host->setTimeInfo(120.0, 10.9, true, 44100.0);
    play(*host, 200, &heard);
    EXPECT_LT(peakOf(heard, 0, start), 1e-3f);
    EXPECT_GT(peakOf(heard, start), 0.05f);
}

}  // namespace

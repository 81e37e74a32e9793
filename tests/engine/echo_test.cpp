// The four-tap echo: the slow update's gains, patterns and target lengths,
// the tap pass's arrival times and wrap-around, the glide, the write pass's
// limiter, and the echo as the audio road runs it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/Echo.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lfo.h"
#include "engine/modulation_harness.h"

namespace {

using modtest::entry;

constexpr int32_t kSimple = 9;
constexpr int32_t kRear = 12;
constexpr int32_t kSpringFb = 8;
constexpr int32_t kResonator = 16;
constexpr int32_t k360Rear = 15;

// An engine whose echo runs at full send with delay type `type`, gate open,
// the taps set by one slow update with the modulation factor 1.
std::unique_ptr<VornAudio> echoEngine(int32_t type, float send = 1.0f) {
    auto e = modtest::makeEngine();
    e->setParameter(kDelaySend, send);
    e->setParameter(kDelayType, entry(type));
    e->modDelayTime = 1.0f;
    e->modulationSeldom();
    e->delayInputGate = 1.0f;
    return e;
}

// The write pass as the signal chain runs it: processBuffer into the lines
// through the engine's gate.
void writeProcessBuffer(VornAudio& e, int32_t n) {
    e.echo.writePass(n, e.processBuffer[0], e.processBuffer[1], e.getSampleRate(), e.delayInputGate);
}

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;
    explicit Stereo(size_t n) : left(n, 0.0f), right(n, 0.0f) {}
};

// Runs the echo as the signal chain does for a type played after the
// distortion: per piece the tap pass adds into processBuffer, which is the
// output, and the write pass records it.
Stereo runEcho(VornAudio& e, const Stereo& in, int32_t piece = 36) {
    Stereo out(in.left.size());
    const int32_t total = static_cast<int32_t>(in.left.size());
    for (int32_t pos = 0; pos < total; pos += piece) {
        const int32_t n = std::min(piece, total - pos);
        std::copy_n(in.left.begin() + pos, n, e.processBuffer[0]);
        std::copy_n(in.right.begin() + pos, n, e.processBuffer[1]);
        e.echo.tapPass(n, e.processBuffer[0], e.processBuffer[1]);
        std::copy_n(e.processBuffer[0], n, out.left.begin() + pos);
        std::copy_n(e.processBuffer[1], n, out.right.begin() + pos);
        writeProcessBuffer(e, n);
    }
    return out;
}

Stereo impulse(size_t n, float left, float right) {
    Stereo s(n);
    s.left[0] = left;
    s.right[0] = right;
    return s;
}

// Every sample carries the taps' small offsets (4 x 0.000001 per pass and their
// repeats); an echo is anything clearly above them.
constexpr float kOffsets = 1e-4f;

// ---- slow update ----

TEST(EchoSlowUpdate, TargetLengthFromSyncTempoAndModulation) {
    struct Case {
        const char* name;
        bool host;
        double bpm;
        float sampleRate;
        float sync;
        float modDelayTime;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"no host: 120, BPM x1", false, 0, 44100, entry(7), 1, 22050},
        {"BPM x0.5 at 96 kHz", true, 120, 96000, entry(9), 1, 96000},
        {"modulation factor 2", true, 120, 44100, entry(7), 2, 44100},
        {"modulation factor 0", true, 120, 44100, entry(7), 0, 0},
        {"negative factor", true, 120, 44100, entry(7), -1, 0},
        {"NaN factor", true, 120, 44100, entry(7), nan, 0},
        {"40 BPM x0.25 at 48 kHz caps", true, 40, 48000, entry(11), 1, 262143},
        {"30 BPM x0.25 at 44.1 kHz caps", true, 30, 44100, entry(11), 1, 262143},
        // A tempo of 0 is no tempo: 120 as without a record.
        {"tempo 0 counts as none", true, 0, 44100, entry(7), 1, 22050},
        {"tempo 0 and factor 0", true, 0, 44100, entry(7), 0, 0},
        {"entry 12 wraps to BPM x16", true, 120, 44100, entry(12), 1, 1378.125f},
        {"value 1 is entry 99, wraps to BPM x3", true, 120, 44100, 1.0f, 1, 0.33333f * 0.5f * 44100.0f},
        {"negative reads BPM x16", true, 120, 44100, -0.3f, 1, 1378.125f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto& clock = modtest::hostClock();
        clock = {};
        clock.setTempo(k.bpm, 0.0, true);
        auto e = modtest::makeEngine(k.host);
        e->setSampleRate(k.sampleRate);
        e->setParameter(kDelaySync, k.sync);
        e->modDelayTime = k.modDelayTime;
        e->modulationSeldom();
        EXPECT_FLOAT_EQ(e->echo.delayTargetLength, k.expected);
    }
}

TEST(EchoSlowUpdate, SendGainCurve) {
    struct Case {
        float send;
        float gain;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.005f, 0.0f},
        {0.0099f, 0.0f},
        {0.01f, static_cast<float>(dsp::fastExp((0.01f - 1.0f) * 6.0f))},
        {0.5f, static_cast<float>(dsp::fastExp(-3.0f))},
        {1.0f, 1.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.send);
        auto e = echoEngine(kSimple, k.send);
        EXPECT_EQ(e->echo.delayTaps[kTapLL], k.gain);
        EXPECT_EQ(e->echo.delayTaps[kTapRR], k.gain);
    }
    EXPECT_NEAR(dsp::fastExp((0.01f - 1.0f) * 6.0f), 0.0027, 1e-4);
}

TEST(EchoSlowUpdate, DelayTypeSelectsRowAndPlace) {
    struct Case {
        float value;
        int32_t row;
        bool after;
    };
    const Case cases[] = {
        {entry(0), 0, false},
        {entry(3), 3, false},
        {entry(8), 8, false},
        {entry(9), 0, true},
        {entry(12), 3, true},
        {entry(17), 8, true},
        {entry(18), 8, true},
        {1.0f, 8, true},
        {-0.5f, 0, false},
        {std::nanf(""), 0, false},
        // Beyond the parameter range the sound path takes about 1.0007, entry 100.
        {1.0e9f, 8, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        auto e = modtest::makeEngine();
        e->setParameter(kDelaySend, 0.5f);
        e->setParameter(kDelayType, k.value);
        e->modulationSeldom();
        const float g = static_cast<float>(dsp::fastExp(-3.0f));
        EXPECT_EQ(e->echo.delayTapsAfterDistortion, k.after);
        for (int j = 0; j < 4; ++j) {
            const float* tap = DelayParams[k.row][j];
            EXPECT_EQ(e->echo.delayTaps[kTapTime + j], tap[0]) << "tap " << j;
            EXPECT_EQ(e->echo.delayTaps[kTapLL + j], g * tap[1]) << "tap " << j;
            EXPECT_EQ(e->echo.delayTaps[kTapLR + j], g * tap[2]) << "tap " << j;
            EXPECT_EQ(e->echo.delayTaps[kTapRR + j], g * tap[3]) << "tap " << j;
            EXPECT_EQ(e->echo.delayTaps[kTapRL + j], g * tap[4]) << "tap " << j;
        }
    }
}

TEST(EchoSlowUpdate, DcCoefficientAndInputCrossfadeSwitch) {
    struct Case {
        const char* name;
        int32_t lfo1Dest, lfo1Shape, lfo2Dest, lfo2Shape, stepDest;
        bool ramp;
    };
    const Case cases[] = {
        {"nothing on the input", 1, dsp::kLfoSquare, 1, dsp::kLfoSquare, 1, true},
        {"LFO1 Sin on Input L", 13, dsp::kLfoSin, 0, 0, 0, true},
        {"LFO1 Saw Up on Input L", 13, dsp::kLfoSawUp, 0, 0, 0, false},
        {"LFO1 Strings on Input L&R", 15, dsp::kLfoStrings, 0, 0, 0, false},
        {"LFO1 Square on Panning", 12, dsp::kLfoSquare, 0, 0, 0, true},
        {"LFO2 Noise on Input R", 0, 0, 14, dsp::kLfoNoise, 0, false},
        {"LFO2 Organ on Input R", 0, 0, 14, dsp::kLfoOrgan, 0, true},
        {"LFO2 Random on Input R", 0, 0, 14, dsp::kLfoRandom, 0, true},
        {"sequencer on Input L", 0, 0, 0, 0, 13, false},
        {"sequencer on Input volume", 0, 0, 0, 0, 20, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto e = modtest::makeEngine();
        e->setParameter(kLfo1Dest, entry(k.lfo1Dest));
        e->setParameter(kLfo1Shape, entry(k.lfo1Shape));
        e->setParameter(kLfo2Dest, entry(k.lfo2Dest));
        e->setParameter(kLfo2Shape, entry(k.lfo2Shape));
        e->setParameter(kStepDest, entry(k.stepDest));
        e->inputModRampEnabled = !k.ramp;
        e->modulationSeldom();
        EXPECT_EQ(e->inputModRampEnabled, k.ramp);
        EXPECT_EQ(e->dcBlocker.dcCoef, (1.0f / 44100.0f) * 10.0f);
    }
}

TEST(EchoSlowUpdate, FirstSlowUpdateAfterAResetTargetsZero) {
    // resetVariables sizes the echo at the tempo but leaves the modulation
    // factor at 0, which the first tick's slow update reads; while the echo
    // runs the length glides down by half a sample per sample until the
    // second slow update restores the tempo length.
    auto e = modtest::makeEngine();
    e->setParameter(kDelaySend, 1.0f);
    e->setParameter(kDelayType, entry(kSimple));
    e->resetVariables();
    ASSERT_EQ(e->echo.delayLength, 22050.0f);
    ASSERT_EQ(e->modDelayTime, 0.0f);
    Stereo silence(36);
    for (int tick = 1; tick <= 100; ++tick) {
        e->modulation();
        ASSERT_EQ(e->echo.delayTargetLength, 0.0f) << "tick " << tick;
        runEcho(*e, silence);
    }
    EXPECT_EQ(e->echo.delayLength, 22050.0f - 1800.0f);
    e->modulation();
    EXPECT_EQ(e->echo.delayTargetLength, 22050.0f);
}

// ---- tap and write passes ----

TEST(EchoTaps, SimpleEchoArrives22051SamplesLaterTimesTheSendGain) {
    for (float send : {1.0f, 0.5f}) {
        SCOPED_TRACE(send);
        auto e = echoEngine(kSimple, send);
        ASSERT_EQ(e->echo.delayTargetLength, 22050.0f);
        ASSERT_EQ(e->echo.delayLength, 22050.0f);
        const float g = e->echo.delayTaps[kTapLL];
        const Stereo out = runEcho(*e, impulse(22100, 0.5f, 0.0f));
        EXPECT_NEAR(out.left[22051], 0.5f * g, kOffsets);
        EXPECT_NEAR(out.left[22050], 0.0f, kOffsets);
        EXPECT_NEAR(out.left[22052], 0.0f, kOffsets);
        for (size_t i = 1; i < out.left.size(); ++i) {
            if (i != 22051) {
                ASSERT_NEAR(out.left[i], 0.0f, kOffsets) << i;
            }
            ASSERT_NEAR(out.right[i], 0.0f, kOffsets) << i;
        }
    }
}

TEST(EchoTaps, TheResultDoesNotDependOnThePieceLength) {
    Stereo in(3000);
    for (size_t i = 0; i < in.left.size(); ++i) {
        in.left[i] = std::sin(0.01f * static_cast<float>(i));
        in.right[i] = 0.5f * std::cos(0.013f * static_cast<float>(i));
    }
    std::vector<Stereo> outs;
    // The shortest tap (0.02 x at least 20550 samples) is longer than any
    // piece, as the control period guarantees in the engine.
    for (int32_t piece : {1, 36, 64, 160}) {
        auto e = echoEngine(kResonator);
        e->echo.delayTargetLength = 500.0f;  // gliding while it runs
        outs.push_back(runEcho(*e, in, piece));
        EXPECT_EQ(e->echo.delayWriteIndex, 3000);
    }
    for (size_t k = 1; k < outs.size(); ++k) {
        EXPECT_EQ(outs[k].left, outs[0].left);
        EXPECT_EQ(outs[k].right, outs[0].right);
    }
}

TEST(EchoTaps, RearSendsTheNegatedLeftEchoToTheRight) {
    auto e = echoEngine(kRear);
    const Stereo out = runEcho(*e, impulse(22100, 0.5f, 0.5f));
    EXPECT_NEAR(out.left[22051], 0.5f, kOffsets);
    EXPECT_NEAR(out.right[22051], -0.5f, kOffsets);
}

TEST(EchoTaps, SpringTapsTruncateTheirProductsAndCrossFeed) {
    // Factors 0.07, 0.17, 0.19, 0.11 of 22050 are 1543.5, 3748.5, 4189.5 and
    // 2425.5 samples: each truncated, plus one.
    auto e = echoEngine(kSpringFb);
    const Stereo out = runEcho(*e, impulse(4300, 0.5f, 0.5f));
    struct Arrival {
        int at;
        float left;
        float right;
    };
    const Arrival arrivals[] = {
        {1544, 0.5f * 0.54f, 0.0f},  // right line into left
        {2426, 0.0f, 0.5f * 0.52f},  // right into right
        {3749, 0.0f, 0.5f * 0.48f},  // left into right
        {4190, 0.5f * 0.44f, 0.0f},  // left into left
    };
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.at);
        EXPECT_NEAR(out.left[a.at], a.left, kOffsets);
        EXPECT_NEAR(out.right[a.at], a.right, kOffsets);
        EXPECT_NEAR(out.left[a.at - 1] + out.right[a.at - 1], 0.0f, kOffsets);
        EXPECT_NEAR(out.left[a.at + 1] + out.right[a.at + 1], 0.0f, kOffsets);
    }
}

TEST(EchoTaps, PositionsWrapAroundTheLineEnd) {
    auto e = echoEngine(kSimple);
    e->echo.delayWriteIndex = 262100;
    e->echo.delayTargetLength = 40.0f;
    e->echo.delayLength = 40.0f;
    const Stereo out = runEcho(*e, impulse(200, 0.5f, 0.0f));
    EXPECT_EQ(e->echo.delayWriteIndex, (262100 + 200) & kDelayLineMask);
    EXPECT_NEAR(e->echo.delayLine[0][262100], 0.5f, kOffsets);
    // Repeats every 41 samples; the repeat written at sample 82 lies past the
    // end of the line, at position 38, and is read back at sample 123.
    for (int at : {41, 82, 123, 164}) EXPECT_NEAR(out.left[at], 0.5f, 2 * kOffsets) << at;
    EXPECT_NEAR(e->echo.delayLine[0][38], 0.5f, 2 * kOffsets);
    EXPECT_NEAR(out.left[40] + out.left[42] + out.left[122] + out.left[124], 0.0f, 4 * kOffsets);
}

TEST(EchoTaps, LongestLengthAndTapProductsBeyondTheLine) {
    // At 262143 samples "360 Rear" taps at 1, 2 and 3 times the length: the
    // products pass the line's length and wrap, arriving 262144, 262143 and
    // 262142 samples after the impulse.
    auto& clock = modtest::hostClock();
    clock = {};
    clock.setTempo(30.0, 0.0, true);
    auto e = modtest::makeEngine(true);
    e->setParameter(kDelaySend, 1.0f);
    e->setParameter(kDelayType, entry(k360Rear));
    e->setParameter(kDelaySync, entry(11));
    e->resetVariables();
    e->modDelayTime = 1.0f;
    e->modulationSeldom();
    e->delayInputGate = 1.0f;
    ASSERT_EQ(e->echo.delayTargetLength, 262143.0f);
    ASSERT_EQ(e->echo.delayLength, 262143.0f);
    const Stereo out = runEcho(*e, impulse(262150, 0.5f, 0.5f), 4096);
    EXPECT_NEAR(out.left[262142], 0.25f, kOffsets);  // tap 3, left into left
    EXPECT_NEAR(out.right[262142], -0.25f, kOffsets);  // tap 3, left into right
    EXPECT_NEAR(out.right[262143], 0.25f, kOffsets);  // tap 2, left into right
    EXPECT_NEAR(out.left[262144], 0.25f, kOffsets);  // tap 1, right into left
    EXPECT_NEAR(out.left[262141] + out.right[262141], 0.0f, kOffsets);
}

TEST(EchoGlide, HalfASamplePerSampleTowardTheTarget) {
    struct Case {
        float start;
        float target;
        int samples;
        float expected;
    };
    const Case cases[] = {
        {22050.0f, 11025.0f, 100, 22000.0f},   {22050.0f, 11025.0f, 22050, 11025.0f},
        {22050.0f, 11025.0f, 30000, 11025.0f}, {11025.0f, 22050.0f, 2000, 12025.0f},
        {100.3f, 100.0f, 1000, 100.3f},  // less than half a sample above: not closed
        {99.7f, 100.0f, 1000, 100.2f},  // settles less than half a sample above
        {0.0f, 262143.0f, 36, 18.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.start << " -> " << k.target << " over " << k.samples);
        auto e = echoEngine(kSimple);
        e->echo.delayLength = k.start;
        e->echo.delayTargetLength = k.target;
        runEcho(*e, Stereo(k.samples));
        EXPECT_FLOAT_EQ(e->echo.delayLength, k.expected);
    }
}

TEST(EchoWrite, LimiterAndHardLimitInFrontOfTheLines) {
    struct Case {
        float left;
        float right;
        float gate;
        float first;  // left value written for the first sample
    };
    const Case cases[] = {
        {0.1f, -0.1f, 1.0f, 0.1f},  // below the limiter
        {0.4f, 0.4f, 1.0f, 0.4f},  // envelope held near 0.5
        {1.0f, 1.0f, 1.0f, 1.0f},    {10.0f, 0.0f, 1.0f, 1.0f},  // clipped at 1 until the limiter takes over
        {-10.0f, 0.0f, 1.0f, -1.0f}, {0.1f, -0.1f, 0.5f, 0.05f},  // the gate scales what is written
        {1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.right << " gate " << c.gate);
        auto e = echoEngine(kSimple);
        e->delayInputGate = c.gate;
        const int n = 60000;  // 14 time constants of the limiter
        for (int i = 0; i < n; ++i) {
            e->processBuffer[0][i] = c.left;
            e->processBuffer[1][i] = c.right;
        }
        writeProcessBuffer(*e, n);
        EXPECT_NEAR(e->echo.delayLine[0][0], c.first, 1e-6f);

        // Settled: the envelope follows |L| + |R| (plus the share of its
        // offset), and a limited pair is scaled to 0.5 / envelope.
        const float envelope = e->echo.delayLimiterEnvelope;
        EXPECT_NEAR(envelope, std::fabs(c.left) + std::fabs(c.right), 0.01f);
        const float g = envelope >= 0.5f ? 0.5f / envelope : 1.0f;
        auto limited = [&](float x) { return std::clamp(x * g, -1.0f, 1.0f) * c.gate; };
        EXPECT_NEAR(e->echo.delayLine[0][n - 1], limited(c.left), 1e-6f);
        EXPECT_NEAR(e->echo.delayLine[1][n - 1], limited(c.right), 1e-6f);
        if (envelope >= 0.5f && c.gate == 1.0f) {
            EXPECT_NEAR(std::fabs(e->echo.delayLine[0][n - 1]) + std::fabs(e->echo.delayLine[1][n - 1]), 0.5f, 0.01f);
        }
        // The limit's arithmetic rounds to within an ulp or two of 1.
        for (int i = 0; i < n; ++i) {
            ASSERT_LE(std::fabs(e->echo.delayLine[0][i]), 1.000001f);
            ASSERT_LE(std::fabs(e->echo.delayLine[1][i]), 1.000001f);
        }
        EXPECT_EQ(e->processBuffer[0][0], c.left);  // the buffer itself is not changed
        EXPECT_EQ(e->echo.delayWriteIndex, n);
    }
}

TEST(EchoWrite, StartsWhereThePiecesTapPassStarted) {
    auto e = echoEngine(kSimple);
    e->echo.delayWriteIndex = 262140;
    std::fill_n(e->processBuffer[0], 8, 0.5f);
    std::fill_n(e->processBuffer[1], 8, 0.0f);
    e->echo.tapPass(8, e->inputBuffer[0], e->inputBuffer[1]);
    EXPECT_EQ(e->echo.delayWriteIndex, 4);
    writeProcessBuffer(*e, 8);
    EXPECT_EQ(e->echo.delayWriteIndex, 4);
    for (int32_t p : {262140, 262141, 262142, 262143, 0, 1, 2, 3}) EXPECT_NEAR(e->echo.delayLine[0][p], 0.5f, 1e-6f);
    // Without a tap pass the write pass starts at the current position.
    writeProcessBuffer(*e, 2);
    EXPECT_EQ(e->echo.delayWriteIndex, 6);
    EXPECT_NEAR(e->echo.delayLine[0][5], 0.5f, 1e-6f);
}

// ---- through the audio road ----

TEST(EchoRoad, SendAtOrBelowOneHundredthRunsNoPass) {
    struct Case {
        float send;
        bool runs;
    };
    for (const Case& k : {Case{0.005f, false}, Case{0.01f, false}, Case{0.02f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(k.send);
        auto e = modtest::makeEngine();
        e->setParameter(kDelaySend, k.send);
        e->setParameter(kDryWet, 1.0f);
        e->resetVariables();
        e->controlCarry = 0;
        std::vector<float> inL(4096, 0.1f), inR(4096, 0.1f), outL(4096), outR(4096);
        float* ins[2] = {inL.data(), inR.data()};
        float* outs[2] = {outL.data(), outR.data()};
        e->processReplacing(ins, outs, 4096);
        if (k.runs) {
            EXPECT_EQ(e->echo.delayWriteIndex, 4096);
            // The first slow update targets 0: over the 100 ticks up to sample
            // 3600 the length glides down by 1800; the second restores the
            // tempo length, toward which the last 496 samples glide back.
            EXPECT_EQ(e->echo.delayLength, 22050.0f - 1800.0f + 248.0f);
        } else {
            EXPECT_EQ(e->echo.delayWriteIndex, 0);
            EXPECT_EQ(e->echo.delayLength, 22050.0f);
            for (float v : e->echo.delayLine[0]) ASSERT_EQ(v, 0.0f);
        }
    }
}

}  // namespace

// The signal chain, one piece at a time with the tick's results set by hand:
// routings, the final mix and its limit, input gain and modulation, the
// envelope follower and the dither draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

#include "RoadTestSupport.h"

namespace {

using enginetest::makeEngine;

constexpr int32_t kPiece = 32;

// An engine whose chain is transparent, with no tick run yet (both kernels are
// the bypass), a wet path of gain 4 and a known value injected at the input.
std::unique_ptr<VornAudio> chainEngine(float injectLeft, float injectRight) {
    auto engine = makeEngine();
    roadtest::makeTransparent(*engine);
    engine->inputModRampEnabled = false;
    engine->modInputGain = 1.0f;
    engine->modInputL = injectLeft;
    engine->modInputR = injectRight;
    engine->modVolume = 1.0f;
    engine->delayInputGate = 1.0f;
    engine->modPan = 0.5f;
    engine->extraDryGain = 0.0f;
    return engine;
}

struct Piece {
    std::vector<float> inLeft = std::vector<float>(kPiece, 0.0f), inRight = std::vector<float>(kPiece, 0.0f);
    std::vector<float> outLeft = std::vector<float>(kPiece + 8, 9.0f), outRight = std::vector<float>(kPiece + 8, 9.0f);
    void render(VornAudio& engine, int32_t n = kPiece, int32_t offset = 0) {
        engine.renderDSP(n, inLeft.data(), inRight.data(), outLeft.data(), outRight.data(), offset);
    }
};

// Where a piece leaves its signals: the dry signal is the instrument's
// oscillators in the dry buffer and the effect's host input where it stands;
// the processed signal is in processBuffer where the routing combines the two
// filters' outputs, else in the working buffers that went through the filters.
const float* dryOf(const VornAudio& engine, const Piece& piece, int32_t ch) {
    if constexpr (kIsInstrument) return engine.dryBuffer[ch];
    return ch == 0 ? piece.inLeft.data() : piece.inRight.data();
}

const float* processedOf(const VornAudio& engine, bool combined, int32_t ch) {
    return combined ? engine.processBuffer[ch] : engine.inputBuffer[ch];
}

struct RoutingCase {
    const char* name;
    float routing;
    bool combined;  // the two filters' outputs combined in processBuffer
    std::function<float(float)> routed;  // the processed signal from the input that reached the filters
};

void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }

class Routings : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(Routings, BuildTheProcessedSignalFromTheFilteredInput) {
    const RoutingCase& c = GetParam();
    auto engine = chainEngine(0.25f, -0.5f);
    engine->setParameter(kRouting, c.routing);
    Piece piece;
    piece.render(*engine);
    for (int32_t ch = 0; ch < 2; ++ch) {
        for (int32_t i = 0; i < kPiece; ++i) {
            const float x = engine->inputBuffer[ch][i];
            ASSERT_EQ(processedOf(*engine, c.combined, ch)[i], c.routed(x))
                << c.name << " channel " << ch << " sample " << i;
        }
    }
}

const auto copy = [](float x) { return x; };

INSTANTIATE_TEST_SUITE_P(
    SignalChain, Routings,
    ::testing::Values(RoutingCase{"Bypass", 0.01f, false, copy}, RoutingCase{"Filter1", 0.02f, false, copy},
                      RoutingCase{"Filter2", 0.03f, false, copy}, RoutingCase{"Serial", 0.04f, false, copy},
                      RoutingCase{"Sum", 0.05f, true, [](float x) { return (x + x) * 0.5f + 0.000001f; }},
                      // The two bypassed copies cancel.
                      RoutingCase{"Difference", 0.06f, true, [](float) { return 0.000001f; }},
                      RoutingCase{"Split", 0.07f, false, copy},
                      RoutingCase{"Am", 0.08f, true, [](float x) { return x * x * 10.0f + 0.000001f; }},
                      // Entries past the list (and below it) run as routing 0.
                      RoutingCase{"PastTheList", 1.0f, false, copy}, RoutingCase{"Negative", -0.5f, false, copy}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return std::string(info.param.name); });

struct MixCase {
    const char* name;
    float inject;  // value injected into both inputs
    float dryWet;
    float pan;
    float extraDry;
    float left;  // expected outputs; NaN: compare with the rule below
    float right;
};

void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }

class Mix : public ::testing::TestWithParam<MixCase> {};

TEST_P(Mix, LimitsToFiveAndPansLinearly) {
    const MixCase& c = GetParam();
    auto engine = chainEngine(c.inject, c.inject);
    engine->setParameter(kDryWet, c.dryWet);
    engine->modPan = c.pan;
    engine->extraDryGain = c.extraDry;
    Piece piece;
    piece.render(*engine);
    for (int32_t i = 0; i < kPiece; ++i) {
        const float dryGain = (1.0f - c.dryWet) + c.extraDry;
        const float wet = 4.0f * c.dryWet;
        const float expectLeft =
            std::isnan(c.left) ? dryGain * dryOf(*engine, piece, 0)[i] + wet * c.pan * 2.0f * engine->inputBuffer[0][i]
                               : c.left;
        const float expectRight = std::isnan(c.right) ? dryGain * dryOf(*engine, piece, 1)[i] +
                                                            wet * (1.0f - c.pan) * 2.0f * engine->inputBuffer[1][i]
                                                      : c.right;
        ASSERT_NEAR(piece.outLeft[i], expectLeft, 2e-6f) << c.name << " sample " << i;
        ASSERT_NEAR(piece.outRight[i], expectRight, 2e-6f) << c.name << " sample " << i;
    }
}

constexpr float kRule = NAN;

INSTANTIATE_TEST_SUITE_P(SignalChain, Mix,
                         ::testing::Values(
                             // Wet gain 4 on both channels at the centre.
                             MixCase{"WetCentre", 0.2f, 1.0f, 0.5f, 0.0f, kRule, kRule},
                             // 4 x 1.5 = 6 is held at 5; 4 x -1.75 = -7 at -5.
                             MixCase{"HeldAtFive", 1.5f, 1.0f, 0.5f, 0.0f, 5.0f, 5.0f},
                             MixCase{"HeldAtMinusFive", -1.75f, 1.0f, 0.5f, 0.0f, -5.0f, -5.0f},
                             // Pan 0: nothing on the left, twice the wet gain on the right.
                             MixCase{"PanLeftEdge", 0.2f, 1.0f, 0.0f, 0.0f, 0.0f, kRule},
                             MixCase{"PanRightEdge", 0.2f, 1.0f, 1.0f, 0.0f, kRule, 0.0f},
                             // DryWet 0: the dry source alone, however loud the processed signal.
                             MixCase{"DryOnly", 3.0f, 0.0f, 0.5f, 0.0f, kRule, kRule},
                             MixCase{"ExtraDry", 3.0f, 0.0f, 0.5f, 1.0f, kRule, kRule},
                             MixCase{"HalfWet", 0.3f, 0.5f, 0.25f, 0.0f, kRule, kRule}),
                         [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

TEST(SignalChain, DryOnlyOutputIsTheSourceItself) {
    auto engine = chainEngine(3.0f, 3.0f);
    Piece piece;
    for (int32_t i = 0; i < kPiece; ++i) {
        piece.inLeft[static_cast<size_t>(i)] = 0.01f * static_cast<float>(i);
        piece.inRight[static_cast<size_t>(i)] = -0.02f * static_cast<float>(i);
    }
    piece.render(*engine);
    for (int32_t i = 0; i < kPiece; ++i) {
        // Instrument: the oscillators are silent without notes; effect: the host input.
        const float left = kIsEffect ? piece.inLeft[static_cast<size_t>(i)] : 0.0f;
        const float right = kIsEffect ? piece.inRight[static_cast<size_t>(i)] : 0.0f;
        EXPECT_NEAR(piece.outLeft[static_cast<size_t>(i)], left, 1e-6f);
        EXPECT_NEAR(piece.outRight[static_cast<size_t>(i)], right, 1e-6f);
    }
}

TEST(SignalChain, WritesOnlyThePiecesPositions) {
    auto engine = chainEngine(0.1f, 0.1f);
    engine->setParameter(kDryWet, 1.0f);
    Piece piece;
    piece.render(*engine, 5, 3);
    for (size_t i = 0; i < piece.outLeft.size(); ++i) {
        const bool inside = i >= 3 && i < 8;
        EXPECT_EQ(piece.outLeft[i] != 9.0f, inside) << i;
        EXPECT_EQ(piece.outRight[i] != 9.0f, inside) << i;
    }
    const uint32_t seed = engine->engineSeed;
    piece.render(*engine, 0, 0);
    EXPECT_EQ(piece.outLeft[0], 9.0f);
    EXPECT_EQ(engine->engineSeed, seed);  // a piece of 0 samples draws nothing
}

TEST(SignalChain, DitherDrawsOncePerSampleAndChannel) {
    auto engine = chainEngine(0.0f, 0.0f);
    uint32_t expected = engine->engineSeed;
    for (int32_t i = 0; i < 2 * kPiece; ++i) expected = dsp::lcgNext(expected);
    Piece piece;
    piece.render(*engine);
    EXPECT_EQ(engine->engineSeed, expected);
}

TEST(SignalChain, InputGainReachesTheFiltersOncePerGainStage) {
    // dcCoef is 0 until the first slow update, so the DC blocker only adds
    // its dither and offsets; the draws are replayed here.
    auto engine = chainEngine(0.0f, 0.0f);
    engine->modInputGain = 0.5f;
    Piece piece;
    for (int32_t i = 0; i < kPiece; ++i) {
        piece.inLeft[static_cast<size_t>(i)] = 0.5f;
        piece.inRight[static_cast<size_t>(i)] = -0.25f;
    }
    if constexpr (kIsInstrument) {
        engine->setParameter(kLfo1Dest, 0.16f);  // the oscillator bank on "Input L&R"
        roadtest::send(*engine, 0x90, 69, 127);
    }
    uint32_t seed = engine->engineSeed;
    piece.render(*engine);
    ASSERT_NE(dryOf(*engine, piece, 0)[0], 0.0f);
    const float gain = kIsInstrument ? 0.25f : 0.5f;  // the instrument applies the gain twice
    for (int32_t ch = 0; ch < 2; ++ch) {
        for (int32_t i = 0; i < kPiece; ++i) {
            seed = dsp::lcgNext(seed);
            const float dry = dryOf(*engine, piece, ch)[i];
            const float reached = dry * gain + 0.00001f;
            const float dither = static_cast<float>(seed) * 4.66e-15f - 0.00001f;
            EXPECT_FLOAT_EQ(engine->inputBuffer[ch][i], ((-0.0f - dither) + reached) + 0.000001f)
                << "channel " << ch << " sample " << i;
        }
    }
}

TEST(SignalChain, InjectedValuesCrossFadeAcrossThePeriod) {
    auto engine = chainEngine(1.0f, -1.0f);
    engine->inputModRampEnabled = true;
    engine->prevModInputL = 0.0f;
    engine->prevModInputR = 0.0f;
    engine->inputModRamp = 0.0f;
    engine->controlBlock = 4;
    Piece piece;
    piece.render(*engine, 4);
    for (int32_t i = 0; i < 4; ++i) {
        const float r = 0.25f * static_cast<float>(i);
        EXPECT_NEAR(engine->inputBuffer[0][i], r, 5e-5f) << i;
        EXPECT_NEAR(engine->inputBuffer[1][i], -r, 5e-5f) << i;
    }
    EXPECT_EQ(engine->inputModRamp, 1.0f);
}

TEST(SignalChain, EnvelopeFollowerRunsOnlyWithADestination) {
    auto engine = chainEngine(0.0f, 0.0f);
    Piece piece;
    std::fill(piece.inLeft.begin(), piece.inLeft.end(), 0.5f);
    engine->envelope.envCoef = 0.5f;
    engine->envelope.envLevel = 0.3f;
    piece.render(*engine);
    EXPECT_EQ(engine->envelope.envLevel, 0.3f);  // Envdest "off"

    engine->setParameter(kEnvDest, 0.02f);  // "f Filter 1"
    piece.render(*engine);
    const float x = std::fabs(dryOf(*engine, piece, 0)[0]) + std::fabs(dryOf(*engine, piece, 1)[0]) + 0.000001f;
    float level = 0.3f;
    for (int32_t i = 0; i < kPiece; ++i) level = 0.5f * level + x * 0.5f;
    EXPECT_FLOAT_EQ(engine->envelope.envLevel, level);
}

}  // namespace

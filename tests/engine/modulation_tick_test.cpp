// The control tick's own steps: smoothing, the slow update's countdown, the
// filter design and state clearing, the echo gate and the hidden reset.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/dsp/filters/Filter.h"
#include "engine/modulation_harness.h"

namespace {

using modtest::entry;

// The test repeats the one-pole recurrence with the same float operations in the same order, so it
// can demand exact equality. From 0 toward 1 the cutoff runs 0.1, 0.19, 0.271 and so on.
TEST(ModulationSmoothing, OnePoleTowardTheLiveValues) {
    auto e = modtest::makeEngine();
    e->setParameter(kCutoff, 1.0f);
    e->setParameter(kLfo2f, 0.25f);
    e->smoothedParams[kSmoothCutoff] = 0.0f;
    float cutoff = 0.0f;
    // This starts from whatever the engine holds, while the cutoff above is forced to 0 to give it
    // the full distance to travel.
    float lfo2 = e->smoothedParams[kSmoothLfo2f];
    for (int i = 0; i < 50; ++i) {
        e->modulation();
        cutoff = 0.1f * 1.0f + 0.9f * cutoff;
        lfo2 = 0.1f * 0.25f + 0.9f * lfo2;
        ASSERT_EQ(e->smoothedParams[kSmoothCutoff], cutoff) << "tick " << i;
        ASSERT_EQ(e->smoothedParams[kSmoothLfo2f], lfo2) << "tick " << i;
    }
    // Closed form of the recurrence: after 50 ticks 0.9^50, about 0.005, of the distance is left,
    // so the cutoff is near 0.995. The tolerance absorbs accumulated rounding.
    EXPECT_NEAR(cutoff, 1.0f - std::pow(0.9f, 50.0f), 1e-5f);
    EXPECT_EQ(e->modCutoff1, cutoff);  // unrouted: the smoothed value itself
}

TEST(ModulationSlowUpdate, RunsAtTheFirstTickAfterAResetThenEveryHundredth) {
    auto e = modtest::makeEngine();
    std::vector<int> ran;
    for (int tick = 1; tick <= 302; ++tick) {
        // Planted again before each tick, so every run of the slow update is seen and not just the
        // first. A positive sample rate can never produce -1.
        e->dcBlocker.dcCoef = -1.0f;  // the slow update sets it to 10 / sample rate
        e->modulation();
        if (e->dcBlocker.dcCoef != -1.0f) ran.push_back(tick);
        if (tick == 1) {
            // The run at tick 1 leaves 99. Ticks 2 to 100 count that down to 0, and tick 101 runs
            // the update again.
            EXPECT_EQ(e->seldomCountdown, 99);
        }
    }
    EXPECT_EQ(ran, (std::vector<int>{1, 101, 201, 301}));
    // The last run was at tick 301, so the next would be due at 401. A run right after this call
    // shows that the reset clears the countdown.
    e->resetVariables();
    e->dcBlocker.dcCoef = -1.0f;
    e->modulation();
    EXPECT_NE(e->dcBlocker.dcCoef, -1.0f);
}

TEST(ModulationTick, WithEverySourceUnroutedItStillSmoothsDesignsAndOpensTheGate) {
    auto e = modtest::makeEngine();
    // Values a tick would not produce by itself, so holding still can be told from being
    // recomputed. Only the displayed step is expected to fall back to 0.
    e->lfo1Value = 0.3f;
    e->lfo2Value = 0.7f;
    e->currentStep = 9;
    e->delayInputGate = 0.5f;
    const dsp::LfoState lfo1 = e->lfo1;
    e->modulation();
    EXPECT_EQ(e->currentStep, 0);
    EXPECT_EQ(e->lfo1Value, 0.3f);
    EXPECT_EQ(e->lfo2Value, 0.7f);
    EXPECT_EQ(e->lfo1.phase, lfo1.phase);
    EXPECT_EQ(e->lfo1.beatPos, lfo1.beatPos);
    EXPECT_FLOAT_EQ(e->delayInputGate, 0.501f);
    EXPECT_EQ(e->modInputGain, 1.0f);
    EXPECT_EQ(e->modDelayTime, 1.0f);
    EXPECT_EQ(e->inputModRamp, 0.0f);
}

TEST(ModulationTick, InputRampRestartsAndKeepsThePreviousInjectedValues) {
    auto e = modtest::makeEngine();
    // The old values must be saved before the tick computes new ones. In the reverse order
    // prevModInputL would read 0 instead of 0.25.
    e->modInputL = 0.25f;
    e->modInputR = -0.5f;
    e->inputModRamp = 0.7f;
    e->modulation();
    EXPECT_EQ(e->prevModInputL, 0.25f);
    EXPECT_EQ(e->prevModInputR, -0.5f);
    EXPECT_EQ(e->modInputL, 0.0f);
    EXPECT_EQ(e->inputModRamp, 0.0f);
}

TEST(EchoGate, OpensByOneThousandthPerTickAndStops) {
    // Built directly, not through makeEngine, so the gate is seen as construction leaves it.
    auto e = std::make_unique<VornAudio>(nullptr);
    e->prepareLines();
    e->controlBlock = 36;
    EXPECT_EQ(e->delayInputGate, 0.0f);  // closed after construction
    modtest::ticks(*e, 999);
    EXPECT_LT(e->delayInputGate, 1.0f);
    e->modulation();
    // 1000 single-precision steps of 0.001 land a hair below 1, so one more
    // step is taken and the gate rests just above 1.
    EXPECT_NEAR(e->delayInputGate, 1.0f, 1e-5f);
    e->modulation();
    EXPECT_GE(e->delayInputGate, 1.0f);
    const float open = e->delayInputGate;
    // The last step starts below 1, so the overshoot stays under one step of 0.001. The gate is
    // not clamped to 1; it simply stops being raised.
    EXPECT_LT(open, 1.001f);
    modtest::ticks(*e, 100);
    EXPECT_EQ(e->delayInputGate, open);
}

// The reset is seen by its marks: resetVariables puts delayWriteIndex to 0.
TEST(ResetTrigger, FiresOnceOnEachRiseFromExactlyZeroAboveOneHalf) {
    struct Case {
        const char* name;
        std::vector<float> values;  // parameter 47 at each tick
        std::vector<bool> fires;
    };
    // A reset needs a previous value equal to 0 and a new one above 0.5. In "not through 0" the
    // 0.2 becomes the previous value, so the following 1.0 does not fire.
    const Case cases[] = {
        {"0 to 1", {0.0f, 1.0f}, {false, true}},
        {"held at 1", {0.0f, 1.0f, 1.0f, 1.0f}, {false, true, false, false}},
        {"from 0.3", {0.3f, 1.0f}, {false, false}},
        {"to exactly 0.5", {0.0f, 0.5f, 0.0f, 0.51f}, {false, false, false, true}},
        {"back through 0", {0.0f, 1.0f, 0.0f, 1.0f}, {false, true, false, true}},
        {"not through 0", {0.0f, 1.0f, 0.2f, 1.0f}, {false, true, false, false}},
        {"at the first tick", {1.0f}, {true}},
        {"negative zero counts as 0", {-0.0f, 0.9f}, {false, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto e = modtest::makeEngine();
        ASSERT_EQ(e->prevResetValue, 0.0f);
        for (size_t t = 0; t < k.values.size(); ++t) {
            e->setParameter(kResetTrigger, k.values[t]);
            // Both marks are planted again each tick, so a reset from an earlier tick cannot be
            // mistaken for a new one. LFO 1 is unrouted, so only a reset moves its position off 3.
            e->echo.delayWriteIndex = 77;
            e->lfo1.beatPos = 3.0f;
            e->modulation();
            EXPECT_EQ(e->echo.delayWriteIndex == 0, k.fires[t]) << "tick " << t;
            EXPECT_EQ(e->lfo1.beatPos == 0.0f, k.fires[t]) << "tick " << t;
            // The value is remembered on firing ticks too. If the reset put it back to 0, a
            // parameter held at 1 would fire on every tick.
            EXPECT_EQ(e->prevResetValue, k.values[t]);
        }
    }
}

TEST(ResetTrigger, ResetInsideTheTickMakesTheNextTickRunTheSlowUpdate) {
    auto e = modtest::makeEngine();
    modtest::ticks(*e, 5);
    e->setParameter(kResetTrigger, 1.0f);
    e->modulation();
    // The reset comes after the slow update's turn within the tick. Were it earlier, the update
    // would run at once and leave 99 here.
    EXPECT_EQ(e->seldomCountdown, 0);
    e->dcBlocker.dcCoef = -1.0f;
    e->modulation();
    EXPECT_NE(e->dcBlocker.dcCoef, -1.0f);
}

// ---- filter design ----

std::vector<float> impulseResponse(dsp::FilterKernel kernel, float* state, int n = 64) {
    // The kernel works in place and advances the running state in the block, so a second call on
    // the same block would not start fresh.
    std::vector<float> x(n, 0.0f);
    x[0] = 1.0f;
    kernel(x.data(), n, state);
    return x;
}

void feedNoise(dsp::FilterKernel kernel, float* state) {
    std::vector<float> x(512);
    uint32_t s = 1;
    for (float& v : x) {
        s = s * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly; dividing by 2^23 and subtracting 1 gives values
        // from -1 up to just below 1. The fixed seed repeats the same noise for each block.
        v = static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
    kernel(x.data(), static_cast<int32_t>(x.size()), state);
}

// Positions in the filter list, not filter ids: entry() turns them into parameter values and
// filterIdForListIndex() into the ids calcFilterCoefs takes.
constexpr int32_t kLpSvf = 4;
constexpr int32_t kHpSvf = 13;

TEST(ModulationFilterDesign, BothFiltersAreDesignedEveryTickFromTheClampedValues) {
    auto e = modtest::makeEngine();
    e->setParameter(kFilterType, entry(kLpSvf));
    e->setParameter(kFilterType2, entry(kHpSvf));
    e->setParameter(kEnvDest, entry(1));  // pushes filter 1's cutoff past 1
    e->setParameter(kEnvSend, 1.0f);
    e->envelope.envLevel = 1.0f;
    e->modulation();
    ASSERT_EQ(e->modCutoff1, 1.0f);

    std::vector<float> scratch(dsp::kFilterStateSize, 0.0f);
    // The reference is designed from a literal 1, so a cutoff passed on unclamped would show up as
    // a different response.
    const dsp::FilterKernel k1 =
        dsp::calcFilterCoefs(44100, dsp::filterIdForListIndex(kLpSvf), 1.0f, e->modReso1, scratch.data());
    EXPECT_EQ(e->kernel1, k1);
    // Guards against a hollow pass in which both sides fell back to the same do-nothing kernel.
    EXPECT_NE(e->kernel1, dsp::calcNone);
    EXPECT_EQ(impulseResponse(e->kernel1, e->filterState[kFilter1Left]), impulseResponse(k1, scratch.data()));

    std::vector<float> scratch2(dsp::kFilterStateSize, 0.0f);
    const dsp::FilterKernel k2 =
        dsp::calcFilterCoefs(44100, dsp::filterIdForListIndex(kHpSvf), e->modCutoff2, e->modReso2, scratch2.data());
    EXPECT_EQ(e->kernel2, k2);
    EXPECT_NE(e->kernel2, dsp::calcNone);
    // The right blocks carry the left blocks' designs.
    EXPECT_EQ(impulseResponse(e->kernel2, e->filterState[kFilter2Right]), impulseResponse(k2, scratch2.data()));
}

TEST(ModulationFilterDesign, TypeIndicesPastTheListStayInsideTheTable) {
    // NaN and values beyond the integer range have no defined conversion to an integer in C++, so
    // a bound applied only after converting comes too late for them.
    for (float v : {0.59f, 0.65f, 1.0f, 1.0e9f, -0.5f, std::nanf("")}) {
        SCOPED_TRACE(v);
        auto e = modtest::makeEngine();
        e->setParameter(kFilterType, v);
        e->setParameter(kFilterType2, v);
        modtest::ticks(*e, 3);
        ASSERT_NE(e->kernel1, nullptr);
        ASSERT_NE(e->kernel2, nullptr);
        std::vector<float> x(64, 0.25f);
        // The output is not checked; the calls show that whatever kernel was chosen can run on its
        // state block.
        e->kernel1(x.data(), 64, e->filterState[kFilter1Left]);
        e->kernel2(x.data(), 64, e->filterState[kFilter2Right]);
    }
}

// A type change of either filter clears the running state of all four blocks:
// afterwards each block answers an impulse like a freshly designed filter.
TEST(ModulationFilterDesign, ChangingEitherTypeClearsAllFourStates) {
    struct Case {
        const char* name;
        int32_t type1;
        int32_t type2;
        bool clears;
    };
    // The first case is the control: it proves the noise leaves a trace that an uncleared block
    // reveals. The other two change one filter and expect the unchanged filter's blocks to be
    // cleared as well.
    const Case cases[] = {
        {"no change", kLpSvf, kLpSvf, false},
        {"filter 2 only", kLpSvf, kHpSvf, true},
        {"filter 1 only", kHpSvf, kLpSvf, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto e = modtest::makeEngine();
        e->setParameter(kFilterType, entry(kLpSvf));
        e->setParameter(kFilterType2, entry(kLpSvf));
        e->setParameter(kReso, 0.9f);
        e->setParameter(kReso2, 0.9f);
        e->resetVariables();
        // These ticks must precede the noise: the reset leaves no designed kernel, and the types
        // have to be recorded before a later change can be noticed.
        modtest::ticks(*e, 2);
        feedNoise(e->kernel1, e->filterState[kFilter1Left]);
        feedNoise(e->kernel1, e->filterState[kFilter1Right]);
        feedNoise(e->kernel2, e->filterState[kFilter2Left]);
        feedNoise(e->kernel2, e->filterState[kFilter2Right]);

        e->setParameter(kFilterType, entry(k.type1));
        e->setParameter(kFilterType2, entry(k.type2));
        e->modulation();

        std::vector<float> fresh1(dsp::kFilterStateSize, 0.0f);
        std::vector<float> fresh2(dsp::kFilterStateSize, 0.0f);
        // Designed from the values the tick just used, so the coefficients agree in every case and
        // only leftover running state can make the responses differ.
        const dsp::FilterKernel f1 =
            dsp::calcFilterCoefs(44100, dsp::filterIdForListIndex(k.type1), e->modCutoff1, e->modReso1, fresh1.data());
        const dsp::FilterKernel f2 =
            dsp::calcFilterCoefs(44100, dsp::filterIdForListIndex(k.type2), e->modCutoff2, e->modReso2, fresh2.data());
        ASSERT_EQ(e->kernel1, f1);
        ASSERT_EQ(e->kernel2, f2);
        const std::vector<float> r1 = impulseResponse(f1, fresh1.data());
        const std::vector<float> r2 = impulseResponse(f2, fresh2.data());
        EXPECT_EQ(impulseResponse(e->kernel1, e->filterState[kFilter1Left]) == r1, k.clears);
        EXPECT_EQ(impulseResponse(e->kernel1, e->filterState[kFilter1Right]) == r1, k.clears);
        EXPECT_EQ(impulseResponse(e->kernel2, e->filterState[kFilter2Left]) == r2, k.clears);
        EXPECT_EQ(impulseResponse(e->kernel2, e->filterState[kFilter2Right]) == r2, k.clears);
    }
}

TEST(ModulationFilterDesign, AResetAloneIsNoTypeChange) {
    auto e = modtest::makeEngine();
    e->setParameter(kFilterType, entry(kLpSvf));
    modtest::ticks(*e, 2);
    EXPECT_EQ(e->prevFilterType1, kLpSvf);
    e->resetVariables();
    // The remembered type survives the reset although the kernel does not. The next tick still
    // designs the filter, because designing does not depend on a type change.
    EXPECT_EQ(e->prevFilterType1, kLpSvf);
    EXPECT_EQ(e->kernel1, dsp::calcNone);
    e->modulation();
    EXPECT_NE(e->kernel1, dsp::calcNone);
}

}  // namespace

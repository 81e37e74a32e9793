// The designer: the common head, the kernel and class of every internal id,
// the worked slot values, and the delay-line, reverb, modulation and
// resampling figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/filters/Biquad.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "engine/dsp/filters/FilterTables.h"
#include "filter_support.h"

namespace {

using filtertest::Block;
using namespace dsp::filterslot;
// Fed to the designer as cutoff and resonance in the head clamping test, where NaN has to end up
// as 0 like any value below the range.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One run of consecutive ids, first and last both included, that share a kernel and a class
// number. A single id has first equal to last.
struct IdCase {
    int32_t first, last;
    dsp::FilterKernel kernel;
    int32_t cls;
};

// Walks each inclusive range and checks the returned kernel, the class slot and the id slot.
// Kernel and class are independent: calcFilterBiQuadParallel goes with class 1 for id 15 but with
// class 0 for 18 to 22 and 70, so a new id needs both columns set on purpose.
TEST(FilterDesigner, EveryIdSelectsItsKernelAndClass) {
    const std::vector<IdCase> cases = {
        {0, 14, dsp::calcFilterBiQuadSerial, 0},
        {15, 15, dsp::calcFilterBiQuadParallel, 1},
        {16, 17, dsp::calcFilterBiQuadSerial, 0},
        {18, 22, dsp::calcFilterBiQuadParallel, 0},
        {23, 25, dsp::calcFilterBiQuadPhaser, 2},
        {26, 27, dsp::calcFilterBiQuadSerial, 0},
        {28, 31, dsp::calcFilterSVF, 3},
        {32, 32, dsp::calcFilterResonator, 4},
        {33, 33, dsp::calcFilterComb2Stage, 5},
        {34, 34, dsp::calcFilterComb3Stage, 6},
        {35, 35, dsp::calcAM, 7},
        {36, 40, dsp::calcFM, 8},
        {41, 41, dsp::calcFilterResampling, 9},
        {42, 54, dsp::calcFilterMoog4Pole, 10},
        {55, 55, dsp::calcFilterDelay, 11},
        {56, 61, dsp::calcFilterDiffuseDelay, 12},
        {63, 63, dsp::calcFilterAnalog2, 14},
        {64, 64, dsp::calcFilterComb5Stage, 6},
        {65, 66, dsp::calcFilterBiQuadSerial, 0},
        {70, 70, dsp::calcFilterBiQuadParallel, 0},
        {80, 83, dsp::calcFilterSVFanalog, 3},
    };
    Block state;
    for (const IdCase& c : cases) {
        for (int32_t id = c.first; id <= c.last; ++id) {
            // No row expects -5, so a design that forgets to write its class fails here instead of
            // passing on the value left by the previous id.
            state[kClass] = -5.0f;
            EXPECT_EQ(dsp::calcFilterCoefs(44100, id, 0.5f, 0.5f, state.get()), c.kernel) << "id " << id;
            EXPECT_EQ(state[kClass], static_cast<float>(c.cls)) << "id " << id;
            EXPECT_EQ(state[kId], static_cast<float>(id));
        }
    }
}

// The block is filled with 3 and the class with 10, so a write outside the head shows up as a
// changed slot. The id list takes the gaps between the designed ranges, a negative id and both
// int32 extremes, which must all return calcNone.
TEST(FilterDesigner, IdsWithoutADesignWriteOnlyTheHeadAndKeepTheClass) {
    const std::vector<int32_t> ids = {255, 62, 67, 68, 69, 71, 75, 79, 84, 100, -1, INT32_MIN, INT32_MAX};
    Block state;
    for (int32_t id : ids) {
        state.fill(3.0f);
        state[kClass] = 10.0f;
        EXPECT_EQ(dsp::calcFilterCoefs(48000, id, 0.25f, 1.5f, state.get()), dsp::calcNone) << "id " << id;
        // Both sides go through the same int-to-float conversion, so INT32_MAX, which rounds to
        // 2^31 as a float, still compares equal.
        EXPECT_EQ(state[kId], static_cast<float>(id));
        EXPECT_EQ(state[kSampleRate], 48000.0f);
        EXPECT_EQ(state[kCutoff], 0.25f);
        // The resonance of 1.5 passed in is recorded as 1, so clamping happens even for an id that
        // has no design.
        EXPECT_EQ(state[kResonance], 1.0f);
        int32_t changed = 0;
        // The scan starts just past the resonance slot and accepts the class slot only with its
        // planted 10; a design's class left from before must survive an unknown id.
        for (int32_t i = kResonance + 1; i < filtertest::kSize; ++i)
            changed += (state[i] != (i == kClass ? 10.0f : 3.0f));
        EXPECT_EQ(changed, 0) << "id " << id;
    }
}

// Raw arguments on the first line, and on the second the values the head must record for them.
struct HeadCase {
    float cutoff, resonance;
    float recordedCutoff, recordedResonance;
};

// Clamping must happen before the design uses the values, not only before they are recorded. So
// each raw setting is designed next to its clamped equivalent, for example (1.7, -0.5) next to (1,
// 0), and the two blocks must agree slot by slot.
TEST(FilterDesigner, HeadClampsCutoffAndResonance) {
    const std::vector<HeadCase> cases = {
        {1.7f, -0.5f, 1.0f, 0.0f},    {kNaN, kNaN, 0.0f, 0.0f},    {-kInf, kInf, 0.0f, 1.0f},
        {0.25f, 0.75f, 0.25f, 0.75f}, {1e30f, -1e30f, 1.0f, 0.0f},
    };
    Block state;
    Block reference;
    for (const HeadCase& c : cases) {
        // One id each from the serial biquad, state-variable, ladder and diffuse delay designs,
        // which turn cutoff and resonance into coefficients in different ways.
        for (int32_t id : {0, 28, 42, 56}) {
            dsp::calcFilterCoefs(44100, id, c.cutoff, c.resonance, state.get());
            EXPECT_EQ(state[kCutoff], c.recordedCutoff);
            EXPECT_EQ(state[kResonance], c.recordedResonance);
            dsp::calcFilterCoefs(44100, id, c.recordedCutoff, c.recordedResonance, reference.get());
            // Both blocks go through the same sequence of designs, so slots kept from an earlier
            // design match too. The range runs to the end of the largest tap table. A NaN that
            // leaked into a coefficient also fails, since NaN never equals itself.
            for (int32_t i = 0; i < diffuse::kTapTable + diffuse::kMaxTaps; ++i)
                EXPECT_EQ(state[i], reference[i]) << "id " << id << " slot " << i;
        }
    }
}

// One setting and the single slot to look at, with the figure expected there. The class decides
// what a slot index means, so the slot constant has to come from the namespace that fits the id.
struct SlotCase {
    int32_t id;
    float cutoff, resonance;
    int32_t slot;
    float value;
};

// Fixed figures, unlike the recipe tests further down, which recompute their expectations with the
// engine's own helpers. A change inside such a helper would move both sides there but shows up
// here.
TEST(FilterDesigner, WorkedSlotValuesAt44100) {
    const std::vector<SlotCase> cases = {
        // LP Moog24
        {42, 0.5f, 0.5f, ladder::kPole, -0.8537246f},
        {42, 0.5f, 0.5f, ladder::kStageGain, 0.0731377f},
        {42, 0.5f, 0.5f, ladder::kFeedback, 1.6918546f},
        {42, 0.5f, 0.5f, kGain, 1.9024603f},
        {42, 0.5f, 0.5f, ladder::kMix, 0.0f},
        {42, 0.5f, 0.5f, ladder::kMix + 4, 1.0f},
        // LP SVF
        {28, 0.5f, 0.0f, svf::kFrequency, 0.058047768f},
        {28, 0.5f, 0.0f, svf::kDamping, 1.0f},
        {28, 0.5f, 0.0f, kGain, 1.0f},
        {28, 0.5f, 0.0f, svf::kLowWeight, 1.0f},
        {28, 0.5f, 0.0f, svf::kBandWeight, 0.0f},
        {28, 0.5f, 0.0f, svf::kHighWeight, 0.0f},
        // BP SVF
        {30, 0.5f, 0.5f, svf::kFrequency, 0.14322524f},
        {30, 0.5f, 0.5f, svf::kDamping, 0.64408958f},
        {30, 0.5f, 0.5f, kGain, 0.84578168f},
        {30, 0.5f, 0.5f, svf::kBandWeight, 1.0f},
        // Delays: Comb1 at both ends, Delay limited to the line
        {33, 1.0f, 0.5f, comb::kTargetDelay, 0.588f},
        {55, 0.5f, 0.5f, comb::kTargetDelay, 5512.5f},
        // Diffuse delay big1: size and first tap trunc(11245 x 30533 / 32767)
        {56, 1.0f, 0.5f, diffuse::kSize, 11245.5f},
        {56, 1.0f, 0.5f, diffuse::kTapTable, 10478.0f},
        {56, 1.0f, 0.5f, diffuse::kTapCount, 30.0f},
        // Resample with fastExp(6 (c - 1)) x 1.35 >= 1: no decimation
        {41, 1.0f, 0.0f, resample::kHoldLength, 1.0f},
        {41, 1.0f, 0.0f, resample::kInverseHold, 1.0f},
        {41, 0.96f, 0.0f, resample::kHoldLength, 1.0f},
        // AM: library exponential, rate 0.45 x 22050 / sr at c = 1
        {35, 1.0f, 0.3f, am::kIncrement, (0.45f * (1.0f / 44100.0f)) * 22050.0f},
        {35, 1.0f, 0.3f, am::kDepth, 0.3f},
    };
    Block state;
    for (const SlotCase& c : cases) {
        dsp::calcFilterCoefs(44100, c.id, c.cutoff, c.resonance, state.get());
        // The table holds rounded decimals, so the comparison allows a few units in the last place
        // instead of asking for the exact float.
        EXPECT_FLOAT_EQ(state[c.slot], c.value) << "id " << c.id << " slot " << c.slot;
    }
    // The long end of the same comb: at c = 0 the delay is 44100 x (1 + 0.002) / 150 = 294.588
    // samples, against 0.588 at c = 1.
    dsp::calcFilterCoefs(44100, 33, 0.0f, 0.5f, state.get());
    EXPECT_NEAR(state[comb::kTargetDelay], 294.6f, 0.05f);
}

// Follows the frequency coefficient step by step: exponential, scaled phase, then twice the sine
// of the phase. The figures fit a phase with 2^32 units to the turn: 2 x sin(2 pi x 19842504 /
// 2^32) = 0.05805.
TEST(FilterDesigner, StateVariablePhasesOfTheWorkedValues) {
    // LP SVF, c = 0.5, r = 0: x = fastExp(-3) x 0.45 / 44100 against its scale.
    const float fe3 = static_cast<float>(dsp::fastExp(-3.0f));
    // The exact value of exp(-3) is 0.049787, so this pins the error of the fast approximation.
    // Swapping in the library exponential would shift the figures that follow.
    EXPECT_FLOAT_EQ(fe3, 0.050699003f);
    EXPECT_EQ(dsp::filterPhase((fe3 * 0.45f) / 44100.0f, 38355098140672.0f), 19842504);
    EXPECT_FLOAT_EQ(2.0f * dsp::fastSin(19842504), 0.058047768f);
    // BP SVF, c = 0.5, r = 0.5: v below its limit.
    const float v = ((fe3 * 0.45f) / 44100.0f) * 44100.0f;
    EXPECT_FLOAT_EQ(v, 0.022814551f);
    EXPECT_EQ(dsp::filterPhase(v, 2147481856.0f), 48993836);
    Block state;
    dsp::calcFilterCoefs(44100, 30, 0.5f, 0.5f, state.get());
    // The block must hold exactly what the hand-traced phase gives, which ties the two steps above
    // to the designer itself.
    EXPECT_EQ(state[svf::kFrequency], 2.0f * dsp::fastSin(48993836));

    // LP SVF at c = 1, r = 1: inside the 32-bit range at 44100 Hz, -2^31 below about 14.6 kHz.
    const float top = static_cast<float>(dsp::fastExp(6.0f * ((1.0f + 0.1f) - 1.0f))) * 0.45f;
    EXPECT_NEAR((top / 44100.0f) * 38355098140672.0f, 7.1e8f, 0.1e8f);
    dsp::calcFilterCoefs(44100, 28, 1.0f, 1.0f, state.get());
    EXPECT_EQ(state[svf::kFrequency], 2.0f * dsp::fastSin(dsp::filterPhase(top / 44100.0f, 38355098140672.0f)));
    // 0.82 / 14000 x 38355098140672 is about 2.25e9, more than an int32 can hold. The phase is
    // then expected to be INT32_MIN, a defined result rather than an undefined float-to-int
    // conversion.
    dsp::calcFilterCoefs(14000, 28, 1.0f, 1.0f, state.get());
    EXPECT_EQ(state[svf::kFrequency], 2.0f * dsp::fastSin(INT32_MIN));
}

TEST(FilterDesigner, LadderTablePositionIsHeldAt998AboveItsRange) {
    // c = 1 at 32000 Hz: w x 44100 = 0.62 > 0.499.
    Block state;
    dsp::calcFilterCoefs(32000, 42, 1.0f, 0.5f, state.get());
    // Position 9.98 lies between entries 9 and 10 with weights 0.02 and 0.98. The fraction is
    // formed by the subtraction instead of being written as 0.98f, because the exact comparisons
    // below depend on its rounding.
    const float f = 9.98f - 9.0f;
    const float k = (1.0f - f) * dsp::MoogKTable[9] + f * dsp::MoogKTable[10];
    EXPECT_EQ(state[ladder::kPole], k);
    // Derived from the pole alone. The worked row for id 42 shows the same relation: (1 -
    // 0.8537246) / 2 = 0.0731377.
    EXPECT_EQ(state[ladder::kStageGain], (k + 1.0f) * 0.5f);
    EXPECT_EQ(state[ladder::kFeedback], (((1.0f - f) * dsp::MoogQTable[9] + f * dsp::MoogQTable[10]) * 0.5f) * 0.008f);
}

// Ids 42 to 54 share one ladder kernel and differ in the five mix weights, which come from row id
// - 42 scaled by 1/8. A new ladder id therefore needs its own row in MoogMulParams.
TEST(FilterDesigner, LadderRowsGiveTheOutputMix) {
    Block state;
    for (int32_t id = 42; id <= 54; ++id) {
        dsp::calcFilterCoefs(44100, id, 0.3f, 0.7f, state.get());
        for (int32_t k = 0; k < 5; ++k) {
            EXPECT_EQ(state[ladder::kMix + k], dsp::MoogMulParams[id - 42][k] * 0.125f) << "id " << id;
        }
    }
}

// The first id list must leave equal coefficients in both stages, and it matches the recipes below
// that have type2 = 0. The second list is the counterpart: without it, a designer that copied
// stage one into stage two every time would pass.
TEST(FilterDesigner, MirroredDesignsHoldOneBiquadInBothStages) {
    Block state;
    for (int32_t id : {0, 1, 2, 3, 4, 5, 6, 7, 12, 23, 65}) {
        dsp::calcFilterCoefs(44100, id, 0.6f, 0.4f, state.get());
        for (int32_t k = 0; k < 5; ++k)
            EXPECT_EQ(state[biquad::kStage2 + k], state[biquad::kStage1 + k]) << "id " << id;
    }
    for (int32_t id : {8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 24, 26, 27, 66, 70}) {
        dsp::calcFilterCoefs(44100, id, 0.6f, 0.4f, state.get());
        bool differ = false;
        // One differing coefficient out of five is enough, since two distinct sections may still
        // share some values.
        for (int32_t k = 0; k < 5; ++k) differ |= state[biquad::kStage2 + k] != state[biquad::kStage1 + k];
        EXPECT_TRUE(differ) << "id " << id;
    }
}

// Narrows to float straight after the call, so the products built on it in the recipes are float
// products and round as the exact comparisons expect.
float fe(float x) { return static_cast<float>(dsp::fastExp(x)); }
using Curve = float (*)(float c, float r);

// One biquad design: section types with their cutoff and resonance arguments
// (type2 = 0: the first section mirrored into the second) and the gain.
struct BiquadRecipe {
    int32_t id;
    int32_t type1;
    // Plain function pointers, so the lambdas in the table cannot capture anything: a recipe may
    // depend on c and r only, not on the sample rate.
    Curve fc1, q1;
    int32_t type2;
    // Null when type2 is 0, so they may be called only after type2 has been checked.
    Curve fc2, q2;
    Curve gain;
};

float formant1(float c, float r) { return ((-0.17f * c + 0.14f * r) + 0.66f) - 0.02f; }
// The cutoff term 0.62 (c - c^2) is a parabola, 0 at both ends of the range and 0.155 at c = 0.5.
// With r = 0.5 the result is 0.07 + 0.155 + 0.3 - 0.02 = 0.505.
float formant2(float c, float r) { return ((0.14f * r + (-0.62f * (c * c) + 0.62f * c)) + 0.3f) - 0.02f; }

// Recomputes each biquad design from its recipe and demands bit-equal results, so the bracketing
// and the float or double type of each expression are part of the expectation. Tidying the
// arithmetic on either side can break the match.
TEST(FilterDesigner, BiquadDesignsUseTheirSectionsAndGains) {
    using namespace dsp;
    const auto C = [](float c, float) { return c; };
    const auto R = [](float, float r) { return r; };
    // Gain shared by ids 24 and 25, which hold the same high-pass and low-pass pair in opposite
    // stage order.
    const auto ladderLike = [](float, float r) { return (((1.0f + r) * (1.0f + r)) * fe(-5.0f * (r * r))) * 0.8f; };
    const std::vector<BiquadRecipe> recipes = {
        {0, kBiquadLowPass, C, [](float, float r) { return ((r * r + r) * 0.5f) * 0.8f; }, 0, nullptr, nullptr,
         [](float, float r) {
             // The gain follows the reshaped resonance, not r itself. For r = 0.5, r0 = 0.75 x 0.5
             // x 0.8 = 0.3 and the gain is fe(-6.5 x 0.027), about 0.84.
             const float r0 = ((r * r + r) * 0.5f) * 0.8f;
             return fe(-6.5f * (r0 * r0 * r0));
         }},
        {1, kBiquadHighPass, C, R, 0, nullptr, nullptr, [](float, float r) { return fe(-1.5f * (r * r)); }},
        {2, kBiquadBandPass, C, R, 0, nullptr, nullptr,
         [](float, float r) { return (4.0f * (1.0f + r)) * fe(-4.0f * (r * r)); }},
        {3, kBiquadNotch, C, R, 0, nullptr, nullptr, [](float, float) { return 1.3f; }},
        {4, kBiquadPeakQ4, C, [](float, float r) { return 0.7f * r; }, 0, nullptr, nullptr,
         [](float, float r) { return fe(-3.0f * ((0.7f * r) * (0.7f * r))); }},
        {5, kBiquadPeakQ10, C, R, 0, nullptr, nullptr, [](float, float r) { return fe(-3.0f * (r * r)); }},
        {6, kBiquadLowShelf, C, R, 0, nullptr, nullptr, [](float, float r) { return powf(2.0f, -2.0f * r); }},
        {7, kBiquadHighShelf, C, R, 0, nullptr, nullptr, [](float, float r) { return powf(2.0f, -2.0f * r); }},
        {12, kBiquadPeakQ1, C, R, 0, nullptr, nullptr,
         [](float, float r) { return (((1.0f + r) * (1.0f + r)) * fe(-5.0f * (r * r))) * fe(-5.0f * (r * r)); }},
        {23, kBiquadAllPass, C, [](float, float r) { return r * r; }, 0, nullptr, nullptr,
         [](float, float) { return 1.0f; }},
        {65, kBiquadAllPass, C, [](float c, float r) { return r * fe(c - 1.0f); }, 0, nullptr, nullptr,
         [](float, float) { return 1.0f; }},
        {8, kBiquadLowPass, C, [](float, float r) { return sqrtf(r); }, kBiquadLowPass,
         [](float c, float r) { return c + (1.2f - r) * 0.084f; }, [](float, float r) { return 0.45f * r + 0.55f; },
         [](float, float r) { return fe(-2.5f * (r * r)); }},
        {9, kBiquadLowPass, C, R, kBiquadLowPass, [](float c, float) { return c + 0.065f; }, R,
         [](float, float r) { return fe(-1.5f * (r * r)); }},
        {10, kBiquadLowPass, C, [](float, float r) { return 0.9f * r; }, kBiquadLowPass,
         [](float c, float) { return c + 0.114f; }, [](float, float r) { return 0.4f * r + 0.6f; },
         [](float, float r) { return fe(-1.3f * (r * r)); }},
        {11, kBiquadHighPass, [](float c, float r) { return c - 0.5f * r; }, [](float, float) { return 0.7f; },
         kBiquadLowPass, [](float c, float r) { return c + 0.5f * r; }, [](float, float) { return 0.5f; },
         [](float, float) { return 0.7f; }},
        {13, kBiquadLowPass, C, R, kBiquadHighShelf, [](float, float) { return 0.9f; },
         [](float, float) { return 0.9f; }, [](float, float r) { return 1.0f - 0.8f * r; }},
        {14, kBiquadHighPass, [](float c, float r) { return c + (1.2f - r) * 0.084f; }, R, kBiquadHighPass, C,
         [](float, float r) { return 0.7f * r + 0.3f; }, [](float, float r) { return fe(-1.3f * (r * r)); }},
        {16, kBiquadLowShelf, [](float, float) { return 0.3f; }, C, kBiquadHighShelf, [](float, float) { return 0.8f; },
         R, [](float c, float r) { return powf(2.0f, -r - c); }},
        {17, kBiquadPeakQ10, formant1, [](float, float) { return 0.7f; }, kBiquadPeakQ10, formant2,
         [](float, float) { return 0.7f; }, [](float, float) { return 0.6f; }},
        {26, kBiquadLowPass, C, [](float, float r) { return 0.2f * r + 0.15f; }, kBiquadLowPass,
         [](float c, float r) { return c + (r + 1.0f) * 0.114f; }, [](float, float r) { return 0.3f * r + 0.6f; },
         [](float, float r) { return 1.0f - 0.25f * r; }},
        {27, kBiquadHighPass, [](float c, float r) { return c + (r + 1.0f) * 0.114f; },
         [](float, float r) { return 0.3f * r; }, kBiquadHighPass, C, [](float, float r) { return 0.7f * r + 0.2f; },
         [](float, float) { return 1.0f; }},
        {66, kBiquadHighPass, [](float c, float r) { return c - 0.5f * r; }, [](float, float) { return 0.2f; },
         kBiquadLowPass, [](float c, float r) { return c + 0.5f * r; }, [](float, float) { return 0.2f; },
         [](float, float) { return 1.0f; }},
        {15, kBiquadBandPass, [](float c, float r) { return c - 0.5f * r; }, [](float, float) { return 0.8f; },
         kBiquadBandPass, [](float c, float r) { return c + 0.5f * r; }, [](float, float) { return 0.8f; },
         [](float, float) { return 1.0f; }},
        {24, kBiquadHighPass, C, R, kBiquadLowPass, C, R, ladderLike},
        {25, kBiquadLowPass, C, R, kBiquadHighPass, C, R, ladderLike},
        {70, kBiquadBandPass, formant1, [](float, float) { return 0.9f; }, kBiquadLowPass, formant2,
         [](float, float) { return 0.7f; }, [](float, float) { return 0.6f; }},
        {18, kBiquadLowPass, [](float c, float) { return (0.16f * c + 0.46f) - 0.08f; },
         [](float, float) { return 0.7f; }, kBiquadBandPass,
         [](float c, float r) { return (((0.16f * c + 0.52f) - 0.08f) + 0.1f * r) - 0.05f; },
         [](float, float) { return 0.9f; }, [](float, float) { return 0.6f; }},
        {19, kBiquadLowPass,
         [](float c, float) { return static_cast<float>((double(0.16f * c) + double(0.26f)) - double(0.08f)); },
         [](float, float) { return 0.7f; }, kBiquadBandPass,
         [](float c, float r) {
             // Id 19 adds up in double and narrows once at the end, unlike its neighbours 18 and
             // 20 to 22. The constants are float literals widened to double, so writing 0.42
             // instead of double(0.42f) would be a different number.
             return static_cast<float>(
                 (((double(0.16f * c) + double(0.42f)) - double(0.08f)) + double(0.1f) * double(r)) - double(0.05f));
         },
         [](float, float) { return 0.9f; }, [](float, float) { return 0.6f; }},
        {20, kBiquadLowPass, [](float c, float) { return (0.16f * c + 0.32f) - 0.08f; },
         [](float, float) { return 0.7f; }, kBiquadBandPass,
         [](float c, float r) { return (((0.16f * c + 0.65f) - 0.08f) + 0.1f * r) - 0.05f; },
         [](float, float) { return 0.9f; }, [](float, float) { return 0.6f; }},
        {21, kBiquadLowPass, [](float c, float) { return (0.16f * c + 0.23f) - 0.08f; },
         [](float, float) { return 0.7f; }, kBiquadBandPass,
         [](float c, float r) { return (((0.16f * c + 0.70f) - 0.08f) + 0.1f * r) - 0.05f; },
         [](float, float) { return 0.9f; }, [](float, float) { return 0.6f; }},
        {22, kBiquadLowPass, [](float c, float) { return (0.16f * c + 0.35f) - 0.08f; },
         [](float, float) { return 0.7f; }, kBiquadBandPass,
         [](float c, float r) { return (((0.16f * c + 0.45f) - 0.08f) + 0.1f * r) - 0.05f; },
         [](float, float) { return 0.9f; }, [](float, float) { return 0.6f; }},
    };
    Block state;
    for (const BiquadRecipe& b : recipes) {
        // A middle setting and two lopsided ones. The last two also push some section cutoffs
        // outside 0..1: id 9 asks for 0.97 + 0.065 = 1.035 and id 11 for 0.13 - 0.455 = -0.325,
        // and the designer must hand these on just as the recipe does.
        for (const auto& [c, r] : {std::pair{0.5f, 0.5f}, std::pair{0.13f, 0.91f}, std::pair{0.97f, 0.07f}}) {
            state.fill(0.0f);
            dsp::calcFilterCoefs(44100, b.id, c, r, state.get());
            float s1[5];
            float s2[5];
            // Uses the engine's own section routine, so this test proves the choice of type,
            // arguments and gain, not the coefficient formulas inside the routine.
            _calcBiquadcoefs(b.type1, b.fc1(c, r), b.q1(c, r), &s1[0], &s1[1], &s1[2], &s1[3], &s1[4], 44100);
            if (b.type2 == 0) {
                std::copy(s1, s1 + 5, s2);
            } else {
                _calcBiquadcoefs(b.type2, b.fc2(c, r), b.q2(c, r), &s2[0], &s2[1], &s2[2], &s2[3], &s2[4], 44100);
            }
            for (int32_t k = 0; k < 5; ++k) {
                EXPECT_EQ(state[biquad::kStage1 + k], s1[k]) << "id " << b.id << " c " << c << " r " << r << " c" << k;
                EXPECT_EQ(state[biquad::kStage2 + k], s2[k]) << "id " << b.id << " c " << c << " r " << r << " d" << k;
            }
            EXPECT_EQ(state[kGain], b.gain(c, r)) << "id " << b.id << " c " << c << " r " << r;
        }
    }
}

// Expected slots 9..15 (the gain, then the class's coefficients) of the
// state-variable and delay-line designs.
struct Expected {
    float slot[7];  // kGain .. kGain + 6; NaN where the design writes nothing
};

// Expected slots for ids 28 to 31 and 80 to 83: gain, frequency, damping, then the low, band and
// high weights. The shared quantities are computed first and the switch picks from them; any id
// not named falls through to the figures of 83.
Expected stateVariableRecipe(int32_t id, float c, float r, float sr) {
    constexpr float qTable[11] = {0.6f, 0.3f, 0.36f, 0.59f, 0.72f, 1, 1, 1, 1, 1, 1};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Cutoff normalised to 44100 Hz, so a lower rate gives a larger value: at c = 1 it is about
    // 0.45 at 44100 Hz and 2.48 at 8000 Hz, where the limits below take over.
    const float v0 = ((fe(6.0f * (c - 1.0f)) * 0.45f) / sr) * 44100.0f;
    // Resonance for ids 80 to 83, reduced towards low cutoffs and held at 0.9, so that the damping
    // 1 - qa never drops below 0.1.
    const float qa = std::min(0.9f, fe((c - 1.0f) * 0.5f) * (r * r));
    // The ceiling rises with resonance from 0.17 to 0.81 x 0.1 + 0.17 = 0.251.
    const float vAnalog = std::min(v0, (qa * qa) * 0.1f + 0.17f);
    const float fAnalog = 2.0f * dsp::fastSin(dsp::filterPhase(vAnalog, 2147481856.0f));
    switch (id) {
        case 28:
        case 29: {
            const float q = 0.95f * r;
            // Resonance raises the cutoff by up to 0.1 for id 28 and 0.15 for id 29. This path has
            // no ceiling on x, so it relies on the limit applied to f afterwards.
            const float x = (fe(6.0f * ((c + (id == 28 ? 0.1f : 0.15f) * r) - 1.0f)) * 0.45f) / sr;
            // f held below the state-variable filter's stability limit (0.99 of it).
            const float d = 1.0f - q;
            // sqrt(d^2 + 4) - d is the positive root of f^2 + 2df = 4, so the ceiling depends on
            // damping: about 1.22 at r = 0 (d = 1) and 1.93 at r = 1 (d = 0.05).
            const float f =
                std::min(2.0f * dsp::fastSin(dsp::filterPhase(x, id == 28 ? 38355098140672.0f : 28411187691520.0f)),
                         0.99f * (std::sqrt(d * d + 4.0f) - d));
            return {{1.0f - 0.6f * (q * q * q), f, d, id == 28 ? 1.0f : 0.0f, 0.0f, id == 29 ? 1.0f : 0.0f, nan}};
        }
        case 30: {
            // At c = r = 0.5 and 44100 Hz, a is about 0.3955, so the damping is 1 - 0.9a = 0.644.
            // With f = 0.1432 the gain is 0.911 x 0.928 = 0.846, as in the worked slot values.
            const float a = r * fe((c - 1.0f) * 0.5f);
            const float qb = 0.9f * a;
            const float f =
                2.0f * dsp::fastSin(dsp::filterPhase(std::min(v0, (qb * qb) * 0.28f + 0.17f), 2147481856.0f));
            return {{(1.0f - 0.225f * a) * (1.0f - 0.5f * f), f, 1.0f - qb, 0.0f, 1.0f, 0.0f, nan}};
        }
        case 31: {
            const float f = 2.0f * dsp::fastSin(dsp::filterPhase(std::min(v0, (r * r) * 0.28f + 0.17f), 2147481856.0f));
            // Low minus band plus high, with the damping taken straight from r, without the 0.9 or
            // 0.95 factor of the other designs.
            return {{1.0f, f, 1.0f - r, 1.0f, -1.0f, 1.0f, nan}};
        }
        case 80: {
            // Since vAnalog is at most 0.251, the position is at most 5.02, so i + 1 stays within
            // the 11 entries. For c = 0.5 at 44100 Hz, x = 0.456 and t = 0.544 x 0.6 + 0.456 x 0.3
            // = 0.463. Raising the ceiling of vAnalog means checking this range again.
            const float x = 20.0f * vAnalog;
            const int32_t i = static_cast<int32_t>(x);
            const float t = (1.0f - (x - i)) * qTable[i] + (x - i) * qTable[i + 1];
            return {{1.0f - 0.5f * qa, fAnalog, 1.0f - t * qa, 1.0f, 0.0f, 0.0f, nan}};
        }
        case 81:
            return {{2.0f - qa, fAnalog, 1.0f - qa, 0.0f, 0.0f, 1.0f, nan}};
        case 82:
            return {{2.0f - qa, fAnalog, 1.0f - qa, 0.0f, 1.0f, 0.0f, nan}};
        default:
            return {{2.0f, fAnalog, 1.0f - qa, 1.0f, 0.0f, 1.0f, nan}};  // 83
    }
}

// Expected slots for the delay-line designs: gain, new delay, the delay it replaces and, except
// for id 55, the feedback. Two switches are needed because the delay has to be limited in between:
// the feedback of id 32 is worked out from the limited value.
Expected delayLineRecipe(int32_t id, float c, float r, float sr, float previousDelay) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float t = 1.0f - c;
    float delay;
    switch (id) {
        case 32:
            // The delay is inversely proportional to the exponential cutoff: about 1.11 samples at
            // c = 1 and 44100 Hz, and several hundred at c = 0.
            delay = ((1.0f / fe(6.0f * (c - 1.0f))) * 2.519526424293872e-05f) * sr;
            break;
        case 33:
            delay = (sr * ((t * t) + 0.002f)) * 0.006666666828095913f;
            break;
        case 34:
            delay = (sr * ((t * t) + 0.002f)) * 0.004999999888241291f;
            break;
        case 64:
            delay = (sr * ((t * t) + 0.002f)) * 0.009999999776482582f;
            break;
        default:
            // Cutoff works as time here, up to a quarter of a second: 11025 samples at 44100 Hz,
            // but 48000 at 192000 Hz, which the limit below cuts to 32767.
            delay = (c * sr) * 0.25f;
            break;
    }
    delay = std::min(delay, 32767.0f);
    const float u = 1.0f - r;
    // Rises quickly with resonance, 0.7425 at r = 0.5, and tops out at 0.99, so the comb feedback
    // stays below 1.
    const float comb = (1.0f - u * u) * 0.99f;
    const float combGain = fe(-2.0f * (r * r));
    switch (id) {
        case 32: {
            // A longer delay loses more per pass. At r = 0 and c = 1 the result is 1 - 0.111 =
            // 0.889, while at c = 0 it would be far below zero, hence the floor. At r = 1 the loss
            // term vanishes and the feedback is 1.
            const float fb = std::max(0.0f, 1.0f + ((u * u * u) * ((0.1f * delay) / sr)) * -44100.0f);
            // The gain offsets the feedback, running from 0.8 with none down to 0.08 at a feedback
            // of 1.
            return {{(1.0f - 0.9f * fb) * 0.8f, delay, previousDelay, nan, nan, nan, fb}};
        }
        case 33:
            return {{combGain * 1.5f, delay, previousDelay, nan, nan, nan, comb}};
        case 34:
            return {{combGain * 0.7f, delay, previousDelay, nan, nan, nan, comb}};
        case 64:
            return {{combGain * 0.5f, delay, previousDelay, nan, nan, nan, comb}};
        default:
            return {{1.0f, delay, previousDelay, nan, nan, nan, nan}};  // 55
    }
}

TEST(FilterDesigner, StateVariableAndDelayLineRecipes) {
    Block state;
    // The corners with full resonance reach the 0.9 cap and the lowest damping, and r = 0 reaches
    // the lowest ceilings. Together with the 8000 Hz rate this exercises both sides of the min and
    // max calls in the recipes.
    const float settings[][2] = {{0.5f, 0.5f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.8f, 0.2f}, {0.13f, 0.0f}};
    for (int32_t rate : {8000, 44100, 96000}) {
        const float sr = static_cast<float>(rate);
        for (const auto& cr : settings) {
            for (int32_t id : {28, 29, 30, 31, 80, 81, 82, 83, 32, 33, 34, 55, 64}) {
                // Picks the recipe function, so a delay-line id added to the loop must be added
                // here as well, or it is compared with the figures of id 83.
                const bool delayLine = id == 32 || id == 33 || id == 34 || id == 55 || id == 64;
                state.fill(0.0f);
                state[comb::kTargetDelay] = 77.0f;  // the previous design's delay
                dsp::calcFilterCoefs(rate, id, cr[0], cr[1], state.get());
                const Expected e = delayLine ? delayLineRecipe(id, cr[0], cr[1], sr, 77.0f)
                                             : stateVariableRecipe(id, cr[0], cr[1], sr);
                for (int32_t k = 0; k < 7; ++k) {
                    // NaN marks a slot that is not checked. It has to be skipped, because a
                    // comparison with NaN would fail whatever the design wrote.
                    if (std::isnan(e.slot[k])) continue;
                    EXPECT_EQ(state[kGain + k], e.slot[k])
                        << "id " << id << " rate " << rate << " c " << cr[0] << " r " << cr[1] << " slot " << kGain + k;
                }
            }
        }
    }
}

// A redesign hands the current delay over as the one to fade from, and sets the fade length from
// the samples processed since the last design. The design and filter calls below depend on this
// order.
TEST(FilterDesigner, DelayLinesKeepACrossfadeFromThePreviousDelay) {
    Block state;
    // A first design after a reset: no crossfade, the new delay at once.
    dsp::calcFilterCoefs(44100, 55, 0.5f, 0.0f, state.get());
    EXPECT_EQ(state[comb::kTargetDelay], 5512.5f);
    EXPECT_EQ(state[comb::kPreviousDelay], 0.0f);
    EXPECT_EQ(state[comb::kFadeLength], 0.0f);
    EXPECT_EQ(state[comb::kFadeCounter], 0.0f);
    std::vector<float> buffer(36, 0.0f);
    // Processing one 36-sample buffer advances the counter by 36, which the next design then takes
    // as its fade length.
    dsp::calcFilterDelay(buffer.data(), 36, state.get());
    EXPECT_EQ(state[comb::kFadeCounter], 36.0f);
    dsp::calcFilterCoefs(44100, 55, 0.25f, 0.0f, state.get());
    EXPECT_EQ(state[comb::kPreviousDelay], 5512.5f);
    EXPECT_EQ(state[comb::kTargetDelay], 2756.25f);
    EXPECT_EQ(state[comb::kFadeLength], 36.0f);
    // The counter restarts with each design, so the new fade begins at its first sample.
    EXPECT_EQ(state[comb::kFadeCounter], 0.0f);

    // Every delay-line design is limited to the line.
    for (int32_t id : {32, 33, 34, 55, 64}) {
        // Both ends are needed: the combs and the resonator are longest at c = 0, while id 55 is
        // longest at c = 1.
        for (float c : {0.0f, 1.0f}) {
            dsp::calcFilterCoefs(192000, id, c, 0.5f, state.get());
            EXPECT_LE(state[comb::kTargetDelay], 32767.0f) << "id " << id;
        }
    }
    dsp::calcFilterCoefs(192000, 55, 1.0f, 0.5f, state.get());
    EXPECT_EQ(state[comb::kTargetDelay], 32767.0f);
}

// One diffuse delay design: its table of relative tap times, the number of taps used from it, and
// the level and feedback expected.
struct DiffuseCase {
    int32_t id;
    const uint16_t* times;
    int32_t taps;
    float level;
    float feedback;  // at r = 0.6
};

TEST(FilterDesigner, DiffuseDelayTapTables) {
    const float r = 0.6f;
    const std::vector<DiffuseCase> cases = {
        {56, dsp::diffuse_delay_times1, 30, 0.0666666701f, (2.0f * r) / 30.0f},
        {57, dsp::diffuse_delay_times2, 30, 0.0666666701f, (2.0f * r) / 30.0f},
        {58, dsp::diffuse_delay_times3, 16, 0.1000000089f, (1.4f * r) / 16.0f},
        {59, dsp::diffuse_delay_times4, 16, 0.1000000089f, (1.4f * r) / 16.0f},
        {60, dsp::diffuse_delay_times5, 8, 0.1333333403f, r / 8.0f},
        {61, dsp::diffuse_delay_times6, 8, 0.1333333403f, r / 8.0f},
    };
    Block state;
    for (const DiffuseCase& c : cases) {
        for (int32_t rate : {44100, 96000, 192000}) {
            for (float cutoff : {0.0f, 0.37f, 1.0f}) {
                // -2 is a marker no tap can produce, since tap positions are never negative. It is
                // looked for again just after the last tap.
                state.fill(-2.0f);
                dsp::calcFilterCoefs(rate, c.id, cutoff, r, state.get());
                // The offset of 0.02 keeps the line from shrinking to nothing at c = 0. At 192000
                // Hz and c = 1 the product is 48960, so the limit applies.
                const float size = std::min(((cutoff + 0.02f) * static_cast<float>(rate)) * 0.25f, 32767.0f);
                EXPECT_EQ(state[diffuse::kSize], size);
                EXPECT_EQ(state[diffuse::kTapCount], static_cast<float>(c.taps));
                EXPECT_EQ(state[diffuse::kLevel], c.level);
                EXPECT_EQ(state[diffuse::kFeedback], c.feedback);
                // Multiplies by the reciprocal because the comparison is exact; 38400 / rate may
                // round differently.
                EXPECT_EQ(state[diffuse::kDamping], (1.0f / static_cast<float>(rate)) * 38400.0f);
                EXPECT_EQ(state[kGain], 2.0f);
                // The taps are scaled from the whole part of the size, although the size slot
                // keeps its fraction.
                const int32_t whole = static_cast<int32_t>(size);
                for (int32_t k = 0; k < c.taps; ++k) {
                    // Integer arithmetic throughout, so the division truncates. Even the largest
                    // product, 32767 x 65535 = 2147385345, still fits an int32, which depends on
                    // the size being limited first.
                    ASSERT_EQ(state[diffuse::kTapTable + k], static_cast<float>((whole * c.times[k]) / 32767))
                        << "id " << c.id << " tap " << k;
                }
                // The slot after the last tap is untouched, so an 8-tap design does not write out
                // a table of 30.
                EXPECT_EQ(state[diffuse::kTapTable + c.taps], -2.0f);
            }
        }
    }
}

TEST(FilterDesigner, ModulationAndResamplingFigures) {
    Block state;
    // FM: wave row from the id, depth limited to 32752 samples.
    for (int32_t id = 36; id <= 40; ++id) {
        dsp::calcFilterCoefs(44100, id, 0.5f, 0.5f, state.get());
        EXPECT_EQ(state[fm::kWaveRow], static_cast<float>(id - 36));
    }
    dsp::calcFilterCoefs(192000, 36, 0.0f, 1.0f, state.get());
    EXPECT_EQ(state[fm::kDepth], 32752.0f);
    dsp::calcFilterCoefs(44100, 36, 1.0f, 0.0f, state.get());
    EXPECT_EQ(state[fm::kDepth], 0.0f);
    EXPECT_EQ(state[fm::kFeedCoef], 0.9f);
    dsp::calcFilterCoefs(44100, 36, 1.0f, 1.0f, state.get());
    // At full resonance the value is 0.000045 + 0.01998 = 0.020025, against 0.9 at zero resonance
    // with the same cutoff.
    EXPECT_FLOAT_EQ(state[fm::kFeedCoef], 0.001f * 0.045f + 0.999f * 0.02f);

    // Resampling: the hold length is a whole number of at least 1 for every setting.
    for (int32_t rate : {8000, 44100, 192000}) {
        // Steps through the cutoff range in twentieths, so both the settings with no decimation
        // and the long holds are covered at each rate.
        for (int32_t i = 0; i <= 20; ++i) {
            dsp::calcFilterCoefs(rate, 41, static_cast<float>(i) / 20.0f, 0.0f, state.get());
            EXPECT_GE(state[resample::kHoldLength], 1.0f);
            EXPECT_EQ(state[resample::kHoldLength], std::trunc(state[resample::kHoldLength]));
            // The inverse must come from the rounded hold length, not from the fractional one, or
            // the two slots would disagree.
            EXPECT_EQ(state[resample::kInverseHold], 1.0f / state[resample::kHoldLength]);
        }
    }
    dsp::calcFilterCoefs(44100, 41, 0.0f, 0.0f, state.get());
    // The rate cancels out, leaving 1 / (1.35 x fastExp(-6)). With the exact exponential that
    // would be 298.8, so 292 also pins the approximation used.
    EXPECT_EQ(state[resample::kHoldLength], 292.0f);  // 44100 / (fastExp(-6) x 44100 x 1.35)
}

}  // namespace

// The step sequencer's 20 shapes: crossfades, gates, decays and the held random value.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/Lfo.h"

namespace {

using namespace dsp;

using Switches = std::array<float, 16>;

// Switches from a bit mask: bit i set means Step(i + 1) on.
Switches switches(uint32_t mask) {
    // Step numbers start at 1 and array indices at 0, so kStep16, bit 15, lands in on[15]. Bits
    // above 15 are ignored.
    Switches on{};
    for (int i = 0; i < 16; ++i) on[i] = (mask >> i) & 1u ? 1.0f : 0.0f;
    return on;
}

// One sequencer tick as the control tick runs it: the value, then prevFrac = x.
float tick(int32_t shape, int32_t d, float x, const Switches& on, StepSeqState& seq) {
    // The order matters: a step boundary is recognised by x being smaller than the previous tick's
    // x. Storing x first would make the two equal, and no boundary would ever be seen.
    const float v = stepShapeValue(shape, d, x, on.data(), seq);
    seq.prevFrac = x;
    return v;
}

constexpr uint32_t kStep1 = 1u, kStep2 = 2u, kStep3 = 4u, kStep16 = 1u << 15;

// One stateless evaluation: d is the step counted from 0, x the position within it from 0 to 1,
// and mask the switches that are on.
struct ValueCase {
    int32_t shape;
    uint32_t mask;
    int32_t d;
    float x;
    float expected;
};

TEST(StepShape, CrossfadesAndGates) {
    // Each fade is centred on the step boundary, where the value is the mean of both steps. Its
    // half-width is 1/16 of a step for Sharp, 1/8 for Soft, 1/4 for Softer and 1/2 for Softest.
    // Soft with only Step2 on, at x = 0.9375, is halfway through the last eighth, so halfway from
    // 0 to 0.5: 0.25. The positions inside fades are exact in binary, which allows the exact
    // comparison.
    const ValueCase cases[] = {
        // "Sharp" with only Step1 on: up from 0.5 over the first sixteenth,
        // down to 0.5 over the last, and out to 0 over step 2's first.
        {kStepSharp, kStep1, 0, 0.0f, 0.5f},
        {kStepSharp, kStep1, 0, 0.03125f, 0.75f},
        {kStepSharp, kStep1, 0, 0.0625f, 1.0f},
        {kStepSharp, kStep1, 0, 0.5f, 1.0f},
        {kStepSharp, kStep1, 0, 0.9375f, 1.0f},
        {kStepSharp, kStep1, 0, 0.96875f, 0.75f},
        {kStepSharp, kStep1, 1, 0.0f, 0.5f},
        {kStepSharp, kStep1, 1, 0.03125f, 0.25f},
        {kStepSharp, kStep1, 1, 0.0625f, 0.0f},
        {kStepSharp, kStep1, 2, 0.5f, 0.0f},
        {kStepSharp, kStep1, 15, 0.96875f, 0.25f},  // step 16 fades into step 1
        {kStepSharp, kStep16, 0, 0.03125f, 0.25f},  // step 1 fades in from step 16
        // Into a switched-on next step.
        {kStepSharp, kStep2, 0, 0.96875f, 0.25f},
        {kStepSharp, kStep1 | kStep2, 0, 0.96875f, 1.0f},
        {kStepSoft, kStep2, 0, 0.9375f, 0.25f},
        {kStepSoft, kStep1 | kStep2, 0, 0.9375f, 1.0f},
        {kStepSofter, kStep2, 0, 0.875f, 0.25f},
        {kStepSofter, kStep1 | kStep2, 0, 0.875f, 1.0f},
        {kStepSoft, kStep1, 0, 0.0625f, 0.75f},
        {kStepSoft, kStep1, 0, 0.125f, 1.0f},
        {kStepSoft, kStep1, 0, 0.9375f, 0.75f},
        {kStepSoft, kStep1, 1, 0.0625f, 0.25f},
        {kStepSofter, kStep1, 0, 0.125f, 0.75f},
        {kStepSofter, kStep1, 0, 0.25f, 1.0f},
        {kStepSofter, kStep1, 0, 0.875f, 0.75f},
        {kStepSofter, kStep1, 1, 0.125f, 0.25f},
        {kStepSoftest, kStep1, 0, 0.0f, 0.5f},
        {kStepSoftest, kStep1, 0, 0.25f, 0.75f},
        {kStepSoftest, kStep1, 0, 0.5f, 1.0f},
        {kStepSoftest, kStep1, 0, 0.75f, 0.75f},
        {kStepSoftest, kStep1, 1, 0.25f, 0.25f},
        {kStepSoftest, kStep1, 15, 0.75f, 0.25f},
        {kStepSoftest, kStep1 | kStep2, 0, 0.75f, 1.0f},
        {kStepSharpest, kStep1, 0, 0.99f, 1.0f},
        {kStepSharpest, kStep1, 1, 0.01f, 0.0f},
        {kStepTriangle, kStep1, 0, 0.25f, 0.5f},
        {kStepTriangle, kStep1, 0, 0.5f, 1.0f},
        {kStepTriangle, kStep1, 0, 0.75f, 0.5f},
        {kStepTriangle, kStep1, 1, 0.5f, 0.0f},
        {kStepRampUp, kStep1, 0, 0.3f, 0.3f},
        {kStepRampUp, kStep1, 1, 0.3f, 0.0f},
        {kStepRampDown, kStep1, 0, 0.25f, 0.75f},
        {kStepRampDown, kStep1, 1, 0.25f, 0.0f},
        {kStepPulse, kStep1, 0, 0.49f, 1.0f},
        {kStepPulse, kStep1, 0, 0.5f, 0.0f},
        {kStepPulse, kStep1, 1, 0.2f, 0.0f},
        // Shapes past the list give 0.
        {kNumStepShapes, 0xFFFFu, 0, 0.5f, 0.0f},
        {99, 0xFFFFu, 0, 0.5f, 0.0f},
        {-1, 0xFFFFu, 0, 0.5f, 0.0f},
    };
    for (const ValueCase& c : cases) {
        StepSeqState seq;
        // A marker value: the shapes in this table must neither read it into their result nor
        // change it.
        seq.envValue = 0.7f;
        const Switches on = switches(c.mask);
        EXPECT_EQ(stepShapeValue(c.shape, c.d, c.x, on.data(), seq), c.expected)
            << "shape " << c.shape << " step " << c.d << " x " << c.x;
        EXPECT_EQ(seq.envValue, 0.7f) << "only decays and Random touch the envelope";
    }
}

// A decay shape and what its envelope is multiplied by at each tick. The fall therefore depends on
// the number of ticks and not on how far x moved.
struct DecayShape {
    int32_t shape;
    float factor;
};

// The factors are 1 - 2^-n, with n from 3 for the fastest to 12 for the slowest, and all are exact
// as floats.
constexpr DecayShape kDecays[] = {
    {kStepExpFastest, 0.875f},         {kStepExpFaster, 0.9375f},       {kStepExpFast, 0.96875f},
    {kStepExpMed, 0.984375f},          {kStepExpSlow, 0.9921875f},      {kStepExpSlower, 0.99609375f},
    {kStepExpSlowest, 0.998046875f},   {kStepDownfade1, 0.9990234375f}, {kStepDownfade2, 0.99951171875f},
    {kStepDownfade3, 0.999755859375f},
};

TEST(StepShape, DecaysRestartAtEachSwitchedOnStep) {
    for (const DecayShape& s : kDecays) {
        SCOPED_TRACE(s.shape);
        const Switches on = switches(kStep3);
        StepSeqState seq;
        seq.envValue = 0.3f;
        seq.prevFrac = 0.1f;
        // x rises from 0.1 to 0.2, so no boundary is seen. For the factor 0.875 the values through
        // this test are 0.2625, 1, 0.875, 0.765625 and 0.669921875.
        EXPECT_EQ(tick(s.shape, 2, 0.2f, on, seq), 0.3f * s.factor) << "no boundary: one decay step";
        // Setting prevFrac by hand makes the next, smaller x look like the start of a new step.
        seq.prevFrac = 0.95f;
        EXPECT_EQ(tick(s.shape, 2, 0.05f, on, seq), 1.0f) << "rule 2: restart, no decay this tick";
        EXPECT_EQ(tick(s.shape, 2, 0.15f, on, seq), s.factor);
        // Into switched-off step 4: no restart, the envelope keeps decaying.
        seq.prevFrac = 0.95f;
        EXPECT_EQ(tick(s.shape, 3, 0.05f, on, seq), s.factor * s.factor);
        // The product is formed from left to right, just as the ticks multiply the envelope, so
        // even the rounding agrees.
        EXPECT_EQ(tick(s.shape, 3, 0.15f, on, seq), s.factor * s.factor * s.factor);
    }
}

TEST(StepShape, DecaysRestartThroughoutTheFirstSixteenthOfStepOne) {
    for (const DecayShape& s : kDecays) {
        SCOPED_TRACE(s.shape);
        const Switches on = switches(kStep1);
        StepSeqState seq;  // as after a reset: no boundary is seen
        // In the first sixteenth of step 1 the envelope is set to 1 at each tick and then decayed
        // once, so the value stays at one factor instead of falling. From x = 0.0625 on the reset
        // stops and the second factor appears.
        EXPECT_EQ(tick(s.shape, 0, 0.01f, on, seq), s.factor) << "rule 1, then still one decay";
        EXPECT_EQ(tick(s.shape, 0, 0.05f, on, seq), s.factor);
        EXPECT_EQ(tick(s.shape, 0, 0.0625f, on, seq), s.factor * s.factor) << "past the first sixteenth";
        // Now a boundary is seen as well, and a restart at a boundary skips the decay: the value
        // is 1 and not s.factor.
        seq.prevFrac = 0.99f;
        EXPECT_EQ(tick(s.shape, 0, 0.01f, on, seq), 1.0f) << "rules 1 and 2 together: no decay";

        // A fresh envelope is 0, so without the restart the decay has nothing to shrink and the
        // value stays 0.
        StepSeqState off;
        const Switches step2Only = switches(kStep2);
        EXPECT_EQ(tick(s.shape, 0, 0.01f, step2Only, off), 0.0f) << "rule 1 needs Step1 on";
    }
}

TEST(StepShape, AllSwitchesOffGiveZeroAndDecaysKeepFalling) {
    DspRandomState rng;
    ScopedRandomBinding bind(rng);
    const Switches off = switches(0u);
    for (int32_t shape = 0; shape < kNumStepShapes; ++shape) {
        StepSeqState seq;
        for (int i = 0; i < 64; ++i) {
            // Four ticks per step take the 64 ticks once through all 16 steps, and x falls back to
            // 0.01 at each step, so every later step starts with a boundary.
            const int32_t d = (i / 4) % 16;
            const float x = static_cast<float>(i % 4) * 0.25f + 0.01f;
            EXPECT_EQ(tick(shape, d, x, off, seq), 0.0f) << "shape " << shape << " tick " << i;
        }
    }
    // The generator's state still equals its seed, which shows that no shape drew from it, Random
    // included.
    EXPECT_EQ(rng.randomfloat, dsp::kLcgSeed) << "no draw while every step is off";
    for (const DecayShape& s : kDecays) {
        StepSeqState seq;
        seq.envValue = 0.5f;
        float expected = 0.5f;
        for (int i = 0; i < 4; ++i) {
            expected = expected * s.factor;
            // tick leaves prevFrac at 0.1, so it is raised again to force a boundary at every
            // tick. With the steps off, each boundary must still give one plain decay: 0.5, then
            // 0.4375 for the factor 0.875.
            seq.prevFrac = 0.9f;
            EXPECT_EQ(tick(s.shape, i, 0.1f, off, seq), expected) << "shape " << s.shape;
        }
    }
}

TEST(StepShape, RandomDrawsAtTheStartOfSwitchedOnStepsOnly) {
    DspRandomState rng;
    ScopedRandomBinding bind(rng);
    const Switches on = switches(kStep1 | kStep2);
    StepSeqState seq;
    // Four ticks per step through steps 1..4, twice; the first tick after a
    // reset sees no boundary.
    float held = 0.0f;
    int draws = 0;
    for (int i = 0; i < 32; ++i) {
        const int32_t d = (i / 4) % 4;
        const float x = static_cast<float>(i % 4) * 0.25f + 0.01f;
        const uint32_t before = rng.randomfloat;
        // Must be read before tick, which overwrites prevFrac with x.
        const bool boundary = x < seq.prevFrac;
        const float v = tick(kStepRandom, d, x, on, seq);
        // A draw shows as a change in the generator's state, since the shape's value alone cannot
        // tell a new draw from a held one.
        const bool drew = rng.randomfloat != before;
        EXPECT_EQ(drew, boundary && d < 2) << "tick " << i;
        if (drew) {
            ++draws;
            // Repeats the shape's mapping from the new state to a value of roughly 0 to 1, with
            // the same operations in the same order so that the comparison can be exact.
            held = 0.5f * (static_cast<float>(rng.randomfloat) * 4.66e-10f - 1.0f) + 0.5f;
        }
        EXPECT_EQ(v, d < 2 ? held : 0.0f) << "tick " << i;
        // The held value lives in envValue. Steps 3 and 4 output 0 but leave it there; before the
        // first draw it is 0, which is also what step 1 gives on its first pass.
        EXPECT_EQ(seq.envValue, held) << "a switched-off step keeps the held value";
    }
    // Steps 1 and 2 start four times in two passes, at ticks 0, 4, 16 and 20. Tick 0 follows a
    // reset and sees no boundary, which leaves three.
    EXPECT_EQ(draws, 3);
    EXPECT_NE(held, 0.0f);
}

TEST(StepShape, StepNumbersOutsideThePatternWrap) {
    const Switches on = switches(kStep1);
    struct WrapCase {
        int32_t d, same;
    };
    // Steps wrap modulo 16 into 0 to 15, also for negatives, where C++'s % alone would give -1 for
    // -1. INT32_MIN is a multiple of 16 and maps to 0; INT32_MAX is one short of a multiple and
    // maps to 15.
    for (const WrapCase c :
         {WrapCase{16, 0}, WrapCase{-1, 15}, WrapCase{31, 15}, WrapCase{INT32_MIN, 0}, WrapCase{INT32_MAX, 15}}) {
        for (int32_t shape = 0; shape < kNumStepShapes; ++shape) {
            // Random would draw anew in each of the two calls, so their values would differ even
            // for the same step.
            if (shape == kStepRandom) continue;
            // Each call gets its own state because the decays change the envelope. Both start
            // equal, with a prevFrac that makes x = 0.03 a boundary.
            StepSeqState a, b;
            a.envValue = b.envValue = 0.5f;
            a.prevFrac = b.prevFrac = 0.9f;
            EXPECT_EQ(stepShapeValue(shape, c.d, 0.03f, on.data(), a),
                      stepShapeValue(shape, c.same, 0.03f, on.data(), b))
                << "shape " << shape << " step " << c.d;
        }
    }
}

}  // namespace

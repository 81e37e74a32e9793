// LFO shapes, the shared random generator and the tempo-sync tables.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <thread>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lfo.h"

namespace {

using namespace dsp;

// A fresh random sequence bound to the test thread for the test's lifetime.
struct BoundRandom {
    // Must stay declared before the binding that refers to it. Members are built in this order and
    // destroyed in reverse, so the binding ends while the state still exists.
    DspRandomState state;
    ScopedRandomBinding binding{state};
};

// The first generator states after the start value 22222.
constexpr uint32_t kFirstStates[] = {4009202705u, 2593574640u, 4225104667u, 1807830018u};

// Expected return value of randomfloat for a given generator state: 0 maps to -1, and the largest
// state to about 1.00145, because 2^32 x 4.66e-10 is slightly more than 2.
float drawOf(uint32_t state) { return static_cast<float>(state) * 4.66e-10f - 1.0f; }

// State that the generator turns into `target`. The step s -> a s + c is read
// off the engine's own (c = step(0), a = step(1) - c); a is odd, so the step
// can be inverted modulo 2^32.
uint32_t predecessorOf(uint32_t target) {
    const uint32_t c = lcgNext(0u);
    // The step from 1 yields a + c, so subtracting c leaves the multiplier. Unsigned arithmetic
    // wraps modulo 2^32, as the generator does.
    const uint32_t a = lcgNext(1u) - c;
    // An odd number is its own inverse modulo 8, so the starting guess is right in its low 3 bits.
    // Each pass of the loop doubles that: 6, 12, 24, 48. Four passes already cover 32 bits; the
    // fifth changes nothing.
    uint32_t inv = a;
    for (int i = 0; i < 5; ++i) inv *= 2u - a * inv;
    return (target - c) * inv;
}

// Checks the returned value and the stored state together, so both the scaling and the step of the
// generator are pinned to the known sequence.
TEST(RandomFloat, FollowsTheSeededSequenceOfTheBoundState) {
    BoundRandom rng;
    for (uint32_t expected : kFirstStates) {
        EXPECT_EQ(randomfloat(), drawOf(expected));
        EXPECT_EQ(rng.state.randomfloat, expected);
    }
    EXPECT_EQ(rng.state.randseed, kLcgSeed) << "the ladder noise state is a separate generator";
}

TEST(RandomFloat, RangeIsMinusOneToJustAboveOne) {
    BoundRandom rng;
    // The generator steps first and then scales, so the state is set one step before the wanted
    // one. The next draw then lands exactly on 0, the bottom of the range, and further down on the
    // largest state, the top.
    rng.state.randomfloat = predecessorOf(0u);
    EXPECT_EQ(randomfloat(), -1.0f);
    rng.state.randomfloat = predecessorOf(0xFFFFFFFFu);
    const float top = randomfloat();
    EXPECT_GT(top, 1.0014f);
    EXPECT_LT(top, 1.00146f);
    // Both start outside the range of the draws, so the first draw replaces them.
    float lo = 2.0f, hi = -2.0f;
    for (int i = 0; i < 100000; ++i) {
        const float r = randomfloat();
        lo = std::fmin(lo, r);
        hi = std::fmax(hi, r);
    }
    EXPECT_GE(lo, -1.0f);
    EXPECT_LT(hi, 1.00146f);
    EXPECT_LT(lo, -0.99f);
    EXPECT_GT(hi, 0.99f);
}

// With equal start values, each independent sequence begins with the same first draw. Getting that
// draw again therefore shows that a separate state was used.
TEST(RandomFloat, EachEngineStateAndThreadKeepsItsOwnSequence) {
    DspRandomState a, b;
    ScopedRandomBinding bindA(a);
    EXPECT_EQ(randomfloat(), drawOf(kFirstStates[0]));
    {
        ScopedRandomBinding bindB(b);
        EXPECT_EQ(randomfloat(), drawOf(kFirstStates[0]));
    }
    float other = 0.0f;
    // The join comes before the result is read, so there is no race on the captured variable.
    std::thread([&other] { other = randomfloat(); }).join();
    EXPECT_EQ(other, drawOf(kFirstStates[0])) << "another thread draws from its own default state";
    // The inner binding has ended, so draws come from the first state again and continue with its
    // second value, undisturbed by the draws made elsewhere.
    EXPECT_EQ(randomfloat(), drawOf(kFirstStates[1]));
    EXPECT_EQ(b.randomfloat, kFirstStates[0]);
}

struct ShapeCase {
    int32_t shape;
    float phase;
    float expected;
    // Zero asks for the exact value.
    float tolerance;
};

TEST(LfoShape, ValuesOfTheFixedShapes) {
    const ShapeCase cases[] = {
        {kLfoTri, 0.0f, 0.0f, 0.0f},
        {kLfoTri, 0.25f, 0.5f, 0.0f},
        {kLfoTri, 0.5f, 1.0f, 0.0f},
        {kLfoTri, 0.75f, 0.5f, 0.0f},
        {kLfoTri90, 0.0f, 0.5f, 0.0f},
        {kLfoTri90, 0.25f, 1.0f, 0.0f},
        {kLfoTri90, 0.75f, 0.0f, 0.0f},
        {kLfoTri90, 0.8f, 0.1f, 1e-6f},
        {kLfoSawUp, 0.3f, 0.3f, 0.0f},
        {kLfoSawDown, 0.3f, 0.7f, 1e-7f},
        {kLfoSin, 0.0f, 0.0f, 1e-6f},
        {kLfoSin, 0.25f, 0.5f, 1e-5f},
        {kLfoSin, 0.5f, 1.0f, 1e-6f},
        {kLfoSin, 0.75f, 0.5f, 1e-5f},
        {kLfoCos, 0.0f, 0.5f, 1e-5f},
        {kLfoCos, 0.25f, 1.0f, 1e-6f},
        {kLfoCos, 0.5f, 0.5f, 1e-5f},
        {kLfoCos, 0.75f, 0.0f, 1e-6f},
        {kLfoSquare, 0.0f, 1.0f, 0.0f},
        {kLfoSquare, 0.4999f, 1.0f, 0.0f},
        {kLfoSquare, 0.5f, 0.0f, 0.0f},
        {kLfoSquare, 0.9f, 0.0f, 0.0f},
        {kLfoLayer, 0.3f, 0.3663f, 1e-6f},
        {kLfoLayer, 0.75f, 0.41625f, 1e-6f},
        {kLfoOrgan, 0.0f, 0.0f, 0.0f},
        {kLfoOrgan, 0.1f, 0.0f, 0.0f},
        {kLfoOrgan, 0.25f, 0.0f, 0.0f},
        {kLfoOrgan, 0.375f, 0.70710677f, 1e-5f},
        {kLfoOrgan, 0.5f, 1.0f, 1e-6f},
        {kLfoOrgan, 0.75f, 0.0f, 1e-5f},
        {kLfoOrgan, 0.9f, 0.0f, 0.0f},
        {kLfoStrings, 0.5f, 1.0f, 1e-6f},
        {kNumLfoShapes, 0.3f, 0.0f, 0.0f},
        {99, 0.3f, 0.0f, 0.0f},
        {-1, 0.3f, 0.0f, 0.0f},
        {INT32_MIN, 0.3f, 0.0f, 0.0f},
    };
    for (const ShapeCase& c : cases) {
        // Fresh for each case, so nothing carries over between shapes. With a previous phase of 0,
        // no phase in the table counts as a wrap.
        float prev = 0.0f, state = 0.0f;
        EXPECT_NEAR(LFOshape(c.phase, c.shape, &prev, &state), c.expected, c.tolerance)
            << "shape " << c.shape << " phase " << c.phase;
    }
}

TEST(LfoShape, SinAndCosStartAtTheirLowAndMiddleAndRise) {
    float prev = 0.0f, state = 0.0f;
    EXPECT_LT(LFOshape(0.0f, kLfoSin, &prev, &state), LFOshape(0.01f, kLfoSin, &prev, &state));
    EXPECT_LT(LFOshape(0.0f, kLfoCos, &prev, &state), LFOshape(0.01f, kLfoCos, &prev, &state));
}

TEST(LfoShape, EveryShapeRecordsItsPhaseAndTri90ItsShiftedPhase) {
    BoundRandom rng;
    for (int32_t shape = -1; shape <= 20; ++shape) {
        // Starting from 0.9, the call at 0.3 is a wrap, so the shapes that draw at the start of a
        // cycle take that path too. The bound generator keeps those draws local to the test.
        float prev = 0.9f, state = 0.0f;
        LFOshape(0.3f, shape, &prev, &state);
        EXPECT_EQ(prev, shape == kLfoTri90 ? 0.3f + 0.25f : 0.3f) << "shape " << shape;
    }
    float prev = 0.0f, state = 0.0f;
    LFOshape(0.9f, kLfoTri90, &prev, &state);
    // Written as the same two float operations instead of 0.15, since the comparison is exact and
    // the rounding has to agree.
    EXPECT_EQ(prev, (0.9f + 0.25f) - 1.0f);
    LFOshape(0.75f, kLfoTri90, &prev, &state);
    EXPECT_EQ(prev, 1.0f) << "a shifted phase of exactly 1 is kept";
}

// Steps phase by `increment` (wrapping) through `ticks` calls of one shape
// and checks the generator is drawn from exactly on the wrap ticks.
template <class Check>
void runCycles(int32_t shape, float increment, int ticks, float startPrev, Check check) {
    BoundRandom rng;
    // The first call has phase 0. It counts as a wrap if the starting previous phase is above 0,
    // and not if it is 0.
    float phase = 0.0f, prev = startPrev, state = 0.0f;
    for (int i = 0; i < ticks; ++i) {
        // Has to be worked out before the call, because LFOshape overwrites the previous phase
        // with the current one.
        const bool wrap = phase < prev;
        const uint32_t before = rng.state.randomfloat;
        const float oldState = state;
        const float value = LFOshape(phase, shape, &prev, &state);
        // A draw is noticed by the change in the generator state, and the check below allows a
        // single step of it.
        const bool drew = rng.state.randomfloat != before;
        if (drew) {
            EXPECT_EQ(rng.state.randomfloat, lcgNext(before)) << "one draw per wrap";
        }
        // The random value passed on is read after the call: on a tick that drew it is the new
        // draw, otherwise the last one again.
        check(wrap, drew, value, oldState, state, drawOf(rng.state.randomfloat), phase);
        phase = phase + increment;
        phase = phase - std::trunc(phase);
    }
}

TEST(LfoShape, RandomHoldsOneDrawPerCycle) {
    int draws = 0;
    // Before the first wrap nothing has been drawn, and the shape returns its initial state of 0.
    float held = 0.0f;
    runCycles(kLfoRandom, 0.13f, 200, 0.0f, [&](bool wrap, bool drew, float value, float, float, float r, float) {
        EXPECT_EQ(drew, wrap);
        if (wrap) {
            ++draws;
            held = 0.5f * r + 0.5f;
        }
        EXPECT_EQ(value, held);
        EXPECT_GE(value, 0.0f);
        // The largest draw, about 1.00145, becomes 0.5 x 1.00145 + 0.5, or about 1.0007, so the
        // output may go slightly above 1.
        EXPECT_LT(value, 1.0008f);
    });
    // 199 steps of 0.13 advance the phase by 25.87 cycles, which gives 25 wraps.
    EXPECT_GE(draws, 25);
}

TEST(LfoShape, RandSineRunsOneToSixteenWholeCyclesChosenPerCycle) {
    // With 2000 ticks per LFO cycle, count the upward crossings of 0.5 inside
    // each cycle: a raised sine of k cycles per LFO cycle crosses k times.
    int crossings = -1, expected = 0, cycles = 0;
    float last = 0.0f;
    bool seenOne = false, seenMany = false;
    // The starting previous phase of 0.99 makes the first tick a wrap, so the first cycle already
    // has a drawn cycle count.
    runCycles(kLfoRandSine, 0.0005f, 2000 * 40, 0.99f,
              [&](bool wrap, bool drew, float value, float, float state, float, float) {
                  EXPECT_EQ(drew, wrap);
                  if (wrap) {
                      // The counter is -1 until the first wrap, as there is no finished cycle to
                      // compare yet.
                      if (crossings >= 0) {
                          EXPECT_EQ(crossings, expected) << "cycle " << cycles;
                      }
                      const float g = 0.5f * state + 0.5f;
                      // A state of -1 gives g = 0 and one cycle, 0 gives g = 0.5 and 4.75, cut to
                      // 4, and the top draw gives about 16.02, cut to 16. Squaring g makes low
                      // counts more frequent.
                      expected = truncToInt32(15.0f * (g * g) + 1.0f);
                      EXPECT_GE(expected, 1);
                      EXPECT_LE(expected, 16);
                      // Three or fewer needs g below about 0.45, and twelve or more needs about
                      // 0.86 and up; 40 cycles are enough to meet both.
                      seenOne = seenOne || expected <= 3;
                      seenMany = seenMany || expected >= 12;
                      crossings = 0;
                      ++cycles;
                  } else if (last < 0.5f && value >= 0.5f) {
                      ++crossings;
                  }
                  EXPECT_GE(value, 0.0f);
                  EXPECT_LE(value, 1.0f);
                  last = value;
              });
    // 80000 ticks of 0.0005 make 40 cycles; adding up the float phase may shift the last wrap by a
    // tick, hence the margin.
    EXPECT_NEAR(cycles, 40, 1);
    EXPECT_TRUE(seenOne && seenMany) << "the draws span few and many cycles";
}

TEST(LfoShape, ImpulseFiresOncePerCycle) {
    int ones = 0, wraps = 0;
    // The previous phase starts at 0, so the first tick is no wrap and must give 0, not an
    // impulse.
    runCycles(kLfoImpulse, 0.07f, 300, 0.0f, [&](bool wrap, bool drew, float value, float, float, float, float) {
        EXPECT_FALSE(drew);
        EXPECT_EQ(value, wrap ? 1.0f : 0.0f);
        ones += value == 1.0f;
        wraps += wrap;
    });
    EXPECT_EQ(ones, wraps);
    // 299 steps of 0.07 cover 20.93 cycles.
    EXPECT_NEAR(wraps, 21, 1);
}

TEST(LfoShape, NoiseDrawsOnEveryCall) {
    // The wrap flag is ignored: a new draw is due on each tick, and the value is made from the
    // draw of that same call.
    runCycles(kLfoNoise, 0.3f, 50, 0.0f, [](bool, bool drew, float value, float, float, float r, float) {
        EXPECT_TRUE(drew);
        EXPECT_EQ(value, 0.5f * r + 0.5f);
    });
}

TEST(LfoShape, PwmWidthFollowsItsCounter) {
    struct PwmCase {
        // The counter moves by 0.001 before the width is taken from it. The width runs from 0.1 at
        // counter 0 up to 0.5 at 0.5 and back down, so 0.249 becomes 0.25 and gives 0.1 + 0.8 x
        // 0.25 = 0.3.
        float stateIn, phase, expected, stateOut;
    };
    const PwmCase cases[] = {
        {0.0f, 0.1f, 1.0f, 0.001f},   {0.0f, 0.101f, 0.0f, 0.001f},  // width 0.1008
        {0.249f, 0.29f, 1.0f, 0.25f}, {0.249f, 0.31f, 0.0f, 0.25f},  // width 0.3
        {0.499f, 0.49f, 1.0f, 0.5f},  {0.749f, 0.31f, 0.0f, 0.75f},  // widths 0.5, 0.3
        {0.999f, 0.09f, 1.0f, 0.0f},  {0.999f, 0.11f, 0.0f, 0.0f},  // wraps to width 0.1
    };
    for (const PwmCase& c : cases) {
        float prev = 0.0f, state = c.stateIn;
        EXPECT_EQ(LFOshape(c.phase, kLfoPwm, &prev, &state), c.expected) << c.stateIn << " " << c.phase;
        EXPECT_NEAR(state, c.stateOut, 1e-6f);
    }
}

TEST(LfoShape, PwmSweepsEveryThousandCalls) {
    // At phase 0.45 the pulse is high only while the width exceeds 0.45, that
    // is for the eighth of the sweep around its widest point.
    float prev = 0.0f, state = 0.0f;
    int high = 0;
    // The width exceeds 0.45 while the counter lies between 0.4375 and 0.5625, which is 125 of
    // 1000 calls.
    for (int i = 0; i < 1000; ++i) high += LFOshape(0.45f, kLfoPwm, &prev, &state) == 1.0f;
    EXPECT_NEAR(high, 125, 2);
    // A thousand float additions may end just below 1 or just above 0. Both mean the start of the
    // sweep, so the distance to the nearest whole number is tested.
    EXPECT_NEAR(state, std::round(state), 1e-3f) << "back at the start of the sweep";
}

TEST(LfoShape, StringsIsOrganAndDriftsTheSharedState) {
    float prevS = 0.0f, stateS = 0.0f, prevO = 0.0f, stateO = 0.0f;
    for (int i = 0; i < 100; ++i) {
        const float p = static_cast<float>(i) * 0.01f;
        EXPECT_EQ(LFOshape(p, kLfoStrings, &prevS, &stateS), LFOshape(p, kLfoOrgan, &prevO, &stateO)) << p;
    }
    // Each Strings call adds 0.0001 to the state, so 100 calls make 0.01, while Organ returns the
    // same values and leaves its state at 0.
    EXPECT_NEAR(stateS, 0.01f, 1e-5f);
    EXPECT_EQ(stateO, 0.0f);

    float prev = 0.0f, state = 0.99995f;
    LFOshape(0.2f, kLfoStrings, &prev, &state);
    EXPECT_NEAR(state, 0.00005f, 1e-6f) << "the drift wraps at 1";
}

TEST(LfoShape, ShapesThatReadTheStateStartFromWhatStringsLeft) {
    float prev = 0.0f, state = 0.0f;
    for (int i = 0; i < 2500; ++i) LFOshape(0.5f, kLfoStrings, &prev, &state);
    EXPECT_NEAR(state, 0.25f, 1e-3f);
    // A PWM call advances its counter, so each of the two phases gets its own copy and is judged
    // against the same width.
    float pwmState = state;
    EXPECT_EQ(LFOshape(0.29f, kLfoPwm, &prev, &pwmState), 1.0f);  // width about 0.3
    pwmState = state;
    EXPECT_EQ(LFOshape(0.31f, kLfoPwm, &prev, &pwmState), 0.0f);

    // Rand Sine without a wrap keeps the state: 0.5 gives g = 0.75, 9 cycles.
    float rsState = 0.5f;
    // The calls above left 0.31 here. Without the reset, phase 0.056 would look like a wrap and
    // draw a new state in place of 0.5.
    prev = 0.0f;
    // With nine cycles per LFO cycle, 0.5/9 is the middle of the first one, at its peak, and 1/9
    // is its end, back at the low point.
    EXPECT_NEAR(LFOshape(0.5f / 9.0f, kLfoRandSine, &prev, &rsState), 1.0f, 1e-5f);
    EXPECT_NEAR(LFOshape(1.0f / 9.0f, kLfoRandSine, &prev, &rsState), 0.0f, 1e-5f);
    EXPECT_EQ(rsState, 0.5f);
}

TEST(LfoShape, RandomShapesShareOneSequence) {
    // Sets the first step to 1 and the other fifteen to 0; the sequencer call below uses step 0.
    const float on[16] = {1.0f};
    // LFO2's "Random" alone takes the first draw.
    float alone;
    {
        // Lives in its own scope, so this binding ends before the next one starts and both halves
        // of the test begin at the first draw.
        BoundRandom rng;
        float prev = 0.9f, state = 0.0f;
        alone = LFOshape(0.1f, kLfoRandom, &prev, &state);
        EXPECT_EQ(alone, 0.5f * drawOf(kFirstStates[0]) + 0.5f);
    }
    // With LFO1 on "Noise" first, LFO2 takes the second draw and the
    // sequencer's "Random" the third.
    BoundRandom rng;
    // The two LFOs have separate phases and states and share just the generator. A previous phase
    // of 0.9 makes LFO2's call at 0.1 a wrap, so that it draws.
    float prev1 = 0.0f, state1 = 0.0f, prev2 = 0.9f, state2 = 0.0f;
    LFOshape(0.5f, kLfoNoise, &prev1, &state1);
    const float after = LFOshape(0.1f, kLfoRandom, &prev2, &state2);
    EXPECT_NE(after, alone);
    EXPECT_EQ(after, 0.5f * drawOf(kFirstStates[1]) + 0.5f);
    StepSeqState seq;
    // Makes the call at 0.1 a wrap for the sequencer as well, which has it draw a new value.
    seq.prevFrac = 0.9f;
    EXPECT_EQ(stepShapeValue(kStepRandom, 0, 0.1f, on, seq), 0.5f * drawOf(kFirstStates[2]) + 0.5f);
}

TEST(LfoSync, TablesAndTheirBounds) {
    static_assert(std::size(LFOSyncTabVals2) == 32);
    static_assert(std::size(LFOSyncTabVals3) == 25);
    struct SyncCase {
        int32_t index;
        float expected;
    };
    // Indices outside the LFO table, negative or too large, give 0, as do its entries from 25 to
    // 31.
    const SyncCase lfo[] = {
        {0, 0.0f},  {1, 1.0f / 32.0f}, {7, 0.25f},  {8, 0.333333f},     {10, 0.666666f},     {11, 0.75f},
        {12, 1.0f}, {13, 1.5f},        {22, 32.0f}, {23, 1.0f / 64.0f}, {24, 1.0f / 128.0f}, {25, 0.0f},
        {31, 0.0f}, {32, 0.0f},        {99, 0.0f},  {INT32_MAX, 0.0f},  {-1, 0.0f},          {INT32_MIN, 0.0f},
    };
    for (const SyncCase& c : lfo) {
        EXPECT_EQ(lfoSyncCyclesPerBeat(c.index), c.expected) << c.index;
    }
    // The step table treats bad indices differently: they are held at the nearest end, so -1 gives
    // the first entry and 25 or more the last.
    const SyncCase step[] = {
        {0, 1.0f / 32.0f},   {6, 0.25f},
        {7, 1.0f / 3.0f},    {9, 0.75f},
        {10, 1.0f},          {16, 8.0f},
        {17, 1.0f / 48.0f},  {23, 1.0f / 394.0f},
        {24, 1.0f / 512.0f}, {25, 1.0f / 512.0f},
        {99, 1.0f / 512.0f}, {INT32_MAX, 1.0f / 512.0f},
        {-1, 1.0f / 32.0f},  {INT32_MIN, 1.0f / 32.0f},
    };
    for (const SyncCase& c : step) {
        EXPECT_EQ(stepSyncPatternsPerBeat(c.index), c.expected) << c.index;
    }
}

}  // namespace

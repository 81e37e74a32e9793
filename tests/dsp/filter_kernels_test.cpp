// The recursive, modulating and delay-line kernels on hand-set designs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "filter_support.h"

namespace {

using filtertest::Block;
using namespace dsp::filterslot;

// Plants coefficients, delay-line samples and write indices straight into a state Block, runs one
// kernel over a short buffer, and compares output and leftover state with values worked out by
// hand. Slots a test doesn't set are counted on to read zero in a fresh Block. Since the kernels
// carry phase, counters, line and damping in that block, several tests split a run into calls to
// prove that nothing is lost between them. Checks with EXPECT_EQ repeat the kernel's float
// operations in order, including the small kOffset that many kernels add to their input.
constexpr float kOffset = 0.000001f;
// Points into the block itself, so a sample written through it becomes part of the past that the
// kernel reads.
float* lineL(Block& s) { return s.get() + kLine; }
float* lineR(Block& s) { return s.get() + kDiffuseLine; }

TEST(RecursiveKernels, ResamplingHoldsTheMeanOfEachBlockOfN) {
    Block state;
    state[resample::kHoldLength] = 4.0f;
    // Has to be the reciprocal of the hold length, since the sum is scaled by it: (1+2+3+4) x 0.25
    // = 2.5, then (5+6+7+8) x 0.25 = 6.5. The first three outputs are 0 because no block is
    // complete yet.
    state[resample::kInverseHold] = 0.25f;
    std::vector<float> buffer = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Split across two calls: the counter and sum live in the block.
    dsp::calcFilterResampling(buffer.data(), 5, state.get());
    // The first call ends one sample into the second block, so the 5 must survive in the stored
    // sum for 6.5 to come out.
    dsp::calcFilterResampling(buffer.data() + 5, 4, state.get());
    const std::vector<float> expected = {0, 0, 0, 2.5f, 2.5f, 2.5f, 2.5f, 6.5f, 6.5f};
    EXPECT_EQ(buffer, expected);
}

TEST(RecursiveKernels, AmWithDepthOneIsAHalfWaveSine) {
    Block state;
    state[am::kIncrement] = 0.25f;
    state[am::kDepth] = 1.0f;
    std::vector<float> buffer(8, 2.0f);
    dsp::calcAM(buffer.data(), 8, state.get());
    // Phases 0, 0.25, 0.5 (still below 2^31 after scaling), 0.75 (-2^31).
    const int32_t phases[4] = {0, 1073741760, 2147483520, INT32_MIN};
    // Scaling by 4294967040 turns 0.25 into 1073741760, but 0.75 would give 3221225280, beyond an
    // int32, and is expected as INT32_MIN. A full sine would be -1 there; here it is about 0, so
    // the negative half is missing.
    const float approx[4] = {0.0f, 1.0f, -0.00019f, 0.00019f};
    for (int32_t i = 0; i < 8; ++i) {
        const float m = dsp::fastSin(phases[i % 4]);
        EXPECT_NEAR(m, approx[i % 4], 1e-5f);
        // Written as (1 - depth) + depth x m with depth 1. The order of operations matters because
        // the comparison is exact.
        EXPECT_EQ(buffer[i], (2.0f + kOffset) * ((1.0f - 1.0f) + 1.0f * m)) << "sample " << i;
    }
    // Eight steps of 0.25 are two whole cycles, and 0.25 is exact in binary, so the phase returns
    // to exactly 0.
    EXPECT_EQ(state[am::kPhase], 0.0f);
}

TEST(RecursiveKernels, LadderAsFourOnePolesSettlesAUnitStepToOne) {
    Block state;
    state[kGain] = 1.0f;
    // Each stage is g(1 + z^-1) / (1 + K z^-1), so at 0 Hz its gain is 0.0015 x 2 / (1 - 0.997) =
    // 1, and four in a row still give 1. The pole lies at 0.997, a time constant of about 333
    // samples, which 40000 samples outlast by far.
    state[ladder::kStageGain] = 0.0015f;
    state[ladder::kPole] = -0.997f;
    state[ladder::kFeedback] = 0.0f;
    // The mix weights run from the ladder input at index 0 to the fourth stage at index 4, so only
    // the last stage is heard.
    state[ladder::kMix + 4] = 1.0f;
    std::vector<float> buffer(40000, 1.0f);
    dsp::calcFilterMoog4Pole(buffer.data(), 40000, state.get());
    EXPECT_NEAR(buffer.back(), 1.0f, 1e-4f);
    EXPECT_LT(buffer[10], 0.01f);  // four cascaded stages start slowly
}

TEST(RecursiveKernels, StateVariableOnSilenceOutputsOnlyTheOffset) {
    Block state;
    for (int32_t id : {28, 29}) {
        dsp::calcFilterCoefs(44100, id, 0.5f, 0.3f, state.get());
        // The block is shared by both ids, so the low-pass run's leftovers must go before the
        // high-pass starts.
        dsp::clearFilterState(state.get());
        std::vector<float> buffer(30000, 0.0f);
        dsp::calcFilterSVF(buffer.data(), 30000, state.get());
        // Low-pass: the offset through the input gain; high-pass: nothing at 0 Hz.
        const float expected = id == 28 ? kOffset * state[kGain] : 0.0f;
        EXPECT_NEAR(buffer.back(), expected, 1e-9f) << "id " << id;
    }
}

TEST(RecursiveKernels, SaturatingStateVariableBoundsItsLowOutput) {
    Block state;
    dsp::calcFilterCoefs(44100, 80, 0.3f, 0.5f, state.get());
    // Set after the design so that these weights replace its own and leave only the low output,
    // the one whose limit is tested.
    state[svf::kLowWeight] = 1.0f;
    state[svf::kBandWeight] = 0.0f;
    state[svf::kHighWeight] = 0.0f;
    const float f = state[svf::kFrequency];
    const float bound = static_cast<float>(1.0 / static_cast<double>(2.0f * f)) * 10000.0f;
    std::vector<float> buffer(4000);
    float peak = 0.0f;
    for (int32_t block = 0; block < 4; ++block) {
        // Blocks of alternating sign drive the filter hard into its limit from both sides.
        for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = (block % 2 ? -1e9f : 1e9f);
        dsp::calcFilterSVFanalog(buffer.data(), 4000, state.get());
        for (float y : buffer) {
            ASSERT_LE(std::fabs(y * 4.0f), bound * 1.000001f);
            peak = std::max(peak, std::fabs(y * 4.0f));
        }
    }
    // Without this a silent kernel would pass the bound; the peak has to come within 1% of the
    // limit.
    EXPECT_GT(peak, 0.99f * bound);
}

TEST(RecursiveKernels, AnalogLadderDrawsFromTheBoundGenerator) {
    Block a;
    Block b;
    dsp::calcFilterCoefs(44100, 63, 0.4f, 0.6f, a.get());
    dsp::calcFilterCoefs(44100, 63, 0.4f, 0.6f, b.get());
    dsp::DspRandomState first;
    dsp::DspRandomState second;
    std::vector<float> outA(64, 0.5f);
    std::vector<float> outB(64, 0.5f);
    {
        // The kernel takes no generator argument: it draws from whichever state is bound in this
        // scope.
        dsp::ScopedRandomBinding bind(first);
        dsp::calcFilterAnalog2(outA.data(), 0, a.get());
        EXPECT_EQ(first.randseed, dsp::kLcgSeed);  // a count of zero draws nothing
        dsp::calcFilterAnalog2(outA.data(), 64, a.get());
        dsp::calcFilterAnalog2(outA.data(), 64, a.get());
    }
    uint32_t expected = dsp::kLcgSeed;
    // One draw per sample: two calls of 64 samples advance the seed 128 times.
    for (int32_t i = 0; i < 128; ++i) expected = dsp::lcgNext(expected);
    EXPECT_EQ(first.randseed, expected);
    EXPECT_EQ(first.randomfloat, dsp::kLcgSeed);
    {
        // A second owner's generator is its own: same start, same output.
        dsp::ScopedRandomBinding bind(second);
        dsp::calcFilterAnalog2(outB.data(), 64, b.get());
        dsp::calcFilterAnalog2(outB.data(), 64, b.get());
    }
    EXPECT_EQ(second.randseed, expected);
    EXPECT_EQ(outA, outB);
}

// A line holding its own index, L[j] = j, read by a kernel writing its index
// as input: the output of a plain delay is then w - D, which shows D.
void fillIndexLine(Block& state, int32_t start) {
    // Indices up to kLineLength - 1 are exact as floats, so the line adds no rounding of its own.
    for (int32_t j = 0; j < kLineLength; ++j) lineL(state)[j] = static_cast<float>(j);
    state[comb::kWriteIndex] = static_cast<float>(start);
}

TEST(DelayKernels, CrossfadeFromOneHundredToTwoHundredSamples) {
    Block state;
    fillIndexLine(state, 1000);
    state[comb::kTargetDelay] = 200.0f;
    state[comb::kPreviousDelay] = 100.0f;
    state[comb::kFadeLength] = 32.0f;
    state[comb::kFadeCounter] = 0.0f;
    std::vector<float> buffer(40);
    // The input continues the ramp, so freshly written positions also hold their own index, apart
    // from the tiny offset.
    for (int32_t i = 0; i < 40; ++i) buffer[i] = static_cast<float>(1000 + i);
    dsp::calcFilterDelay(buffer.data(), 40, state.get());
    struct Case {
        int32_t sample;  // 1-based count since the design
        float delay;
    };
    // Blending the two reads of a ramp with weight t = count / 32 gives w - (100 + 100t). The
    // count is already 1 at the first sample, hence 100 + 100/32 = 103.125, and the target is
    // reached at 32.
    for (const Case& c : {Case{1, 103.125f}, Case{8, 125.0f}, Case{16, 150.0f}, Case{24, 175.0f}, Case{32, 200.0f},
                          Case{33, 200.0f}, Case{40, 200.0f}}) {
        const float w = static_cast<float>(1000 + c.sample - 1);
        EXPECT_NEAR(w - buffer[c.sample - 1], c.delay, 1e-3f) << "sample " << c.sample;
    }
    // The counter keeps running past the fade length of 32; it is not clamped there.
    EXPECT_EQ(state[comb::kFadeCounter], 40.0f);
    EXPECT_EQ(state[comb::kWriteIndex], 1040.0f);
}

TEST(DelayKernels, NoCrossfadeLengthReadsTheTargetAtOnce) {
    Block state;
    fillIndexLine(state, 500);
    state[comb::kTargetDelay] = 123.5f;
    state[comb::kPreviousDelay] = 10.0f;
    // With length 0 the previous delay of 10 must have no influence. The half sample in 123.5 is
    // interpolated: at index 500 the read lies between 376 and 377, giving 376.5.
    state[comb::kFadeLength] = 0.0f;
    std::vector<float> buffer = {500, 501, 502};
    dsp::calcFilterDelay(buffer.data(), 3, state.get());
    for (int32_t i = 0; i < 3; ++i) EXPECT_NEAR(static_cast<float>(500 + i) - buffer[i], 123.5f, 1e-3f);
}

TEST(DelayKernels, CombWithoutFeedbackAveragesInputAndTap) {
    Block state;
    state[kGain] = 2.0f;
    state[comb::kTargetDelay] = 0.25f;  // below one sample: between the input and the previous sample
    state[comb::kFeedback] = 0.0f;
    state[comb::kWriteIndex] = 10.0f;
    lineL(state)[9] = 8.0f;
    std::vector<float> buffer = {4.0f};
    dsp::calcFilterComb2Stage(buffer.data(), 1, state.get());
    const float in = 4.0f + kOffset;
    // The tap is 0.25 x 8 + 0.75 x 4 = 5, its average with the input 4 is 4.5, and the gain makes
    // it 9, before the offset.
    EXPECT_EQ(buffer[0], 2.0f * (0.5f * (0.25f * 8.0f + (0.75f * in + in))));
}

TEST(DelayKernels, ResonatorWithoutFeedbackIsAFeedforwardComb) {
    Block state;
    state[kGain] = 1.0f;
    state[comb::kTargetDelay] = 10.0f;
    state[comb::kFeedback] = 0.0f;
    std::vector<float> x(64, 0.0f);
    x[0] = 1.0f;
    x[5] = -0.5f;
    std::vector<float> buffer = x;
    dsp::calcFilterResonator(buffer.data(), 64, state.get());
    for (int32_t n = 0; n < 64; ++n) {
        // The line stores input plus offset, so the offset cancels from sample 10 on. Before that
        // the tap reads the empty line, which holds a plain 0. The impulse at 0 thus returns as -1
        // at sample 10, and the -0.5 at 5 as +0.5 at 15.
        const float delayed = n >= 10 ? x[n - 10] + kOffset : 0.0f;
        EXPECT_NEAR(buffer[n], (x[n] + kOffset) - delayed, 1e-7f) << "sample " << n;
    }
}

TEST(DelayKernels, FiveStageCombWrapsTapsPastTheLine) {
    // 4 x 9000 = 36000 samples wraps to 3232 behind the write index.
    Block state;
    state[kGain] = 1.0f;
    state[comb::kTargetDelay] = 9000.0f;
    state[comb::kFeedback] = 0.0f;
    state[comb::kWriteIndex] = 100.0f;
    // The mask turns the negative position -3132 into 29636. The taps at D, 2D and 3D fall on
    // zeros, so only the fourth, which is added, reaches the output.
    lineL(state)[(100 - 3232) & 32767] = 1.0f;
    std::vector<float> buffer = {0.0f};
    dsp::calcFilterComb5Stage(buffer.data(), 1, state.get());
    EXPECT_EQ(buffer[0], kOffset + 1.0f);
}

// One row per kernel. The feedback is worked out from the combination before the gain, so a gain
// of 2 must not show up in the line.
struct CombCase {
    const char* name;
    dsp::FilterKernel kernel;
    float y;  // the combination before the gain, for in = 1e-6
    float feedback;  // added into the line at the write index
};

TEST(DelayKernels, CombinationsOfTheTapsAndTheirFeedback) {
    // Line markers 1, 2, 4, 8 at D, 2D, 3D, 4D behind the write index.
    const float in = kOffset;
    const float fb = 0.5f;
    const std::vector<CombCase> cases = {
        {"delay", dsp::calcFilterDelay, 1.0f, 0.0f},
        {"comb2", dsp::calcFilterComb2Stage, 0.5f * (1.0f + in), 2.0f * ((0.5f * (1.0f + in)) * fb)},
        {"resonator", dsp::calcFilterResonator, in - 1.0f, (in - 1.0f) * fb},
        {"comb3", dsp::calcFilterComb3Stage, (in - 1.0f) + 2.0f, (((in - 1.0f) + 2.0f) * fb) * 0.49f},
        {"comb5", dsp::calcFilterComb5Stage, (((in - 1.0f) + 2.0f) - 4.0f) + 8.0f,
         (((((in - 1.0f) + 2.0f) - 4.0f) + 8.0f) * fb) * 0.25f},
    };
    for (const CombCase& c : cases) {
        Block state;
        // The shared check multiplies y by the gain slot. The delay gets 1 because its output is
        // expected unscaled, as in the crossfade test, which leaves the slot unset.
        state[kGain] = c.kernel == dsp::calcFilterDelay ? 1.0f : 2.0f;
        state[comb::kTargetDelay] = 10.0f;
        state[comb::kFeedback] = fb;
        state[comb::kWriteIndex] = 200.0f;
        // Powers of two make a sum tell which taps entered and with which sign. For comb5, -1 + 2
        // - 4 + 8 = 5 leaves as 10 and feeds back 5 x 0.5 x 0.25 = 0.625.
        for (int32_t m = 1; m <= 4; ++m) lineL(state)[200 - 10 * m] = static_cast<float>(1 << (m - 1));
        std::vector<float> buffer = {0.0f};
        c.kernel(buffer.data(), 1, state.get());
        EXPECT_EQ(buffer[0], c.y * state[kGain]) << c.name;
        // The delay row expects no feedback here although the feedback slot holds 0.5.
        EXPECT_EQ(lineL(state)[200], in + c.feedback) << c.name;
        EXPECT_EQ(state[comb::kWriteIndex], 201.0f) << c.name;
    }
}

// The split is taps / 2 in integers, so an odd count subtracts one more than it adds: 5 taps give
// 3 - 28 = -25, and a single tap is subtracted.
struct DiffuseCase {
    int32_t taps;
    float expected;
};

TEST(DelayKernels, DiffuseDelayAddsTheFirstHalfOfTheTapsAndSubtractsTheRest) {
    // Tap k reads 2^k: the sign pattern of the sum names the taps.
    const std::vector<DiffuseCase> cases = {
        {8, (1 + 2 + 4 + 8) - (16 + 32 + 64 + 128.0f)},
        {5, (1 + 2) - (4 + 8 + 16.0f)},
        {1, -1.0f},
        {0, 0.0f},
    };
    for (const DiffuseCase& c : cases) {
        Block state;
        state[kGain] = 1.0f;
        state[diffuse::kFeedback] = 0.0f;
        state[diffuse::kTapCount] = static_cast<float>(c.taps);
        state[diffuse::kLevel] = 1.0f;
        state[diffuse::kWriteIndex] = 50.0f;
        for (int32_t k = 0; k < 8; ++k) {
            // Table entries are delays in samples behind the write index, so tap k looks at 50 -
            // (k + 1).
            state[diffuse::kTapTable + k] = static_cast<float>(k + 1);
            lineR(state)[50 - (k + 1)] = static_cast<float>(1 << k);
        }
        std::vector<float> buffer = {0.0f};
        dsp::calcFilterDiffuseDelay(buffer.data(), 1, state.get());
        EXPECT_EQ(buffer[0], c.expected) << c.taps << " taps";
        EXPECT_EQ(state[diffuse::kWriteIndex], 51.0f);
    }
    // A tap of 0 reads the input just written.
    Block state;
    state[kGain] = 2.0f;
    // The table entry is left at 0, so this works only if the input goes into the line before the
    // taps are read. The lone tap is subtracted: -3 x 0.5 x 2 = -3.
    state[diffuse::kTapCount] = 1.0f;
    state[diffuse::kLevel] = 0.5f;
    std::vector<float> buffer = {3.0f};
    dsp::calcFilterDiffuseDelay(buffer.data(), 1, state.get());
    EXPECT_EQ(buffer[0], (-(3.0f + kOffset) * 0.5f) * 2.0f);
}

TEST(DelayKernels, DiffuseDelayFeedsBackTheDampedSum) {
    Block state;
    dsp::calcFilterCoefs(44100, 60, 0.1f, 0.8f, state.get());
    std::vector<float> buffer(4096, 0.0f);
    buffer[0] = 1.0f;
    dsp::calcFilterDiffuseDelay(buffer.data(), 4096, state.get());
    // The earliest tap brings the impulse, added or subtracted by its half.
    int32_t earliest = 0;
    for (int32_t k = 1; k < 8; ++k) {
        if (state[diffuse::kTapTable + k] < state[diffuse::kTapTable + earliest]) earliest = k;
    }
    // Assumes a design with eight taps, of which the first four are added.
    const float sign = earliest < 4 ? 1.0f : -1.0f;
    // Used as a buffer index together with at - 1, so the earliest tap has to lie between 1 and
    // 4095 samples.
    const int32_t at = static_cast<int32_t>(state[diffuse::kTapTable + earliest]);
    EXPECT_NEAR(buffer[at], sign * state[diffuse::kLevel] * state[kGain], 1e-5f);
    EXPECT_NEAR(buffer[at - 1], 0.0f, 1e-5f);
    for (float y : buffer) ASSERT_TRUE(std::isfinite(y));
}

// The reverb one sample at a time, as its definition reads: the input into
// the line, the taps in order (the first half added), the damped feedback.
void diffuseBySample(float* buffer, int32_t n, float* state) {
    float* const line = state + kDiffuseLine;
    // Unsigned, so that a tap reaching before the start wraps correctly under the mask: 5 - 10
    // becomes 32763 in a line of 32768.
    auto w = static_cast<uint32_t>(state[diffuse::kWriteIndex]);
    const auto taps = static_cast<int32_t>(state[diffuse::kTapCount]);
    float damped = state[diffuse::kDampState];
    const float damp = state[diffuse::kDamping];
    for (int32_t i = 0; i < n; ++i) {
        line[w] = buffer[i] + kOffset;
        float sum = 0.0f;
        for (int32_t k = 0; k < taps; ++k) {
            const float tap = line[(w - static_cast<uint32_t>(state[diffuse::kTapTable + k])) & kLineMask];
            sum = k < taps / 2 ? sum + tap : sum - tap;
        }
        // A one-pole low-pass on the fed-back sum. Regrouping the terms could change the last bit
        // and break the memcmp of the caller.
        damped = ((sum * state[diffuse::kFeedback]) * damp) + (1.0f - damp) * damped;
        // Done after the taps are read, so a tap of 0 hears the input without this sample's
        // feedback.
        line[w] = line[w] - damped;
        w = (w + 1u) & kLineMask;
        buffer[i] = (sum * state[diffuse::kLevel]) * state[kGain];
    }
    state[diffuse::kDampState] = damped;
    state[diffuse::kWriteIndex] = static_cast<float>(w);
}

// Every reverb design, in pieces of odd lengths over three turns of the line
// (so that the writes and every tap cross its end), gives the samples and
// the block of the sample-by-sample run, to the bit.
TEST(DelayKernels, DiffuseDelayInPiecesMatchesItsRunSampleBySample) {
    // The lengths add up to 208, which does not divide the line length, so the cuts fall at
    // different line positions on each turn.
    const int32_t pieces[] = {37, 64, 1, 5, 63, 36, 2};
    for (int32_t id = 56; id < 62; ++id) {
        Block chunked, bySample;
        dsp::calcFilterCoefs(44100, id, 0.7f, 0.9f, chunked.get());
        dsp::calcFilterCoefs(44100, id, 0.7f, 0.9f, bySample.get());
        // With no taps both runs would be silent and agree without testing anything.
        ASSERT_GT(chunked[diffuse::kTapCount], 0.0f) << "design " << id;
        const int32_t total = 3 * kLineLength + 100;
        std::vector<float> a(static_cast<size_t>(total)), b;
        uint32_t seed = 7u;
        for (float& x : a) {
            seed = dsp::lcgNext(seed);
            // The top 24 bits of the seed fit a float exactly, giving noise from -0.5 up to just
            // below 0.5.
            x = static_cast<float>(seed >> 8) * 0x1p-24f - 0.5f;
        }
        b = a;
        for (int32_t at = 0, p = 0; at < total; ++p) {
            const int32_t n = std::min(pieces[p % 7], total - at);
            dsp::calcFilterDiffuseDelay(a.data() + at, n, chunked.get());
            diffuseBySample(b.data() + at, n, bySample.get());
            at += n;
        }
        ASSERT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float))) << "design " << id;
        // Compares the whole block, so the line contents, damping state and write index must match
        // as well as the audio.
        ASSERT_EQ(0, std::memcmp(chunked.get(), bySample.get(), dsp::kFilterStateSize * sizeof(float)))
            << "design " << id;
    }
}

// The FM feed filter: a state-variable low-pass with damping 0.999.
std::vector<float> feedLows(const std::vector<float>& input, float coef) {
    float low = 0, band = 0;
    std::vector<float> lows;
    for (float x : input) {
        const float in = x + kOffset;
        // The low uses the band of the previous sample, so the order counts: for an input of 1 and
        // a coefficient of 0.3, the lows start 0, 0.09.
        low = low + coef * band;
        const float high = (in - low) + band * -0.999f;
        band = high * coef + band;
        lows.push_back(low);
    }
    return lows;
}

TEST(DelayKernels, FmWithDepthZeroDelaysTheFeedFilterByTwoSamples) {
    Block state;
    // The modulator runs, but at depth 0 it must leave no trace in the output.
    state[fm::kIncrement] = 0.013f;
    state[fm::kFeedCoef] = 0.3f;
    state[fm::kWaveRow] = 1.0f;
    std::vector<float> input(200);
    for (int32_t i = 0; i < 200; ++i) input[i] = std::sin(0.05f * static_cast<float>(i));
    std::vector<float> buffer = input;
    dsp::calcFM(buffer.data(), 120, state.get());
    dsp::calcFM(buffer.data() + 120, 80, state.get());
    const std::vector<float> lows = feedLows(input, 0.3f);
    EXPECT_EQ(buffer[0], 0.0f);
    EXPECT_EQ(buffer[1], 0.0f);
    // One of the two samples is the shortest read, depth + 1. The exact match across sample 120
    // shows that filter and line carry over between the calls.
    for (int32_t n = 2; n < 200; ++n) EXPECT_EQ(buffer[n], lows[n - 2]) << "sample " << n;
}

TEST(DelayKernels, FmTakesANewDepthFromTheNextCall) {
    Block state;
    state[fm::kWaveRow] = 0.0f;  // sine row, phase 0: the wave value is 0 and d = depth + 1
    state[fm::kWriteIndex] = 100.0f;
    // The output now names the position read: 100 - 1 = 99 in the first call, 101 - 6 = 95 in the
    // second.
    for (int32_t j = 0; j < kLineLength; ++j) lineL(state)[j] = static_cast<float>(j);
    state[fm::kDepth] = 5.0f;
    std::vector<float> buffer = {0.0f};
    dsp::calcFM(buffer.data(), 1, state.get());
    EXPECT_EQ(buffer[0], 99.0f);  // the previous depth, 0: one sample back
    EXPECT_EQ(state[fm::kPreviousDepth], 5.0f);
    dsp::calcFM(buffer.data(), 1, state.get());
    EXPECT_EQ(buffer[0], 101.0f - 6.0f);  // depth 5: six samples back
    // A count of zero only takes over the depth.
    state[fm::kDepth] = 9.0f;
    const std::vector<float> before(state.get(), state.get() + filtertest::kSize);
    dsp::calcFM(buffer.data(), 0, state.get());
    // Walks the entire block, delay lines included, so a stray write anywhere would be caught.
    for (int32_t i = 0; i < filtertest::kSize; ++i) {
        ASSERT_EQ(state[i], i == fm::kPreviousDepth ? 9.0f : before[i]) << "slot " << i;
    }
}

}  // namespace

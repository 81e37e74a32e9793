// Biquad section designs and the three biquad kernels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/filters/Biquad.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "filter_support.h"

namespace {

using filtertest::Block;
using namespace dsp::filterslot;
using filtertest::sectionResponse;

constexpr int32_t kAllTypes[] = {dsp::kBiquadLowPass,  dsp::kBiquadHighPass,  dsp::kBiquadBandPass, dsp::kBiquadNotch,
                                 dsp::kBiquadLowShelf, dsp::kBiquadHighShelf, dsp::kBiquadPeakQ4,   dsp::kBiquadPeakQ10,
                                 dsp::kBiquadAllPass,  dsp::kBiquadPeakQ1};

// The five values are used as y = c0 x + c1 x1 + c2 x2 + c3 y1 + c4 y2: the feedback pair c3, c4
// is already negated, so it is added and not subtracted. The gain at 0 Hz is therefore (c0 + c1 +
// c2) / (1 - c3 - c4).
struct Coefs {
    float c[5];
    // Compares bytes, not values: +0 and -0 count as different, so two designs match only if every
    // coefficient has the same bit pattern.
    bool operator==(const Coefs& o) const { return std::memcmp(c, o.c, sizeof c) == 0; }
};

Coefs design(int32_t type, float cutoff, float reso, int32_t rate) {
    Coefs out{};
    dsp::_calcBiquadcoefs(type, cutoff, reso, &out.c[0], &out.c[1], &out.c[2], &out.c[3], &out.c[4], rate);
    return out;
}

// The design frequency as a fraction of the sample rate.
float designFraction(float cutoff, int32_t rate) {
    // Recomputes the design's own mapping so the tests know where to probe a section. Cutoff 0.5
    // gives fastExp(-3), about 0.0507, and 0.45 times that is the 0.0228 of the worked example.
    const float e = static_cast<float>(dsp::fastExp((cutoff - 1.0f) * 6.0f));
    return std::clamp(((e * 0.45f) / static_cast<float>(rate)) * 44100.0f, 0.0001f, 0.45f);
}

struct WorkedCase {
    int32_t type;
    float c[5];
};

TEST(BiquadDesign, WorkedExampleAtCutoffHalfResonanceHalf) {
    EXPECT_NEAR(designFraction(0.5f, 44100), 0.0228146f, 1e-7f);
    const std::vector<WorkedCase> cases = {
        {dsp::kBiquadLowPass, {0.00524225f, 0.0104845f, 0.00524225f, 1.92510f, -0.946072f}},
        {dsp::kBiquadNotch, {0.790458f, -1.54030f, 0.765806f, 1.54030f, -0.556264f}},
    };
    for (const WorkedCase& w : cases) {
        const Coefs got = design(w.type, 0.5f, 0.5f, 44100);
        for (int32_t k = 0; k < 5; ++k) {
            // The tolerance is relative with a small absolute floor, because the expected values
            // carry six digits and differ widely in size: about 3.9e-6 for 1.92510, but only about
            // 2e-8 for 0.00524225.
            EXPECT_NEAR(got.c[k], w.c[k], std::fabs(w.c[k]) * 2e-6 + 1e-8) << "type " << w.type << " c" << k;
        }
    }
    const double fn = designFraction(0.5f, 44100);
    const Coefs lp = design(dsp::kBiquadLowPass, 0.5f, 0.5f, 44100);
    // At 0 Hz the low-pass is 0.020969 over 1 - 1.92510 + 0.946072, both about 0.02097, hence a
    // gain of 1.
    EXPECT_NEAR(std::abs(sectionResponse(lp.c, 0.0)), 1.0, 1e-4);
    EXPECT_NEAR(std::abs(sectionResponse(lp.c, fn)), 2.69, 0.01);
    // The peaks reach fastExp(1.5) = 4.509 at the prewarped centre.
    const double centre = fn * 3.14159 / 3.14159265358979;
    for (int32_t type : {dsp::kBiquadPeakQ4, dsp::kBiquadPeakQ10}) {
        const Coefs peak = design(type, 0.5f, 0.5f, 44100);
        EXPECT_NEAR(std::abs(sectionResponse(peak.c, centre)), 4.509, 0.002) << "type " << type;
    }
}

// Two settings, A and B, that must end in the same design. A reaches a limit by a bad or extreme
// input, B by another route, so the clamps are tested without being visible from outside.
struct SameDesign {
    float cutoffA, resoA;
    int32_t rateA;
    float cutoffB, resoB;
    int32_t rateB;
};

TEST(BiquadDesign, ClampsOfFrequencyAndResonance) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The rate of INT32_MAX is there to push the fraction down: 0.0011405 / 2147483647 * 44100 is
    // about 2.3e-8, far below the lower limit of 0.0001. Likewise a cutoff of -100 puts the
    // exponent at -606.
    const std::vector<SameDesign> cases = {
        {1.0f, 0.5f, 22050, 1.0f, 0.5f, 44100},  // fn 0.9 is clamped to 0.45
        {0.0f, 0.5f, 0, 1.0f, 0.5f, 44100},  // a rate of 0 gives fn = 0.45
        {0.5f, 0.5f, -44100, 0.0f, 0.5f, INT32_MAX},  // negative rates give fn = 0.0001
        {0.3f, -0.5f, 44100, 0.3f, 0.0f, 44100},  // resonance below 0 is 0
        {0.3f, 2.0f, 44100, 0.3f, 1.0f, 44100},  // above 1 is 1
        {0.3f, nan, 44100, 0.3f, 0.0f, 44100},
        {nan, 0.3f, 44100, -100.0f, 0.3f, 44100},  // NaN frequency takes the lower clamp
    };
    for (int32_t type : kAllTypes) {
        for (const SameDesign& c : cases) {
            EXPECT_TRUE(design(type, c.cutoffA, c.resoA, c.rateA) == design(type, c.cutoffB, c.resoB, c.rateB))
                << "type " << type << " cutoff " << c.cutoffA << " reso " << c.resoA << " rate " << c.rateA;
        }
    }
    // Exact equality holds because cutoff 1 makes the exponent 0, where fastExp returns exactly 1.
    EXPECT_EQ(designFraction(1.0f, 44100), 0.45f);
    EXPECT_NEAR(designFraction(0.0f, 44100), 0.0011405f, 1e-7f);
}

TEST(BiquadDesign, FlatSettingsPassTheSignalUnchanged) {
    for (int32_t type :
         {dsp::kBiquadPeakQ4, dsp::kBiquadPeakQ10, dsp::kBiquadPeakQ1, dsp::kBiquadLowShelf, dsp::kBiquadHighShelf}) {
        for (float cutoff : {0.0f, 0.3f, 0.7f, 1.0f}) {
            const Coefs s = design(type, cutoff, 0.0f, 44100);
            // With c1 = -c3, c2 = -c4 and c0 = 1 the numerator equals the denominator, so the
            // section passes every frequency unchanged. The pairs must cancel exactly; c0 may be
            // off by one float step above 1, about 1.19e-7.
            EXPECT_EQ(s.c[1], -s.c[3]) << "type " << type;
            EXPECT_EQ(s.c[2], -s.c[4]) << "type " << type;
            EXPECT_NEAR(s.c[0], 1.0f, 1.2e-7f) << "type " << type;
        }
    }
}

TEST(BiquadDesign, ResponsesAtZeroAndAtTheCentre) {
    for (float cutoff : {0.3f, 0.5f, 0.8f, 1.0f}) {
        for (float reso : {0.0f, 0.3f, 0.7f, 1.0f}) {
            const Coefs lp = design(dsp::kBiquadLowPass, cutoff, reso, 44100);
            EXPECT_NEAR(std::abs(sectionResponse(lp.c, 0.0)), 1.0, 2e-3) << cutoff << " " << reso;
            const Coefs hp = design(dsp::kBiquadHighPass, cutoff, reso, 44100);
            // Only the numerator is summed: when it is 0 the gain at 0 Hz is 0, whatever the
            // feedback pair holds.
            EXPECT_LT(std::fabs(hp.c[0] + hp.c[1] + hp.c[2]), 1e-6f);
            // The notch dips to 1/18 at its prewarped centre whatever the resonance.
            const float fn = designFraction(cutoff, 44100);
            // The design works with 3.14159 for pi, which moves the centre by less than one part
            // in a million; the probe follows it.
            const double centre = double(fn) * 3.14159 / 3.14159265358979;
            const Coefs notch = design(dsp::kBiquadNotch, cutoff, reso, 44100);
            EXPECT_NEAR(std::abs(sectionResponse(notch.c, centre)), 1.0 / 18.0, 2e-3) << cutoff << " " << reso;
        }
    }
}

TEST(BiquadDesign, CosineOfTheAngleStaysRightAboveAQuarterTurn) {
    // The all-pass turns the phase by exactly pi at its centre; with a wrong
    // cosine above fn = 0.25 the centre would move.
    for (float cutoff : {0.6f, 0.9f, 0.97f, 1.0f}) {
        // Cutoff 0.6 lands near 0.041, well below a quarter turn, while 0.97 and 1.0 land near
        // 0.38 and at 0.45, where the cosine is negative.
        const float fn = designFraction(cutoff, 44100);
        const Coefs ap = design(dsp::kBiquadAllPass, cutoff, 0.5f, 44100);
        const std::complex<double> h = sectionResponse(ap.c, fn);
        EXPECT_NEAR(h.real(), -1.0, 2e-3) << "fn " << fn;
        EXPECT_NEAR(std::abs(h), 1.0, 1e-4);
    }
    const Coefs top = design(dsp::kBiquadAllPass, 1.0f, 0.5f, 44100);
    EXPECT_GT(top.c[1], 0.0f);  // -2 cos w / a0 with cos w < 0 at fn = 0.45
}

TEST(BiquadDesign, UnknownTypesWriteTheIdentitySection) {
    for (int32_t type : {0, 4, 5, 13, -1}) {
        const Coefs s = design(type, 0.5f, 0.5f, 44100);
        // The leading 1 matters: design() starts from all zeros, so a call that wrote nothing
        // would fail here.
        const float identity[5] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
        for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(s.c[k], identity[k]) << "type " << type << " c" << k;
    }
}

// Biquad kernels on hand-set sections.
void setSections(Block& state, const float c[5], const float d[5], float gain) {
    for (int32_t k = 0; k < 5; ++k) {
        state[biquad::kStage1 + k] = c[k];
        state[biquad::kStage2 + k] = d[k];
    }
    state[kGain] = gain;
}

TEST(BiquadKernels, IdentitySections) {
    const float id[5] = {1, 0, 0, 0, 0};
    struct Case {
        dsp::FilterKernel kernel;
        float scale;
    };
    for (const Case& c : {Case{dsp::calcFilterBiQuadSerial, 1.0f}, Case{dsp::calcFilterBiQuadParallel, 2.0f},
                          Case{dsp::calcFilterBiQuadPhaser, 1.0f}}) {
        Block state;
        setSections(state, id, id, 0.5f);
        std::vector<float> buffer = {1.0f, -2.0f, 0.25f, 3.0f};
        const std::vector<float> input = buffer;
        c.kernel(buffer.data(), 4, state.get());
        // The kernels add 1e-6 to the input before filtering, and the parallel form sums both
        // sections, hence the 2. For input 1.0 and gain 0.5 that is about 0.5000005 in series and
        // 1.000001 in parallel. The grouping follows the order of the float operations, since the
        // match is exact.
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(buffer[i], ((input[i] + 1e-6f) * c.scale) * 0.5f);
    }
}

TEST(BiquadKernels, FirstOutputOfALargeImpulse) {
    Block state;
    dsp::calcFilterCoefs(44100, 8, 0.6f, 0.3f, state.get());  // two different low-passes
    const float g = state[kGain], c0 = state[biquad::kStage1], d0 = state[biquad::kStage2];
    std::vector<float> buffer(8, 0.0f);
    // Floats near 100000 are 1/128 apart, so the added 1e-6 is rounded away and the expected
    // products can leave it out. On the first sample there is no history, so only c0 and d0 count.
    buffer[0] = 100000.0f;
    dsp::calcFilterBiQuadSerial(buffer.data(), 8, state.get());
    EXPECT_EQ(buffer[0], ((100000.0f * c0) * d0) * g);
    // Clearing drops the history the serial run left but keeps coefficients and gain, so g, c0 and
    // d0 still apply to the parallel run.
    dsp::clearFilterState(state.get());
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    buffer[0] = 100000.0f;
    dsp::calcFilterBiQuadParallel(buffer.data(), 8, state.get());
    EXPECT_EQ(buffer[0], (100000.0f * c0 + 100000.0f * d0) * g);
}

TEST(BiquadKernels, SilenceSettlesToTheOffsetThroughTheDcGains) {
    // Two high-pass sections block 0 Hz: serial and parallel settle to 0, the
    // phaser still leaves 1e-6 x g.
    Block hp;
    dsp::calcFilterCoefs(44100, 1, 0.5f, 0.2f, hp.get());
    // Slot 9 is the gain, written as a plain number here and below; a change of the block layout
    // has to be carried over to it.
    const float g = hp[9];
    struct Case {
        dsp::FilterKernel kernel;
        float expected;
    };
    for (const Case& c : {Case{dsp::calcFilterBiQuadSerial, 0.0f}, Case{dsp::calcFilterBiQuadParallel, 0.0f},
                          Case{dsp::calcFilterBiQuadPhaser, 1e-6f * g}}) {
        Block state;
        // Each kernel gets a fresh copy of the design, so none starts from the history of the one
        // before.
        std::copy(hp.get(), hp.get() + 60, state.get());
        // 20000 samples, about 0.45 s at 44100 Hz, give the start-up transient time to die out
        // before the last sample is read.
        std::vector<float> buffer(20000, 0.0f);
        c.kernel(buffer.data(), 20000, state.get());
        EXPECT_NEAR(buffer.back(), c.expected, 1e-9f);
    }
    // A low-pass pair: serial settles to 1e-6 x g x H1 x H2 with H = 1.
    Block lp;
    dsp::calcFilterCoefs(44100, 9, 0.5f, 0.2f, lp.get());
    std::vector<float> buffer(20000, 0.0f);
    dsp::calcFilterBiQuadSerial(buffer.data(), 20000, lp.get());
    EXPECT_NEAR(buffer.back(), 1e-6f * lp[9], 1e-9f);
}

}  // namespace

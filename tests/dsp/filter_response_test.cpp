// Every FilterList entry designed at 44100 Hz and driven through its kernel the
// way the engine drives it (a design every 36-sample control block, the state
// cleared after the first): finite, bounded responses; for the biquad,
// state-variable and ladder types the measured magnitude agrees with the
// analytic response of the design's own coefficients; and the kernel contract (a count of 0 changes nothing, a block
// split in two gives the same output as one call).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <vector>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "filter_support.h"

namespace {

using filtertest::Block;
using namespace dsp::filterslot;

constexpr int32_t kRate = 44100;
constexpr int32_t kTick = 36;
constexpr int32_t kEntries = 58;

struct Setting {
    float cutoff, resonance;
};
constexpr Setting kSettings[] = {{0.0f, 0.0f}, {0.3f, 0.2f}, {0.5f, 0.5f}, {0.8f, 0.8f},
                                 {1.0f, 1.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {0.25f, 0.95f}};

// Runs `input` through list entry `entry` as the engine would: design, clear,
// then per control block a fresh design followed by the kernel.
std::vector<float> render(int32_t entry, Setting s, std::vector<float> input, Block& state) {
    const int32_t id = dsp::filterIdForListIndex(entry);
    dsp::FilterKernel kernel = dsp::calcFilterCoefs(kRate, id, s.cutoff, s.resonance, state.get());
    dsp::clearFilterState(state.get());
    const int32_t n = static_cast<int32_t>(input.size());
    for (int32_t i = 0; i < n; i += kTick) {
        kernel = dsp::calcFilterCoefs(kRate, id, s.cutoff, s.resonance, state.get());
        kernel(input.data() + i, std::min(kTick, n - i), state.get());
    }
    return input;
}

TEST(FilterResponse, EveryEntryHasAFiniteBoundedImpulseResponse) {
    dsp::DspRandomState random;
    dsp::ScopedRandomBinding bind(random);
    constexpr int32_t kLength = 1 << 16;
    for (int32_t entry = 0; entry < kEntries; ++entry) {
        for (const Setting& s : kSettings) {
            Block state;
            std::vector<float> impulse(kLength, 0.0f);
            impulse[0] = 1.0f;
            const std::vector<float> out = render(entry, s, impulse, state);
            float peak = 0.0f;
            float tail = 0.0f;
            bool finite = true;
            for (int32_t i = 0; i < kLength; ++i) {
                finite &= std::isfinite(out[i]);
                peak = std::max(peak, std::fabs(out[i]));
                if (i >= kLength - 4096) tail = std::max(tail, std::fabs(out[i]));
            }
            ASSERT_TRUE(finite) << "entry " << entry << " c " << s.cutoff << " r " << s.resonance;
            // Bounded, and not growing: the undamped settings (Allpass and
            // Resonator at full resonance) ring on at their first amplitude.
            EXPECT_LT(peak, 20.0f) << "entry " << entry << " c " << s.cutoff << " r " << s.resonance;
            EXPECT_LE(tail, peak * 1.05f) << "entry " << entry << " c " << s.cutoff << " r " << s.resonance;
        }
    }
}

TEST(FilterResponse, ReverbsAnswerOnceTheTapTableIsDesignedAgain) {
    // The clear of a reverb zeroes its tap table; the next tick's design
    // rewrites it, and the impulse then comes back from the taps.
    Block state;
    for (int32_t entry = 48; entry <= 53; ++entry) {
        std::vector<float> impulse(1 << 15, 0.0f);
        impulse[0] = 1.0f;
        const std::vector<float> out = render(entry, {0.3f, 0.5f}, impulse, state);
        float peak = 0.0f;
        for (size_t i = 1; i < out.size(); ++i) peak = std::max(peak, std::fabs(out[i]));
        EXPECT_GT(peak, 0.05f) << "entry " << entry;
    }
}

std::complex<double> dft(const std::vector<double>& h, double cycles) {
    std::complex<double> sum = 0.0;
    const double w = -2.0 * 3.14159265358979323846 * cycles;
    for (size_t n = 0; n < h.size(); ++n) sum += h[n] * std::polar(1.0, w * static_cast<double>(n));
    return sum;
}

// The analytic response of a linear kernel from the coefficients in its block;
// false for kernels without a linear model.
bool analyticResponse(dsp::FilterKernel kernel, const float* s, double cycles, std::complex<double>* out) {
    const std::complex<double> zi = std::polar(1.0, -2.0 * 3.14159265358979323846 * cycles);
    const double gain = s[kGain];
    if (kernel == dsp::calcFilterBiQuadSerial || kernel == dsp::calcFilterBiQuadParallel ||
        kernel == dsp::calcFilterBiQuadPhaser) {
        const std::complex<double> h1 = filtertest::sectionResponse(s + biquad::kStage1, cycles);
        const std::complex<double> h2 = filtertest::sectionResponse(s + biquad::kStage2, cycles);
        if (kernel == dsp::calcFilterBiQuadSerial) *out = gain * h1 * h2;
        if (kernel == dsp::calcFilterBiQuadParallel) *out = gain * (h1 + h2);
        if (kernel == dsp::calcFilterBiQuadPhaser) *out = gain * (h1 * h2 - h1 + 1.0);
        return true;
    }
    if (kernel == dsp::calcFilterSVF) {
        // low = low' + f band'; high = g x - low - d band'; band = f high + band'.
        const double f = s[svf::kFrequency], d = s[svf::kDamping];
        const std::complex<double> a = 1.0 - zi;
        const std::complex<double> high = gain / (1.0 + f * f * zi / (a * a) + d * f * zi / a);
        const std::complex<double> band = f * high / a;
        const std::complex<double> low = f * zi * band / a;
        *out =
            double(s[svf::kLowWeight]) * low + double(s[svf::kBandWeight]) * band + double(s[svf::kHighWeight]) * high;
        return true;
    }
    if (kernel == dsp::calcFilterMoog4Pole) {
        // Each stage g (1 + z^-1) / (1 + K z^-1); feedback k z^-1 from stage 4.
        const std::complex<double> stage =
            double(s[ladder::kStageGain]) * (1.0 + zi) / (1.0 + double(s[ladder::kPole]) * zi);
        const std::complex<double> s4 = stage * stage * stage * stage;
        const std::complex<double> u = 1.0 / (1.0 + double(s[ladder::kFeedback]) * zi * s4);
        std::complex<double> mix = 0.0;
        std::complex<double> power = 1.0;
        for (int32_t k = 0; k < 5; ++k) {
            mix += double(s[ladder::kMix + k]) * power;
            power *= stage;
        }
        *out = gain * mix * u;
        return true;
    }
    return false;
}

TEST(FilterResponse, LinearKernelMagnitudesMatchTheirOwnCoefficients) {
    // Biquads, state-variable filters and ladders: the magnitude measured from
    // the impulse response against the design's own transfer function.
    constexpr int32_t kLength = 1 << 15;
    const double freqs[] = {0.002, 0.01, 0.03, 0.07, 0.12, 0.2, 0.3, 0.42};
    const Setting settings[] = {{0.3f, 0.2f}, {0.5f, 0.5f}, {0.8f, 0.8f}, {0.65f, 0.0f}};
    int32_t checkedEntries = 0;
    for (int32_t entry = 0; entry < kEntries; ++entry) {
        bool modelled = false;
        for (const Setting& s : settings) {
            Block probe;
            const dsp::FilterKernel kernel =
                dsp::calcFilterCoefs(kRate, dsp::filterIdForListIndex(entry), s.cutoff, s.resonance, probe.get());
            std::complex<double> unused;
            if (!analyticResponse(kernel, probe.get(), 0.1, &unused)) break;
            modelled = true;
            // Impulse response: the response to an impulse minus the response to
            // silence, which removes the kernel's 1e-6 offset.
            Block a;
            Block b;
            std::vector<float> impulse(kLength, 0.0f);
            impulse[0] = 1.0f;
            const std::vector<float> withImpulse = render(entry, s, impulse, a);
            const std::vector<float> silence = render(entry, s, std::vector<float>(kLength, 0.0f), b);
            std::vector<double> h(kLength);
            for (int32_t i = 0; i < kLength; ++i) h[i] = double(withImpulse[i]) - double(silence[i]);

            for (double f : freqs) {
                std::complex<double> analytic;
                analyticResponse(kernel, probe.get(), f, &analytic);
                const double measured = std::abs(dft(h, f));
                const double expected = std::abs(analytic);
                EXPECT_NEAR(measured, expected, 1e-3 * std::max(1.0, expected))
                    << "entry " << entry << " c " << s.cutoff << " r " << s.resonance << " f " << f;
            }
        }
        checkedEntries += modelled;
    }
    // 31 biquad entries, 4 state-variable entries, 6 ladder entries.
    EXPECT_EQ(checkedEntries, 41);
}

TEST(FilterResponse, KernelsKeepAllStateInTheBlock) {
    // For every entry: a count of 0 changes neither buffer nor block (FM only
    // takes over its depth, the diffuse delay rewrites its write index); a
    // block split in two gives the output of one call.
    constexpr int32_t kLength = 300;
    std::vector<float> input(kLength);
    for (int32_t i = 0; i < kLength; ++i) input[i] = std::sin(0.07f * static_cast<float>(i)) + ((i % 13) == 0);
    for (int32_t entry = 0; entry < kEntries; ++entry) {
        const int32_t id = dsp::filterIdForListIndex(entry);
        Block whole;
        Block split;
        const dsp::FilterKernel kernel = dsp::calcFilterCoefs(kRate, id, 0.6f, 0.7f, whole.get());
        dsp::calcFilterCoefs(kRate, id, 0.6f, 0.7f, split.get());
        dsp::DspRandomState randomWhole;
        dsp::DspRandomState randomSplit;
        std::vector<float> one = input;
        std::vector<float> two = input;
        {
            dsp::ScopedRandomBinding bind(randomWhole);
            kernel(one.data(), kLength, whole.get());
        }
        {
            dsp::ScopedRandomBinding bind(randomSplit);
            kernel(two.data(), 111, split.get());
            const std::vector<float> before(split.get(), split.get() + filtertest::kSize);
            std::vector<float> untouched = {1.0f, 2.0f};
            kernel(untouched.data(), 0, split.get());
            EXPECT_EQ(untouched, (std::vector<float>{1.0f, 2.0f})) << "entry " << entry;
            int32_t changed = 0;
            for (int32_t i = 0; i < filtertest::kSize; ++i) {
                changed += std::memcmp(&before[i], &split[i], sizeof(float)) != 0 && i != 22;
            }
            EXPECT_EQ(changed, 0) << "entry " << entry;
            kernel(two.data() + 111, kLength - 111, split.get());
        }
        // FM ramps its depth across each call, so its split differs by design.
        if (kernel == dsp::calcFM) continue;
        EXPECT_EQ(one, two) << "entry " << entry;
        EXPECT_EQ(randomWhole.randseed, randomSplit.randseed);
    }
}

}  // namespace

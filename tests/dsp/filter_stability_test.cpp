// Designs that left their stable range at rates other than 44.1 kHz: the
// state-variable low- and high-pass at high cutoffs (their frequency scale is
// made for 44.1 kHz) and the six diffuse reverbs (their feedback damping is
// (1 / sr) x 38400). Each case diverged as designed; it now stays bounded.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "filter_support.h"

namespace {

using filtertest::Block;
namespace slot = dsp::filterslot;

// The largest output magnitude of `seconds` of uniform noise in -1..1 through
// design `id`, designed anew every 36 samples as the control tick does.
double peakOnNoise(int32_t sampleRate, int32_t id, float cutoff, float reso, double seconds) {
    Block block;
    dsp::DspRandomState random;
    dsp::ScopedRandomBinding bind(random);
    float buffer[36];
    uint32_t seed = 7;
    double peak = 0.0;
    const auto pieces = static_cast<int64_t>(seconds * sampleRate / 36.0);
    for (int64_t p = 0; p < pieces; ++p) {
        const dsp::FilterKernel kernel = dsp::calcFilterCoefs(sampleRate, id, cutoff, reso, block.get());
        for (float& x : buffer) {
            seed = dsp::lcgNext(seed);
            x = static_cast<float>(seed >> 8) * (2.0f / 16777216.0f) - 1.0f;
        }
        kernel(buffer, 36, block.get());
        for (float y : buffer) {
            if (!std::isfinite(y)) return INFINITY;
            peak = std::fmax(peak, std::fabs(static_cast<double>(y)));
        }
    }
    return peak;
}

constexpr int32_t kLpSvf = 28;
constexpr int32_t kHpSvf = 29;

TEST(FilterStability, StateVariablePassesStayInsideTheirStabilityLimitAtEveryRate) {
    for (int32_t rate : {8000, 11025, 16000, 22050, 24000, 32000, 38000, 39600, 44100, 48000, 96000}) {
        for (int32_t id : {kLpSvf, kHpSvf}) {
            Block block;
            float worst = 0.0f;
            for (int32_t i = 0; i <= 100; ++i) {
                for (int32_t j = 0; j <= 20; ++j) {
                    dsp::calcFilterCoefs(rate, id, i / 100.0f, j / 20.0f, block.get());
                    const float f = block[slot::svf::kFrequency], d = block[slot::svf::kDamping];
                    worst = std::fmax(worst, f * f + 2.0f * f * d);
                }
            }
            EXPECT_LT(worst, 4.0f) << "id " << id << " at " << rate << " Hz";
        }
    }
    const struct {
        int32_t rate, id;
        float cutoff, reso;
    } diverged[] = {
        {22050, kLpSvf, 1.0f, 0.0f},  {24000, kLpSvf, 1.0f, 0.8f},  {32000, kLpSvf, 1.0f, 0.55f},
        {38000, kLpSvf, 1.0f, 0.65f}, {22050, kHpSvf, 1.0f, 0.05f}, {32000, kHpSvf, 1.0f, 0.6f},
    };
    for (const auto& c : diverged)
        EXPECT_LT(peakOnNoise(c.rate, c.id, c.cutoff, c.reso, 4.0), 100.0)
            << "id " << c.id << " at " << c.rate << " Hz, cutoff " << c.cutoff << ", reso " << c.reso;
}

TEST(FilterStability, ReverbsStayBoundedBelow44100Hz) {
    const struct {
        int32_t rate, id;
        float cutoff, reso;
    } diverged[] = {
        {11025, 56, 0.30f, 0.5f},  // the damping one-pole alone is unstable below 19.2 kHz
        {16000, 58, 0.20f, 0.25f}, {22050, 61, 0.88f, 0.5f},  // the loop grows to infinity within seconds
        {25000, 59, 0.04f, 0.35f}, {38400, 59, 0.13f, 0.95f},
    };
    for (const auto& c : diverged)
        EXPECT_LT(peakOnNoise(c.rate, c.id, c.cutoff, c.reso, 8.0), 100.0)
            << "reverb " << c.id << " at " << c.rate << " Hz, size " << c.cutoff << ", reso " << c.reso;
    // From 44.1 kHz on the damping is the design's own.
    for (int32_t rate : {44100, 48000, 96000}) {
        Block block;
        dsp::calcFilterCoefs(rate, 56, 0.5f, 0.5f, block.get());
        EXPECT_EQ(block[slot::diffuse::kDamping], (1.0f / static_cast<float>(rate)) * 38400.0f) << rate;
    }
}

// "BP SVF" and "Equalizer", which grew under automation with values far out
// of range, are stable at every setting and rate as designed: the band-pass
// keeps f^2 + 2 f d below 4 by its own frequency limit, the equalizer's two
// shelves keep their poles inside the unit circle; and automated at random
// every control period they stay bounded.
TEST(FilterStability, BandPassStateVariableAndEqualizerStayStableUnderAutomation) {
    constexpr int32_t kBpSvf = 30;
    constexpr int32_t kEqualizer = 16;
    for (int32_t rate : {8000, 22050, 44100, 48000, 96000, 192000}) {
        Block block;
        for (int32_t i = 0; i <= 50; ++i) {
            for (int32_t j = 0; j <= 50; ++j) {
                const float c = i / 50.0f, r = j / 50.0f;
                dsp::calcFilterCoefs(rate, kBpSvf, c, r, block.get());
                const float f = block[slot::svf::kFrequency], d = block[slot::svf::kDamping];
                ASSERT_LT(f * f + 2.0f * f * d, 4.0f) << rate << " Hz, c " << c << ", r " << r;
                dsp::calcFilterCoefs(rate, kEqualizer, c, r, block.get());
                for (int32_t stage : {slot::biquad::kStage1, slot::biquad::kStage2}) {
                    // z^2 - c3 z - c4: both roots inside the unit circle.
                    const float c3 = block[stage + 3], c4 = block[stage + 4];
                    ASSERT_LT(std::fabs(c4), 1.0f) << rate << " Hz, c " << c << ", r " << r;
                    ASSERT_LT(std::fabs(c3), 1.0f - c4) << rate << " Hz, c " << c << ", r " << r;
                }
            }
        }
    }
    for (int32_t id : {kBpSvf, kEqualizer}) {
        Block block;
        float buffer[36];
        uint32_t seed = 99;
        const auto draw = [&seed] {
            seed = dsp::lcgNext(seed);
            return static_cast<float>(seed >> 8) * (1.0f / 16777216.0f);
        };
        double peak = 0.0;
        for (int32_t p = 0; p < 20 * 44100 / 36; ++p) {
            const float c = p % 50 < 25 ? 0.93f : draw(), r = draw();
            const dsp::FilterKernel kernel = dsp::calcFilterCoefs(44100, id, c, r, block.get());
            for (float& x : buffer) x = 2.0f * draw() - 1.0f;
            kernel(buffer, 36, block.get());
            for (float y : buffer) peak = std::fmax(peak, std::fabs(static_cast<double>(y)));
        }
        EXPECT_LT(peak, 100.0) << "id " << id;
    }
}

}  // namespace

// Factory program 0 of each edition through its built shared object, at the
// sample rates and host block sizes hosts use: the output is finite and stays
// within the mix's +-5 limit, and the effect, whose sound path holds no
// oscillator and no FM kernel, renders the same samples (up to its dither)
// whatever the block size when the host gives no time information: its control
// ticks then fall on the same absolute samples.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "PluginHost.h"
#include "engine/dsp/FastMath.h"

namespace {

constexpr int32_t kBlockSizes[] = {1, 64, 512, 4096};
constexpr float kRates[] = {44100.0f, 96000.0f};

struct Stereo {
    std::vector<float> left, right;
};

// A test signal for the effect: a 220 Hz sine under white noise, peaks near 0.8.
Stereo testInput(int64_t frames, float rate) {
    Stereo in;
    in.left.resize(static_cast<size_t>(frames));
    in.right.resize(static_cast<size_t>(frames));
    uint32_t seed = 12345;
    for (int64_t i = 0; i < frames; ++i) {
        const float s = 0.5f * std::sin(6.2831853f * 220.0f * static_cast<float>(i) / rate);
        seed = dsp::lcgNext(seed);
        const float noiseL = static_cast<float>(seed) * 2.3283064e-10f - 0.5f;
        seed = dsp::lcgNext(seed);
        const float noiseR = static_cast<float>(seed) * 2.3283064e-10f - 0.5f;
        in.left[static_cast<size_t>(i)] = s + 0.6f * noiseL;
        in.right[static_cast<size_t>(i)] = -s + 0.6f * noiseR;
    }
    return in;
}

// Renders `frames` samples of program 0 in host blocks of `block` samples.
// The instrument plays a four-note chord from the start, released at 60 % of
// the length (at the block boundary just after it); the effect processes
// testInput. With `timeInfo` the host reports a playing transport at 120 BPM.
Stereo renderProgramZero(const char* path, float rate, int32_t block, int64_t frames, bool timeInfo) {
    std::string error;
    auto host = PluginHost::load(path, &error);
    EXPECT_TRUE(host) << error;
    Stereo out;
    if (!host) return out;
    host->open(rate, block);
    host->dispatch(effSetProgram, 0, 0);
    if (timeInfo)
        host->setTimeInfo(120.0, 0.0, true, rate);
    else
        host->clearTimeInfo();

    const bool instrument = host->effect()->numInputs == 0;
    Stereo in = instrument ? Stereo{} : testInput(frames, rate);
    std::vector<float> silence(static_cast<size_t>(block), 0.0f);
    out.left.resize(static_cast<size_t>(frames));
    out.right.resize(static_cast<size_t>(frames));
    const int64_t release = frames * 6 / 10;
    bool released = false;
    if (instrument) host->sendMidi({{0x90, 48, 100}, {0x90, 55, 90}, {0x90, 60, 110}, {0x90, 64, 80}});
    for (int64_t at = 0; at < frames; at += block) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(block, frames - at));
        if (instrument && !released && at >= release) {
            host->sendMidi({{0x80, 48, 0}, {0x80, 55, 0}, {0x80, 60, 0}, {0x80, 64, 0}});
            released = true;
        }
        // The effect reads its input straight from the signal; the instrument gets silence.
        float* inputs[2] = {silence.data(), silence.data()};
        if (!instrument) {
            inputs[0] = in.left.data() + at;
            inputs[1] = in.right.data() + at;
        }
        float* outputs[2] = {out.left.data() + at, out.right.data() + at};
        host->processBlock(inputs, outputs, n);
    }
    return out;
}

struct Product {
    const char* name;
    const char* path;
};

void PrintTo(const Product& p, std::ostream* os) { *os << p.name; }

const Product kProducts[] = {
    {"instrument", CORDANE_INSTRUMENT_PLUGIN},
    {"effect", CORDANE_EFFECT_PLUGIN},
};

class ProgramZero : public ::testing::TestWithParam<std::tuple<Product, float, int32_t>> {};

TEST_P(ProgramZero, RendersFiniteOutputWithinTheMixLimit) {
    const auto& [product, rate, block] = GetParam();
    const auto frames = static_cast<int64_t>(rate * 0.75f);
    const Stereo out = renderProgramZero(product.path, rate, block, frames, true);
    ASSERT_EQ(out.left.size(), static_cast<size_t>(frames));
    float peak = 0.0f;
    for (const auto* channel : {&out.left, &out.right}) {
        for (size_t i = 0; i < channel->size(); ++i) {
            const float v = (*channel)[i];
            ASSERT_TRUE(std::isfinite(v)) << "sample " << i;
            ASSERT_LE(std::fabs(v), 5.0f) << "sample " << i;
            peak = std::max(peak, std::fabs(v));
        }
    }
    EXPECT_GT(peak, 0.01f);  // it sounds
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ProgramZero,
                         ::testing::Combine(::testing::ValuesIn(kProducts), ::testing::ValuesIn(kRates),
                                            ::testing::ValuesIn(kBlockSizes)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(static_cast<int>(std::get<1>(info.param))) + "Hz_block" +
                                    std::to_string(std::get<2>(info.param));
                         });

// The dither of the DC blocker draws from one generator over a piece's left
// samples, then its right samples; pieces end at host-block boundaries too, so
// each block size hands the same draws to other samples. That noise (at most
// 1e-5 per sample) is all that may differ: a tick at another sample, or one
// tick too many, moves the smoothing, the modulation and the echo's slow
// update, and with them the output by far more than this.
constexpr float kDitherTolerance = 5e-5f;

TEST(ProgramZeroEffect, SameSamplesForEveryBlockSizeWithoutHostTime) {
    for (const float rate : kRates) {
        const auto frames = static_cast<int64_t>(rate * 0.75f);
        const Stereo reference = renderProgramZero(CORDANE_EFFECT_PLUGIN, rate, 4096, frames, false);
        ASSERT_EQ(reference.left.size(), static_cast<size_t>(frames));
        for (const int32_t block : kBlockSizes) {
            if (block == 4096) continue;
            const Stereo out = renderProgramZero(CORDANE_EFFECT_PLUGIN, rate, block, frames, false);
            ASSERT_EQ(out.left.size(), reference.left.size());
            for (size_t i = 0; i < out.left.size(); ++i) {
                ASSERT_NEAR(out.left[i], reference.left[i], kDitherTolerance)
                    << rate << " Hz, block " << block << ", sample " << i;
                ASSERT_NEAR(out.right[i], reference.right[i], kDitherTolerance)
                    << rate << " Hz, block " << block << ", sample " << i;
            }
        }
    }
}

}  // namespace

// Recovery through the built shared objects, as a host meets it: after one
// block of NaN or huge input (effect) or one block at a sample rate of 1 Hz
// (both editions), every sample the host gets is finite, and the next block
// at the usual rate sounds again from its second control period on.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PluginHost.h"

namespace {

constexpr int32_t kBlock = 512;
constexpr int32_t kControlPeriod = 36;  // at 44.1 kHz

struct Player {
    std::unique_ptr<PluginHost> host;
    bool effect;
    std::vector<float> inL = std::vector<float>(kBlock), inR = std::vector<float>(kBlock);
    std::vector<float> outL = std::vector<float>(kBlock), outR = std::vector<float>(kBlock);
    long frame = 0;

    Player(const char* path, bool isEffect) : effect(isEffect) {
        std::string error;
        host = PluginHost::load(path, &error);
        EXPECT_TRUE(host) << error;
        host->open(44100.0f, kBlock);
        host->dispatch(effSetProgram, 0, 0);
        host->setParameter(kDryWetIndex, 0.6f);
        if (!effect) host->sendMidi({{0x90, 48, 110}, {0x90, 60, 100}});
    }

    // One block of a sine scaled by `scale` (NaN: every sample NaN). False
    // when a sample is not finite or, in the effect, beyond the limit of 5.
    bool block(float scale = 1.0f) {
        for (int32_t i = 0; i < kBlock; ++i) {
            const float s = 0.5f * std::sin(0.05f * static_cast<float>(frame + i));
            inL[static_cast<size_t>(i)] = std::isnan(scale) ? scale : s * scale;
            inR[static_cast<size_t>(i)] = std::isnan(scale) ? scale : -s * scale;
        }
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        host->processReplacing(in, out, kBlock);
        frame += kBlock;
        const float bound = effect ? 5.0f : std::numeric_limits<float>::max();
        for (int32_t i = 0; i < kBlock; ++i)
            if (!(std::fabs(outL[static_cast<size_t>(i)]) <= bound) ||
                !(std::fabs(outR[static_cast<size_t>(i)]) <= bound))
                return false;
        return true;
    }
    bool soundsFrom(int32_t first) const {
        for (int32_t i = first; i < kBlock; ++i)
            if (std::fabs(outL[static_cast<size_t>(i)]) > 1e-3f || std::fabs(outR[static_cast<size_t>(i)]) > 1e-3f)
                return true;
        return false;
    }
    static constexpr int32_t kDryWetIndex = 10;
};

TEST(Recovery, OneNanInputBlockThenNormalInputSoundsWithinOneControlPeriod) {
    Player p(CORDANE_EFFECT_PLUGIN, true);
    for (int32_t b = 0; b < 20; ++b) ASSERT_TRUE(p.block());
    EXPECT_TRUE(p.block(std::numeric_limits<float>::quiet_NaN()));
    for (int32_t b = 0; b < 20; ++b) {
        ASSERT_TRUE(p.block()) << "block " << b << " after the NaN block";
        if (b == 0) {
            EXPECT_TRUE(p.soundsFrom(kControlPeriod));
        }
    }
}

// Inputs far beyond any signal (1e10 up to the largest float) reach the host
// as finite samples within the limit, and the next ordinary block sounds.
TEST(Recovery, HugeInputBlocksGiveFiniteLimitedOutput) {
    for (const float scale : {2e10f, 2e20f, 2e30f, 3.4e38f}) {
        SCOPED_TRACE(scale);
        Player p(CORDANE_EFFECT_PLUGIN, true);
        for (int32_t b = 0; b < 5; ++b) ASSERT_TRUE(p.block());
        for (int32_t b = 0; b < 3; ++b) EXPECT_TRUE(p.block(scale)) << "block " << b << " of huge input";
        EXPECT_TRUE(p.block());
        EXPECT_TRUE(p.soundsFrom(kControlPeriod));
    }
}

TEST(Recovery, OneBlockAtOneHertzThenTheUsualRateSoundsWithinOneControlPeriod) {
    for (const bool effect : {false, true}) {
        SCOPED_TRACE(effect ? "effect" : "instrument");
        Player p(effect ? CORDANE_EFFECT_PLUGIN : CORDANE_INSTRUMENT_PLUGIN, effect);
        for (int32_t b = 0; b < 20; ++b) ASSERT_TRUE(p.block());
        p.host->dispatch(effSetSampleRate, 0, 0, nullptr, 1.0f);
        for (int32_t b = 0; b < 3; ++b) EXPECT_TRUE(p.block()) << "block " << b << " at 1 Hz";
        p.host->dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
        if (!effect) p.host->sendMidi({{0x90, 52, 110}});
        for (int32_t b = 0; b < 20; ++b) {
            ASSERT_TRUE(p.block()) << "block " << b << " at 44.1 kHz again";
            if (b == 0) {
                EXPECT_TRUE(p.soundsFrom(kControlPeriod));
            }
        }
    }
}

}  // namespace

// The kernels' many-channel forms: every channel of a call comes out, samples
// and whole state block, to the bit as the kernel alone makes it, for every
// design, for two and four channels in lockstep and for other counts, over
// pieces of every kind of length (0 and 1 included). The fed forms, with the
// DC blocker inside the filter's loop, match the blocker's own pass followed
// by the filter the same way, the blocker's states and generator included.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/filters/Filter.h"
#include "filter_support.h"

namespace {

using filtertest::Block;

constexpr int32_t kNumDesigns = 84;
constexpr int32_t kPieces[] = {36, 1, 0, 37, 160, 5, 36, 512};

// Different noise on every channel.
std::vector<float> noise(uint32_t seed, size_t n) {
    std::vector<float> v(n);
    for (float& x : v) {
        seed = dsp::lcgNext(seed);
        x = static_cast<float>(seed) * 2.33e-10f - 0.5f;
    }
    return v;
}

bool sameBits(const float* a, const float* b, size_t n) { return std::memcmp(a, b, n * sizeof(float)) == 0; }

// Runs the designs `ids` (one per channel, all of one kernel) through the
// many-channel form and through the kernel alone, piece by piece, and
// compares every channel's samples and block.
void expectChannelsMatch(const std::vector<int32_t>& ids) {
    size_t total = 0;
    for (const int32_t pieces : kPieces) total += static_cast<size_t>(pieces);
    const size_t count = ids.size();
    std::vector<Block> together(count), alone(count);
    std::vector<std::vector<float>> outTogether, outAlone;
    dsp::FilterKernel kernel = nullptr;
    for (size_t c = 0; c < count; ++c) {
        // Each channel its own design point, so that no channel can pass for another.
        const float cutoff = 0.2f + 0.15f * static_cast<float>(c);
        const float resonance = 0.3f + 0.1f * static_cast<float>(c);
        kernel = dsp::calcFilterCoefs(44100, ids[c], cutoff, resonance, together[c].get());
        dsp::calcFilterCoefs(44100, ids[c], cutoff, resonance, alone[c].get());
        outTogether.push_back(noise(1000u + static_cast<uint32_t>(c), total));
        outAlone.push_back(outTogether.back());
    }
    const dsp::FilterKernelChannels many = dsp::channelsOf(kernel);
    if (many == nullptr) return;
    size_t at = 0;
    for (const int32_t n : kPieces) {
        std::vector<float*> buffers, states;
        for (size_t c = 0; c < count; ++c) {
            buffers.push_back(outTogether[c].data() + at);
            states.push_back(together[c].get());
            kernel(outAlone[c].data() + at, n, alone[c].get());
        }
        many(buffers.data(), n, states.data(), static_cast<int32_t>(count));
        at += static_cast<size_t>(n);
    }
    for (size_t c = 0; c < count; ++c) {
        EXPECT_TRUE(sameBits(outTogether[c].data(), outAlone[c].data(), total))
            << "design " << ids[c] << ", channel " << c << " of " << count;
        EXPECT_TRUE(sameBits(together[c].get(), alone[c].get(), dsp::kFilterStateSize))
            << "design " << ids[c] << ", block of channel " << c << " of " << count;
    }
}

TEST(FilterChannels, EveryChannelMatchesTheKernelAloneToTheBit) {
    for (int32_t id = 0; id < kNumDesigns; ++id) {
        for (const size_t count : {2u, 4u, 3u}) expectChannelsMatch(std::vector<int32_t>(count, id));
    }
}

// Channels of one kernel may hold different designs (filter 1 and filter 2 of
// a parallel routing): the reverbs then differ in their tap counts.
TEST(FilterChannels, ChannelsWithDifferentDesignsOfOneKernelMatchToo) {
    std::vector<std::vector<int32_t>> byKernel;
    std::vector<dsp::FilterKernel> kernels;
    Block scratch;
    for (int32_t id = 0; id < kNumDesigns; ++id) {
        const dsp::FilterKernel k = dsp::calcFilterCoefs(44100, id, 0.5f, 0.5f, scratch.get());
        size_t g = 0;
        while (g < kernels.size() && kernels[g] != k) ++g;
        if (g == kernels.size()) {
            kernels.push_back(k);
            byKernel.emplace_back();
        }
        byKernel[g].push_back(id);
    }
    for (const std::vector<int32_t>& ids : byKernel) {
        if (ids.size() < 2) continue;
        for (const size_t count : {2u, 4u}) {
            std::vector<int32_t> mixed;
            for (size_t c = 0; c < count; ++c) mixed.push_back(ids[(c * 5) % ids.size()]);
            expectChannelsMatch(mixed);
        }
    }
}

TEST(FilterChannels, TheFedFormMatchesTheBlockerThenTheFilterToTheBit) {
    size_t total = 0;
    for (const int32_t pieces : kPieces) total += static_cast<size_t>(pieces);
    int32_t fedDesigns = 0;
    for (int32_t id = 0; id < kNumDesigns; ++id) {
        Block fedBlocks[2], passBlocks[2];
        dsp::FilterKernel kernel = nullptr;
        for (int32_t c = 0; c < 2; ++c) {
            const float cutoff = 0.3f + 0.2f * static_cast<float>(c);
            kernel = dsp::calcFilterCoefs(48000, id, cutoff, 0.6f, fedBlocks[c].get());
            dsp::calcFilterCoefs(48000, id, cutoff, 0.6f, passBlocks[c].get());
        }
        const dsp::FilterKernelFed fed = dsp::fedOf(kernel);
        if (fed == nullptr) continue;
        ++fedDesigns;
        std::vector<float> fedOut[2] = {noise(7u, total), noise(8u, total)};
        std::vector<float> passOut[2] = {fedOut[0], fedOut[1]};
        dsp::DcBlocker fedDc, passDc;
        fedDc.setSampleRate(48000.0f);
        passDc.setSampleRate(48000.0f);
        fedDc.dcState[0] = passDc.dcState[0] = 0.25f;  // a DC the blocker has settled on
        fedDc.dcState[1] = passDc.dcState[1] = -0.125f;
        uint32_t fedSeed = 22222u, passSeed = 22222u;
        const dsp::FilterKernelChannels many = dsp::channelsOf(kernel);
        size_t at = 0;
        for (const int32_t n : kPieces) {
            float* fedBuffers[2] = {fedOut[0].data() + at, fedOut[1].data() + at};
            float* fedStates[2] = {fedBlocks[0].get(), fedBlocks[1].get()};
            dsp::DcFeed feed = fedDc.feedFor(n, fedSeed);
            fed(fedBuffers, n, fedStates, feed);
            fedDc.takeFeed(feed, fedSeed);

            float* passBuffers[2] = {passOut[0].data() + at, passOut[1].data() + at};
            float* passStates[2] = {passBlocks[0].get(), passBlocks[1].get()};
            passDc.process(passBuffers[0], passBuffers[1], n, passSeed);
            many(passBuffers, n, passStates, 2);
            at += static_cast<size_t>(n);
        }
        for (int32_t c = 0; c < 2; ++c) {
            EXPECT_TRUE(sameBits(fedOut[c].data(), passOut[c].data(), total)) << "design " << id << ", channel " << c;
            EXPECT_TRUE(sameBits(fedBlocks[c].get(), passBlocks[c].get(), dsp::kFilterStateSize))
                << "design " << id << ", block of channel " << c;
        }
        EXPECT_TRUE(sameBits(fedDc.dcState, passDc.dcState, 2)) << "design " << id;
        EXPECT_EQ(fedSeed, passSeed) << "design " << id;
    }
    EXPECT_GT(fedDesigns, 60);
}

TEST(FilterChannels, EveryKernelButTheBypassAndTheNoisyLadderHasAManyChannelForm) {
    for (const auto& k : filtertest::allKernels()) {
        const bool expected = k.kernel != dsp::calcNone && k.kernel != dsp::calcFilterAnalog2;
        EXPECT_EQ(dsp::channelsOf(k.kernel) != nullptr, expected) << k.name;
    }
    EXPECT_EQ(dsp::channelsOf(nullptr), nullptr);
}

// The fed forms: every many-channel form that runs its channels in lockstep
// (the diffuse reverb runs them one after the other, and keeps the blocker's pass).
TEST(FilterChannels, EveryLockstepKernelHasAFedForm) {
    for (const auto& k : filtertest::allKernels()) {
        const bool expected = dsp::channelsOf(k.kernel) != nullptr && k.kernel != dsp::calcFilterDiffuseDelay;
        EXPECT_EQ(dsp::fedOf(k.kernel) != nullptr, expected) << k.name;
    }
    EXPECT_EQ(dsp::fedOf(nullptr), nullptr);
}

}  // namespace

// The kernels' many-channel forms: every channel of a call comes out, samples
// and whole state block, to the bit as the kernel alone makes it, for every
// design, for two and four channels in lockstep and for other counts, over
// pieces of every kind of length (0 and 1 included).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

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

TEST(FilterChannels, EveryKernelButTheBypassAndTheNoisyLadderHasAManyChannelForm) {
    for (const auto& k : filtertest::allKernels()) {
        const bool expected = k.kernel != dsp::calcNone && k.kernel != dsp::calcFilterAnalog2;
        EXPECT_EQ(dsp::channelsOf(k.kernel) != nullptr, expected) << k.name;
    }
    EXPECT_EQ(dsp::channelsOf(nullptr), nullptr);
}

}  // namespace

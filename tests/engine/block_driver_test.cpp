// The block driver: control-rate slicing across host blocks, the refusals of
// the processing entries, and the bounds of the control period.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RoadTestSupport.h"

namespace {

using enginetest::makeEngine;
using roadtest::Block;
using roadtest::TickRecorder;

// The two vectors must be equally long: the test loops over ticks and reads carries at the same
// index.
struct SlicingCase {
    const char* name;
    float sampleRate;
    int32_t blockSize;
    std::vector<std::vector<int32_t>> ticks;  // tick offsets per host block
    std::vector<int32_t> carries;  // controlCarry after each block
};

void PrintTo(const SlicingCase& c, std::ostream* os) { *os << c.name; }

class Slicing : public ::testing::TestWithParam<SlicingCase> {};

// One engine runs through all blocks of a case, so the carry left by one block decides where the
// next block's first tick falls. In Blocks64 the tick at 36 starts a period of which 28 samples
// fit, giving carry 28; the remaining 8 samples put the next tick at offset 8.
TEST_P(Slicing, TicksFallOnControlBoundariesAcrossHostBlocks) {
    const SlicingCase& c = GetParam();
    auto engine = makeEngine();
    engine->setSampleRate(c.sampleRate);
    TickRecorder ticks(*engine);
    for (size_t b = 0; b < c.ticks.size(); ++b) {
        Block in(static_cast<size_t>(c.blockSize)), out(static_cast<size_t>(c.blockSize));
        ticks.startBlock();
        engine->processReplacing(in.data(), out.data(), c.blockSize);
        EXPECT_EQ(ticks.blocks[b], c.ticks[b]) << "block " << b;
        EXPECT_EQ(engine->controlCarry, c.carries[b]) << "block " << b;
    }
}

// The period is the sample rate over 1200, cut to a whole number: 44100 gives 36 and 48000 gives
// 40. In Blocks16 the carry reaches 32 after two blocks, so the third ticks at 4 and ends with 12
// samples of the new period used. A period that is used up exactly leaves a carry of 36, not 0.
INSTANTIATE_TEST_SUITE_P(BlockDriver, Slicing,
                         ::testing::Values(
                             // 44100 Hz: a control period of 36 samples; the first tick comes before the first sample.
                             SlicingCase{"Blocks64", 44100.0f, 64, {{0, 36}, {8, 44}, {16, 52}}, {28, 20, 12}},
                             SlicingCase{"Blocks16", 44100.0f, 16, {{0}, {}, {4}, {}, {8}}, {16, 32, 12, 28, 8}},
                             // A block of exactly two periods ends with a full piece; its tick opens the next block.
                             SlicingCase{"ExactMultiple", 44100.0f, 72, {{0, 36}, {0, 36}}, {36, 36}},
                             SlicingCase{"FirstBlockOfOne", 44100.0f, 1, {{0}, {}}, {1, 2}},
                             SlicingCase{"Rate48000", 48000.0f, 100, {{0, 40, 80}, {20, 60}}, {20, 40}},
                             // Below 1200 Hz the period is one sample: a tick before every sample.
                             SlicingCase{"Rate1000", 1000.0f, 4, {{0, 1, 2, 3}, {0, 1, 2, 3}}, {1, 1}}),
                         [](const ::testing::TestParamInfo<SlicingCase>& info) {
                             // This string becomes part of the test's name, so case names must be
                             // unique and hold only letters and digits.
                             return std::string(info.param.name);
                         });

TEST(BlockDriver, OneTickPerControlPeriodWhateverTheBlockSizes) {
    auto engine = makeEngine();
    TickRecorder ticks(*engine);
    // The sizes lie below, at and above the period of 36, and add up to 1828 samples.
    const int32_t sizes[] = {1, 7, 36, 37, 100, 512, 3, 35, 71, 1024, 2};
    int64_t start = 0;
    std::vector<int64_t> absolute;
    for (int32_t size : sizes) {
        Block in(static_cast<size_t>(size)), out(static_cast<size_t>(size));
        ticks.startBlock();
        engine->processReplacing(in.data(), out.data(), size);
        // Recorded offsets count from the start of their block, so start must still be that
        // block's first sample here and is advanced only afterwards.
        for (int32_t offset : ticks.blocks.back()) absolute.push_back(start + offset);
        start += size;
    }
    ASSERT_FALSE(absolute.empty());
    for (size_t k = 0; k < absolute.size(); ++k) EXPECT_EQ(absolute[k], static_cast<int64_t>(k) * 36) << k;
    // The quotient is rounded up, because a period that has only begun has had its tick already:
    // 1828 samples give 51 ticks, the last at sample 1800.
    EXPECT_EQ(static_cast<int64_t>(absolute.size()), (start + 35) / 36);
}

TEST(BlockDriver, BlocksEndingOnAControlBoundaryTickOnceThere) {
    // Each pattern makes host blocks end exactly where a control period ends.
    const std::vector<std::vector<int32_t>> patterns = {
        {1}, {35, 1}, {12}, {18, 18}, {1, 35, 36, 72}, {20, 16, 36},
    };
    for (const auto& pattern : patterns) {
        // Each pattern needs a new engine, since a carry left by the previous pattern would shift
        // its ticks.
        auto engine = makeEngine();
        TickRecorder ticks(*engine);
        int64_t start = 0;
        std::vector<int64_t> absolute;
        for (int repeat = 0; repeat < 40; ++repeat) {
            for (int32_t size : pattern) {
                Block in(static_cast<size_t>(size)), out(static_cast<size_t>(size));
                ticks.startBlock();
                engine->processReplacing(in.data(), out.data(), size);
                for (int32_t offset : ticks.blocks.back()) absolute.push_back(start + offset);
                start += size;
            }
        }
        for (size_t k = 0; k < absolute.size(); ++k)
            ASSERT_EQ(absolute[k], static_cast<int64_t>(k) * 36) << "pattern of " << pattern.size() << ", tick " << k;
        // A boundary ticked both at the end of one block and at the start of the next would raise
        // this count. The pattern {35, 1} runs 1440 samples and must give exactly 40 ticks.
        EXPECT_EQ(static_cast<int64_t>(absolute.size()), (start + 35) / 36);
    }
}

TEST(BlockDriver, RefusesMissingOutputsAndEmptyBlocksWithoutTouchingAnything) {
    auto engine = makeEngine();
    TickRecorder ticks(*engine);
    // The outputs are filled with 7 rather than 0, so that even writing silence into them would
    // show.
    Block out(64, 7.0f);
    // Only the right channel is missing here; the left one must stay unwritten too, so both
    // pointers have to be checked before the first write.
    float* noRight[2] = {out.left.data(), nullptr};
    engine->limiter.limiterEnvelope = 0.25f;

    engine->processReplacing(nullptr, nullptr, 64);
    engine->processReplacing(nullptr, noRight, 64);
    engine->processReplacing(nullptr, out.data(), 0);
    engine->processReplacing(nullptr, out.data(), -5);
    engine->process(nullptr, nullptr, 64);
    engine->process(nullptr, out.data(), 0);

    EXPECT_EQ(ticks.total(), 0u);
    EXPECT_EQ(engine->controlCarry, 0);
    // The period length is still 0 because no accepted block has worked it out yet.
    EXPECT_EQ(engine->controlBlock, 0);
    EXPECT_EQ(engine->limiter.limiterEnvelope, 0.25f);
    for (size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(out.left[i], 7.0f);
        EXPECT_EQ(out.right[i], 7.0f);
    }
}

TEST(BlockDriver, EntriesSetTheExtraDryGainOfTheirEdition) {
    auto engine = makeEngine();
    Block in(32), out(32);
    engine->process(in.data(), out.data(), 32);
    EXPECT_EQ(engine->extraDryGain, kIsEffect ? 1.0f : 0.0f);
    // The second call follows process on the same engine, so a gain of 1 left by the effect
    // edition must be put back to 0.
    engine->processReplacing(in.data(), out.data(), 32);
    EXPECT_EQ(engine->extraDryGain, 0.0f);
}

TEST(BlockDriver, NoRateOrBlockSizeMakesAPieceLongerThanTheBuffers) {
    // At 100 MHz the period would be 83333 samples; it is held at one buffer.
    auto engine = makeEngine();
    roadtest::makeTransparent(*engine);
    engine->setSampleRate(1.0e8f);
    TickRecorder ticks(*engine);
    // Two full buffers and a rest of 1000 samples need three pieces, which start at 0, kBufferSize
    // and twice kBufferSize.
    const int32_t frames = 2 * kBufferSize + 1000;
    Block in(static_cast<size_t>(frames)), out(static_cast<size_t>(frames));
    ticks.startBlock();
    engine->processReplacing(in.data(), out.data(), frames);
    EXPECT_EQ(engine->controlBlock, kBufferSize);
    EXPECT_EQ(ticks.blocks[0], (std::vector<int32_t>{0, kBufferSize, 2 * kBufferSize}));
    for (size_t i = 0; i < out.left.size(); ++i) ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i]));
}

TEST(BlockDriver, LimiterFlagDescribesTheLastBlockOnly) {
    auto engine = makeEngine();
    Block in(64), out(64);
    // The flag is raised by hand, as if an earlier block had been limited; the next block has to
    // clear it itself.
    engine->limiterActive = true;
    engine->processReplacing(in.data(), out.data(), 64);
    EXPECT_FALSE(engine->limiterActive);
}

}  // namespace

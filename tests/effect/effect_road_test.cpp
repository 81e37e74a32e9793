// The effect edition's audio road: host input through the chain, the output
// limiter, the extra dry input of `process`, processing in place, no sleep.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/RoadTestSupport.h"

namespace {

using roadtest::Block;
using roadtest::TickRecorder;

class EffectRoad : public ::testing::Test {
protected:
    roadtest::ScopedSettingsFolder settings;
    std::unique_ptr<VornAudio> engine = enginetest::makeEngine();
};

Block sine(size_t frames, float amplitude, float cyclesPerSample) {
    Block b(frames);
    for (size_t i = 0; i < frames; ++i) {
        b.left[i] = amplitude * std::sin(6.2831853f * cyclesPerSample * static_cast<float>(i));
        b.right[i] = -0.5f * b.left[i];
    }
    return b;
}

TEST_F(EffectRoad, LimiterOnAConstantOne) {
    roadtest::makeTransparent(*engine);  // DryWet 0: each output sample is its input sample
    const size_t frames = 16384;
    Block in(frames, 1.0f), out(frames);
    engine->processReplacing(in.data(), out.data(), static_cast<int32_t>(frames));
    EXPECT_TRUE(engine->limiterActive);

    const float k = (1.0f / 44100.0f) * 3.0f;
    float envelope = 0.0f;
    size_t firstLimited = frames;
    for (size_t i = 0; i < frames; ++i) {
        envelope = ((1.0f - k) * envelope + 2.0f * k) + 0.000001f;
        const float expected = envelope >= 1.0f ? 0.7f / envelope + 0.3f : 1.0f;
        if (envelope >= 1.0f && firstLimited == frames) firstLimited = i;
        ASSERT_NEAR(out.left[i], expected, 1e-6f) << i;
        ASSERT_NEAR(out.right[i], expected, 1e-6f) << i;
    }
    // The envelope rises toward 2 (plus the offset's 0.0147) and reaches 1 after
    // about ln(2.0147 / 1.0147) / k = 10083 samples.
    EXPECT_NEAR(static_cast<double>(firstLimited), 10083.0, 5.0);
    EXPECT_EQ(out.left[firstLimited - 1], 1.0f);
    EXPECT_LT(out.left[frames - 1], 0.99f);

    // The envelope carries across blocks: a silent block that starts above 1
    // still reads as limited; the next one, wholly below 1, clears the flag.
    Block quiet(16384, 0.0f), quietOut(16384);
    engine->processReplacing(quiet.data(), quietOut.data(), 16384);
    EXPECT_TRUE(engine->limiterActive);
    EXPECT_LT(engine->limiter.limiterEnvelope, 1.0f);
    engine->processReplacing(quiet.data(), quietOut.data(), 64);
    EXPECT_FALSE(engine->limiterActive);
}

TEST_F(EffectRoad, DryOnlyPassesTheInputAndProcessAddsItOnceMore) {
    roadtest::makeTransparent(*engine);
    Block in = sine(1000, 0.4f, 0.01f);
    Block replaced(1000), accumulated(1000);
    engine->processReplacing(in.data(), replaced.data(), 1000);
    engine->process(in.data(), accumulated.data(), 1000);
    for (size_t i = 0; i < 1000; ++i) {
        ASSERT_NEAR(replaced.left[i], in.left[i], 1e-6f) << i;
        ASSERT_NEAR(replaced.right[i], in.right[i], 1e-6f) << i;
        ASSERT_NEAR(accumulated.left[i], 2.0f * in.left[i], 2e-6f) << i;
        ASSERT_NEAR(accumulated.right[i], 2.0f * in.right[i], 2e-6f) << i;
    }
    // 3 x 2 = 6 before the limits: the mix holds it at 5, the output limiter then scales it.
    Block loud(8, 3.0f), out(8);
    engine->process(loud.data(), out.data(), 8);
    EXPECT_LE(out.peak(), 5.0f);
}

TEST_F(EffectRoad, InPlaceProcessingGivesTheSameResult) {
    // Program 0 with every stage it uses; block sizes that cut pieces unevenly.
    auto other = enginetest::makeEngine();
    uint32_t seed = 12345;
    const int32_t sizes[] = {100, 37, 512, 1, 36, 250};
    for (int32_t size : sizes) {
        Block separateIn(static_cast<size_t>(size)), separateOut(static_cast<size_t>(size));
        for (int32_t i = 0; i < size; ++i) {
            seed = dsp::lcgNext(seed);
            separateIn.left[static_cast<size_t>(i)] = static_cast<float>(seed) * 2.0e-10f - 0.43f;
            seed = dsp::lcgNext(seed);
            separateIn.right[static_cast<size_t>(i)] = static_cast<float>(seed) * 2.0e-10f - 0.43f;
        }
        Block shared = separateIn;
        shared.pointers[0] = shared.left.data();
        shared.pointers[1] = shared.right.data();
        engine->processReplacing(separateIn.data(), separateOut.data(), size);
        other->processReplacing(shared.data(), shared.data(), size);
        ASSERT_EQ(shared.left, separateOut.left) << "block of " << size;
        ASSERT_EQ(shared.right, separateOut.right) << "block of " << size;
    }
}

TEST_F(EffectRoad, NeverSleepsOnSilence) {
    roadtest::makeTransparent(*engine);
    engine->setSampleRate(11025.0f);
    TickRecorder ticks(*engine);
    Block in(512), out(512);
    for (int32_t b = 0; b < 200; ++b) {
        ticks.startBlock();
        engine->processReplacing(in.data(), out.data(), 512);
        ASSERT_FALSE(ticks.blocks.back().empty()) << "block " << b;
    }
    EXPECT_EQ(engine->silentBlocks, 0);
}

TEST_F(EffectRoad, MissingHostInputsAreHeardAsSilence) {
    roadtest::makeTransparent(*engine);
    Block out(300, 3.0f);
    float* noInputs[2] = {nullptr, nullptr};
    engine->processReplacing(nullptr, out.data(), 300);
    EXPECT_LT(out.peak(), 1e-4f);
    engine->processReplacing(noInputs, out.data(), 300);
    EXPECT_LT(out.peak(), 1e-4f);
}

}  // namespace

// Sleep on silence: the instrument stops rendering after more than five
// seconds of blocks that end below the silence threshold, and a note wakes it.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/RoadTestSupport.h"

namespace {

using roadtest::Block;
using roadtest::send;
using roadtest::TickRecorder;

class Sleep : public ::testing::Test {
protected:
    roadtest::ScopedSettingsFolder settings;
    std::unique_ptr<VornAudio> engine = enginetest::makeEngine();

    void SetUp() override {
        // Silent source (no notes), dry output only: the limiter sees exact zeros.
        roadtest::makeTransparent(*engine);
        engine->setParameter(kLfo1Dest, 0.16f);  // the oscillator bank, ready for a note
        engine->setParameter(kLfo1Send, 1.0f);
    }
};

TEST_F(Sleep, At11025HzThe108thSilentBlockOf512FallsAsleep) {
    engine->setSampleRate(11025.0f);
    TickRecorder ticks(*engine);
    Block out(512);
    for (int32_t b = 1; b <= 107; ++b) {
        engine->processReplacing(nullptr, out.data(), 512);
        ASSERT_FALSE(engine->asleep) << "block " << b;
        ASSERT_EQ(engine->silentBlocks, b);
    }
    // The limiter's own offset holds the envelope near 0.000001 x 11025 / 3, below 0.005.
    EXPECT_NEAR(engine->limiter.limiterEnvelope, 0.003675f, 0.0001f);
    std::fill(out.left.begin(), out.left.end(), 1.0f);
    engine->processReplacing(nullptr, out.data(), 512);
    EXPECT_TRUE(engine->asleep);
    EXPECT_EQ(engine->silentBlocks, 0);
    EXPECT_TRUE(out.silent());  // rendered, but not passed through the output EQ

    // Asleep: silence, no ticks, the carry kept.
    const size_t ticksBefore = ticks.total();
    const int32_t carry = engine->controlCarry;
    for (int32_t b = 0; b < 10; ++b) {
        std::fill(out.right.begin(), out.right.end(), 0.5f);
        engine->processReplacing(nullptr, out.data(), 512);
        ASSERT_TRUE(out.silent());
    }
    EXPECT_EQ(ticks.total(), ticksBefore);
    EXPECT_EQ(engine->controlCarry, carry);

    // A note wakes it; the next block renders again.
    send(*engine, 0x90, 60, 100);
    EXPECT_FALSE(engine->asleep);
    engine->processReplacing(nullptr, out.data(), 512);
    EXPECT_GT(ticks.total(), ticksBefore);
    EXPECT_GT(out.peak(), 0.01f);
    EXPECT_FALSE(engine->asleep);
}

TEST_F(Sleep, EveryNoteMessageWakes) {
    struct Wake {
        uint8_t status, data1, data2;
    };
    for (const Wake& w : {Wake{0x90, 60, 1}, Wake{0x80, 60, 0}, Wake{0x90, 61, 0}, Wake{0xB0, 127, 0}}) {
        engine->asleep = true;
        send(*engine, w.status, w.data1, w.data2);
        EXPECT_FALSE(engine->asleep) << std::hex << int(w.status);
    }
    engine->asleep = true;
    send(*engine, 0xB0, 74, 0);  // other messages do not
    EXPECT_TRUE(engine->asleep);
}

TEST_F(Sleep, At44100HzTheLimiterOffsetKeepsItAwake) {
    Block out(512);
    for (int32_t b = 0; b < 600; ++b) {  // more than the 431 blocks of five seconds
        engine->processReplacing(nullptr, out.data(), 512);
        ASSERT_FALSE(engine->asleep) << "block " << b;
    }
    EXPECT_GT(engine->limiter.limiterEnvelope, 0.0147f * 0.99f);
    EXPECT_EQ(engine->silentBlocks, 0);
}

}  // namespace

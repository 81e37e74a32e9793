// The instrument edition's tick: an LFO that plays the oscillator bank leaves
// the input alone, injected input follows the last velocity, and the synced
// sources count beats at the tempo without reading the host's position.

#include <gtest/gtest.h>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/Lfo.h"
#include "engine/modulation_harness.h"

namespace {

using modtest::entry;

// Each flag mutes only its own LFO: oscActive[0] stops LFO1's input destinations and oscActive[1]
// those of LFO2. The step sequencer reaches the input even with both flags set.
TEST(InstrumentModulation, OscillatorFlagsMuteTheLfosInputDestinations) {
    enum class Src { Lfo1, Lfo2, Step };
    struct Case {
        Src source;
        bool osc0;
        bool osc1;
        bool applied;
    };
    const Case cases[] = {
        {Src::Lfo1, false, false, true}, {Src::Lfo1, true, false, false}, {Src::Lfo1, false, true, true},
        {Src::Lfo2, false, false, true}, {Src::Lfo2, false, true, false}, {Src::Lfo2, true, false, true},
        {Src::Step, true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.source) << " osc " << k.osc0 << k.osc1);
        // Entry 13 feeds the left input, 14 the right and 15 both; the side not addressed must
        // stay at exactly 0.
        for (int32_t dest : {13, 14, 15}) {
            auto e = modtest::makeEngine();
            for (int32_t i = 0; i < kNumSteps; ++i) e->setParameter(kStep1 + i, 1.0f);
            e->setParameter(kLfo1Shape, entry(dsp::kLfoSquare));  // 1 at the standing phase 0
            e->setParameter(kLfo2Shape, entry(dsp::kLfoSquare));
            e->setParameter(kStepSend, 1.0f);
            const int32_t param = k.source == Src::Lfo1 ? kLfo1Dest : k.source == Src::Lfo2 ? kLfo2Dest : kStepDest;
            e->setParameter(param, entry(dest));
            // The sends, velocity and flags are written directly after the parameter calls and the
            // reset, so neither can overwrite them before the tick.
            e->resetVariables();
            e->modLfo1Send = 1.0f;
            e->modLfo2Send = 1.0f;
            e->lastVelocity = 1.0f;
            e->oscillators.oscActive[0] = k.osc0;
            e->oscillators.oscActive[1] = k.osc1;
            dsp::ScopedRandomBinding bind(e->dspRandom);
            e->modulation();
            const float expected = k.applied ? 0.5f * 0.0625f : 0.0f;
            EXPECT_EQ(e->modInputL, dest != 14 ? expected : 0.0f) << "dest " << dest;
            EXPECT_EQ(e->modInputR, dest != 13 ? expected : 0.0f) << "dest " << dest;
        }
    }
}

TEST(InstrumentModulation, InjectedInputScalesWithTheLastVelocity) {
    // 100/128 is what a note-on of velocity 100 leaves in lastVelocity; it gives 0.5 * 0.0625 *
    // 0.78125 = 0.0244140625, while velocity 0 injects nothing.
    for (float velocity : {0.0f, 0.25f, 100.0f / 128.0f, 1.0f}) {
        SCOPED_TRACE(velocity);
        auto e = modtest::makeEngine();
        e->setParameter(kEnvDest, 0.0f);
        e->setParameter(kStepDest, entry(15));
        e->setParameter(kStepSend, 1.0f);
        e->setParameter(kStep1, 1.0f);
        e->lastVelocity = velocity;
        dsp::ScopedRandomBinding bind(e->dspRandom);
        e->modulation();
        EXPECT_EQ(e->modInputL, 0.5f * (0.0625f * velocity));
        EXPECT_EQ(e->modInputR, 0.5f * (0.0625f * velocity));
    }
}

TEST(InstrumentModulation, SyncedPositionsIgnoreTheHostPositionAndTransport) {
    auto& clock = modtest::hostClock();
    // The clock is held by reference, so state from an earlier test is cleared before its
    // transport requests are counted.
    clock = {};
    clock.setTempo(140.0, 8.0, false);
    auto e = modtest::makeEngine(true);
    e->setParameter(kLfo1Dest, entry(1));
    e->setParameter(kLfo1Sync, entry(12));
    e->setParameter(kStepDest, entry(13));
    e->setParameter(kStepSend, 1.0f);
    e->setParameter(kStep1, 1.0f);
    e->lastVelocity = 1.0f;
    dsp::ScopedRandomBinding bind(e->dspRandom);
    float expected = 0.0f;
    for (int t = 0; t < 50; ++t) {
        // The host position jumps from 8.0 to 2.5 for one tick; a source that read it would leave
        // the running sum there.
        clock.time.ppqPos = t == 25 ? 2.5 : 8.0;
        e->modulation();
        // One tick is 36 samples: 36 * (140 / 60) / 44100 is about 0.0019 beats. The sum is built
        // tick by tick in float because the exact comparison needs the same rounding as the
        // engine's own accumulation.
        expected = expected + 36.0f * ((140.0f * (1.0f / 60.0f)) / 44100.0f);
        ASSERT_EQ(e->lfo1.beatPos, expected);
        ASSERT_EQ(e->stepSeq.beatPos, expected);
        ASSERT_EQ(e->lfo1.hostPos, 0.0);
    }
    // A stopped transport silences nothing here, and is never asked about.
    EXPECT_EQ(e->modInputL, 0.5f * 0.0625f);
    EXPECT_EQ(clock.transportRequests, 0);
}

}  // namespace

// Stepping the LFOs and the sequencer inside the tick: free-running rates,
// tempo-synced positions, steps, bounded sync indices, the shared random
// sequence, and the rule that an unrouted source holds still.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lfo.h"
#include "engine/modulation_harness.h"

namespace {

using modtest::entry;

float frac(float x) { return x - std::trunc(x); }

// Beats one control period of 36 samples advances at `bpm` and 44100 Hz.
float beatsPerTick(float bpm) { return 36.0f * ((bpm * (1.0f / 60.0f)) / 44100.0f); }

TEST(ModulationLfoStep, FreeRunningPhaseAdvancesAt72Point7TimesRateSquared) {
    struct Case {
        float rate;
        int ticks;
    };
    for (const Case& k : {Case{0.5f, 1}, Case{0.5f, 200}, Case{1.0f, 37}, Case{0.1f, 500}}) {
        SCOPED_TRACE(testing::Message() << "rate " << k.rate << " ticks " << k.ticks);
        auto e = modtest::makeEngine();
        e->setParameter(kLfo1f, k.rate);
        e->setParameter(kLfo1Dest, entry(1));
        e->setParameter(kLfo1Shape, entry(dsp::kLfoSawUp));
        e->resetVariables();  // smoothed and modulated rate equal the parameter
        dsp::ScopedRandomBinding bind(e->dspRandom);
        float phase = 0.0f;
        const float step = (((36.0f / 44100.0f) * k.rate) * k.rate) * 72.7f;
        for (int t = 0; t < k.ticks; ++t) {
            e->modulation();
            phase = frac(phase + step);
        }
        EXPECT_EQ(e->lfo1.phase, phase);
        EXPECT_EQ(e->lfo1Value, phase);  // "Saw Up" is the phase itself
        // 72.7 r^2 cycles per second, seen over the elapsed time.
        const double cycles = 72.7 * k.rate * k.rate * (36.0 * k.ticks / 44100.0);
        EXPECT_NEAR(phase, cycles - std::floor(cycles), 1e-3);
    }
}

TEST(ModulationLfoStep, FreeRunningAtRateZeroStandsStill) {
    auto e = modtest::makeEngine();
    e->setParameter(kLfo2Dest, entry(5));
    e->lfo2.phase = 0.375f;
    modtest::ticks(*e, 100);
    EXPECT_EQ(e->lfo2.phase, 0.375f);
}

TEST(ModulationLfoStep, ARateChangeActsFromTheNextTick) {
    // The sequencer raises LFO1's rate; LFO1 stepped before the rebuild, so the
    // first tick still runs it at rate 0.
    auto e = modtest::makeEngine();
    for (int32_t i = 0; i < kNumSteps; ++i) e->setParameter(kStep1 + i, 1.0f);
    e->setParameter(kStepDest, entry(16));  // "Lfo 1 f"
    e->setParameter(kStepSend, 1.0f);
    e->setParameter(kLfo1Dest, entry(1));
    dsp::ScopedRandomBinding bind(e->dspRandom);
    e->modulation();
    EXPECT_EQ(e->lfo1.phase, 0.0f);
    ASSERT_FLOAT_EQ(e->modLfo1Rate, 1.0f);
    e->modulation();
    EXPECT_FLOAT_EQ(e->lfo1.phase, (36.0f / 44100.0f) * 72.7f);
}

TEST(ModulationLfoStep, SyncedPositionCountsBeatsAtTheHostTempo) {
    struct Case {
        bool host;
        float bpm;
    };
    for (const Case& k : {Case{false, 120.0f}, Case{true, 120.0f}, Case{true, 90.0f}, Case{true, 174.0f}}) {
        SCOPED_TRACE(testing::Message() << "host " << k.host << " bpm " << k.bpm);
        auto& clock = modtest::hostClock();
        clock = {};
        clock.setTempo(k.bpm, 3.0, false);  // the position is not used by the instrument
        auto e = modtest::makeEngine(k.host);
        e->setParameter(kLfo1Dest, entry(1));
        e->setParameter(kLfo1Sync, entry(12));  // "1": one cycle per beat
        if constexpr (kIsEffect) {
            // The effect edition snaps to the host position once; after that the
            // host stands still and the LFO counts on from it.
            e->lfo1.hostPos = k.host ? 3.0 : 0.0;
            e->lfo1.beatPos = k.host ? 3.0f : 0.0f;
        }
        dsp::ScopedRandomBinding bind(e->dspRandom);
        float beat = e->lfo1.beatPos;
        for (int t = 0; t < 700; ++t) {
            e->modulation();
            beat = beat + beatsPerTick(k.bpm);
        }
        EXPECT_EQ(e->lfo1.beatPos, beat);
        EXPECT_EQ(e->lfo1.phase, frac(beat));
    }
}

TEST(ModulationLfoStep, SyncedOneCyclePerBeatWrapsEveryHalfSecondAt120) {
    // 0.5 s = 22050 samples = 612.5 ticks: the first wrap falls on tick 613,
    // the later ones alternate 612 and 613 ticks apart.
    auto e = modtest::makeEngine();
    e->setParameter(kLfo1Dest, entry(1));
    e->setParameter(kLfo1Sync, entry(12));
    e->setParameter(kLfo1Shape, entry(dsp::kLfoImpulse));
    dsp::ScopedRandomBinding bind(e->dspRandom);
    std::vector<int> wraps;
    for (int t = 1; t <= 2500; ++t) {
        e->modulation();
        if (e->lfo1Value == 1.0f) wraps.push_back(t);
    }
    ASSERT_EQ(wraps.size(), 4u);
    EXPECT_EQ(wraps[0], 613);
    for (size_t i = 1; i < wraps.size(); ++i) {
        EXPECT_GE(wraps[i] - wraps[i - 1], 612);
        EXPECT_LE(wraps[i] - wraps[i - 1], 613);
    }
}

TEST(ModulationLfoStep, SyncTableEntriesScaleThePhase) {
    struct Case {
        int32_t sync;
        float cyclesPerBeat;
    };
    const Case cases[] = {{1, 1.0f / 32.0f}, {8, 0.333333f}, {14, 2.0f}, {22, 32.0f}, {24, 1.0f / 128.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sync);
        auto e = modtest::makeEngine();
        e->setParameter(kLfo2Dest, entry(1));
        e->setParameter(kLfo2Sync, entry(k.sync));
        dsp::ScopedRandomBinding bind(e->dspRandom);
        modtest::ticks(*e, 333);
        EXPECT_EQ(e->lfo2.phase, frac(k.cyclesPerBeat * e->lfo2.beatPos));
    }
}

TEST(ModulationLfoStep, SyncIndicesPastTheTableAreBounded) {
    // Entries 25..31 of the cycle table and every index past it give 0 cycles
    // per beat: the LFO stands at phase 0 while its position counts on.
    for (float v : {0.26f, 0.32f, 0.33f, 0.5f, 1.0f, 1.0e6f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(v);
        auto e = modtest::makeEngine();
        e->setParameter(kLfo1Dest, entry(1));
        e->setParameter(kLfo1Sync, v);
        e->setParameter(kLfo1Shape, v);  // shapes past the list give 0
        dsp::ScopedRandomBinding bind(e->dspRandom);
        modtest::ticks(*e, 20);
        EXPECT_EQ(e->lfo1.phase, 0.0f);
        EXPECT_GT(e->lfo1.beatPos, 0.0f);
    }
}

TEST(ModulationStepSeq, OneStepPerSixteenthOfThePattern) {
    // "1/4": one pattern per beat, so a step lasts 1/16 beat.
    auto e = modtest::makeEngine();
    e->setParameter(kStepDest, entry(1));
    e->setParameter(kStepSync, entry(10));
    e->setParameter(kStepShape, entry(dsp::kStepRampUp));
    for (int32_t i = 0; i < kNumSteps; ++i) e->setParameter(kStep1 + i, 1.0f);
    dsp::ScopedRandomBinding bind(e->dspRandom);
    float beat = 0.0f;
    int changes = 0;
    int last = 0;
    for (int t = 0; t < 1000; ++t) {
        e->modulation();
        beat = beat + beatsPerTick(120.0f);
        const float f = 16.0f * frac(beat);
        ASSERT_EQ(e->currentStep, static_cast<int>(f)) << "tick " << t;
        ASSERT_EQ(e->stepValue, f - std::trunc(f)) << "tick " << t;  // "Ramp up": the position in the step
        ASSERT_EQ(e->stepSeq.prevFrac, e->stepValue);
        if (e->currentStep != last) ++changes;
        last = e->currentStep;
    }
    // 1000 ticks = 36000 samples = 1.633 beats at 120 BPM = 26.1 steps.
    EXPECT_EQ(changes, 26);
}

TEST(ModulationStepSeq, SwitchesAreReadAboveOneHalf) {
    auto e = modtest::makeEngine();
    e->setParameter(kStepDest, entry(1));
    e->setParameter(kStepShape, entry(dsp::kStepSharpest));
    e->setParameter(kStep1, 0.5f);  // step 1 is not above 0.5
    dsp::ScopedRandomBinding bind(e->dspRandom);
    e->modulation();
    ASSERT_EQ(e->currentStep, 0);
    EXPECT_EQ(e->stepValue, 0.0f);
    e->resetVariables();
    e->setParameter(kStep1, 0.5001f);
    e->modulation();
    EXPECT_EQ(e->stepValue, 1.0f);
}

TEST(ModulationStepSeq, SyncIndicesPastTheTableReadTheLastEntry) {
    // StepSync entry 24 ("128") is 1/512 pattern per beat.
    for (float v : {0.26f, 0.5f, 1.0f, 1.0e6f}) {
        SCOPED_TRACE(v);
        auto e = modtest::makeEngine();
        e->setParameter(kStepDest, entry(1));
        e->setParameter(kStepSync, v);
        e->setParameter(kStepShape, v);  // shapes past the list give 0
        dsp::ScopedRandomBinding bind(e->dspRandom);
        modtest::ticks(*e, 20);
        EXPECT_EQ(e->currentStep, static_cast<int>(16.0f * frac(e->stepSeq.beatPos / 512.0f)));
        EXPECT_EQ(e->stepValue, 0.0f);
    }
}

TEST(ModulationStepSeq, UnroutedSequencerHoldsAndShowsStepZero) {
    auto e = modtest::makeEngine();
    e->setParameter(kStepDest, entry(1));
    e->setParameter(kStepSync, entry(16));
    dsp::ScopedRandomBinding bind(e->dspRandom);
    modtest::ticks(*e, 50);
    const dsp::StepSeqState held = e->stepSeq;
    const float value = e->stepValue;
    ASSERT_NE(e->currentStep, 0);
    e->setParameter(kStepDest, 0.0f);
    modtest::ticks(*e, 50);
    EXPECT_EQ(e->currentStep, 0);
    EXPECT_EQ(e->stepSeq.beatPos, held.beatPos);
    EXPECT_EQ(e->stepSeq.prevFrac, held.prevFrac);
    EXPECT_EQ(e->stepValue, value);
}

TEST(ModulationSources, RandomShapesDrawOneSequenceInTickOrder) {
    // LFO1 "Noise", LFO2 "Noise" and the sequencer's "Random" on a step start
    // draw three successive values of the engine's modulation generator.
    auto e = modtest::makeEngine();
    e->setParameter(kLfo1Dest, entry(1));
    e->setParameter(kLfo2Dest, entry(1));
    e->setParameter(kStepDest, entry(1));
    e->setParameter(kLfo1Shape, entry(dsp::kLfoNoise));
    e->setParameter(kLfo2Shape, entry(dsp::kLfoNoise));
    e->setParameter(kStepShape, entry(dsp::kStepRandom));
    e->setParameter(kStep1, 1.0f);
    e->stepSeq.prevFrac = 0.9f;  // the first tick starts a step
    e->dspRandom.randomfloat = 12345u;
    dsp::ScopedRandomBinding bind(e->dspRandom);
    e->modulation();
    uint32_t s = 12345u;
    float draws[3];
    for (float& d : draws) {
        s = dsp::lcgNext(s);
        d = 0.5f * (static_cast<float>(s) * 4.66e-10f - 1.0f) + 0.5f;
    }
    EXPECT_EQ(e->lfo1Value, draws[0]);
    EXPECT_EQ(e->lfo2Value, draws[1]);
    EXPECT_EQ(e->stepValue, draws[2]);
    EXPECT_EQ(e->dspRandom.randomfloat, s);
}

}  // namespace

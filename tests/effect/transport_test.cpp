// The effect edition's tick follows the host's song position and transport:
// synced sources snap to each new host position and run on at the host tempo,
// and the modulation injected into the input is silent while the host stands.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/Lfo.h"
#include "engine/modulation_harness.h"

namespace {

using modtest::entry;

float frac(float x) { return x - std::trunc(x); }
float beatsPerTick(float bpm) { return 36.0f * ((bpm * (1.0f / 60.0f)) / 44100.0f); }

// LFO1 synced at "1" (one cycle per beat), LFO2 at "1/2", the sequencer at
// "1/4" with every step on; LFO1 and LFO2 on the filters, the sequencer on
// "Input L" at full send.
std::unique_ptr<VornAudio> syncedEngine(double bpm, double ppq, bool playing, bool timeInfo = true) {
    auto& clock = modtest::hostClock();
    clock = {};
    clock.setTempo(bpm, ppq, playing);
    clock.hasTime = timeInfo;
    auto e = modtest::makeEngine(true);
    e->setParameter(kLfo1Dest, entry(1));
    e->setParameter(kLfo1Sync, entry(12));
    e->setParameter(kLfo1Shape, entry(dsp::kLfoSawUp));
    e->setParameter(kLfo1Send, 1.0f);
    e->setParameter(kLfo2Dest, entry(2));
    e->setParameter(kLfo2Sync, entry(14));
    e->setParameter(kStepDest, entry(13));
    e->setParameter(kStepSync, entry(10));
    e->setParameter(kStepShape, entry(dsp::kStepSharpest));
    e->setParameter(kStepSend, 1.0f);
    for (int32_t i = 0; i < kNumSteps; ++i) e->setParameter(kStep1 + i, 1.0f);
    e->resetVariables();
    return e;
}

TEST(Transport, PlayingSourcesSnapToEachNewHostPosition) {
    // The host reports a new position once per 512-sample block at 120 BPM;
    // ticks fall every 36 samples.
    auto e = syncedEngine(120.0, 0.0, true);
    dsp::ScopedRandomBinding bind(e->dspRandom);
    auto& clock = modtest::hostClock();
    const double beatsPerBlock = 512.0 * 2.0 / 44100.0;
    int snaps = 0;
    int lastBlock = -1;
    float expected = 0.0f;
    for (int t = 0; t < 400; ++t) {
        const int block = (36 * t) / 512;
        const double ppq = 1.0 + block * beatsPerBlock;  // the song started at beat 1
        clock.time.ppqPos = ppq;
        e->modulation();
        if (block != lastBlock) {
            expected = static_cast<float>(ppq);
            ++snaps;
            ASSERT_EQ(e->lfo1.phase, frac(expected)) << "tick " << t;
            ASSERT_EQ(e->lfo1Value, frac(expected)) << "tick " << t;
        } else {
            expected = expected + beatsPerTick(120.0f);
        }
        lastBlock = block;
        ASSERT_EQ(e->lfo1.beatPos, expected) << "tick " << t;
        ASSERT_EQ(e->lfo2.beatPos, expected) << "tick " << t;
        ASSERT_EQ(e->stepSeq.beatPos, expected) << "tick " << t;
        ASSERT_EQ(e->lfo1.hostPos, static_cast<double>(static_cast<float>(ppq)));
    }
    EXPECT_EQ(snaps, (36 * 399) / 512 + 1);
}

TEST(Transport, AJumpBackIsFollowedAtTheNextTick) {
    auto e = syncedEngine(120.0, 8.0, true);
    dsp::ScopedRandomBinding bind(e->dspRandom);
    float expected = 8.0f;  // snapped at the first tick, then four advances
    for (int t = 0; t < 5; ++t) {
        e->modulation();
        if (t > 0) expected = expected + beatsPerTick(120.0f);
    }
    EXPECT_EQ(e->lfo1.beatPos, expected);
    modtest::hostClock().time.ppqPos = 2.5;
    e->modulation();
    EXPECT_EQ(e->lfo1.beatPos, 2.5f);
    EXPECT_EQ(e->lfo2.beatPos, 2.5f);
    EXPECT_EQ(e->stepSeq.beatPos, 2.5f);
    EXPECT_EQ(e->lfo1.phase, 0.5f);
    EXPECT_EQ(e->lfo2.phase, 0.0f);  // two cycles per beat
    EXPECT_EQ(e->currentStep, 8);  // half way through the pattern
}

TEST(Transport, StoppedHostSourcesRunOnAtTheTempoAndTheInputIsSilent) {
    auto e = syncedEngine(90.0, 10.0, false);
    dsp::ScopedRandomBinding bind(e->dspRandom);
    auto& clock = modtest::hostClock();
    e->modulation();  // the first tick snaps to the standing position
    EXPECT_EQ(e->lfo1.beatPos, 10.0f);
    float expected = 10.0f;
    for (int t = 0; t < 200; ++t) {
        const int before = clock.transportRequests;
        e->modulation();
        EXPECT_EQ(clock.transportRequests - before, 1);  // asked once per tick
        expected = expected + beatsPerTick(90.0f);
        ASSERT_EQ(e->lfo1.beatPos, expected);
        ASSERT_EQ(e->stepSeq.beatPos, expected);
        ASSERT_EQ(e->stepValue, 1.0f);
        ASSERT_EQ(e->modInputL, 0.0f);
        ASSERT_EQ(e->modInputR, 0.0f);
    }
    // Other destinations keep working while stopped.
    EXPECT_FLOAT_EQ(e->modCutoff1, e->smoothedParams[kSmoothCutoff] + e->lfo1Value);

    // Starting the transport brings the input modulation back at once; with
    // the crossfade it starts from the silent value of the previous tick.
    clock.time.flags |= kVstTransportPlaying;
    e->modulation();
    EXPECT_EQ(e->modInputL, 0.5f * 0.0625f);
    EXPECT_EQ(e->prevModInputL, 0.0f);
    clock.time.flags &= ~kVstTransportPlaying;
    e->modulation();
    EXPECT_EQ(e->modInputL, 0.0f);
    EXPECT_EQ(e->prevModInputL, 0.5f * 0.0625f);
}

TEST(Transport, NoTimeInformationMeansPlayingAt120FromZero) {
    auto e = syncedEngine(60.0, 5.0, false, false);
    dsp::ScopedRandomBinding bind(e->dspRandom);
    EXPECT_TRUE(e->getPlayerStatus());
    float expected = 0.0f;
    for (int t = 0; t < 300; ++t) {
        e->modulation();
        expected = expected + beatsPerTick(120.0f);
        ASSERT_EQ(e->lfo1.beatPos, expected);
        ASSERT_EQ(e->stepSeq.beatPos, expected);
        ASSERT_EQ(e->modInputL, 0.5f * 0.0625f);
    }
    EXPECT_EQ(e->lfo1.phase, frac(expected));
}

TEST(Transport, PlayerStatusReadsTheTransportFlag) {
    struct Case {
        bool present;
        int32_t flags;
        bool playing;
    };
    const Case cases[] = {
        {false, 0, true},
        {true, kVstTransportPlaying, true},
        {true, kVstTransportPlaying | kVstTempoValid, true},
        {true, kVstTempoValid | kVstPpqPosValid, false},
        {true, kVstTransportChanged, false},
    };
    auto e = modtest::makeEngine(true);
    for (const Case& k : cases) {
        auto& clock = modtest::hostClock();
        clock.hasTime = k.present;
        clock.time.flags = k.flags;
        EXPECT_EQ(e->getPlayerStatus(), k.playing) << k.present << " " << k.flags;
    }
}

TEST(Transport, FreeRunningLfosIgnoreTheHostPosition) {
    auto e = syncedEngine(120.0, 0.0, true);
    e->setParameter(kLfo1Sync, entry(0));
    e->setParameter(kLfo1f, 0.5f);
    e->resetVariables();
    dsp::ScopedRandomBinding bind(e->dspRandom);
    const float step = (((36.0f / 44100.0f) * 0.5f) * 0.5f) * 72.7f;
    float phase = 0.0f;
    for (int t = 0; t < 100; ++t) {
        modtest::hostClock().time.ppqPos = 3.0 * t;
        e->modulation();
        phase = frac(phase + step);
        ASSERT_EQ(e->lfo1.phase, phase);
    }
}

TEST(Transport, AnUnroutedSourceDoesNotLookAtTheHostAndSnapsWhenRoutedAgain) {
    auto e = syncedEngine(120.0, 4.0, true);
    dsp::ScopedRandomBinding bind(e->dspRandom);
    e->modulation();
    ASSERT_EQ(e->lfo1.beatPos, 4.0f);
    e->setParameter(kLfo1Dest, 0.0f);
    modtest::hostClock().time.ppqPos = 6.25;
    modtest::ticks(*e, 10);
    EXPECT_EQ(e->lfo1.beatPos, 4.0f);
    EXPECT_EQ(e->lfo1.hostPos, 4.0);
    e->setParameter(kLfo1Dest, entry(1));
    e->modulation();
    EXPECT_EQ(e->lfo1.beatPos, 6.25f);
    EXPECT_EQ(e->lfo1.phase, 0.25f);
}

TEST(Transport, HostPositionIsHeldInSinglePrecision) {
    // A position that differs from the last one only below single precision is
    // no new position: the source runs on at the tempo.
    auto e = syncedEngine(120.0, 1000.0, true);
    dsp::ScopedRandomBinding bind(e->dspRandom);
    e->modulation();
    ASSERT_EQ(e->lfo1.beatPos, 1000.0f);
    modtest::hostClock().time.ppqPos = 1000.0 + 1e-6;
    e->modulation();
    EXPECT_EQ(e->lfo1.beatPos, 1000.0f + beatsPerTick(120.0f));
}

TEST(Transport, LfoInputDestinationsAlwaysApply) {
    auto e = syncedEngine(120.0, 0.0, true, false);
    e->setParameter(kStepDest, 0.0f);
    e->setParameter(kLfo1Dest, entry(15));  // "Input L&R"
    e->setParameter(kLfo1Shape, entry(dsp::kLfoSquare));
    e->setParameter(kLfo1Sync, entry(0));
    e->resetVariables();
    e->oscillators.oscActive[0] = true;  // no oscillator bank in this edition to give way to
    e->modLfo1Send = 1.0f;
    dsp::ScopedRandomBinding bind(e->dspRandom);
    e->modulation();
    EXPECT_EQ(e->modInputL, 0.5f * 0.0625f);
    EXPECT_EQ(e->modInputR, 0.5f * 0.0625f);
}

TEST(Transport, PositionsFarOutsideTheSongStayBounded) {
    for (double ppq : {1.0e12, -1.0e12, -3.75, std::nan("")}) {
        SCOPED_TRACE(ppq);
        auto e = syncedEngine(120.0, ppq, true);
        dsp::ScopedRandomBinding bind(e->dspRandom);
        modtest::ticks(*e, 5);
        EXPECT_GE(e->currentStep, 0);
        EXPECT_LE(e->currentStep, 15);
    }
}

}  // namespace

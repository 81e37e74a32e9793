// Instrument MIDI: notes, all-notes-off, pitch bend, program changes.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/RoadTestSupport.h"

namespace {

using roadtest::send;

// Members are built in declaration order and destroyed in reverse, so the engine lives entirely
// inside the settings folder and host scopes. Keep it declared last.
class Notes : public ::testing::Test {
protected:
    roadtest::ScopedSettingsFolder settings;
    enginetest::ScopedHost scoped;
    std::unique_ptr<VornAudio> engine = enginetest::makeEngine();

    // Counts held notes by noteLevel, which a note-off zeroes at once; a released voice still
    // fading in noteAmp is not counted.
    int32_t sounding() const {
        int32_t count = 0;
        for (float level : engine->oscillators.noteLevel) count += level > 0.0f ? 1 : 0;
        return count;
    }
};

TEST_F(Notes, NoteOnSetsLevelVelocityGateAndWakes) {
    engine->asleep = true;
    engine->stepSeq.beatPos = 3.0f;
    // The five values differ so that the checks below can tell which fields were kept: host
    // position, beat position, shape state, previous phase, phase.
    engine->lfo1 = {1.0, 2.0f, 0.5f, 0.25f, 0.75f};
    engine->lfo2 = {1.0, 2.0f, 0.5f, 0.25f, 0.75f};
    engine->setParameter(kLfo1Sync, 0.0f);  // "none": LFO1 runs free
    engine->setParameter(kLfo2Sync, 0.04f);  // "16": tempo-synced
    send(*engine, 0x93, 60, 100);  // any channel
    // The two scales differ: velocity 100 gives a note level of about 0.049 but a lastVelocity of
    // 0.78125.
    EXPECT_EQ(engine->oscillators.noteLevel[60], 100.0f / 2048.0f);
    EXPECT_EQ(engine->lastVelocity, 100.0f / 128.0f);
    EXPECT_FALSE(engine->asleep);
    EXPECT_EQ(engine->delayInputGate, 1.0f);
    EXPECT_EQ(engine->stepSeq.beatPos, 0.0f);
    // The free LFO keeps its cycle; the synced one restarts, keeping its shape state and host position.
    EXPECT_EQ(engine->lfo1.phase, 0.75f);
    EXPECT_EQ(engine->lfo1.beatPos, 2.0f);
    EXPECT_EQ(engine->lfo2.phase, 0.0f);
    EXPECT_EQ(engine->lfo2.prevPhase, 0.0f);
    EXPECT_EQ(engine->lfo2.beatPos, 0.0f);
    EXPECT_EQ(engine->lfo2.shapeState, 0.5f);
    EXPECT_EQ(engine->lfo2.hostPos, 1.0);
}

TEST_F(Notes, NoteOffAndVelocityZeroEndTheNote) {
    for (const uint8_t off : {uint8_t{0x80}, uint8_t{0x90}}) {
        send(*engine, 0x90, 64, 90);
        send(*engine, 0x90, 67, 90);
        // The note-ons have already woken the engine, so it is put to sleep again to show that the
        // note-off wakes it too.
        engine->asleep = true;
        send(*engine, off, 64, 0);
        EXPECT_EQ(engine->oscillators.noteLevel[64], 0.0f);
        EXPECT_EQ(engine->oscillators.noteLevel[67], 90.0f / 2048.0f);
        // lastVelocity drops to 0 although note 67 is still held.
        EXPECT_EQ(engine->lastVelocity, 0.0f);
        EXPECT_FALSE(engine->asleep);
        send(*engine, 0x80, 67, 0);
    }
}

TEST_F(Notes, ControllerOneTwentySevenStopsAllNotesMappedOrNot) {
    for (bool mapped : {false, true}) {
        if (mapped) {
            engine->midiLearn(kDrive);
            send(*engine, 0xB0, 127, 0);  // learned and played: Drive 0, notes off
        }
        send(*engine, 0x90, 60, 100);
        send(*engine, 0x90, 72, 100);
        engine->asleep = true;
        // Sent on another channel than the one learned, yet it both stops the notes and moves the
        // mapped Drive. Value 64 must land on exactly 0.5, so the scale is not 1/127.
        send(*engine, 0xB5, 127, 64);
        EXPECT_EQ(sounding(), 0);
        EXPECT_EQ(engine->lastVelocity, 0.0f);
        EXPECT_FALSE(engine->asleep);
        if (mapped) {
            EXPECT_EQ(engine->liveParams[kDrive], 0.5f);
        }
    }
}

TEST_F(Notes, PitchBendUsesTheMostSignificantByte) {
    struct Case {
        uint8_t lsb, msb;
        float factor;
    };
    // The factor is exp(0.118 * x), with x the distance of the high byte from 64, divided by 64
    // below the centre and by 63 above it, so both ends reach exactly 1 in size. High byte 32
    // gives -32/64 = -0.5, and 96 gives 32/63, about 0.508.
    const Case cases[] = {
        {0, 64, 1.0f},
        {127, 64, 1.0f},
        {0, 0, std::exp(-0.118f)},
        {0, 127, std::exp(0.118f)},
        {0, 32, std::exp(0.118f * -0.5f)},
        {0, 96, std::exp(0.118f * (32.0f * 0.0158730149f))},
    };
    for (const Case& c : cases) {
        send(*engine, 0xE0, c.lsb, c.msb);
        EXPECT_FLOAT_EQ(engine->pitchBendFactor, c.factor) << int(c.msb);
    }
    EXPECT_NEAR(std::exp(-0.118f), 0.8887f, 1e-4f);
    EXPECT_NEAR(std::exp(0.118f), 1.1252f, 1e-4f);
}

TEST_F(Notes, ProgramChangeSilencesSoundingNotes) {
    send(*engine, 0x90, 60, 100);
    send(*engine, 0xC0, 3, 0);
    EXPECT_EQ(engine->getProgram(), 3);
    EXPECT_EQ(sounding(), 0);
    // The note-on had opened the gate to 1, so 0 here comes from the program change.
    EXPECT_EQ(engine->delayInputGate, 0.0f);
}

TEST_F(Notes, NumbersPastOneTwentySevenAreIgnored) {
    // The velocity is nonzero, so a note accepted despite its number would show in lastVelocity
    // and the gate. 128 is the first number out of range.
    send(*engine, 0x90, 200, 100);
    send(*engine, 0x90, 128, 100);
    EXPECT_EQ(sounding(), 0);
    EXPECT_EQ(engine->lastVelocity, 0.0f);
    EXPECT_EQ(engine->delayInputGate, 0.0f);
}

}  // namespace

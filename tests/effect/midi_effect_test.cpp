// Effect MIDI: pitch bend drives a learnable parameter; notes do nothing.

#include <gtest/gtest.h>

#include <vector>

#include "engine/RoadTestSupport.h"

namespace {

using roadtest::send;

// Sends raw MIDI messages to a fresh engine for each test and reads the engine's parameters,
// controller map and bend target directly. A message's value is its data byte / 128, and a pending
// learn decides whether the message also sets a new target.
class EffectMidi : public ::testing::Test {
protected:
    // Declared before the engine, so the settings folder and host exist when it is made and
    // outlive it.
    roadtest::ScopedSettingsFolder settings;
    enginetest::ScopedHost scoped;
    std::unique_ptr<VornAudio> engine = enginetest::makeEngine();

    // The two pointers form an iterator range, so the result is a copy that later messages cannot
    // alter.
    std::vector<float> params() const { return {engine->liveParams, engine->liveParams + kNumParams}; }
    std::vector<int32_t> map() const { return {engine->ccMap, engine->ccMap + kNumControllers}; }
};

TEST_F(EffectMidi, PitchBendDrivesCutoffByDefault) {
    EXPECT_EQ(engine->pitchBendTarget, kCutoff);
    // 64 / 128 = 0.5, while 127 / 128 = 0.9921875, so a bend never reaches 1.0.
    send(*engine, 0xE0, 0, 64);
    EXPECT_EQ(engine->liveParams[kCutoff], 0.5f);
    send(*engine, 0xE7, 127, 0);  // only the most significant byte counts
    EXPECT_EQ(engine->liveParams[kCutoff], 0.0f);
    send(*engine, 0xE0, 0, 127);
    EXPECT_EQ(engine->liveParams[kCutoff], 0.9921875f);
}

TEST_F(EffectMidi, LearnTakesAPitchBendAndDrivesAtOnce) {
    const std::vector<int32_t> before = map();
    engine->midiLearn(kDryWet);
    // One message does both jobs: it becomes the bend target and applies 32 / 128 = 0.25.
    send(*engine, 0xE0, 0, 32);
    EXPECT_EQ(engine->pitchBendTarget, kDryWet);
    EXPECT_EQ(engine->liveParams[kDryWet], 0.25f);
    EXPECT_EQ(engine->midiLearnParam, -1);
    EXPECT_EQ(map(), before);
    // A learned controller leaves the bend target alone.
    engine->midiLearn(kDrive);
    send(*engine, 0xB0, 3, 64);
    EXPECT_EQ(engine->ccMap[3], kDrive);
    EXPECT_EQ(engine->pitchBendTarget, kDryWet);
}

TEST_F(EffectMidi, NotesAndControllerOneTwentySevenChangeNothing) {
    engine->midiLearn(kDryWet);
    const std::vector<float> before = params();
    send(*engine, 0x90, 60, 100);
    EXPECT_EQ(engine->midiLearnParam, -1);  // the learn is dropped
    EXPECT_EQ(engine->pitchBendTarget, kCutoff);
    send(*engine, 0x80, 60, 0);
    send(*engine, 0xB0, 127, 50);
    EXPECT_EQ(params(), before);
    EXPECT_EQ(engine->getProgram(), 0);
    EXPECT_EQ(engine->delayInputGate, 0.0f);
    // Mapped, controller 127 only sets its parameter.
    engine->midiLearn(kVolume);
    // This message both maps controller 127 and sets 64 / 128 = 0.5.
    send(*engine, 0xB0, 127, 64);
    EXPECT_EQ(engine->liveParams[kVolume], 0.5f);
}

TEST_F(EffectMidi, ProgramChangesReachProgram127AtMost) {
    send(*engine, 0xC0, 127, 0);
    EXPECT_EQ(engine->getProgram(), 127);
    EXPECT_EQ(scoped.host.updateDisplayCalls, 1);
    // Starting from 127 makes the move to 0 visible; 157 is not masked to 7 bits, which would give
    // 29.
    send(*engine, 0xC0, 157, 0);
    EXPECT_EQ(engine->getProgram(), 0);
}

TEST_F(EffectMidi, ABendTargetOutsideTheParametersChangesNothing) {
    for (int32_t target : {-1, 48, 255}) {
        engine->pitchBendTarget = target;
        // Taken anew for each target, so a failure points to that target's own bend.
        const std::vector<float> before = params();
        send(*engine, 0xE0, 0, 100);
        EXPECT_EQ(params(), before) << target;
    }
}

}  // namespace

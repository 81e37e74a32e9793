// MIDI shared by both editions: controllers through the default map, learning,
// program changes, and the events the engine skips.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RoadTestSupport.h"

namespace {

using enginetest::ScopedHost;
using roadtest::MidiList;
using roadtest::send;

// Every MIDI test starts from the default map: no learn file can be found.
class Midi : public ::testing::Test {
protected:
    roadtest::ScopedSettingsFolder settings;
    ScopedHost scoped;
    std::unique_ptr<VornAudio> engine = enginetest::makeEngine();

    std::vector<float> params() const { return {engine->liveParams, engine->liveParams + kNumParams}; }
    std::vector<int32_t> map() const { return {engine->ccMap, engine->ccMap + kNumControllers}; }
};

TEST_F(Midi, DefaultMap) {
    EXPECT_EQ(engine->pitchBendTarget, kCutoff);
    std::vector<int32_t> expected(kNumControllers, -1);
    expected[0] = kReso;
    expected[7] = kVolume;
    expected[71] = kReso;
    expected[74] = kCutoff;
    for (int32_t c = 14; c <= 31; ++c) expected[static_cast<size_t>(c)] = c - 14;
    for (int32_t c = 85; c <= 95; ++c) expected[static_cast<size_t>(c)] = c - 67;
    for (int32_t c = 102; c <= 120; ++c) expected[static_cast<size_t>(c)] = c - 73;
    EXPECT_EQ(map(), expected);
    EXPECT_EQ(engine->ccMap[23], kVolume);
    EXPECT_EQ(engine->ccMap[95], kStepShape);
    EXPECT_EQ(engine->ccMap[120], kResetTrigger);
}

struct ControllerCase {
    uint8_t status, controller, value;
    int32_t parameter;  // -1: nothing changes
    float expected;
};

TEST_F(Midi, ControllersDriveTheirMappedParameter) {
    const ControllerCase cases[] = {
        {0xB0, 74, 64, kCutoff, 0.5f},
        {0xB0, 0, 127, kReso, 0.9921875f},
        {0xB3, 7, 32, kVolume, 0.25f},
        {0xBF, 16, 0, kReso, 0.0f},
        {0xB0, 24, 96, kDryWet, 0.75f},
        {0xB0, 1, 100, -1, 0.0f},
        {0xB0, 120, 1, kResetTrigger, 1.0f / 128.0f},
    };
    for (const ControllerCase& c : cases) {
        const std::vector<float> before = params();
        EXPECT_EQ(send(*engine, c.status, c.controller, c.value), 1);
        std::vector<float> expected = before;
        if (c.parameter >= 0) expected[static_cast<size_t>(c.parameter)] = c.expected;
        EXPECT_EQ(params(), expected) << "CC " << int(c.controller);
        if (c.parameter >= 0) {
            EXPECT_EQ(engine->programs[engine->getProgram()].values[c.parameter], c.expected);  // stored in the program
        }
    }
    EXPECT_EQ(scoped.host.automateCalls, 0);  // the host is not told
}

TEST_F(Midi, LearnTakesTheNextControllerAndMovesItsParameterAtOnce) {
    engine->midiLearn(kDrive);
    EXPECT_EQ(engine->midiLearnParam, kDrive);
    send(*engine, 0xB0, 1, 32);
    EXPECT_EQ(engine->ccMap[1], kDrive);
    EXPECT_EQ(engine->liveParams[kDrive], 0.25f);
    EXPECT_EQ(engine->midiLearnParam, -1);
    // The parameter keeps its other controllers; a learn overwrites the controller's old entry.
    EXPECT_EQ(engine->ccMap[22], kDrive);
    engine->midiLearn(kVolume);
    send(*engine, 0xB0, 74, 0);
    EXPECT_EQ(engine->ccMap[74], kVolume);
    EXPECT_EQ(engine->liveParams[kVolume], 0.0f);
    EXPECT_EQ(engine->ccMap[0], kReso);
    EXPECT_EQ(engine->ccMap[16], kReso);
    EXPECT_EQ(engine->ccMap[71], kReso);
}

TEST_F(Midi, OtherEventsDropAPendingLearn) {
    struct Case {
        uint8_t status, data1, data2;
    };
    // Note on, note off, program change, aftertouch, system message, a controller number past 127.
    const Case cases[] = {{0x90, 60, 100}, {0x80, 60, 0}, {0xC0, 3, 0}, {0xD0, 40, 0}, {0xF0, 1, 2}, {0xB0, 200, 9}};
    for (const Case& c : cases) {
        const std::vector<int32_t> before = map();
        engine->midiLearn(kDrive);
        send(*engine, c.status, c.data1, c.data2);
        EXPECT_EQ(engine->midiLearnParam, -1) << std::hex << int(c.status);
        EXPECT_EQ(map(), before) << std::hex << int(c.status);
    }
    // A second learn before any event replaces the pending one.
    engine->midiLearn(kDrive);
    engine->midiLearn(kVolume);
    send(*engine, 0xB0, 2, 64);
    EXPECT_EQ(engine->ccMap[2], kVolume);
}

TEST_F(Midi, ProgramChangeSelectsAndAsksTheHostToRefresh) {
    send(*engine, 0xC0, 5, 0);
    EXPECT_EQ(engine->getProgram(), 5);
    EXPECT_EQ(scoped.host.updateDisplayCalls, 1);
    for (int32_t i = 0; i < kNumParams; ++i) EXPECT_EQ(engine->liveParams[i], engine->programs[5].values[i]);
    send(*engine, 0xCA, 127, 0);
    EXPECT_EQ(engine->getProgram(), 127);
    send(*engine, 0xC0, 200, 0);  // a data byte of 128 or more selects program 0
    EXPECT_EQ(engine->getProgram(), 0);
    EXPECT_EQ(scoped.host.updateDisplayCalls, 3);
}

TEST_F(Midi, SkipsNullAndForeignEventsAndActsInListOrder) {
    EXPECT_EQ(engine->processEvents(nullptr), 1);
    const std::vector<float> before = params();
    MidiList list;
    list.addNull().addSysEx().add(0xB0, 74, 32).addNull().add(0xB0, 74, 96);
    EXPECT_EQ(list.sendTo(*engine), 1);
    std::vector<float> expected = before;
    expected[kCutoff] = 0.75f;  // the last of the two controllers wins
    EXPECT_EQ(params(), expected);

    VstEvents empty{};
    empty.numEvents = 0;
    EXPECT_EQ(engine->processEvents(&empty), 1);
    empty.numEvents = -3;
    EXPECT_EQ(engine->processEvents(&empty), 1);
    EXPECT_EQ(params(), expected);
}

}  // namespace

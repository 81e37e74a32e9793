// MIDI between renders: collected in arrival order and delivered by the next
// render, 1024 messages at most (the surplus is dropped), through the MIDI
// selector and the fast MIDI entry alike; and the note selectors.

#include <gtest/gtest.h>

#include <cstring>

#include "AuTestSupport.h"
#include "support/TempFolder.h"

using autest::EachProduct;

namespace {

// The current program the unit's saved state names.
int32_t currentProgram(auhost::HostedUnit& unit) {
    CFPropertyListRef state = unit.saveState();
    const auto blob = static_cast<CFDataRef>(CFDictionaryGetValue(static_cast<CFDictionaryRef>(state), CFSTR("data")));
    int32_t program = -1;
    if (CFGetTypeID(blob) == CFDataGetTypeID() && CFDataGetLength(blob) >= 12)
        std::memcpy(&program, CFDataGetBytePtr(blob) + 8, sizeof program);
    CFRelease(state);
    return program;
}

bool renderOnce(auhost::HostedUnit& unit) {
    float l[64], r[64];
    return unit.render(64, l, r) == noErr;
}

}  // namespace

class Midi : public EachProduct {
protected:
    testsupport::ScopedSettingsFolder settings;  // the default controller map
    void SetUp() override {
        unit = autest::preparedUnit(product(), 44100.0, 64);
        ASSERT_TRUE(unit);
        if (unit->hasInput()) unit->setInput(std::vector<float>(64 * 64), std::vector<float>(64 * 64));
    }
    std::unique_ptr<auhost::HostedUnit> unit;
};

TEST_P(Midi, WaitsForTheNextRender) {
    ASSERT_EQ(unit->midi(0xC0, 12, 0, 30), noErr);
    EXPECT_EQ(currentProgram(*unit), 0);
    ASSERT_TRUE(renderOnce(*unit));
    EXPECT_EQ(currentProgram(*unit), 12);
    // A render without MIDI changes nothing.
    ASSERT_TRUE(renderOnce(*unit));
    EXPECT_EQ(currentProgram(*unit), 12);
}

TEST_P(Midi, RingOf1024RecordsKeepsArrivalOrderAndDropsTheSurplus) {
    // 1024 values of controller 74 (Cutoff in the default map): the last one
    // wins, so they reached the engine in arrival order.
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(unit->midi(0xB0, 74, static_cast<uint8_t>(i % 128), i % 64), noErr) << i;
    // Every record waits for the next render: the surplus is refused and dropped.
    EXPECT_EQ(unit->midi(0xB0, 74, 5), kAudioUnitErr_CannotDoInCurrentContext);
    EXPECT_EQ(unit->midi(0xB0, 74, 6), kAudioUnitErr_CannotDoInCurrentContext);
    ASSERT_TRUE(renderOnce(*unit));
    EXPECT_EQ(unit->parameter(1), 127.0f / 128.0f);
    // After the render the ring is free again, its records reused in turn.
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(unit->midi(0xB0, 74, static_cast<uint8_t>(i % 64)), noErr) << i;
    ASSERT_TRUE(renderOnce(*unit));
    EXPECT_EQ(unit->parameter(1), 63.0f / 128.0f);
    ASSERT_EQ(unit->midi(0xB0, 74, 7), noErr);
    ASSERT_TRUE(renderOnce(*unit));
    EXPECT_EQ(unit->parameter(1), 7.0f / 128.0f);
}

TEST_P(Midi, FastEntryAndSystemExclusive) {
    MusicDeviceMIDIEventProc fast = nullptr;
    ASSERT_EQ(unit->get(kAudioUnitProperty_FastDispatch, kAudioUnitScope_Global, kMusicDeviceMIDIEventSelect, &fast),
              noErr);
    ASSERT_NE(fast, nullptr);
    EXPECT_EQ(fast(unit->unit()->storage, 0xC3, 21, 0, 0), noErr);  // any channel
    ASSERT_TRUE(renderOnce(*unit));
    EXPECT_EQ(currentProgram(*unit), 21);
    MusicDeviceMIDIEventProc none = nullptr;
    EXPECT_EQ(unit->get(kAudioUnitProperty_FastDispatch, kAudioUnitScope_Global, kAudioUnitRenderSelect, &none),
              kAudioUnitErr_InvalidElement);
    const UInt8 sysex[] = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
    EXPECT_EQ(MusicDeviceSysEx(unit->unit(), sysex, sizeof sysex), noErr);
}

TEST_P(Midi, NoteSelectors) {
    NoteInstanceID note = 0;
    const MusicDeviceNoteParams params{2, 60.0f, 100.0f};
    if (product().inputs == 0) {
        EXPECT_EQ(MusicDeviceStartNote(unit->unit(), 0, 0, &note, 0, &params), -1);
        EXPECT_EQ(MusicDeviceStopNote(unit->unit(), 0, note, 0), -1);
        EXPECT_EQ(MusicDevicePrepareInstrument(unit->unit(), 0), noErr);
        EXPECT_EQ(MusicDeviceReleaseInstrument(unit->unit(), 0), noErr);
        EXPECT_EQ(MusicDeviceStartNote(unit->unit(), 0, 0, &note, 0, nullptr), paramErr);
    } else {  // the effect has no music-device selectors
        EXPECT_EQ(MusicDeviceStartNote(unit->unit(), 0, 0, &note, 0, &params), badComponentSelector);
        EXPECT_EQ(MusicDevicePrepareInstrument(unit->unit(), 0), badComponentSelector);
    }
}

INSTANTIATE_FOR_EACH_PRODUCT(Midi);

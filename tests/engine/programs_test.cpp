/*
 * Checks the program bank through the engine, then the factory tables directly. Selecting a
 * program loads its values into the live parameters, edits go back into the program that is
 * current, and a selection also restarts the sound path, at once or at the renderer's next call
 * depending on who asks. The expected names depend on kIsInstrument, because the two editions
 * carry different banks, while the factory tables of both are checked in either build.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "EngineTestSupport.h"
#include "support/MidiList.h"

namespace {

using enginetest::makeEngine;

// The marker text shows whether a refused index leaves the caller's buffer alone, which the
// out-of-range cases rely on.
std::string indexedName(VornAudio& engine, int32_t index, bool* ok) {
    char text[64];
    std::strcpy(text, "untouched");
    *ok = engine.getProgramNameIndexed(0, index, text);
    return text;
}

TEST(Programs, SelectionAndOutOfRangeNumbers) {
    auto engine = makeEngine();
    const int32_t last = kNumPrograms - 1;
    engine->setProgram(last);
    EXPECT_EQ(engine->getProgram(), last);
    char name[64];
    engine->getProgramName(name);
    EXPECT_STREQ(name, kIsInstrument ? "FX FM Evil" : "PAD Vocal");

    // Marks the current program: if a bad number loaded another one, the live cutoff would no
    // longer be 0.123.
    engine->setParameter(kCutoff, 0.123f);
    for (int32_t bad : {kNumPrograms, -1, 100000}) {
        engine->setProgram(bad);
        EXPECT_EQ(engine->getProgram(), last);
        EXPECT_EQ(engine->getParameter(kCutoff), 0.123f);
    }
}

TEST(Programs, IndexedNames) {
    auto engine = makeEngine();
    bool ok = false;
    EXPECT_EQ(indexedName(*engine, 0, &ok), kIsInstrument ? "SYN sunrise" : "FIL Lowpass");
    EXPECT_TRUE(ok);
    EXPECT_EQ(indexedName(*engine, kNumPrograms - 1, &ok), kIsInstrument ? "FX FM Evil" : "PAD Vocal");
    EXPECT_TRUE(ok);
    for (int32_t bad : {kNumPrograms, -1}) {
        EXPECT_EQ(indexedName(*engine, bad, &ok), "untouched");
        EXPECT_FALSE(ok);
    }
    if constexpr (kIsInstrument) {
        // Names are not unique, so a program can be identified only by its number.
        EXPECT_EQ(indexedName(*engine, 72, &ok), "SEQ Trance");
        EXPECT_EQ(indexedName(*engine, 88, &ok), "SEQ Trance");
    } else {
        EXPECT_EQ(indexedName(*engine, 15, &ok), "FIl Vocals");
    }
}

TEST(Programs, EditsStayInTheirProgram) {
    auto engine = makeEngine();
    engine->setParameter(kCutoff, 0.2f);
    engine->setProgram(5);
    // Needs a factory cutoff other than 0.2 in program 5; otherwise this could not tell a fresh
    // load from a leaked edit.
    EXPECT_NE(engine->getParameter(kCutoff), 0.2f);
    engine->setProgram(0);
    EXPECT_EQ(engine->getParameter(kCutoff), 0.2f);
}

TEST(Programs, NamesAreCutToTwentyThreeCharacters) {
    auto engine = makeEngine();
    char longName[] = "abcdefghijklmnopqrstuvwxyz1234";  // 30 characters
    engine->setProgramName(longName);
    char name[64];
    engine->getProgramName(name);
    // The 23rd letter is w, and with its terminator the name takes 24 bytes. Both ways of reading
    // a name must give the same cut text.
    EXPECT_STREQ(name, "abcdefghijklmnopqrstuvw");
    bool ok = false;
    EXPECT_EQ(indexedName(*engine, 0, &ok), "abcdefghijklmnopqrstuvw");
}

TEST(Programs, SelectionResetsTheSoundPathAndClosesTheEchoGate) {
    auto engine = makeEngine();
    const auto disturb = [&] {
        engine->delayInputGate = 1.0f;
        engine->echo.delayLine[0][100] = 0.5f;
        engine->filterState[kFilter2Right][7] = 3.0f;  // a header slot that no class clears
    };
    const auto expectStarted = [&] {
        EXPECT_EQ(engine->delayInputGate, 0.0f);
        EXPECT_EQ(engine->echo.delayLine[0][100], 0.0f);
        EXPECT_EQ(engine->filterState[kFilter2Right][7], 0.0f);
        EXPECT_EQ(engine->kernel1, &dsp::calcNone);
    };

    // A MIDI program change arrives on the thread that renders: made at once.
    disturb();
    // Status 0xC0 is a program change on the first MIDI channel, and its first data byte, 2, is
    // the program.
    engine->processEvents(testsupport::MidiList().add(0xC0, 2, 0).events());
    EXPECT_EQ(engine->getProgram(), 2);
    expectStarted();

    // Asked for by the host, the values act at once and the sound path starts
    // at the renderer's next call, here a list of no events.
    engine->suspend();
    // The marks are set after the suspend, because a suspend carries out a start that is still
    // pending. Without the suspend this thread would still count as the renderer, and setProgram
    // would clear the marks at once.
    disturb();
    engine->setProgram(5);
    EXPECT_EQ(engine->getParameter(kCutoff), engine->programs[5].values[kCutoff]);
    EXPECT_EQ(engine->echo.delayLine[0][100], 0.5f);
    engine->processEvents(testsupport::MidiList().events());
    expectStarted();
}

TEST(FactoryPresets, DefaultPatchesHoldTheirStoredValues) {
    EXPECT_EQ(resetpatchVSTI[kFilterType], 0.0199999996f);
    EXPECT_EQ(resetpatchVSTI[kCutoff], 0.75f);
    EXPECT_EQ(resetpatchVSTI[kReso], 0.361461639f);
    // This is not the float nearest to 0.1, so shortening the literal to 0.1f would make the
    // comparison fail.
    EXPECT_EQ(resetpatchVSTI[kDelayType], 0.0999999866f);
    EXPECT_EQ(resetpatchVSTI[kLfo1Dest], 0.159999996f);
    for (int32_t i = 0; i < kNumParams; ++i) {
        // The two default patches must match exactly in all but these four parameters, whose
        // effect values are checked below.
        const bool differs = i == kCutoff || i == kLfo1f || i == kLfo1Send || i == kLfo1Dest;
        EXPECT_EQ(resetpatchFX[i] != resetpatchVSTI[i], differs) << i;
    }
    EXPECT_EQ(resetpatchFX[kCutoff], 0.716650844f);
    EXPECT_EQ(resetpatchFX[kLfo1f], 0.805809557f);
    EXPECT_EQ(resetpatchFX[kLfo1Send], 0.5f);
    EXPECT_EQ(resetpatchFX[kLfo1Dest], 0.00999999978f);
}

TEST(FactoryPresets, EveryNameFitsAndCarriesItsCategory) {
    const char* instrumentPrefixes[] = {"SYN ", "LD ", "PAD ", "SEQ ", "DRUM ", "ATM ", "FX "};
    // Category c runs from its start up to, but not including, the next one: "LD " covers 57 to
    // 63. The last number only closes the final range, so moving a preset across a border means
    // changing these starts.
    const int instrumentStarts[] = {0, 57, 64, 69, 112, 118, 143, 159};
    for (int c = 0; c < 7; ++c)
        for (int p = instrumentStarts[c]; p < instrumentStarts[c + 1]; ++p)
            EXPECT_EQ(std::strncmp(instrumentFactoryPresets[p].name, instrumentPrefixes[c],
                                   std::strlen(instrumentPrefixes[c])),
                      0)
                << p;
    // The first prefix is just "FI" because the filter names vary in case after it, as in "FIL
    // Lowpass" and "FIl Vocals".
    const char* effectPrefixes[] = {"FI",    "ECHO ",  "EFF ", "REVERB ", "TIME ",
                                    "DIST ", "DRUMS ", "FX ",  "GATE ",   "PAD "};
    const int effectStarts[] = {0, 19, 34, 79, 89, 94, 98, 121, 136, 148, 158};
    for (int c = 0; c < 10; ++c)
        for (int p = effectStarts[c]; p < effectStarts[c + 1]; ++p)
            EXPECT_EQ(std::strncmp(effectFactoryPresets[p].name, effectPrefixes[c], std::strlen(effectPrefixes[c])), 0)
                << p;
    // The limit of 24 matches the cut in setProgramName: at most 23 characters and a terminator.
    for (const auto& preset : instrumentFactoryPresets) EXPECT_LT(std::strlen(preset.name), 24u);
    for (const auto& preset : effectFactoryPresets) EXPECT_LT(std::strlen(preset.name), 24u);
}

}  // namespace

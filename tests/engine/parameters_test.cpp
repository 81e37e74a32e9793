/*
 * Checks how the engine turns stored parameter floats into texts, and how it keeps the values
 * themselves. List parameters share one encoding, entry n stored as (n + 1) / 100, and the text
 * table, the buffer test and the decoding test all rest on it. Where an engine is needed, a test
 * makes its own, so edits do not carry over to the next one. The text checks hand the engine
 * buffers larger than its limits and fill most of them with a marker first, so that a long text or
 * a missing terminator shows in the result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "EngineTestSupport.h"

namespace {

using enginetest::makeEngine;

// Display texts are cut to this many bytes with the terminator (the engine's
// display buffer).
constexpr size_t kDisplayLimit = 16;

// The fill of 'x' means the result can equal the expected text only if the engine wrote its own
// terminator; this also holds for the cases that expect an empty text.
std::string display(VornAudio& engine, int32_t index, float value) {
    char text[64];
    std::memset(text, 'x', sizeof text);
    engine.getParameterDisplayValue(index, text, value);
    return text;
}

TEST(ParameterDisplay, TextsOfValues) {
    auto engine = makeEngine();
    struct Case {
        int32_t index;
        float value;
        const char* text;
    };
    // List values follow (entry + 1) / 100, so 0.02 is entry 1 and 0.58 is entry 57, while 0.59
    // already shows "-". Zero shows the first entry, but a negative value shows "-". Percentages
    // are cut, not rounded: 0.497190565 gives "49 %". The cutoff is not linear, as 0.5 shows 1013
    // between ends of 50 and 20000. A step is on from 0.5 inclusive. The indices 48 and -1 give an
    // empty text here, unlike getParameterDisplay, which answers "Error".
    const Case cases[] = {
        {kFilterType, 0.02f, "LP 30dB"},
        {kFilterType, 0.58f, "Comb5"},
        {kFilterType, 0.59f, "-"},
        {kFilterType, 1.0f, "-"},
        {kFilterType, 0.0f, "Bypass"},
        {kFilterType, -0.5f, "-"},
        {kFilterType2, 0.08f, "LP Fat 7"},
        {kRouting, 0.08f, "AM 1=L 2=R"},
        {kRouting, 0.09f, "-"},
        {kDistType, 0.12f, "Warble"},
        {kEnvDest, 0.10f, ""},
        {kLfo1Dest, 0.05f, "f Filter 1+&2-"},
        {kLfo2Dest, 0.17f, "Lfo 1 f"},
        {kStepDest, 0.21f, "Input volume"},
        {kDelayType, 0.18f, "Spring"},
        {kDelaySync, 0.12f, "BPM x0.25"},
        {kStepSync, 0.25f, "128"},
        {kStepShape, 0.2f, "Downfade 3"},
        {kLfo1Sync, 0.0f, "none"},
        {kLfo2Shape, 0.15f, "Organ"},
        {kCutoff, 1.0f, "20000"},
        {kCutoff, 0.5f, "1013"},
        {kCutoff2, 0.0f, "50"},
        {kReso, 0.361461639f, "0.36"},
        {kReso2, 1.0f, "1.00"},
        {kVolume, 0.497190565f, "49 %"},
        {kDryWet, 1.0f, "100 %"},
        {kDrive, 0.5f, "50 %"},
        {kStepSend, 0.0f, "0 %"},
        {kStep1, 0.5f, "On"},
        {kStep1, 0.4999f, "Off"},
        {kStep1 + 15, 1.0f, "On"},
        {kResetTrigger, 1.0f, ""},
        {48, 0.5f, ""},
        {-1, 0.5f, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(display(*engine, c.index, c.value), c.text) << "index " << c.index;
}

TEST(ParameterDisplay, ValuesFarOutsideTheRangeStayShortAndBounded) {
    auto engine = makeEngine();
    // Written out in full, 1e30 has 31 digits, so a numeric display stays below 16 bytes only if
    // the engine bounds the text itself. Infinity and NaN take the same path for each parameter.
    const float extremes[] = {1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
    for (int32_t index = 0; index < kNumParams; ++index) {
        for (float v : extremes) {
            char text[64];
            std::memset(text, 'x', sizeof text);
            engine->getParameterDisplayValue(index, text, v);
            EXPECT_LT(std::strlen(text), kDisplayLimit) << index;
        }
    }
}

TEST(Parameters, NamesLabelsAndOutOfRangeAnswers) {
    auto engine = makeEngine();
    char text[64];
    engine->getParameterName(0, text);
    EXPECT_STREQ(text, "Filtertype");
    engine->getParameterName(46, text);
    EXPECT_STREQ(text, "Step16");
    engine->getParameterName(47, text);
    EXPECT_STREQ(text, "");
    engine->getParameterLabel(1, text);
    EXPECT_STREQ(text, "Hz");
    engine->getParameterLabel(5, text);
    EXPECT_STREQ(text, "Q");
    engine->getParameterLabel(7, text);
    EXPECT_STREQ(text, "type");
    engine->getParameterLabel(8, text);
    EXPECT_STREQ(text, "");
    // A bad index still fills the buffer, with "?" for name and label and "Error" for the display,
    // and reads as 0. Index 47 is not among them: it is answered with empty texts.
    for (int32_t bad : {48, -1, 1000}) {
        engine->getParameterName(bad, text);
        EXPECT_STREQ(text, "?");
        engine->getParameterLabel(bad, text);
        EXPECT_STREQ(text, "?");
        engine->getParameterDisplay(bad, text);
        EXPECT_STREQ(text, "Error");
        EXPECT_EQ(engine->getParameter(bad), 0.0f);
    }
    engine->getParameterDisplay(47, text);
    EXPECT_STREQ(text, "");
}

// Writes a text into a buffer larger than any limit, filled with a marker;
// answers the text's length and whether every byte after its terminator was
// left alone.
template <class Write>
std::pair<size_t, bool> written(Write write) {
    char text[2 * kParamTextSize];
    std::memset(text, 'x', sizeof text);
    write(text);
    const size_t length = strnlen(text, sizeof text);
    // Without a terminator strnlen returns the full buffer size, which makes this false and keeps
    // the loop below from running. For "Hz" the length is 2, and the bytes from index 3 on must
    // still be 'x'.
    bool untouched = length < sizeof text;
    for (size_t k = length + 1; k < sizeof text; ++k) untouched = untouched && text[k] == 'x';
    return {length, untouched};
}

TEST(Parameters, TextsEndInsideTheirBuffersAndNothingIsWrittenPastThem) {
    auto engine = makeEngine();
    for (int32_t i = 0; i < kNumParams; ++i) {
        SCOPED_TRACE("parameter " + std::to_string(i));
        // Every name and label is terminated inside its table field.
        EXPECT_LT(strnlen(ParameterNameTab[i], kParamTextSize), static_cast<size_t>(kParamTextSize));
        EXPECT_LT(strnlen(ParameterLabelTab[i], kParamTextSize), static_cast<size_t>(kParamTextSize));
        // The engine writes the text and its terminator, nothing after them.
        const auto name = written([&](char* t) { engine->getParameterName(i, t); });
        EXPECT_LT(name.first, static_cast<size_t>(kParamTextSize));
        EXPECT_TRUE(name.second);
        const auto label = written([&](char* t) { engine->getParameterLabel(i, t); });
        EXPECT_LT(label.first, static_cast<size_t>(kParamTextSize));
        EXPECT_TRUE(label.second);
        // Every entry of a list parameter fits the display buffer.
        const ParameterList list = parameterList(i);
        // A parameter without a list has a null pointer here, and the loop body is then skipped.
        for (int32_t entry = 0; list.list != nullptr && entry < list.count; ++entry) {
            const float stored = static_cast<float>(entry + 1) / 100.0f;
            const auto display = written([&](char* t) { engine->getParameterDisplayValue(i, t, stored); });
            EXPECT_LT(display.first, kDisplayLimit) << "entry " << entry;
            EXPECT_TRUE(display.second) << "entry " << entry;
        }
    }
}

TEST(Parameters, SetStoresIntoLiveValuesAndTheCurrentProgram) {
    auto engine = makeEngine();
    engine->setParameter(5, 0.3f);
    EXPECT_EQ(engine->getParameter(5), 0.3f);
    EXPECT_EQ(engine->programs[0].values[5], 0.3f);
    engine->setProgram(3);
    // Holds only while the factory value of program 3 differs from 0.3; the return to program 0
    // then shows that the edit was kept there and not just in the live values.
    EXPECT_NE(engine->getParameter(5), 0.3f);
    engine->setProgram(0);
    EXPECT_EQ(engine->getParameter(5), 0.3f);
}

TEST(Parameters, ValuesOutsideZeroToOneAreStoredUnchanged) {
    auto engine = makeEngine();
    // Read as a list value, 1.7 would be entry 169, so the display falls back to "-" although the
    // number itself is kept.
    engine->setParameter(kRouting, 1.7f);
    EXPECT_EQ(engine->getParameter(kRouting), 1.7f);
    char text[64];
    engine->getParameterDisplay(kRouting, text);
    EXPECT_STREQ(text, "-");
}

TEST(Parameters, OutOfRangeSetChangesNothing) {
    auto engine = makeEngine();
    // The whole bank is compared byte by byte, so a stray write for index 48 or -1 that landed in
    // a name or a neighbouring program would show too.
    ProgramRecord before[kNumPrograms];
    std::memcpy(before, engine->programs.get(), sizeof before);
    float live[kNumParams];
    std::memcpy(live, engine->liveParams, sizeof live);
    engine->setParameter(48, 0.9f);
    engine->setParameter(-1, 0.9f);
    EXPECT_EQ(std::memcmp(before, engine->programs.get(), sizeof before), 0);
    EXPECT_EQ(std::memcmp(live, engine->liveParams, sizeof live), 0);
}

TEST(ParameterLists, EveryListParameterDecodesItsStoredEntries) {
    for (int32_t index = 0; index < kNumParams; ++index) {
        const ParameterList list = parameterList(index);
        if (list.list == nullptr) continue;
        for (int32_t entry = 0; entry < list.count; ++entry) {
            // Most of these hundredths have no exact float form, so a decoder that merely
            // truncated could land one entry low. Trying each entry guards against that.
            const float stored = static_cast<float>(entry + 1) / 100.0f;
            EXPECT_EQ(decodeListEntry(index, stored), entry) << "parameter " << index << " entry " << entry;
        }
        // No entry is stored as 0, yet it must decode to the first one, just as 0.01 does.
        EXPECT_EQ(decodeListEntry(index, 0.0f), 0);
    }
}

}  // namespace

/*
 * Checks what a newly built engine holds and reports, how it reads the host's time record, and
 * what suspend and resume do to its state. The instrument and effect editions share these tests,
 * and kIsInstrument picks the expected values where they differ. Tests that depend on the host
 * create a ScopedHost before the engine, then change its record between queries. Those that look
 * at echo lengths call resetVariables after each change, because that call works the lengths out
 * anew.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/EditorPicture.h"
#include "engine/EditorScript.h"

namespace {

using enginetest::makeEngine;
using enginetest::ScopedHost;

TEST(Construction, IdentityIoAndFlags) {
    // The host has to exist before the engine, because the MIDI request counted at the end is made
    // while the engine is being set up.
    ScopedHost scoped;
    auto engine = makeEngine();
    AEffect* e = engine->getAeffect();
    EXPECT_EQ(e->magic, kEffectMagic);
    EXPECT_EQ(e->numPrograms, kIsInstrument ? 159 : 158);
    EXPECT_EQ(e->numParams, 48);
    EXPECT_EQ(e->numInputs, kIsInstrument ? 0 : 2);
    EXPECT_EQ(e->numOutputs, 2);
    EXPECT_EQ(e->uniqueID, kIsInstrument ? fourCharCode("KVDX") : fourCharCode("KVDQ"));
    // The number pins the byte order of fourCharCode: the first letter, K or 0x4B, is the highest
    // byte.
    EXPECT_EQ(e->uniqueID, kIsInstrument ? 0x4B564458 : 0x4B564451);
    EXPECT_EQ(e->version, 1);
    EXPECT_NE(e->flags & effFlagsCanReplacing, 0);
    EXPECT_EQ((e->flags & effFlagsIsSynth) != 0, kIsInstrument);
    EXPECT_EQ(e->flags & effFlagsProgramChunks, 0);
    EXPECT_EQ(e->flags & effFlagsHasEditor, 0);  // no editor factory given
    EXPECT_EQ(engine->getSampleRate(), 44100.0f);
    EXPECT_EQ(engine->getBlockSize(), 1024);
    // The final resume asked the host for MIDI in both editions.
    EXPECT_EQ(scoped.host.wantMidiCalls, 1);
}

TEST(Construction, StartsOnProgramZeroWithNothingSounding) {
    auto engine = makeEngine();
    EXPECT_EQ(engine->getProgram(), 0);
    char name[64];
    engine->getProgramName(name);
    EXPECT_STREQ(name, kIsInstrument ? "SYN sunrise" : "FIL Lowpass");
    EXPECT_EQ(engine->getParameter(kFilterType), kIsInstrument ? 0.0799999982f : 0.0299999993f);
    // The live values must equal the program's exactly, so they are taken over at once and do not
    // glide there.
    for (int32_t i = 0; i < kNumParams; ++i) EXPECT_EQ(engine->liveParams[i], engine->programs[0].values[i]) << i;
    for (float level : engine->oscillators.noteLevel) EXPECT_EQ(level, 0.0f);
    EXPECT_FALSE(engine->asleep);
    EXPECT_EQ(engine->lastVelocity, 0.0f);
    EXPECT_EQ(engine->delayInputGate, 0.0f);
    EXPECT_EQ(engine->midiLearnParam, -1);
    EXPECT_EQ(engine->controlCarry, 0);
    // No filter kernel is chosen yet, although the filter type parameter already has its program's
    // value.
    EXPECT_EQ(engine->kernel1, &dsp::calcNone);
    EXPECT_EQ(engine->kernel2, &dsp::calcNone);
    EXPECT_EQ(engine->modInputGain, 1.0f);
    EXPECT_EQ(engine->modCutoff1, engine->liveParams[kCutoff]);
    EXPECT_EQ(engine->smoothedParams[kSmoothLfo2f], engine->liveParams[kLfo2f]);
    if constexpr (kIsInstrument) {
        EXPECT_EQ(engine->pitchBendFactor, 1.0f);
        // The increment is in cycles per sample, so multiplying by the sample rate gives hertz.
        // MIDI note 69 is expected near 442.6 Hz, not at the usual 440.
        EXPECT_NEAR(44100.0f * engine->oscillators.noteIncrement[69], 442.6f, 0.1f);
    }
}

TEST(Construction, EveryProgramHoldsItsFactoryPreset) {
    auto engine = makeEngine();
    const FactoryPresetRecord* presets = Traits::factoryPresets();
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        EXPECT_STREQ(engine->programs[p].name, presets[p].name) << p;
        // Comparing bytes is stricter than comparing floats: it tells 0 from -0 and lets no
        // rounding pass.
        EXPECT_EQ(std::memcmp(engine->programs[p].values, presets[p].values, sizeof(float) * kNumParams), 0) << p;
    }
}

TEST(Identity, StringsVersionCategoryAndCapabilities) {
    auto engine = makeEngine();
    char text[256];
    EXPECT_TRUE(engine->getEffectName(text));
    EXPECT_STREQ(text, "Cordane3");
    EXPECT_TRUE(engine->getProductString(text));
    EXPECT_STREQ(text, "Cordane3");
    EXPECT_TRUE(engine->getVendorString(text));
    EXPECT_NE(std::strstr(text, ".example"), nullptr);
    EXPECT_EQ(engine->getVendorVersion(), 1000);
    EXPECT_EQ(engine->getPlugCategory(), kPlugCategEffect);

    struct Case {
        const char* text;
        int32_t answer;
    };
    // The match must be exact. A missing final letter, a trailing space and the empty string each
    // get -1, as does sendVstEvents, which names the opposite direction.
    const Case cases[] = {
        {"receiveVstEvents", 1},   {"receiveVstMidiEvent", 1},  {"midiProgramNames", 1},
        {"receiveVstTimeInfo", 1}, {"receiveVstEvent", -1},     {"", -1},
        {"sendVstEvents", -1},     {"receiveVstTimeInfo ", -1},
    };
    for (const Case& c : cases) {
        // The query is copied into a writable buffer, as canDo takes a plain char pointer.
        std::strcpy(text, c.text);
        EXPECT_EQ(engine->canDo(text), c.answer) << '"' << c.text << '"';
    }
}

TEST(Identity, VendorRequestsWithoutAnEditorAnswerZero) {
    // The editor's picture and scripted sessions need an editor that takes
    // them; an engine without an editor, and every request it does not know,
    // answer 0.
    auto engine = makeEngine();
    AEffect* e = engine->getAeffect();
    char path[] = "/nonexistent/picture.png";
    ScriptMouseEvent mouse{0, 10, 10, 1};
    int32_t heights[kScriptResponseColumns] = {};
    struct Case {
        int32_t index;
        intptr_t value;
        void* ptr;
    };
    // The first request is complete and fails only for want of an editor; the next three each
    // spoil one part of it, the pointer, the value or the index. The last two are the mouse and
    // response requests with valid memory behind them.
    const Case cases[] = {
        {kVendorCordane, kVendorSaveEditorImage, path},
        {kVendorCordane, kVendorSaveEditorImage, nullptr},
        {kVendorCordane, 0, path},
        {0, kVendorSaveEditorImage, path},
        {kVendorCordane, kVendorEditorMouse, &mouse},
        {kVendorCordane, kVendorEditorResponse, heights},
    };
    for (const Case& c : cases) {
        // The calls go through the dispatcher of the AEffect, the way a host reaches the engine.
        EXPECT_EQ(e->dispatcher(e, effVendorSpecific, c.index, c.value, c.ptr, 0.0f), 0) << c.index << " " << c.value;
    }
}

TEST(HostTime, WithoutARecordTempoIs120AndPositionZero) {
    ScopedHost scoped;
    auto engine = makeEngine();
    EXPECT_EQ(engine->getBPM(), 120.0f);
    EXPECT_EQ(engine->getSyncPos(), 0.0);
    EXPECT_TRUE(engine->getPlayerStatus());
    // The echo is sized from 120 BPM: "BPM x1" is one beat, 22050 samples.
    engine->setParameter(kDelaySync, 0.08f);
    // resetVariables sets the current length as well as the target, so both can be compared
    // without running the glide.
    engine->resetVariables();
    EXPECT_EQ(engine->echo.delayTargetLength, 22050.0f);
    EXPECT_EQ(engine->echo.delayLength, 22050.0f);
}

TEST(HostTime, TheRecordsFieldsAreUsedWhereItsFlagsSayTheyAreValid) {
    ScopedHost scoped;
    auto engine = makeEngine();
    scoped.host.setTempo(90.0, 12.5, false);
    EXPECT_EQ(engine->getBPM(), 90.0f);
    EXPECT_EQ(engine->getSyncPos(), 12.5);
    // Only the flags are cleared. The record still holds 90 BPM and position 12.5, so the defaults
    // below can come only from the flags being checked.
    scoped.host.time.flags = 0;
    EXPECT_EQ(engine->getBPM(), 120.0f);
    EXPECT_EQ(engine->getSyncPos(), 0.0);
    EXPECT_FALSE(engine->getPlayerStatus());  // the transport flag is itself the field
}

// A tempo that is no positive float and a position beyond the float range
// say nothing the sound path can follow: the values without a record stand.
TEST(HostTime, FieldsThatAreNoUsableNumberCountAsMissing) {
    ScopedHost scoped;
    auto engine = makeEngine();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Two kinds of value look usable as doubles but not as floats: 1e-300 turns into 0, and 1e39
    // and DBL_MAX exceed the largest float, about 3.4e38.
    for (double tempo : {0.0, -120.0, 1e-300, nan, inf, -inf, DBL_MAX, 1e39}) {
        scoped.host.setTempo(tempo, 0.0);
        EXPECT_EQ(engine->getBPM(), 120.0f) << tempo;
    }
    // This tempo is absurd but still fits a float, so it is passed on: the test is for a usable
    // number, not a musical one.
    scoped.host.setTempo(3.0e38, 0.0);
    EXPECT_EQ(engine->getBPM(), 3.0e38f);
    for (double ppq : {nan, inf, -inf, 1e39, -DBL_MAX}) {
        scoped.host.setTempo(120.0, ppq);
        EXPECT_EQ(engine->getSyncPos(), 0.0) << ppq;
    }
    // Unlike a tempo, a position may be negative.
    scoped.host.setTempo(120.0, -3.5);
    EXPECT_EQ(engine->getSyncPos(), -3.5);
}

TEST(HostTime, EchoLengthCapsAtTheLineLength) {
    ScopedHost scoped;
    auto engine = makeEngine();
    // At 30 BPM a beat lasts 2 seconds, so four beats would need 352800 samples at 44100 Hz, more
    // than the cap of 262143.
    scoped.host.setTempo(30.0);
    engine->setParameter(kDelaySync, 0.12f);  // "BPM x0.25", four beats
    engine->resetVariables();
    EXPECT_EQ(engine->echo.delayTargetLength, 262143.0f);
    // Tempos of 0 and NaN are no tempo: four beats at 120.
    scoped.host.setTempo(0.0);
    engine->resetVariables();
    EXPECT_EQ(engine->echo.delayTargetLength, 88200.0f);
    scoped.host.setTempo(std::numeric_limits<double>::quiet_NaN());
    engine->resetVariables();
    EXPECT_EQ(engine->echo.delayTargetLength, 88200.0f);
}

TEST(Lifecycle, SuspendClearsVoicesAndResetsTheSoundPath) {
    auto engine = makeEngine();
    // Every field gets a value that differs from its reset state, so that a suspend which skipped
    // one would be noticed.
    engine->oscillators.noteLevel[60] = 0.05f;
    engine->lastVelocity = 0.5f;
    engine->asleep = true;
    engine->echo.delayLine[1][5] = 1.0f;
    engine->limiter.limiterEnvelope = 0.25f;
    engine->suspend();
    EXPECT_EQ(engine->echo.delayLine[1][5], 0.0f);
    EXPECT_EQ(engine->limiter.limiterEnvelope, 0.25f);  // survives suspend
    // The note levels, last velocity and sleep flag are checked for the instrument only; nothing
    // is asserted about them in the effect edition.
    if constexpr (kIsInstrument) {
        EXPECT_EQ(engine->oscillators.noteLevel[60], 0.0f);
        EXPECT_EQ(engine->lastVelocity, 0.0f);
        EXPECT_FALSE(engine->asleep);
    }
}

// Construction leaves the echo lines and the filter blocks unset (here made
// NaN, as unset memory may be). Whichever comes first prepares them: resume,
// or the first block of a host that renders without resuming; no piece of
// that block meets a value that is not finite (a recovery would have put the
// echo's write position back). Once prepared, a later resume keeps what the
// sound path wrote.
TEST(Lifecycle, TheLinesArePreparedBeforeTheFirstBlock) {
    for (const bool resumed : {true, false}) {
        ScopedHost scoped;
        // The constructor is called directly, since the test itself decides whether resume runs
        // before the first block.
        auto engine = std::make_unique<VornAudio>(&testsupport::ScriptedHost::callback);
        for (auto& line : engine->echo.delayLine)
            for (float& v : line) v = std::numeric_limits<float>::quiet_NaN();
        for (auto& block : engine->filterState)
            for (float& v : block) v = std::numeric_limits<float>::quiet_NaN();
        // The send must be above 0.01, or the echo passes would not run and the write position
        // would stay at 0.
        engine->setParameter(kDelaySend, 0.8f);
        if (resumed) engine->resume();
        std::vector<float> left(512, 0.25f), right(512, -0.25f);
        // Input and output share the same buffers, so the block is also rendered in place.
        float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {left.data(), right.data()};
        engine->processReplacing(inputs, outputs, 512);
        EXPECT_EQ(engine->echo.delayWriteIndex, 512) << (resumed ? "resumed" : "not resumed");
        bool linesFinite = true;
        for (const auto& line : engine->echo.delayLine)
            for (const float v : line) linesFinite = linesFinite && std::isfinite(v);
        EXPECT_TRUE(linesFinite) << (resumed ? "resumed" : "not resumed");
        // The mark is written after the lines were prepared; a second clearing in resume would
        // wipe it.
        engine->echo.delayLine[0][7] = 0.5f;
        engine->resume();
        EXPECT_EQ(engine->echo.delayLine[0][7], 0.5f);
    }
}

TEST(Lifecycle, PluginPathNamesTheSettingsFolder) {
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    // The old value is copied because setenv may invalidate the pointer that getenv returned.
    const std::string previous = saved != nullptr ? saved : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cordane-settings-test", 1);
    auto engine = makeEngine();
    if (saved != nullptr)
        setenv("XDG_CONFIG_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // The variable has already been restored here, so the expected path shows that the engine
    // fixed its folder during construction and does not read the environment again.
    char text[kPluginPathSize];
    engine->getPluginPath(text);
    EXPECT_STREQ(text, "/tmp/cordane-settings-test/Cordane3/");
    // The path is longer than this buffer and must be cut to 7 characters plus the terminating
    // zero.
    char small[8];
    engine->getPluginPath(small, sizeof small);
    EXPECT_EQ(std::strlen(small), 7u);
}

}  // namespace

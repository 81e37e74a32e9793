// The engine's calls to its host on the Audio Unit face: the time record
// from the render time stamp and the host's callbacks, the product text,
// capabilities, and automation and edit gestures as listener notifications.
// The engine is reached as the unit's view reaches it (its private property).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AuTestSupport.h"
#include "support/ProcessName.h"

using autest::EachProduct;

namespace {

// Host callbacks whose answers a test sets, counting their calls.
struct ScriptedCallbacks {
    // The defaults below make calls succeed with values unlike the record's own 120 BPM and
    // position 0, so a scripted answer can be told from one that was never fetched.
    OSStatus beatResult = noErr;
    Float64 beat = 3.5, tempo = 97.0;
    int beatCalls = 0;
    OSStatus musicalResult = noErr;
    UInt32 toNextBeat = 77;
    // A fraction this close to 7 separates truncation, which gives 6, from rounding, which would
    // give 7.
    Float32 numerator = 6.9f;
    UInt32 denominator = 8;
    Float64 downbeat = 12.0;
    int musicalCalls = 0;
    OSStatus transportResult = noErr;
    Boolean playing = true, changed = false, cycling = true;
    Float64 cycleStart = 4.0, cycleEnd = 8.0;
    int transportCalls = 0;

    // self is the address of the test's ScriptedCallbacks, which install() hands over as the user
    // data. The outputs are written whatever beatResult says, so a test can see whether values
    // from a failed call are taken. They are written without a null check, so the caller must pass
    // both pointers.
    static OSStatus beatAndTempo(void* self, Float64* beat, Float64* tempo) {
        auto* s = static_cast<ScriptedCallbacks*>(self);
        ++s->beatCalls;
        *beat = s->beat;
        *tempo = s->tempo;
        return s->beatResult;
    }
    static OSStatus musicalTime(void* self, UInt32* toNextBeat, Float32* numerator, UInt32* denominator,
                                Float64* downbeat) {
        auto* s = static_cast<ScriptedCallbacks*>(self);
        ++s->musicalCalls;
        *toNextBeat = s->toNextBeat;
        *numerator = s->numerator;
        *denominator = s->denominator;
        *downbeat = s->downbeat;
        return s->musicalResult;
    }
    // The sample position is not scriptable and stays 0. The record's samplePos is tested through
    // the render time stamp instead.
    static OSStatus transport(void* self, Boolean* playing, Boolean* changed, Float64* sample, Boolean* cycling,
                              Float64* start, Float64* end) {
        auto* s = static_cast<ScriptedCallbacks*>(self);
        ++s->transportCalls;
        *playing = s->playing;
        *changed = s->changed;
        *sample = 0.0;
        *cycling = s->cycling;
        *start = s->cycleStart;
        *end = s->cycleEnd;
        return s->transportResult;
    }
};

// The flags decided by the transport callback, as one mask: comparing under it checks that the
// expected bits are set and that the others are clear.
constexpr int32_t kTransportBits = kVstTransportChanged | kVstTransportPlaying | kVstTransportCycleActive;

using testsupport::ProcessName;

}  // namespace

// Each test gets an initialized unit at 48000 Hz, the engine inside it and a fresh script. Tests
// change the script, ask the engine for the time and compare the record it returns.
class HostCallbacks : public EachProduct {
protected:
    void SetUp() override {
        unit = autest::preparedUnit(product(), 48000.0, 256);
        ASSERT_TRUE(unit);
        engine = autest::engineOf(*unit);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use engine
        // without checking it again.
        ASSERT_NE(engine, nullptr);
    }
    // Callbacks left out are passed as null, which is how a host tells a unit that it does not
    // offer them. The script is shared by address, so later changes to s take effect without
    // installing again.
    void install(bool beat, bool musical, bool transport) {
        const HostCallbackInfo info{&s, beat ? ScriptedCallbacks::beatAndTempo : nullptr,
                                    musical ? ScriptedCallbacks::musicalTime : nullptr,
                                    transport ? ScriptedCallbacks::transport : nullptr};
        ASSERT_EQ(unit->set(kAudioUnitProperty_HostCallbacks, kAudioUnitScope_Global, 0, info), noErr);
    }
    // The order of declaration ensures this: members are destroyed in reverse, so unit goes first.
    // With the two swapped, the unit would be left holding a pointer to a destroyed script.
    ScriptedCallbacks s;  // outlives the unit, which asks for the time until it goes
    std::unique_ptr<auhost::HostedUnit> unit;
    // Borrowed from the unit and of no use once the unit is gone.
    AudioEffectX* engine = nullptr;
};

TEST_P(HostCallbacks, WithoutHostCallbacks) {
    // A record comes back even with nothing to ask. It holds the default tempo and position and
    // the unit's own rate, but the requested flags stay clear, so a reader must go by the flags
    // and not by the values.
    const VstTimeInfo* t = engine->getTimeInfo(kVstTempoValid | kVstPpqPosValid | kVstBarsValid | kVstTimeSigValid);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tempo, 120.0);
    EXPECT_EQ(t->ppqPos, 0.0);
    EXPECT_EQ(t->sampleRate, 48000.0);
    EXPECT_EQ(t->flags & (kVstTempoValid | kVstPpqPosValid | kVstBarsValid | kVstTimeSigValid | kTransportBits), 0);
}

TEST_P(HostCallbacks, TimeInformationFromEachCallback) {
    install(true, true, true);
    struct Case {
        const char* name;
        int32_t filter;
        OSStatus beatResult;
        // Running totals, since s is not reset between the rows.
        int beatCalls, musicalCalls;  // after the request
        double tempo, ppq;
        int32_t present, absent;  // flags set and flags clear
    };
    // The rows build on each other. The tempo row makes the first beat call, the position row
    // none, and the failing row the second, which clears both flags but keeps 97 and 3.5. The last
    // two rows make a musical call each and leave the beat count at 2, so the flags cleared before
    // stay clear in the bars row.
    const Case cases[] = {
        {"tempo", kVstTempoValid, noErr, 1, 0, 97.0, 3.5, kVstTempoValid | kVstPpqPosValid,
         kVstBarsValid | kVstTimeSigValid},
        // The position the last tempo request fetched, still marked valid.
        {"position alone: no beat call, the last position", kVstPpqPosValid, noErr, 1, 0, 97.0, 3.5,
         kVstTempoValid | kVstPpqPosValid, 0},
        {"beat call fails: values kept", kVstTempoValid, -1, 2, 0, 97.0, 3.5, 0, kVstTempoValid | kVstPpqPosValid},
        {"bars", kVstBarsValid, noErr, 2, 1, 97.0, 3.5, kVstBarsValid | kVstTimeSigValid, kVstTempoValid},
        {"time signature", kVstTimeSigValid, noErr, 2, 2, 97.0, 3.5, kVstBarsValid | kVstTimeSigValid, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.beatResult = c.beatResult;
        // The 55 stays in the script for the remaining rows. They still expect 97, because a
        // request for bars or time signature makes no beat call.
        if (c.beatResult != noErr) s.tempo = 55.0;  // would be taken if the error were ignored
        const VstTimeInfo* t = engine->getTimeInfo(c.filter);
        EXPECT_EQ(s.beatCalls, c.beatCalls);
        EXPECT_EQ(s.musicalCalls, c.musicalCalls);
        EXPECT_EQ(t->tempo, c.tempo);
        EXPECT_EQ(t->ppqPos, c.ppq);
        // Comparing with c.present itself demands the whole set of bits. A plain test for nonzero
        // would pass with just one of them.
        EXPECT_EQ(t->flags & c.present, c.present);
        EXPECT_EQ(t->flags & c.absent, 0);
    }
    const VstTimeInfo* t = engine->getTimeInfo(kVstBarsValid);
    EXPECT_EQ(t->samplesToNextClock, 77);
    EXPECT_EQ(t->timeSigNumerator, 6);  // truncated toward zero
    EXPECT_EQ(t->timeSigDenominator, 8);
    EXPECT_EQ(t->barStartPos, 12.0);
    s.musicalResult = -1;
    // The 1 is written by the failing call, so a record that still says 77 shows the answer was
    // discarded.
    s.toNextBeat = 1;
    t = engine->getTimeInfo(kVstBarsValid);
    EXPECT_EQ(t->flags & (kVstBarsValid | kVstTimeSigValid), 0);
    EXPECT_EQ(t->samplesToNextClock, 77);  // kept from the earlier call
}

TEST_P(HostCallbacks, TransportState) {
    // With the other two callbacks left out, the transport bits can come from this callback alone.
    install(false, false, true);
    struct Case {
        Boolean playing, changed, cycling;
        OSStatus result;
        int32_t bits;
    };
    // The last row scripts the three states as true but lets the call fail, and expects no bit at
    // all: a failed answer must not be taken.
    for (const Case c : {Case{true, false, true, noErr, kVstTransportPlaying | kVstTransportCycleActive},
                         Case{true, true, false, noErr, kVstTransportPlaying | kVstTransportChanged},
                         Case{false, false, false, noErr, 0}, Case{true, true, true, -1, 0}}) {
        SCOPED_TRACE(c.bits);
        s.playing = c.playing;
        s.changed = c.changed;
        s.cycling = c.cycling;
        s.transportResult = c.result;
        // Counted from here rather than from zero, so the check does not depend on how often the
        // unit asked earlier.
        const int before = s.transportCalls;
        const VstTimeInfo* t = engine->getTimeInfo(0);  // asked whatever the filter
        EXPECT_EQ(s.transportCalls, before + 1);
        EXPECT_EQ(t->flags & kTransportBits, c.bits);
        // The cycle bounds are taken from a successful call even when cycling is false, as in the
        // second and third rows.
        if (c.result == noErr) {
            EXPECT_EQ(t->cycleStartPos, 4.0);
            EXPECT_EQ(t->cycleEndPos, 8.0);
        }
    }
    EXPECT_EQ(engine->getTimeInfo(0)->flags & kVstCyclePosValid, 0);
}

TEST_P(HostCallbacks, RenderTimeStamp) {
    if (unit->hasInput()) unit->setInput(std::vector<float>(256), std::vector<float>(256));
    // A reference to the stamp the coming renders use. What is set here lasts over several
    // renders, while the sample time moves on by the frames rendered, from 0 to 256.
    AudioTimeStamp& stamp = unit->nextTimeStamp();
    stamp.mHostTime = 123456789;
    stamp.mSMPTETime.mCounter = 4242;
    stamp.mFlags = kAudioTimeStampSampleTimeValid | kAudioTimeStampHostTimeValid | kAudioTimeStampSMPTETimeValid;
    float l[256], r[256];
    ASSERT_EQ(unit->render(256, l, r), noErr);  // this render's sample time is 0
    ASSERT_EQ(unit->render(256, l, r), noErr);  // and this one's 256
    // Asked outside a render, the engine still gets the stamp of the last one.
    const VstTimeInfo* t = engine->getTimeInfo(0);
    EXPECT_EQ(t->samplePos, 256.0);
    EXPECT_EQ(t->nanoSeconds, 123456789.0);
    EXPECT_EQ(t->smpteOffset, 4242);
    EXPECT_EQ(t->flags & (kVstNanosValid | kVstSmpteValid), kVstNanosValid | kVstSmpteValid);
    // Just the validity flags are withdrawn and the host time and SMPTE counter keep their values,
    // so the record has to follow the flags and not the presence of a number.
    stamp.mFlags = kAudioTimeStampSampleTimeValid;
    ASSERT_EQ(unit->render(256, l, r), noErr);
    EXPECT_EQ(engine->getTimeInfo(0)->flags & (kVstNanosValid | kVstSmpteValid), 0);
}

TEST_P(HostCallbacks, ProductTextCapabilitiesAndTheRest) {
    // The host function is called directly with the engine's own AEffect, which reaches opcodes
    // and arguments that the engine's wrapper methods do not offer.
    audioMasterCallback host = engine->getAudioMaster();
    ASSERT_NE(host, nullptr);
    struct Name {
        const char* process;
        const char* text;  // this program's bundle information gives version 7.2.1
    };
    // The text carries the process name and the major version alone, 7 from 7.2.1. "LOGIC Pro X"
    // is shortened to "Logic" while "Logic Pro" stays whole. The last name is not valid UTF-8, so
    // nothing stands in its place and two spaces meet.
    for (const Name n : {Name{"LOGIC Pro X", "Dravik Ostrane Logic 7"}, Name{"Logic Pro", "Dravik Ostrane Logic Pro 7"},
                         Name{"daw", "Dravik Ostrane daw 7"}, Name{"\xE9t\xE9", "Dravik Ostrane  7"}}) {
        SCOPED_TRACE(n.process);
        ProcessName renamed(n.process);
        // One byte beyond the longest product string leaves room for the terminator.
        char text[kVstMaxProductStrLen + 1] = {};
        EXPECT_EQ(host(engine->getAeffect(), audioMasterGetProductString, 0, 0, text, 0.0f), 1);
        EXPECT_STREQ(text, n.text);
    }
    EXPECT_EQ(host(engine->getAeffect(), audioMasterGetProductString, 0, 0, nullptr, 0.0f), 0);
    EXPECT_EQ(host(engine->getAeffect(), audioMasterUpdateDisplay, 0, 0, nullptr, 0.0f), 1);
    // The raw time and version opcodes answer 0 here, although getTimeInfo(0) returns a record in
    // the tests above and getMasterVersion() gives 10 below.
    for (int32_t opcode :
         {audioMasterGetTime, audioMasterWantMidi, audioMasterGetOutputLatency, audioMasterIdle, audioMasterVersion})
        EXPECT_EQ(host(engine->getAeffect(), opcode, 0, 0, nullptr, 0.0f), 0) << opcode;

    struct CanDo {
        const char* text;
        int32_t answer;
    };
    // The comparison is case-sensitive: "sizeWindow" is granted and "SizeWindow" is not.
    for (const CanDo c :
         {CanDo{"sendVstEvents", 1}, CanDo{"sendVstMidiEvent", 1}, CanDo{"sendVstTimeInfo", 1}, CanDo{"supplyIdle", 1},
          CanDo{"sizeWindow", 1}, CanDo{"SizeWindow", 0}, CanDo{"openFileSelector", 0}}) {
        // The literal is copied into a writable array because the VST SDK declares the parameter
        // as a plain char*.
        char text[64];
        std::strcpy(text, c.text);
        EXPECT_EQ(engine->canHostDo(text), c.answer) << c.text;
    }
    EXPECT_EQ(engine->getMasterVersion(), 10);
    EXPECT_EQ(engine->updateSampleRate(), 48000.0);
    EXPECT_EQ(engine->updateBlockSize(), 1024);  // the unit's own frames, not the host's slice
    // The host side does not format values. The five conversions leave the buffer alone, so the
    // text put in here must survive them.
    char text[16] = "as passed";
    engine->dB2string(0.5f, text, 8);
    engine->Hz2string(100.0f, text, 8);
    engine->ms2string(100.0f, text, 8);
    engine->float2string(0.5f, text, 8);
    engine->int2string(5, text, 8);
    EXPECT_STREQ(text, "as passed");
    EXPECT_TRUE(engine->sizeWindow(100, 50));  // without a view
}

TEST_P(HostCallbacks, AutomationAndGesturesWithoutAView) {
    auhost::ListenerRecorder listeners(unit->unit(), 48);
    // One call both changes the unit's parameter and tells its listeners, so the value is read
    // back before the notices are counted.
    engine->setParameterAutomated(6, 0.4f);
    EXPECT_EQ(unit->parameter(6), 0.4f);
    // AUParameterSet tells both listeners, then the value-change event both again.
    ASSERT_EQ(listeners.notices().size(), 4u);
    int fromParameterListener = 0;
    for (const auto& n : listeners.notices()) {
        EXPECT_EQ(n.type, kAudioUnitEvent_ParameterValueChange);
        EXPECT_EQ(n.parameter, 6u);
        EXPECT_EQ(n.value, 0.4f);
        fromParameterListener += n.fromParameterListener ? 1 : 0;
    }
    // Two notices from the parameter listener and two from the event listener make up the four.
    EXPECT_EQ(fromParameterListener, 2);

    listeners.clear();
    EXPECT_TRUE(engine->beginEdit(7));
    EXPECT_TRUE(engine->endEdit(7));
    // Without a view: a parameter notification, then the gesture, each time.
    std::vector<AudioUnitEventType> types;
    for (const auto& n : listeners.notices()) {
        EXPECT_EQ(n.parameter, 7u);
        // A value change reaches both listeners. Leaving out the parameter listener's copy keeps
        // one entry per event, so the list below shows the order of events and not the number of
        // listeners.
        if (!n.fromParameterListener || n.type != kAudioUnitEvent_ParameterValueChange) types.push_back(n.type);
    }
    EXPECT_EQ(types, (std::vector<AudioUnitEventType>{
                         kAudioUnitEvent_ParameterValueChange, kAudioUnitEvent_BeginParameterChangeGesture,
                         kAudioUnitEvent_ParameterValueChange, kAudioUnitEvent_EndParameterChangeGesture}));
    listeners.clear();
    // A negative index is accepted with the same true result but names no parameter, so no
    // listener may hear of it.
    EXPECT_TRUE(engine->beginEdit(-1));
    EXPECT_TRUE(engine->endEdit(-1));
    EXPECT_TRUE(listeners.notices().empty());
}

INSTANTIATE_FOR_EACH_PRODUCT(HostCallbacks);

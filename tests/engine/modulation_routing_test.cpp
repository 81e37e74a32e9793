// Routing of the four modulation sources: which accumulator every entry of
// every destination list moves, the cubic send law, the clamps, and the order
// in which the sources see each other's contributions.

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <vector>

#include "editions/Edition.h"
#include "engine/dsp/DspRandom.h"
#include "engine/dsp/Lfo.h"
#include "engine/modulation_harness.h"

namespace {

using modtest::entry;

// Each test sets up an engine without a host, gives its modulation sources known values, calls
// modulation() directly and compares the resulting accumulators with hand-computed numbers. For
// the destination tables, routedEngine() routes one source at a time, and checkTable() starts from
// the resting value of every accumulator, applies the moves listed for that entry and compares
// them all, so a stray move fails as well as a missing one. The later tests cover the send law,
// the clamps and the order within a tick: LFO1 runs before LFO2, so a contribution to a send that
// has already been used waits for the next tick. The order of this enum is shared by the name
// table and the array of expected values, and Count must stay last.
enum class Acc {
    Cutoff1,
    Cutoff2,
    Reso1,
    Reso2,
    Volume,
    Drive,
    DelayTime,
    Pan,
    InputL,
    InputR,
    Lfo1Rate,
    Lfo2Rate,
    Lfo1Send,
    Lfo2Send,
    InputGain,
    Count,
};
constexpr int kAccCount = static_cast<int>(Acc::Count);
// In the order of Acc, which indexes it in the failure messages.
const char* const kAccNames[kAccCount] = {"modCutoff1",  "modCutoff2",   "modReso1",    "modReso2",    "modVolume",
                                          "modDrive",    "modDelayTime", "modPan",      "modInputL",   "modInputR",
                                          "modLfo1Rate", "modLfo2Rate",  "modLfo1Send", "modLfo2Send", "modInputGain"};

// InputGain is answered by the default branch, so a new enumerator needs a case of its own or it
// would read modInputGain.
float accumulator(VornAudio& e, Acc a) {
    switch (a) {
        case Acc::Cutoff1:
            return e.modCutoff1;
        case Acc::Cutoff2:
            return e.modCutoff2;
        case Acc::Reso1:
            return e.modReso1;
        case Acc::Reso2:
            return e.modReso2;
        case Acc::Volume:
            return e.modVolume;
        case Acc::Drive:
            return e.modDrive;
        case Acc::DelayTime:
            return e.modDelayTime;
        case Acc::Pan:
            return e.modPan;
        case Acc::InputL:
            return e.modInputL;
        case Acc::InputR:
            return e.modInputR;
        case Acc::Lfo1Rate:
            return e.modLfo1Rate;
        case Acc::Lfo2Rate:
            return e.modLfo2Rate;
        case Acc::Lfo1Send:
            return e.modLfo1Send;
        case Acc::Lfo2Send:
            return e.modLfo2Send;
        default:
            return e.modInputGain;
    }
}

// Every source below sends with level 0.75 (c = 0.125) a value of exactly 1,
// so a destination moves by m = 0.125 or m - h = 0.0625, or by the factor
// 1 + 2 (m - h) = 1.125. The injected input terms end scaled by 0.0625 (the
// instrument's velocity is 1).
constexpr float kM = 0.125f;
// h is half of c, so m - h = c x (value - 0.5), here 0.125 x 0.5. A source at 0.5 therefore leaves
// such a destination where it is, and one at 0 pulls it down by as much as one at 1 pushes it up.
constexpr float kCentred = 0.0625f;
constexpr float kFactor = 1.125f;
constexpr float kInput = kCentred * 0.0625f;

enum class Kind { Add, Mul };
// One expected change of one accumulator: an offset for Add, a factor on the resting value for
// Mul.
struct Move {
    Acc acc;
    Kind kind;
    float amount;
};
// A list entry and everything it may move; empty moves mean that every accumulator must stay at
// rest.
struct Row {
    int32_t index;
    std::vector<Move> moves;
};

Move add(Acc a, float v) { return {a, Kind::Add, v}; }
Move mul(Acc a, float v) { return {a, Kind::Mul, v}; }

enum class Src { Lfo1, Lfo2, Step, Env };

// The eight filter entries 1..8, shared by all four lists.
std::vector<Row> filterRows() {
    // Filter entries add the full m without centring, so a source at 0 leaves the filter at its
    // own setting. Entries 4 and 8 drive the two filters apart by equal amounts.
    return {
        {1, {add(Acc::Cutoff1, kM)}},
        {2, {add(Acc::Cutoff2, kM)}},
        {3, {add(Acc::Cutoff1, kM), add(Acc::Cutoff2, kM)}},
        {4, {add(Acc::Cutoff1, kM), add(Acc::Cutoff2, -kM)}},
        {5, {add(Acc::Reso1, kM)}},
        {6, {add(Acc::Reso2, kM)}},
        {7, {add(Acc::Reso1, kM), add(Acc::Reso2, kM)}},
        {8, {add(Acc::Reso1, kM), add(Acc::Reso2, -kM)}},
    };
}

// Takes the first list by value, so the rows are appended to a copy and the shared filter rows can
// be reused for each source.
std::vector<Row> plus(std::vector<Row> a, std::initializer_list<Row> b) {
    a.insert(a.end(), b);
    return a;
}

// Sets up one source routed to `index` with send 0.75 and value 1: LFOs free
// running at rate 0 stand at phase 0 where "Square" is 1; the sequencer's
// "Sharpest" with every step on is 1; the envelope sends 10 x 0.1.
std::unique_ptr<VornAudio> routedEngine(Src src, int32_t index) {
    auto e = modtest::makeEngine();
    // With every step on, the sequencer's value does not depend on which step the tick lands on.
    for (int32_t i = 0; i < kNumSteps; ++i) e->setParameter(kStep1 + i, 1.0f);
    e->setParameter(kLfo1Shape, entry(dsp::kLfoSquare));
    e->setParameter(kLfo2Shape, entry(dsp::kLfoSquare));
    e->setParameter(kLfo1Send, 0.75f);
    e->setParameter(kLfo2Send, 0.75f);
    e->setParameter(kStepShape, entry(dsp::kStepSharpest));
    e->setParameter(kStepSync, entry(10));
    e->setParameter(kStepSend, 0.75f);
    e->setParameter(kEnvSend, 0.75f);
    // Only the source under test gets a destination; the neutral patch leaves the other three
    // unrouted, so whatever moves comes from this one.
    const int32_t param = src == Src::Lfo1   ? kLfo1Dest
                          : src == Src::Lfo2 ? kLfo2Dest
                          : src == Src::Step ? kStepDest
                                             : kEnvDest;
    e->setParameter(param, entry(index));
    // The direct writes to the engine's state follow the reset, so that it cannot undo them.
    e->resetVariables();
    e->modLfo1Send = 0.75f;  // as a previous tick would have left them
    e->modLfo2Send = 0.75f;
    e->envelope.envLevel = 0.1f;
    if constexpr (kIsInstrument) e->lastVelocity = 1.0f;
    return e;
}

void checkTable(Src src, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "destination index " << row.index);
        auto e = routedEngine(src, row.index);
        // modulation() is called here without the engine's audio call around it, so the test binds
        // the engine's dspRandom itself. The binding is declared after the engine and so ends
        // before the engine is destroyed.
        dsp::ScopedRandomBinding bind(e->dspRandom);
        e->modulation();

        // The amounts in the tables hold only for a source value of exactly 1, so this is checked
        // first; otherwise a wrong waveform would look like wrong routing. Entry 0 routes nowhere,
        // and its source value is left unchecked. A failed ASSERT leaves the function and skips
        // the remaining rows.
        if (row.index != 0) {
            const float value = src == Src::Lfo1   ? static_cast<float>(e->lfo1Value)
                                : src == Src::Lfo2 ? static_cast<float>(e->lfo2Value)
                                : src == Src::Step ? e->stepValue
                                                   : 10.0f * e->envelope.envLevel;
            ASSERT_EQ(value, 1.0f) << "source value";
        }

        // Read after the tick, so the expectations build on the same smoothed values that the
        // accumulators are compared with.
        const float* s = e->smoothedParams;
        // Resting values in the order of Acc. Volume and drive rest at the square of their
        // smoothed parameter, delay time and input gain at the neutral factor 1, pan at the centre
        // 0.5, the injected inputs at 0 and the sends at the raw parameter 0.75.
        float expected[kAccCount] = {
            s[kSmoothCutoff],
            s[kSmoothCutoff2],
            s[kSmoothReso],
            s[kSmoothReso2],
            s[kSmoothVolume] * s[kSmoothVolume],
            s[kSmoothDrive] * s[kSmoothDrive],
            1.0f,
            0.5f,
            0.0f,
            0.0f,
            s[kSmoothLfo1f],
            s[kSmoothLfo2f],
            0.75f,
            0.75f,
            1.0f,
        };
        for (const Move& mv : row.moves) {
            float& x = expected[static_cast<int>(mv.acc)];
            x = mv.kind == Kind::Add ? x + mv.amount : x * mv.amount;
        }
        for (int a = 0; a < kAccCount; ++a)
            EXPECT_FLOAT_EQ(accumulator(*e, static_cast<Acc>(a)), expected[a]) << kAccNames[a];
    }
}

TEST(DestinationTable, Lfo1) {
    // Entry 17 ("Lfo 2 send") feeds LFO2 within the tick, which consumes it
    // (see ModulationSends.Lfo1FeedsLfo2InTheSameTick); 18 and beyond route nowhere.
    // "Delaytime" multiplies for LFO1 only.
    checkTable(Src::Lfo1, plus(filterRows(), {
                                                 {0, {}},
                                                 {9, {mul(Acc::Volume, kFactor)}},
                                                 {10, {mul(Acc::Drive, kFactor)}},
                                                 {11, {mul(Acc::DelayTime, kFactor)}},
                                                 {12, {add(Acc::Pan, kCentred)}},
                                                 {13, {add(Acc::InputL, kInput)}},
                                                 {14, {add(Acc::InputR, kInput)}},
                                                 {15, {add(Acc::InputL, kInput), add(Acc::InputR, kInput)}},
                                                 {16, {add(Acc::Lfo2Rate, kM)}},
                                                 {17, {}},
                                                 {18, {}},
                                                 {99, {}},
                                             }));
}

// Differs from LFO1's list in entry 11, which adds to the delay time instead of multiplying it,
// and in 16 and 17, which point back at LFO1. The send in entry 17 is still visible after the
// tick, as 0.75 + 0.125 = 0.875, because LFO1 has already used its own send by then.
TEST(DestinationTable, Lfo2) {
    checkTable(Src::Lfo2, plus(filterRows(), {
                                                 {0, {}},
                                                 {9, {mul(Acc::Volume, kFactor)}},
                                                 {10, {mul(Acc::Drive, kFactor)}},
                                                 {11, {add(Acc::DelayTime, kCentred)}},
                                                 {12, {add(Acc::Pan, kCentred)}},
                                                 {13, {add(Acc::InputL, kInput)}},
                                                 {14, {add(Acc::InputR, kInput)}},
                                                 {15, {add(Acc::InputL, kInput), add(Acc::InputR, kInput)}},
                                                 {16, {add(Acc::Lfo1Rate, kM)}},
                                                 {17, {add(Acc::Lfo1Send, kM)}},
                                                 {18, {}},
                                                 {99, {}},
                                             }));
}

// The sequencer acts after both LFOs have taken their sends, so entries 17 and 19 remain visible
// until the next tick. Entry 20, the input gain, appears in this source's table alone.
TEST(DestinationTable, Sequencer) {
    checkTable(Src::Step, plus(filterRows(), {
                                                 {0, {}},
                                                 {9, {mul(Acc::Volume, kFactor)}},
                                                 {10, {mul(Acc::Drive, kFactor)}},
                                                 {11, {add(Acc::DelayTime, kCentred)}},
                                                 {12, {add(Acc::Pan, kCentred)}},
                                                 {13, {add(Acc::InputL, kInput)}},
                                                 {14, {add(Acc::InputR, kInput)}},
                                                 {15, {add(Acc::InputL, kInput), add(Acc::InputR, kInput)}},
                                                 {16, {add(Acc::Lfo1Rate, kM)}},
                                                 {17, {add(Acc::Lfo1Send, kM)}},
                                                 {18, {add(Acc::Lfo2Rate, kM)}},
                                                 {19, {add(Acc::Lfo2Send, kM)}},
                                                 {20, {mul(Acc::InputGain, kFactor)}},
                                                 {21, {}},
                                                 {99, {}},
                                             }));
}

// The same number can mean different destinations in different lists: 13 is the left input for the
// LFOs and the sequencer but LFO1's rate here. This list reaches neither the injected inputs nor
// the volume.
TEST(DestinationTable, Envelope) {
    // Entry 9 of the envelope's list is empty and routes nowhere.
    checkTable(Src::Env, plus(filterRows(), {
                                                {0, {}},
                                                {9, {}},
                                                {10, {mul(Acc::Drive, kFactor)}},
                                                {11, {add(Acc::DelayTime, kCentred)}},
                                                {12, {add(Acc::Pan, kCentred)}},
                                                {13, {add(Acc::Lfo1Rate, kM)}},
                                                {14, {add(Acc::Lfo2Rate, kM)}},
                                                {15, {add(Acc::Lfo1Send, kM)}},
                                                {16, {add(Acc::Lfo2Send, kM)}},
                                                {17, {}},
                                                {99, {}},
                                            }));
}

TEST(DestinationTable, NegativeAndNaNDestinationsRouteNowhere) {
    // Apart from -0.5, these cannot be converted to an int32_t by a plain cast, which C++ leaves
    // undefined for NaN and out-of-range values; the decoding has to cope before any table is
    // indexed.
    for (float value : {-0.5f, -1.0e30f, std::numeric_limits<float>::quiet_NaN(), 1.0e30f}) {
        SCOPED_TRACE(value);
        auto e = routedEngine(Src::Env, 0);
        dsp::ScopedRandomBinding bind(e->dspRandom);
        for (int32_t p : {kLfo1Dest, kLfo2Dest, kStepDest, kEnvDest}) e->setParameter(p, value);
        e->modulation();
        EXPECT_FLOAT_EQ(e->modCutoff1, e->smoothedParams[kSmoothCutoff]);
        EXPECT_FLOAT_EQ(e->modPan, 0.5f);
        EXPECT_FLOAT_EQ(e->modVolume, e->smoothedParams[kSmoothVolume] * e->smoothedParams[kSmoothVolume]);
        // The step index must stay within the sixteen steps even when the sequencer's destination
        // is meaningless.
        EXPECT_GE(e->currentStep, 0);
        EXPECT_LE(e->currentStep, 15);
    }
}

// The envelope sends 10 x envLevel, which reaches every value the clamps need.
TEST(ModulationSends, CubicLaw) {
    struct Case {
        float send;
        float c;
    };
    // c = (2 x send - 1)^3: 0.75 gives 0.5^3 = 0.125 and 0.25 gives -0.125. The centre 0.5 sends
    // nothing, and below it the source acts inverted.
    const Case cases[] = {{0.5f, 0.0f}, {0.0f, -1.0f}, {1.0f, 1.0f}, {0.75f, 0.125f}, {0.25f, -0.125f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.send);
        auto e = modtest::makeEngine();
        e->setParameter(kEnvDest, entry(1));  // f Filter 1
        e->setParameter(kEnvSend, k.send);
        // Kept small so the clamp stays out of the way: around the patch's cutoff of 0.5 the
        // result lies between 0.4 and 0.6.
        e->envelope.envLevel = 0.01f;  // source value 0.1
        e->modulation();
        EXPECT_NEAR(e->modCutoff1 - e->smoothedParams[kSmoothCutoff], 0.1f * k.c, 1e-6f);
    }
}

TEST(ModulationClamps, CutoffResoAndPanHeldToUnitRangeOthersFree) {
    // The clamped rows compare exactly, because an overshoot lands on the limit itself. Entries 4
    // and 8 show the two filters reaching opposite limits. The delay time rests at 1 and becomes 1
    // + 9.5 = 10.5 or 1 - 9.5 = -8.5, so modulation() lets it go negative.
    struct Case {
        int32_t dest;
        float send;
        Acc acc;
        float expected;
    };
    // envLevel 1 gives the source value 10: m = +-10, m - h = +-9.5.
    const Case cases[] = {
        {1, 1.0f, Acc::Cutoff1, 1.0f}, {1, 0.0f, Acc::Cutoff1, 0.0f},     {4, 1.0f, Acc::Cutoff1, 1.0f},
        {4, 1.0f, Acc::Cutoff2, 0.0f}, {7, 1.0f, Acc::Reso1, 1.0f},       {7, 1.0f, Acc::Reso2, 1.0f},
        {8, 0.0f, Acc::Reso1, 0.0f},   {8, 0.0f, Acc::Reso2, 1.0f},       {12, 1.0f, Acc::Pan, 1.0f},
        {12, 0.0f, Acc::Pan, 0.0f},    {11, 1.0f, Acc::DelayTime, 10.5f}, {11, 0.0f, Acc::DelayTime, -8.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "dest " << k.dest << " send " << k.send << " " << kAccNames[int(k.acc)]);
        auto e = modtest::makeEngine();
        e->setParameter(kEnvDest, entry(k.dest));
        e->setParameter(kEnvSend, k.send);
        e->envelope.envLevel = 1.0f;
        e->modulation();
        EXPECT_EQ(accumulator(*e, k.acc), k.expected);
    }
    // Drive is multiplied by 1 + 2 x 9.5 and not clamped.
    auto e = modtest::makeEngine();
    e->setParameter(kEnvDest, entry(10));
    e->setParameter(kEnvSend, 1.0f);
    e->envelope.envLevel = 1.0f;
    e->modulation();
    EXPECT_FLOAT_EQ(e->modDrive, 20.0f * e->smoothedParams[kSmoothDrive] * e->smoothedParams[kSmoothDrive]);
}

TEST(ModulationSends, Lfo1FeedsLfo2InTheSameTick) {
    auto e = routedEngine(Src::Lfo1, 17);  // LFO1 -> "Lfo 2 send"
    // routedEngine() gives both LFOs the square shape, value 1 and send 0.75 whichever one it
    // routes, so LFO2's move on the cutoff equals its c.
    e->setParameter(kLfo2Dest, entry(2));  // LFO2 -> "f Filter 2"
    dsp::ScopedRandomBinding bind(e->dspRandom);
    e->modulation();
    // LFO2 sends 0.75 + 0.125: c = (2 x 0.375)^3.
    EXPECT_FLOAT_EQ(e->modCutoff2, e->smoothedParams[kSmoothCutoff2] + 0.421875f);
    EXPECT_FLOAT_EQ(e->modLfo2Send, 0.75f);  // consumed, then the raw parameter
}

TEST(ModulationSends, Lfo2FeedsLfo1AtTheNextTick) {
    auto e = routedEngine(Src::Lfo2, 17);  // LFO2 -> "Lfo 1 send"
    e->setParameter(kLfo1Dest, entry(1));  // LFO1 -> "f Filter 1"
    dsp::ScopedRandomBinding bind(e->dspRandom);
    // LFO1 runs first and still sends at 0.75, so c = 0.125; LFO2 then raises the send to 0.875
    // for the next tick.
    e->modulation();
    EXPECT_FLOAT_EQ(e->modCutoff1, e->smoothedParams[kSmoothCutoff] + 0.125f);
    EXPECT_FLOAT_EQ(e->modLfo1Send, 0.875f);
    // LFO1 now takes the 0.875: (2 x 0.375)^3 = 0.421875. At rate 0 both LFOs stay at phase 0, so
    // their values are still 1.
    e->modulation();
    EXPECT_FLOAT_EQ(e->modCutoff1, e->smoothedParams[kSmoothCutoff] + 0.421875f);
}

TEST(ModulationSends, AnUnroutedLfoStillConsumesItsSend) {
    // LFO1 off for a long time with LFO1send 1: switched on, it sends at 1.
    auto e = routedEngine(Src::Lfo1, 0);
    e->setParameter(kLfo1Send, 1.0f);
    dsp::ScopedRandomBinding bind(e->dspRandom);
    // A stale send that the unrouted ticks must replace with the raw parameter. If it survived,
    // the first routed tick would use c = (-0.4)^3 = -0.064 and scale the volume by 0.936 instead
    // of 2.
    e->modLfo1Send = 0.3f;
    modtest::ticks(*e, 50);
    EXPECT_EQ(e->modLfo1Send, 1.0f);
    e->setParameter(kLfo1Dest, entry(9));  // Volume
    e->modulation();
    // Value 1 at send 1 doubles the volume.
    EXPECT_FLOAT_EQ(e->modVolume, 2.0f * e->smoothedParams[kSmoothVolume] * e->smoothedParams[kSmoothVolume]);
}

TEST(ModulationSends, LfoOutputExtremesOnVolume) {
    // Output 1 with send 1 doubles the volume, output 0 silences it.
    struct Case {
        int32_t shape;
        float factor;
    };
    // At phase 0 the square stands at 1 and the rising saw at 0, so with c = 1 the factor 1 + 2 x
    // (value - 0.5) gives 2 and 0.
    for (const Case& k : {Case{dsp::kLfoSquare, 2.0f}, Case{dsp::kLfoSawUp, 0.0f}}) {
        SCOPED_TRACE(k.shape);
        auto e = routedEngine(Src::Lfo1, 9);
        e->setParameter(kLfo1Shape, entry(k.shape));
        // Set on the accumulator because a tick uses the send left by the one before; a change to
        // kLfo1Send would reach the LFO only at the following tick.
        e->modLfo1Send = 1.0f;
        dsp::ScopedRandomBinding bind(e->dspRandom);
        e->modulation();
        EXPECT_FLOAT_EQ(e->modVolume, k.factor * e->smoothedParams[kSmoothVolume] * e->smoothedParams[kSmoothVolume]);
    }
}

TEST(ModulationEnvelope, CoefficientFollowsEnvtimeOnlyWhileRouted) {
    auto e = modtest::makeEngine();
    e->setParameter(kEnvDest, entry(1));
    e->setParameter(kEnvTime, 0.0f);
    e->modulation();
    // At envtime 0 the coefficient is 4.41 divided by the sample rate, which is 0.0001 at 44100
    // Hz; at envtime 1 it is about 242 divided by the rate.
    EXPECT_FLOAT_EQ(e->envelope.envCoef, 4.41f / 44100.0f);
    e->setParameter(kEnvTime, 1.0f);
    e->modulation();
    EXPECT_NEAR(e->envelope.envCoef * 44100.0f, 242.0f, 1.0f);
    const float held = e->envelope.envCoef;
    // The envelope is unrouted before its time changes, so the new time must not reach the
    // coefficient; the exact comparison below shows that the tick left it alone.
    e->setParameter(kEnvDest, 0.0f);
    e->setParameter(kEnvTime, 0.5f);
    e->modulation();
    EXPECT_EQ(e->envelope.envCoef, held);
}

}  // namespace

#pragma once
// The control-rate modulation sources' shapes and tables: the 15 LFO shapes,
// the 20 step-sequencer shapes, the tempo-sync tables and the shared random
// generator `randomfloat`. The stepping itself (phases, tempo, host position)
// belongs to the engine's control tick.
//
// Every function here runs on the audio thread inside the control tick
// (about 1200 calls per second per source); none allocates or locks. The
// random shapes draw from the DspRandomState bound to the calling thread.

#include <cstdint>

#include "engine/dsp/Finite.h"

namespace dsp {

// Running state of one LFO.
struct LfoState {
    double hostPos = 0.0;  // host position (quarter notes) at the last synced tick
    float beatPos = 0.0f;  // tempo-synced running position in beats
    float shapeState = 0.0f;  // held random value, pulse-width position or drift counter
    float prevPhase = 0.0f;  // phase at the previous LFOshape call
    float phase = 0.0f;  // 0 <= phase < 1

    void scan(FiniteScan& s) const {
        s(hostPos);
        s(beatPos);
        s(shapeState);
        s(prevPhase);
        s(phase);
    }
};

// Running state of the 16-step sequencer.
struct StepSeqState {
    double hostPos = 0.0;
    float beatPos = 0.0f;
    float envValue = 0.0f;  // decaying envelope or held random value
    float prevFrac = 0.0f;  // position inside the step at the previous tick

    void scan(FiniteScan& s) const {
        s(hostPos);
        s(beatPos);
        s(envValue);
        s(prevFrac);
    }
};

// LFOShapeList indices.
enum LfoShape : int32_t {
    kLfoTri = 0,
    kLfoTri90 = 1,
    kLfoSawUp = 2,
    kLfoSawDown = 3,
    kLfoSin = 4,
    kLfoCos = 5,
    kLfoSquare = 6,
    kLfoRandom = 7,
    kLfoRandSine = 8,
    kLfoImpulse = 9,
    kLfoNoise = 10,
    kLfoPwm = 11,
    kLfoLayer = 12,
    kLfoStrings = 13,
    kLfoOrgan = 14,
};
inline constexpr int32_t kNumLfoShapes = 15;

// StepShapeList indices.
enum StepShape : int32_t {
    kStepSharpest = 0,
    kStepSharp = 1,
    kStepSoft = 2,
    kStepSofter = 3,
    kStepSoftest = 4,
    kStepExpFastest = 5,  // listed as "Exp fastet"
    kStepExpFaster = 6,
    kStepExpFast = 7,
    kStepExpMed = 8,
    kStepExpSlow = 9,
    kStepExpSlower = 10,
    kStepExpSlowest = 11,
    kStepTriangle = 12,
    kStepRampUp = 13,
    kStepRampDown = 14,
    kStepPulse = 15,
    kStepRandom = 16,
    kStepDownfade1 = 17,
    kStepDownfade2 = 18,
    kStepDownfade3 = 19,
};
inline constexpr int32_t kNumStepShapes = 20;

// The unit triangle of the shapes "Tri" and "Tri 90" and of the pulse-width
// sweeps: 0 at phase 0, 1 at phase 0.5, back to 0 at phase 1.
inline float triangle(float p) { return p <= 0.5f ? 2.0f * p : 2.0f - 2.0f * p; }

// LFO cycles per beat for each LFOSyncList entry. Entry 0 ("none") marks a
// free-running LFO; entries 25..31 are unused and hold 0 (a synced LFO that
// stands at phase 0). Entries 8 and 10 are the six-digit decimals as stored.
inline constexpr float LFOSyncTabVals2[32] = {
    0.0f,          1.0f / 32.0f, 1.0f / 24.0f, 1.0f / 16.0f, 1.0f / 12.0f, 1.0f / 8.0f, 1.0f / 6.0f, 1.0f / 4.0f,
    0.333333f,     1.0f / 2.0f,  0.666666f,    0.75f,        1.0f,         1.5f,        2.0f,        3.0f,
    4.0f,          6.0f,         8.0f,         12.0f,        16.0f,        24.0f,       32.0f,       1.0f / 64.0f,
    1.0f / 128.0f, 0.0f,         0.0f,         0.0f,         0.0f,         0.0f,        0.0f,        0.0f,
};

// Sequencer pattern repetitions per beat for each StepSyncList entry; the "96"
// entry is 1/394 (not 1/384), as stored.
inline constexpr float LFOSyncTabVals3[25] = {
    1.0f / 32.0f,  1.0f / 24.0f,  1.0f / 16.0f,  1.0f / 12.0f,  1.0f / 8.0f,  1.0f / 6.0f,  1.0f / 4.0f,
    1.0f / 3.0f,   1.0f / 2.0f,   0.75f,         1.0f,          1.5f,         2.0f,         3.0f,
    4.0f,          6.0f,          8.0f,          1.0f / 48.0f,  1.0f / 64.0f, 1.0f / 96.0f, 1.0f / 128.0f,
    1.0f / 192.0f, 1.0f / 256.0f, 1.0f / 394.0f, 1.0f / 512.0f,
};

// Next value of the bound random sequence (see DspRandom.h): [-1, 1.00146).
// [audio thread]
float randomfloat();

// Value of LFO shape `shape` at phase p; updates *prevPhase and *shapeState.
// Shape indices outside 0..14 give 0 and still record the phase. [audio thread]
float LFOshape(float phase, int32_t shape, float* prevPhase, float* shapeState);

// LFO cycles per beat for an LFOSyncList index (0 = free running). Indices
// past the table read its last entry (0: the phase stands still), negative
// ones entry 0. [audio thread]
float lfoSyncCyclesPerBeat(int32_t syncIndex);

// Sequencer patterns per beat for a StepSyncList index, bounded likewise:
// past the table the last entry ("128"), negative entry 0. [audio thread]
float stepSyncPatternsPerBeat(int32_t syncIndex);

// Value of step shape `shape` for the current step d (0..15), position x in the
// step (0 <= x < 1) and the switches on[16] (0 or 1); updates seq.envValue
// (not prevFrac, which the caller stores after the call). Shape indices
// outside 0..19 give 0 and leave envValue alone; a step number outside 0..15
// is taken modulo 16, like the neighbours of a step. [audio thread]
float stepShapeValue(int32_t shape, int32_t d, float x, const float on[16], StepSeqState& seq);

}  // namespace dsp

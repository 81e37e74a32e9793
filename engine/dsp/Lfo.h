#pragma once
// The control-rate modulation sources' shapes and tables: the 15 LFO shapes,
// the 20 step-sequencer shapes, the tempo-sync tables and the shared random
// generator `randomfloat`. The stepping itself (phases, tempo, host position)
// belongs to the engine's control tick.

#include <cstdint>

namespace dsp {

// Running state of one LFO.
struct LfoState {
    double hostPos = 0.0;    // host position (quarter notes) at the last synced tick
    float beatPos = 0.0f;    // tempo-synced running position in beats
    float shapeState = 0.0f; // held random value, pulse-width position or drift counter
    float prevPhase = 0.0f;  // phase at the previous LFOshape call
    float phase = 0.0f;      // 0 <= phase < 1
};

// Running state of the 16-step sequencer.
struct StepSeqState {
    double hostPos = 0.0;
    float beatPos = 0.0f;
    float envValue = 0.0f;  // decaying envelope or held random value
    float prevFrac = 0.0f;  // position inside the step at the previous tick
};

// Next value of the bound random sequence (see DspRandom.h): [-1, 1.00146).
float randomfloat();

// Value of LFO shape `shape` at phase p; updates *prevPhase and *shapeState.
float LFOshape(float phase, int32_t shape, float* prevPhase, float* shapeState);

// LFO cycles per beat for an LFOSyncList index (0 = free running); indices
// outside the table are bounded, see the definition.
float lfoSyncCyclesPerBeat(int32_t syncIndex);

// Sequencer patterns per beat for a StepSyncList index, bounded likewise.
float stepSyncPatternsPerBeat(int32_t syncIndex);

// Value of step shape `shape` for the current step d (0..15), position x in the
// step (0 <= x < 1) and the switches on[16] (0 or 1); updates seq.envValue
// (not prevFrac, which the caller stores after the call).
float stepShapeValue(int32_t shape, int32_t d, float x, const float on[16], StepSeqState& seq);

}  // namespace dsp

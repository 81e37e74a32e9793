#pragma once
// Slot numbers of a FilterState, shared by the designer, the kernels and the
// two state routines: the header every design writes, then per kernel class
// its coefficient slots (written by the designer, copied to the right channel)
// and its running-state slots (written by the kernel, cleared on a type
// change). Integer quantities in slots are floats read back through
// truncToInt32; every delay-line index is masked with kLineMask, so no slot
// value can address memory outside its block.

#include <cstdint>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/filters/Filter.h"

namespace dsp::filterslot {

// ---- the header (slots 0-9, copied with every design) ----
inline constexpr int32_t kId = 0;  // internal design id as passed to the designer
inline constexpr int32_t kSampleRate = 1;  // Hz, as passed to the designer
inline constexpr int32_t kCutoff = 2;  // clamped to 0..1
inline constexpr int32_t kResonance = 3;  // clamped to 0..1
inline constexpr int32_t kClass = 8;  // KernelClass of the current design
inline constexpr int32_t kGain = 9;  // output gain (input gain for the state-variable class)
inline constexpr int32_t kHeaderLast = 9;

// The coefficient slots of the classes with eight (ladders, delay lines, FM).
inline constexpr int32_t kCoefFirst = 10;
inline constexpr int32_t kCoefLast = 17;
// Running state of every class but the biquads starts here.
inline constexpr int32_t kStateFirst = 20;

// The 32768-sample line of the delay, comb, resonator and FM kernels.
inline constexpr int32_t kLine = 40;
// The 32768-sample line of the diffuse delay.
inline constexpr int32_t kDiffuseLine = 4000;
inline constexpr int32_t kLineLength = 32768;
inline constexpr uint32_t kLineMask = 32767u;

// Classes 0-2: two direct-form sections. Each section's five coefficients
// c0..c4 (b0, b1, b2, -a1, -a2 over a0) and its three partial sums.
namespace biquad {
inline constexpr int32_t kCoefCount = 5;
inline constexpr int32_t kStage1 = 10;  // first section c0..c4: 10-14
inline constexpr int32_t kStage2 = 20;  // second section d0..d4: 20-24
inline constexpr int32_t kStateCount = 3;
inline constexpr int32_t kStage1State = 30;  // m30, m31, m32
inline constexpr int32_t kStage2State = 40;  // m40, m41, m42
}  // namespace biquad

// Class 3: the state-variable filters (the gain slot is the input gain).
namespace svf {
inline constexpr int32_t kFrequency = 10;  // frequency coefficient f
inline constexpr int32_t kDamping = 11;
inline constexpr int32_t kLowWeight = 12;  // weights of the three outputs in the mix
inline constexpr int32_t kBandWeight = 13;
inline constexpr int32_t kHighWeight = 14;
inline constexpr int32_t kLow = 20;
inline constexpr int32_t kBand = 21;
inline constexpr int32_t kHigh = 22;
inline constexpr int32_t kCoefLast = 14;
inline constexpr int32_t kStateLast = 22;
}  // namespace svf

// Classes 4, 5, 6 and 11: the crossfading delay-line kernels on line kLine.
namespace comb {
inline constexpr int32_t kTargetDelay = 10;  // samples
inline constexpr int32_t kPreviousDelay = 11;  // samples
inline constexpr int32_t kFadeLength = 12;  // samples of the glide from previous to target
inline constexpr int32_t kFadeCounter = 14;  // samples since the design
inline constexpr int32_t kFeedback = 15;
inline constexpr int32_t kWriteIndex = 20;
}  // namespace comb

// Class 7: the half-wave amplitude modulator.
namespace am {
inline constexpr int32_t kIncrement = 10;  // phase step per sample, in turns
inline constexpr int32_t kDepth = 11;
inline constexpr int32_t kPhase = 20;  // turns, 0..1
inline constexpr int32_t kCoefLast = 11;
}  // namespace am

// Class 8: the wave-table FM on line kLine, fed through a state-variable low-pass.
namespace fm {
inline constexpr int32_t kIncrement = 10;  // modulator phase step per sample, in turns
inline constexpr int32_t kDepth = 11;  // samples
inline constexpr int32_t kFeedCoef = 12;  // coefficient of the feed low-pass
inline constexpr int32_t kWaveRow = 13;  // FMWaveTab row
inline constexpr int32_t kWriteIndex = 20;
inline constexpr int32_t kPhase = 21;  // turns, 0..1
inline constexpr int32_t kPreviousDepth = 22;  // the depth the previous block ended with
inline constexpr int32_t kFeedLow = 30;
inline constexpr int32_t kFeedBand = 31;
inline constexpr int32_t kFeedHigh = 32;
}  // namespace fm

// Class 9: sample-and-hold of block means.
namespace resample {
inline constexpr int32_t kHoldLength = 10;  // N samples
inline constexpr int32_t kInverseHold = 11;  // 1 / N
inline constexpr int32_t kHeld = 20;
inline constexpr int32_t kSum = 21;
inline constexpr int32_t kCounter = 22;
inline constexpr int32_t kCoefLast = 11;
inline constexpr int32_t kStateLast = 22;
}  // namespace resample

// Classes 10, 13 and 14: the four-stage ladders. The analog ladder (14) uses
// no stage gain, gain or mix and adds its pole noise.
namespace ladder {
inline constexpr int32_t kStageGain = 10;  // g
inline constexpr int32_t kPole = 11;  // K
inline constexpr int32_t kFeedback = 12;  // resonance feedback k
inline constexpr int32_t kMix = 13;  // output weights of the stage input and stages 1..4: 13-17
inline constexpr int32_t kNoiseAmount = 13;  // analog ladder: drift of the pole
inline constexpr int32_t kStageInput = 20;
inline constexpr int32_t kStageOutput = 21;  // stages 1..4: 21-24
inline constexpr int32_t kPreviousInput = 30;  // previous inputs of stages 1..4: 30-33
inline constexpr int32_t kNoise = 40;  // analog ladder: the three noise filters, 40-42
inline constexpr int32_t kStateLast = 33;  // the noise filters are not cleared
}  // namespace ladder

// Class 12: the multi-tap reverb on line kDiffuseLine.
namespace diffuse {
inline constexpr int32_t kSize = 10;  // samples
inline constexpr int32_t kFeedback = 11;
inline constexpr int32_t kTapCount = 12;
inline constexpr int32_t kLevel = 13;
inline constexpr int32_t kDamping = 14;  // coefficient of the one-pole on the feedback
inline constexpr int32_t kCoefLast = 14;
inline constexpr int32_t kWriteIndex = 20;
inline constexpr int32_t kDampState = 21;
inline constexpr int32_t kTapTable = 30;  // tap offsets in samples: 30-59
inline constexpr int32_t kMaxTaps = 30;
}  // namespace diffuse

// The class held in the class slot (out-of-range and NaN values give -2^31).
inline int32_t kernelClassOf(const float* state) { return truncToInt32(state[kClass]); }

// Index of a line read `delay` samples behind write position `write`, wrapped
// into the line (unsigned arithmetic, so any integers are defined).
inline uint32_t lineIndex(int32_t write, int32_t delay) {
    return (static_cast<uint32_t>(write) - static_cast<uint32_t>(delay)) & kLineMask;
}

}  // namespace dsp::filterslot

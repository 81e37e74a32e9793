#pragma once
// Slot numbers of a FilterState shared by the designer, the kernels and the two
// state routines. Integer quantities in slots are floats read back through
// truncToInt32; every delay-line index is masked with kLineMask, so no slot
// value can address memory outside its block.

#include <cstdint>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/filters/Filter.h"

namespace dsp::filterslot {

inline constexpr int32_t kId = 0;          // internal design id as passed to the designer
inline constexpr int32_t kSampleRate = 1;  // Hz, as passed to the designer
inline constexpr int32_t kCutoff = 2;      // clamped to 0..1
inline constexpr int32_t kResonance = 3;   // clamped to 0..1
inline constexpr int32_t kClass = 8;       // KernelClass of the current design
inline constexpr int32_t kGain = 9;        // output gain (input gain for the state-variable class)

// The 32768-sample line of the delay, comb, resonator and FM kernels.
inline constexpr int32_t kLine = 40;
// The 32768-sample line of the diffuse delay.
inline constexpr int32_t kDiffuseLine = 4000;
inline constexpr int32_t kLineLength = 32768;
inline constexpr uint32_t kLineMask = 32767u;

// The diffuse delay's tap offsets live in slots 30..59.
inline constexpr int32_t kTapTable = 30;
inline constexpr int32_t kMaxTaps = 30;

// The class held in slot 8 (out-of-range and NaN values give -2^31).
inline int32_t kernelClassOf(const float* state) { return truncToInt32(state[kClass]); }

// Index of a line read `delay` samples behind write position `write`, wrapped
// into the line (unsigned arithmetic, so any integers are defined).
inline uint32_t lineIndex(int32_t write, int32_t delay) {
    return (static_cast<uint32_t>(write) - static_cast<uint32_t>(delay)) & kLineMask;
}

}  // namespace dsp::filterslot

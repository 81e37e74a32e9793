#pragma once
// The multi-mode filter's public face to the engine and the editor: the state
// block, the kernel type, the designer and the two state routines.
//
// A FilterState is one filter-channel instance: 65536 floats holding settings,
// coefficients, running state and delay memory at fixed slots. The designer
// writes a design into a block and returns the kernel that processes audio with
// it; integer quantities inside a block are floats read back by truncation.

#include <cstdint>

namespace dsp {

inline constexpr int32_t kFilterStateSize = 65536;

// Processes buffer[0 .. n-1] in place with the design held in `state`.
using FilterKernel = void (*)(float* buffer, int32_t n, float* state);

// The bypass kernel: leaves the buffer unchanged.
void calcNone(float* buffer, int32_t n, float* state);

// Designs filter `id` (an internal design number 0..83) at `sampleRate` Hz for a
// cutoff and resonance in 0..1 (clamped; NaN counts as 0) into `state` and
// returns its kernel; ids without a design return calcNone.
FilterKernel calcFilterCoefs(int32_t sampleRate, int32_t id, float cutoff, float resonance, float* state);

// Copies the design of src into dst, leaving dst's running state alone.
void copyFilterCoefs(const float* src, float* dst);

// Zeroes the running-state slots that the block's current kernel class uses.
void clearFilterState(float* state);

// The internal design selected by a FilterList entry (the list index of the
// Filtertype parameter). Indices outside the table are bounded, see the definition.
int32_t filterIdForListIndex(int32_t listIndex);

}  // namespace dsp

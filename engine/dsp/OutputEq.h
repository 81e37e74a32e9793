#pragma once
// The instrument's fixed output "loudness" EQ: per channel a +8 dB low shelf at
// 150 Hz and a +6 dB high shelf near 7 kHz.

#include <cstdint>

#include "engine/dsp/Finite.h"

namespace dsp {

inline constexpr int32_t kOutputEqSize = 36;

// The EQ's 36-float block holds four sections interleaved: entry q + k (q one
// of the quantities below, a multiple of 4) is quantity q of section k
// (k: 0 left low, 1 left high, 2 right low, 3 right high). The coefficients are
// rewritten at every host block; the section states carry across the blocks
// of one rate and start from rest when the rate changes (see loudness).
struct OutputEq {
    static constexpr int32_t kB0 = 0, kB1 = 4, kB2 = 8, kA1 = 12, kA2 = 16;  // coefficients over a0
    static constexpr int32_t kX1 = 20, kX2 = 24, kY1 = 28, kY2 = 32;  // previous inputs and outputs

    float block[kOutputEqSize] = {};
    // The rate the section states were made at (0 before the first block).
    float stateRate = 0.0f;

    // The four sections' states (the coefficients are rewritten every block).
    void scan(FiniteScan& s) const { s(block + kX1, kOutputEqSize - kX1); }
    // The states back to their start, 0; the coefficients stay.
    void clearStates() {
        for (int32_t i = kX1; i < kOutputEqSize; ++i) block[i] = 0.0f;
    }

    // Designs one shelving section (shelf 0 low, 1 high; cookbook shelves of
    // slope 1, gain in dB, corner frequency and sample rate in Hz, width
    // unused) into the coefficients of `section` (0..3). Another shelf or
    // section number leaves the block unchanged. [audio thread]
    void BiQuad_new_LD(int32_t shelf, float gainDb, float frequency, float sampleRate, float width, int32_t section);

    // Designs all four sections and filters left/right [0 .. n-1] in place:
    // each channel through its +8 dB low shelf at 150 Hz, then its +6 dB high
    // shelf at 7000 Hz (0.4 x sampleRate below 14000 Hz). A block at another
    // rate than the block before starts the sections from rest. [audio thread]
    void loudness(float* left, float* right, int32_t n, float sampleRate);
};

}  // namespace dsp

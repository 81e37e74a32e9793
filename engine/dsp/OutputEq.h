#pragma once
// The instrument's fixed output "loudness" EQ: per channel a +8 dB low shelf at
// 150 Hz and a +6 dB high shelf near 7 kHz. The 36-float block holds four
// sections interleaved: entry q * 4 + k is quantity q of section k
// (q: b0, b1, b2, a1, a2, x1, x2, y1, y2; k: 0 left low, 1 left high, 2 right low, 3 right high).

#include <cstdint>

namespace dsp {

inline constexpr int32_t kOutputEqSize = 36;

// Designs one shelving section (shelf 0 low, 1 high; cookbook shelves of slope
// 1, gain in dB, corner frequency and sample rate in Hz, width unused) into the
// coefficients of `section` (0..3). Another shelf or section number leaves the
// block unchanged. [audio thread]
void BiQuad_new_LD(float* eq, int32_t shelf, float gainDb, float frequency, float sampleRate, float width,
                   int32_t section);

// Designs all four sections and filters left/right [0 .. n-1] in place: each
// channel through its +8 dB low shelf at 150 Hz, then its +6 dB high shelf at
// 7000 Hz (0.4 x sampleRate below 14000 Hz). The section states carry across
// calls. [audio thread]
void loudness(float* eq, float* left, float* right, int32_t n, float sampleRate);

}  // namespace dsp

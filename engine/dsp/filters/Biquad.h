#pragma once
// One second-order section for the filter designer: a bilinear transform of an
// analog prototype, the frequency prewarped by a tangent or, for the cookbook
// designs, taken from the sine and cosine of the digital angle.

#include <cstdint>

namespace dsp {

// The section's prototype. Cutoff and resonance are in 0..1; the design
// frequency is fastExp((cutoff - 1) x 6) x 19845 Hz, limited to 0.0001..0.45 of
// the sample rate.
enum BiquadDesign : int32_t {
    kBiquadLowPass = 1,  // resonant low-pass, Q 0.75..112
    kBiquadHighPass = 2,  // resonant high-pass, Q 0.2..6.2
    kBiquadBandPass = 3,  // band-pass, peak gain Q, 2..0.1 octaves
    kBiquadNotch = 6,  // band-reject dip of 1/18
    kBiquadLowShelf = 7,  // low shelf, 0..+12 dB
    kBiquadHighShelf = 8,  // high shelf, 0..+12 dB
    kBiquadPeakQ4 = 9,  // peak, Q 4, gain 1..20
    kBiquadPeakQ10 = 10,  // peak, Q 10, gain 1..20
    kBiquadAllPass = 11,  // all-pass, 1..0.001 octaves
    kBiquadPeakQ1 = 12,  // peak, Q 1, gain 1..149
};

// Writes the five coefficients b0/a0, b1/a0, b2/a0, -a1/a0, -a2/a0 of a section
// of design `type` to c0..c4 (the feedback pair negated, so kernels add them).
// Reads and writes nothing else. A type that is not a BiquadDesign value writes
// the identity section (c0 = 1, the others 0).
// [any thread] pure function.
void _calcBiquadcoefs(int32_t type, float cutoff, float reso, float* c0, float* c1, float* c2, float* c3, float* c4,
                      int32_t sampleRate);

}  // namespace dsp

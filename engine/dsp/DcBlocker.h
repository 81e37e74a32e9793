#pragma once
// The DC blocker with its dither, in front of the filters: per channel a
// one-pole low-pass of the signal (its DC) is taken off, and a dither of
// -(u x 4.66e-15 - 0.00001), u the next draw of the engine's generator, is
// added with 0.000001 against denormal numbers. The coefficient is 10 /
// sample rate once the slow update has set it, and 0 (transparent) after a
// reset.

#include <cstdint>

#include "engine/dsp/Finite.h"

namespace dsp {

struct DcBlocker {
    float dcState[2] = {};  // left, right
    float dcCoef = 0.0f;
    // The generator's step n times over, s -> s x jumpMul + jumpAdd, for the
    // last n of process (0 until the first call).
    int32_t jumpSteps = 0;
    uint32_t jumpMul = 1u;
    uint32_t jumpAdd = 0u;

    // Both states and the coefficient 0.
    void reset() { *this = DcBlocker{}; }
    void scan(FiniteScan& s) const {
        s(dcState);
        s(dcCoef);
    }

    // The coefficient for a sample rate in Hz: (1 / rate) x 10.
    void setSampleRate(float sampleRate) { dcCoef = (1.0f / sampleRate) * 10.0f; }

    // Blocks and dithers all n left samples, then all n right samples, in
    // place, drawing one value of `seed` (the engine's generator) per sample
    // (the left channel the first n draws, the right channel the next n).
    // The two buffers must be distinct. [audio thread]
    void process(float* left, float* right, int32_t n, uint32_t& seed);
};

}  // namespace dsp

#pragma once
// The DC blocker with its dither, in front of the filters: per channel a
// one-pole low-pass of the signal (its DC) is taken off, and a dither of
// -(u x 4.66e-15 - 0.00001), u the next draw of the engine's generator, is
// added with 0.000001 against denormal numbers. The coefficient is 10 /
// sample rate once the slow update has set it, and 0 (transparent) after a
// reset.

#include <cstddef>
#include <cstdint>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/Finite.h"

namespace dsp {

// The blocker of one piece as a stage that feeds a two-channel filter run
// sample by sample (channel 0 left, channel 1 right): the same operations on
// the same draws as DcBlocker::process, each sample's just before the filter
// takes it, so that the blocker's chains overlap the filter's.
struct DcFeed {
    float k;
    float state[2];
    uint32_t seed[2];

    // One sample of channel C: the one-pole follower of its DC moves on, and
    // the sample comes out with the DC taken off and the next draw's dither added.
    template <size_t C>
    float next(float x) {
        state[C] = (1.0f - k) * state[C] + (x + 0.00001f) * k;
        seed[C] = lcgNext(seed[C]);
        const float u = static_cast<float>(seed[C]);
        return (((-state[C]) - (u * 4.66e-15f - 0.00001f)) + x) + 0.000001f;
    }
};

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

    // process as a feed of a filter run of n samples: feedFor starts it,
    // takeFeed keeps what the run left (states and generator).
    DcFeed feedFor(int32_t n, uint32_t seed);
    void takeFeed(const DcFeed& feed, uint32_t& seed);

private:
    // The generator n steps on.
    uint32_t jump(int32_t n, uint32_t seed);
};

}  // namespace dsp

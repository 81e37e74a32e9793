#pragma once
// The output limiter over each finished host block: a one-pole envelope of
// |left| + |right| (coefficient 3 / sample rate, plus 0.000001 per sample);
// from an envelope of 1 on, both samples are scaled by 0.7 / envelope + 0.3.
// The envelope follows the samples before the gain and carries from block to
// block; nothing resets it.

#include <cstdint>

#include "engine/dsp/Finite.h"

namespace dsp {

struct OutputLimiter {
    float limiterEnvelope = 0.0f;
    void scan(FiniteScan& s) const { s(limiterEnvelope); }

    // Limits left/right [0 .. n-1] in place; true when the limiter engaged on
    // any sample. [audio thread]
    bool process(float* left, float* right, int32_t n, float sampleRate);
};

}  // namespace dsp

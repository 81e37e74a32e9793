#pragma once
// The envelope follower, a modulation source: a one-pole follower of
// |left| + |right| + 0.000001 over the source signal, whose coefficient the
// control tick sets from Envtime while the follower has a destination.

#include <cstdint>

#include "engine/dsp/Finite.h"

namespace dsp {

struct EnvelopeFollower {
    float envCoef = 0.0f;
    float envLevel = 0.0f;

    // Coefficient and level 0.
    void reset() { *this = EnvelopeFollower{}; }
    void scan(FiniteScan& s) const {
        s(envCoef);
        s(envLevel);
    }

    // The coefficient for an Envtime value 0..1 at a sample rate in Hz:
    // 4.41 x fastExp(4 x Envtime) / rate. [audio thread]
    void setTime(float envTime, float sampleRate);

    // Follows left/right [0 .. n-1]. [audio thread]
    void follow(const float* left, const float* right, int32_t n);
};

}  // namespace dsp

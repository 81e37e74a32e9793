/*
 * Follows the summed level of both channels and turns them down by one shared gain, which keeps
 * the stereo balance.
 */
#include "engine/dsp/OutputLimiter.h"

#include <cmath>

namespace dsp {

bool OutputLimiter::process(float* left, float* right, int32_t n, float sampleRate) {
    const float k = (1.0f / sampleRate) * 3.0f;
    float envelope = limiterEnvelope;
    bool active = false;
    for (int32_t i = 0; i < n; ++i) {
        envelope = ((1.0f - k) * envelope + (std::fabs(left[i]) + std::fabs(right[i])) * k) + 0.000001f;
        if (envelope >= 1.0f) {
            active = true;
            // Gain is 1 at envelope 1, so limiting sets in without a jump; envelope 2 gives 0.65.
            const float gain = 0.7f / envelope + 0.3f;
            left[i] *= gain;
            right[i] *= gain;
        }
    }
    limiterEnvelope = envelope;
    return active;
}

}  // namespace dsp

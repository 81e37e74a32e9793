/*
 * Smooths the rectified stereo sum into a level kept between calls; while the coefficient is 0,
 * follow leaves the level unchanged.
 */
#include "engine/dsp/EnvelopeFollower.h"

#include <cmath>

#include "engine/dsp/FastMath.h"

namespace dsp {

void EnvelopeFollower::setTime(float envTime, float sampleRate) {
    // Envtime 0 at 44100 Hz gives 4.41 / 44100 = 0.0001.
    envCoef = (4.41f * static_cast<float>(fastExp(4.0f * envTime))) / sampleRate;
}

void EnvelopeFollower::follow(const float* left, const float* right, int32_t n) {
    const float coef = envCoef;
    float level = envLevel;
    for (int32_t i = 0; i < n; ++i) {
        // The added constant keeps the level from decaying into denormal numbers over silence.
        const float x = std::fabs(left[i]) + std::fabs(right[i]) + 0.000001f;
        level = (1.0f - coef) * level + x * coef;
    }
    envLevel = level;
}

}  // namespace dsp

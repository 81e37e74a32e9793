#include "engine/dsp/DcBlocker.h"

#include "engine/dsp/FastMath.h"

namespace dsp {

void DcBlocker::process(float* left, float* right, int32_t n, uint32_t& seed) {
    float* const channels[2] = {left, right};
    uint32_t s = seed;
    const float k = dcCoef;
    for (int32_t c = 0; c < 2; ++c) {
        float* const x = channels[c];
        float state = dcState[c];
        for (int32_t i = 0; i < n; ++i) {
            state = (1.0f - k) * state + (x[i] + 0.00001f) * k;
            s = lcgNext(s);
            const float u = static_cast<float>(s);
            x[i] = (((-state) - (u * 4.66e-15f - 0.00001f)) + x[i]) + 0.000001f;
        }
        dcState[c] = state;
    }
    seed = s;
}

}  // namespace dsp

#include "engine/dsp/DcBlocker.h"

#include "engine/dsp/FastMath.h"

namespace dsp {

// The left channel draws the generator's next n values and the right channel
// the n after them, as when the channels run one after the other; the right
// channel's first draw is found by stepping a copy of the generator n times
// ahead (integer steps, modulo 2^32, so the same values), and then both
// channels run in one loop, so that their two chains of dependent operations
// overlap.
void DcBlocker::process(float* left, float* right, int32_t n, uint32_t& seed) {
    const float k = dcCoef;
    uint32_t sl = seed;
    uint32_t sr = seed;
    for (int32_t i = 0; i < n; ++i) sr = lcgNext(sr);
    float stateL = dcState[0];
    float stateR = dcState[1];
    for (int32_t i = 0; i < n; ++i) {
        stateL = (1.0f - k) * stateL + (left[i] + 0.00001f) * k;
        stateR = (1.0f - k) * stateR + (right[i] + 0.00001f) * k;
        sl = lcgNext(sl);
        sr = lcgNext(sr);
        const float ul = static_cast<float>(sl);
        const float ur = static_cast<float>(sr);
        left[i] = (((-stateL) - (ul * 4.66e-15f - 0.00001f)) + left[i]) + 0.000001f;
        right[i] = (((-stateR) - (ur * 4.66e-15f - 0.00001f)) + right[i]) + 0.000001f;
    }
    dcState[0] = stateL;
    dcState[1] = stateR;
    seed = sr;
}

}  // namespace dsp

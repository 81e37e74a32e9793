// The recursive and modulating kernels: the ladder, the analog ladder with its
// drifting pole, the two state-variable filters, block-averaging resampling and
// the half-wave amplitude modulator. Each adds 1e-6 to its input against
// denormal numbers, except the resampler.
#include <cmath>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/filters/Filter.h"

namespace dsp {
namespace {
constexpr float kDenormalOffset = 0.000001f;
}  // namespace

// Four one-pole stages y = (u + u[-1]) g - K y[-1] with resonance feedback k
// from the last stage, and an output mix of the stage input and the four stage
// outputs (weights in slots 13..17) times the gain in slot 9. Slots: 10 g, 11 K,
// 12 k; state 20 stage input, 21..24 stage outputs, 30..33 previous stage inputs.
void calcFilterMoog4Pole(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    const float g = state[10], pole = state[11], k = state[12];
    const float w0 = state[13], w1 = state[14], w2 = state[15], w3 = state[16], w4 = state[17];
    const float gain = state[9];
    float u = state[20];
    float y1 = state[21], y2 = state[22], y3 = state[23], y4 = state[24];
    float p0 = state[30], p1 = state[31], p2 = state[32], p3 = state[33];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        u = in - k * y4;
        y1 = (u + p0) * g - pole * y1;
        y2 = (y1 + p1) * g - pole * y2;
        y3 = (y2 + p2) * g - pole * y3;
        y4 = (y3 + p3) * g - pole * y4;
        p0 = u;
        p1 = y1;
        p2 = y2;
        p3 = y3;
        buffer[i] = ((((w0 * u + w1 * y1) + w2 * y2) + w3 * y3) + w4 * y4) * gain;
    }
    state[20] = u;
    state[21] = y1;
    state[22] = y2;
    state[23] = y3;
    state[24] = y4;
    state[30] = p0;
    state[31] = p1;
    state[32] = p2;
    state[33] = p3;
}

// The ladder's four stages with a pole that drifts by pink-filtered noise of
// amount a (slot 13, uniform in about +-0.2 a), base pole K in slot 11, feedback
// in slot 12, fixed output gain 1.5 on the fourth stage. Noise comes from the
// bound generator's randseed, which is written back when the call ends.
void calcFilterAnalog2(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    DspRandomState& random = activeRandom();
    uint32_t seed = random.randseed;
    const float amount = state[13];
    const float lo = -(0.2f * amount);
    const float span = 0.2f * amount - lo;
    const float pole = state[11], k = state[12];
    float u = state[20];
    float y1 = state[21], y2 = state[22], y3 = state[23], y4 = state[24];
    float p0 = state[30], p1 = state[31], p2 = state[32], p3 = state[33];
    float n1 = state[40], n2 = state[41], n3 = state[42];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        seed = lcgNext(seed);
        const float noise = (static_cast<float>(seed) * span) * 2.33e-10f + lo;
        n1 = n1 * 0.99765f + noise * 0.099046f;
        n2 = n2 * 0.963f + noise * 0.2965164f;
        n3 = n3 * 0.57f + noise * 1.0526913f;
        const float o = (((n1 + n2) + n3) + noise * 0.1848f) + pole;
        const float g = (o + 1.0f) * 0.5f;
        u = in - k * y4;
        y1 = (u + p0) * g - o * y1;
        y2 = (y1 + p1) * g - o * y2;
        y3 = (y2 + p2) * g - o * y3;
        y4 = (y3 + p3) * g - o * y4;
        buffer[i] = y4 * 1.5f;
        p0 = u;
        p1 = y1;
        p2 = y2;
        p3 = y3;
    }
    random.randseed = seed;
    state[20] = u;
    state[21] = y1;
    state[22] = y2;
    state[23] = y3;
    state[24] = y4;
    state[30] = p0;
    state[31] = p1;
    state[32] = p2;
    state[33] = p3;
    state[40] = n1;
    state[41] = n2;
    state[42] = n3;
}

// Chamberlin state-variable filter: frequency coefficient f (slot 10), damping
// (11), input gain (9), output = low, band, high weighted by slots 12, 13, 14.
void calcFilterSVF(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    const float f = state[10], d = state[11], inGain = state[9];
    const float wl = state[12], wb = state[13], wh = state[14];
    float low = state[20], band = state[21], high = state[22];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        low = low + f * band;
        high = ((in * inGain) - low) - d * band;
        band = high * f + band;
        buffer[i] = ((low * wl) + (band * wb)) + (high * wh);
    }
    state[20] = low;
    state[21] = band;
    state[22] = high;
}

// The state-variable filter with a saturating low-pass integrator: the low
// output is bounded by 10000 / (2f) in magnitude; output scaled by 0.25.
void calcFilterSVFanalog(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    const float f = state[10], d = state[11], inGain = state[9];
    const float wl = state[12], wb = state[13], wh = state[14];
    const float twoF = 2.0f * f;
    float low = state[20], band = state[21], high = state[22];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        const float v = ((f * band + low) * 0.0001f) * (twoF + 1.0f);
        const float den = std::fabs(v) * twoF + 1.0f;
        low = static_cast<float>(static_cast<double>(v) / static_cast<double>(den)) * 10000.0f;
        high = ((in * inGain) - low) - d * band;
        band = high * f + band;
        buffer[i] = (((low * wl) + (band * wb)) + (high * wh)) * 0.25f;
    }
    state[20] = low;
    state[21] = band;
    state[22] = high;
}

// Sample-and-hold of block means: every N samples (slot 10) the held value
// becomes the sum of the last N inputs times 1/N (slot 11). No input offset.
// State: 20 held value, 21 running sum, 22 sample counter.
void calcFilterResampling(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    const int32_t hold = truncToInt32(state[10]);
    const float invHold = state[11];
    float held = state[20], sum = state[21], count = state[22];
    for (int32_t i = 0; i < n; ++i) {
        count = count + 1.0f;
        sum = sum + buffer[i];
        if (truncToInt32(count) >= hold) {
            held = sum * invHold;
            sum = 0.0f;
            count = 0.0f;
        }
        buffer[i] = held;
    }
    state[20] = held;
    state[21] = sum;
    state[22] = count;
}

// Amplitude modulation by depth (slot 11) with a half-wave sine: the phase
// (slot 20, turns 0..1, advanced by slot 10) gives the positive half of fastSin
// in the first half of each turn and fastSin(-2^31), about 0.00019, in the rest.
void calcAM(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    const float increment = state[10], depth = state[11];
    float phase = state[20];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        const float m = fastSin(filterPhase(phase, 4294967040.0f));
        buffer[i] = in * ((1.0f - depth) + depth * m);
        phase = frac(phase + increment);
    }
    state[20] = phase;
}

}  // namespace dsp

// The recursive and modulating kernels: the ladder, the analog ladder with its
// drifting pole, the two state-variable filters, block-averaging resampling and
// the half-wave amplitude modulator. Each adds 1e-6 to its input against
// denormal numbers, except the resampler.
#include <cmath>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"

namespace dsp {
namespace {

using namespace filterslot;

constexpr float kDenormalOffset = 0.000001f;

// The running values of a ladder's four stages, held in locals while a block
// runs: the stage input u, the stage outputs y1..y4 and the previous stage
// inputs p0..p3.
struct LadderStages {
    float u, y1, y2, y3, y4, p0, p1, p2, p3;

    static LadderStages load(const float* state) {
        const float* y = state + ladder::kStageOutput;
        const float* p = state + ladder::kPreviousInput;
        return {state[ladder::kStageInput], y[0], y[1], y[2], y[3], p[0], p[1], p[2], p[3]};
    }

    void store(float* state) const {
        float* y = state + ladder::kStageOutput;
        float* p = state + ladder::kPreviousInput;
        state[ladder::kStageInput] = u;
        y[0] = y1;
        y[1] = y2;
        y[2] = y3;
        y[3] = y4;
        p[0] = p0;
        p[1] = p1;
        p[2] = p2;
        p[3] = p3;
    }

    // One sample through the four stages (stage gain g, pole K, feedback k);
    // the previous inputs then move on by one sample.
    void run(float in, float g, float pole, float k) {
        u = in - k * y4;
        y1 = (u + p0) * g - pole * y1;
        y2 = (y1 + p1) * g - pole * y2;
        y3 = (y2 + p2) * g - pole * y3;
        y4 = (y3 + p3) * g - pole * y4;
        p0 = u;
        p1 = y1;
        p2 = y2;
        p3 = y3;
    }
};

}  // namespace

// Four one-pole stages y = (u + u[-1]) g - K y[-1] with resonance feedback k
// from the last stage, and an output mix of the stage input and the four stage
// outputs (the mix weights) times the gain.
void calcFilterMoog4Pole(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    const float g = state[ladder::kStageGain], pole = state[ladder::kPole], k = state[ladder::kFeedback];
    const float* mix = state + ladder::kMix;
    const float w0 = mix[0], w1 = mix[1], w2 = mix[2], w3 = mix[3], w4 = mix[4];
    const float gain = state[kGain];
    LadderStages v = LadderStages::load(state);
    for (int32_t i = 0; i < n; ++i) {
        v.run(buffer[i] + kDenormalOffset, g, pole, k);
        buffer[i] = ((((w0 * v.u + w1 * v.y1) + w2 * v.y2) + w3 * v.y3) + w4 * v.y4) * gain;
    }
    v.store(state);
}

// The ladder's four stages with a pole that drifts by pink-filtered noise of
// the noise amount a (uniform in about +-0.2 a) around the base pole K, fixed
// output gain 1.5 on the fourth stage. Noise comes from the bound generator's
// randseed, which is written back when the call ends.
void calcFilterAnalog2(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    DspRandomState& random = activeRandom();
    uint32_t seed = random.randseed;
    const float amount = state[ladder::kNoiseAmount];
    const float lo = -(0.2f * amount);
    const float span = 0.2f * amount - lo;
    const float pole = state[ladder::kPole], k = state[ladder::kFeedback];
    LadderStages v = LadderStages::load(state);
    float* const noise3 = state + ladder::kNoise;
    float n1 = noise3[0], n2 = noise3[1], n3 = noise3[2];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        seed = lcgNext(seed);
        const float noise = (static_cast<float>(seed) * span) * 2.33e-10f + lo;
        n1 = n1 * 0.99765f + noise * 0.099046f;
        n2 = n2 * 0.963f + noise * 0.2965164f;
        n3 = n3 * 0.57f + noise * 1.0526913f;
        const float o = (((n1 + n2) + n3) + noise * 0.1848f) + pole;
        v.run(in, (o + 1.0f) * 0.5f, o, k);
        buffer[i] = v.y4 * 1.5f;
    }
    random.randseed = seed;
    v.store(state);
    noise3[0] = n1;
    noise3[1] = n2;
    noise3[2] = n3;
}

// Chamberlin state-variable filter: frequency coefficient f, damping, input
// gain (the gain slot), output = low, band, high weighted by the three weights.
void calcFilterSVF(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    const float f = state[svf::kFrequency], d = state[svf::kDamping], inGain = state[kGain];
    const float wl = state[svf::kLowWeight], wb = state[svf::kBandWeight], wh = state[svf::kHighWeight];
    float low = state[svf::kLow], band = state[svf::kBand], high = state[svf::kHigh];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        low = low + f * band;
        high = ((in * inGain) - low) - d * band;
        band = high * f + band;
        buffer[i] = ((low * wl) + (band * wb)) + (high * wh);
    }
    state[svf::kLow] = low;
    state[svf::kBand] = band;
    state[svf::kHigh] = high;
}

// The state-variable filter with a saturating low-pass integrator: the low
// output is bounded by 10000 / (2f) in magnitude; output scaled by 0.25.
void calcFilterSVFanalog(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    const float f = state[svf::kFrequency], d = state[svf::kDamping], inGain = state[kGain];
    const float wl = state[svf::kLowWeight], wb = state[svf::kBandWeight], wh = state[svf::kHighWeight];
    const float twoF = 2.0f * f;
    float low = state[svf::kLow], band = state[svf::kBand], high = state[svf::kHigh];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        const float v = ((f * band + low) * 0.0001f) * (twoF + 1.0f);
        const float den = std::fabs(v) * twoF + 1.0f;
        low = static_cast<float>(static_cast<double>(v) / static_cast<double>(den)) * 10000.0f;
        high = ((in * inGain) - low) - d * band;
        band = high * f + band;
        buffer[i] = (((low * wl) + (band * wb)) + (high * wh)) * 0.25f;
    }
    state[svf::kLow] = low;
    state[svf::kBand] = band;
    state[svf::kHigh] = high;
}

// Sample-and-hold of block means: every N samples (the hold length) the held
// value becomes the sum of the last N inputs times 1/N. No input offset.
void calcFilterResampling(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    const int32_t hold = truncToInt32(state[resample::kHoldLength]);
    const float invHold = state[resample::kInverseHold];
    float held = state[resample::kHeld], sum = state[resample::kSum], count = state[resample::kCounter];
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
    state[resample::kHeld] = held;
    state[resample::kSum] = sum;
    state[resample::kCounter] = count;
}

// Amplitude modulation by the depth with a half-wave sine: the phase (turns
// 0..1, advanced by the increment) gives the positive half of fastSin in the
// first half of each turn and fastSin(-2^31), about 0.00019, in the rest.
void calcAM(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    const float increment = state[am::kIncrement], depth = state[am::kDepth];
    float phase = state[am::kPhase];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        const float m = fastSin(filterPhase(phase, 4294967040.0f));
        buffer[i] = in * ((1.0f - depth) + depth * m);
        phase = frac(phase + increment);
    }
    state[am::kPhase] = phase;
}

}  // namespace dsp

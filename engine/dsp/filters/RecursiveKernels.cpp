// The recursive and modulating kernels: the ladder, the analog ladder with its
// drifting pole, the two state-variable filters, block-averaging resampling and
// the half-wave amplitude modulator. Each adds 1e-6 to its input against
// denormal numbers, except the resampler.
#include <cmath>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lanes.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "engine/dsp/filters/KernelLoop.h"

namespace dsp {
namespace {

using namespace filterslot;

constexpr float kDenormalOffset = 0.000001f;

// The running values of a ladder's four stages, held in locals while a block
// runs: the stage input u, the stage outputs y1..y4 and the previous stage
// inputs p0..p3; of one channel (float) or of one channel in each lane (Lanes).
template <class T>
struct LadderChain {
    T u, y1, y2, y3, y4, p0, p1, p2, p3;

    // One sample through the four stages (stage gain g, pole K, feedback k);
    // the previous inputs then move on by one sample.
    void run(T in, T g, T pole, T k) {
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

struct LadderStages : LadderChain<float> {
    static LadderStages load(const float* state) {
        const float* y = state + ladder::kStageOutput;
        const float* p = state + ladder::kPreviousInput;
        return {{state[ladder::kStageInput], y[0], y[1], y[2], y[3], p[0], p[1], p[2], p[3]}};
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
};

// Four one-pole stages y = (u + u[-1]) g - K y[-1] with resonance feedback k
// from the last stage, and an output mix of the stage input and the four stage
// outputs (the mix weights) times the gain.
template <class T>
struct Moog4PoleOf {
    T g, pole, k, w0, w1, w2, w3, w4, gain;
    LadderChain<T> v;

    T output(T in) {
        v.run(in + kDenormalOffset, g, pole, k);
        return ((((w0 * v.u + w1 * v.y1) + w2 * v.y2) + w3 * v.y3) + w4 * v.y4) * gain;
    }
};

struct Moog4Pole : Moog4PoleOf<float> {
    static constexpr bool kSkipsEmpty = true;

    Moog4Pole(const float* state, int32_t)
        : Moog4PoleOf<float>{state[ladder::kStageGain], state[ladder::kPole],    state[ladder::kFeedback],
                             state[ladder::kMix],       state[ladder::kMix + 1], state[ladder::kMix + 2],
                             state[ladder::kMix + 3],   state[ladder::kMix + 4], state[kGain],
                             LadderStages::load(state)} {}
    float step(float in, int32_t) { return output(in); }
    void store(float* state) const { static_cast<const LadderStages&>(v).store(state); }
};

// Two ladders, one in each of the first two lanes (the other two run zeros).
// Each vector is built from its two values in registers.
Moog4PoleOf<Lanes> gatherMoog4Pole(const float* const* states) {
    const Moog4Pole a(states[0], 0);
    const Moog4Pole b(states[1], 0);
    const auto pair = [](float x, float y) { return Lanes{x, y, 0.0f, 0.0f}; };
    return {pair(a.g, b.g),
            pair(a.pole, b.pole),
            pair(a.k, b.k),
            pair(a.w0, b.w0),
            pair(a.w1, b.w1),
            pair(a.w2, b.w2),
            pair(a.w3, b.w3),
            pair(a.w4, b.w4),
            pair(a.gain, b.gain),
            {pair(a.v.u, b.v.u), pair(a.v.y1, b.v.y1), pair(a.v.y2, b.v.y2), pair(a.v.y3, b.v.y3), pair(a.v.y4, b.v.y4),
             pair(a.v.p0, b.v.p0), pair(a.v.p1, b.v.p1), pair(a.v.p2, b.v.p2), pair(a.v.p3, b.v.p3)}};
}

void scatterMoog4Pole(const Moog4PoleOf<Lanes>& m, float* const* states) {
    for (int32_t c = 0; c < 2; ++c) {
        const LadderStages one{
            {m.v.u[c], m.v.y1[c], m.v.y2[c], m.v.y3[c], m.v.y4[c], m.v.p0[c], m.v.p1[c], m.v.p2[c], m.v.p3[c]}};
        one.store(states[c]);
    }
}

}  // namespace

// The two ladders in the lanes of one vector: every operation of both in one
// instruction, which leaves the registers for the blocker beside them.
void calcFilterMoog4PoleFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    if (n <= 0) return;
    Moog4PoleOf<Lanes> m = gatherMoog4Pole(states);
    DcFeed f = feed;
    float* const left = buffers[0];
    float* const right = buffers[1];
    for (int32_t i = 0; i < n; ++i) {
        const float l = f.next<0>(left[i]);
        const float r = f.next<1>(right[i]);
        const Lanes y = m.output(Lanes{l, r, 0.0f, 0.0f});
        left[i] = y[0];
        right[i] = y[1];
    }
    scatterMoog4Pole(m, states);
    feed = f;
}

namespace {

// Chamberlin state-variable filter: frequency coefficient f, damping, input
// gain (the gain slot), output = low, band, high weighted by the three weights.
struct Svf {
    static constexpr bool kSkipsEmpty = true;
    float f, d, inGain, wl, wb, wh, low, band, high;

    Svf(const float* state, int32_t)
        : f(state[svf::kFrequency]),
          d(state[svf::kDamping]),
          inGain(state[kGain]),
          wl(state[svf::kLowWeight]),
          wb(state[svf::kBandWeight]),
          wh(state[svf::kHighWeight]),
          low(state[svf::kLow]),
          band(state[svf::kBand]),
          high(state[svf::kHigh]) {}
    float step(float x, int32_t) {
        const float in = x + kDenormalOffset;
        low = low + f * band;
        high = ((in * inGain) - low) - d * band;
        band = high * f + band;
        return ((low * wl) + (band * wb)) + (high * wh);
    }
    void store(float* state) const {
        state[svf::kLow] = low;
        state[svf::kBand] = band;
        state[svf::kHigh] = high;
    }
};

// The state-variable filter with a saturating low-pass integrator: the low
// output is bounded by 10000 / (2f) in magnitude; output scaled by 0.25.
struct SvfAnalog {
    static constexpr bool kSkipsEmpty = true;
    Svf s;
    float twoF;

    SvfAnalog(const float* state, int32_t n) : s(state, n), twoF(2.0f * s.f) {}
    float step(float x, int32_t) {
        const float in = x + kDenormalOffset;
        const float v = ((s.f * s.band + s.low) * 0.0001f) * (twoF + 1.0f);
        const float den = std::fabs(v) * twoF + 1.0f;
        s.low = static_cast<float>(static_cast<double>(v) / static_cast<double>(den)) * 10000.0f;
        s.high = ((in * s.inGain) - s.low) - s.d * s.band;
        s.band = s.high * s.f + s.band;
        return (((s.low * s.wl) + (s.band * s.wb)) + (s.high * s.wh)) * 0.25f;
    }
    void store(float* state) const { s.store(state); }
};

// Sample-and-hold of block means: every N samples (the hold length) the held
// value becomes the sum of the last N inputs times 1/N. No input offset.
struct Resampling {
    static constexpr bool kSkipsEmpty = true;
    int32_t hold;
    float invHold, held, sum, count;

    Resampling(const float* state, int32_t)
        : hold(truncToInt32(state[resample::kHoldLength])),
          invHold(state[resample::kInverseHold]),
          held(state[resample::kHeld]),
          sum(state[resample::kSum]),
          count(state[resample::kCounter]) {}
    float step(float in, int32_t) {
        count = count + 1.0f;
        sum = sum + in;
        if (truncToInt32(count) >= hold) {
            held = sum * invHold;
            sum = 0.0f;
            count = 0.0f;
        }
        return held;
    }
    void store(float* state) const {
        state[resample::kHeld] = held;
        state[resample::kSum] = sum;
        state[resample::kCounter] = count;
    }
};

// Amplitude modulation by the depth with a half-wave sine: the phase (turns
// 0..1, advanced by the increment) gives the positive half of fastSin in the
// first half of each turn and fastSin(-2^31), about 0.00019, in the rest.
struct Am {
    static constexpr bool kSkipsEmpty = true;
    float increment, depth, phase;

    Am(const float* state, int32_t)
        : increment(state[am::kIncrement]), depth(state[am::kDepth]), phase(state[am::kPhase]) {}
    float step(float x, int32_t) {
        const float in = x + kDenormalOffset;
        const float m = fastSin(filterPhase(phase, 4294967040.0f));
        phase = frac(phase + increment);
        return in * ((1.0f - depth) + depth * m);
    }
    void store(float* state) const { state[am::kPhase] = phase; }
};

}  // namespace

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

void calcFilterMoog4Pole(float* buffer, int32_t n, float* state) { kernel::runKernel<Moog4Pole>(buffer, n, state); }
void calcFilterMoog4PoleChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Moog4Pole>(buffers, n, states, count);
}

void calcFilterSVF(float* buffer, int32_t n, float* state) { kernel::runKernel<Svf>(buffer, n, state); }
void calcFilterSVFChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Svf>(buffers, n, states, count);
}
void calcFilterSVFFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Svf>(buffers, n, states, feed);
}

void calcFilterSVFanalog(float* buffer, int32_t n, float* state) { kernel::runKernel<SvfAnalog>(buffer, n, state); }
void calcFilterSVFanalogChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<SvfAnalog>(buffers, n, states, count);
}
void calcFilterSVFanalogFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<SvfAnalog>(buffers, n, states, feed);
}

void calcFilterResampling(float* buffer, int32_t n, float* state) { kernel::runKernel<Resampling>(buffer, n, state); }
void calcFilterResamplingChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Resampling>(buffers, n, states, count);
}
void calcFilterResamplingFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Resampling>(buffers, n, states, feed);
}

void calcAM(float* buffer, int32_t n, float* state) { kernel::runKernel<Am>(buffer, n, state); }
void calcAMChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Am>(buffers, n, states, count);
}
void calcAMFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Am>(buffers, n, states, feed);
}

}  // namespace dsp

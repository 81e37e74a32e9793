// Biquad section designs. Single precision in the written order; the library
// calls are tanf, powf, sinh (double) and sqrtf; sine and cosine of the digital
// angle come from fastSin on a 32-bit phase.
#include "engine/dsp/filters/Biquad.h"

#include <cmath>

#include "engine/dsp/FastMath.h"

namespace dsp {
namespace {

// The prewarp constant is 3.14159, not pi.
constexpr float kPrewarpPi = 3.14159f;
// pi x ln 2, bandwidth in octaves to the cookbook's sinh argument.
constexpr float kOctaveToSinh = 2.177586f;
// A fraction of a turn to a 32-bit phase (slightly below 2^32).
constexpr float kTurnToPhase = 4294963712.0f;

// Raw coefficients before the division by a0. The designs fill it with positional brace lists, so
// the member order is part of the contract.
struct Section {
    float b0, b1, b2, a0, a1, a2;
};

}  // namespace

void _calcBiquadcoefs(int32_t type, float cutoff, float reso, float* c0, float* c1, float* c2, float* c3, float* c4,
                      int32_t sampleRate) {
    const float r = clamp01(reso);

    // Exponential cutoff: 1 gives 19845 Hz, 0.5 gives e^-3 of that, about 988 Hz, or fn = 0.0224
    // at a 44100 Hz rate.
    const float e = static_cast<float>(fastExp((cutoff - 1.0f) * 6.0f));
    float fn = ((e * 0.45f) / static_cast<float>(sampleRate)) * 44100.0f;
    // Written negated so that a NaN also ends at the lower limit. The upper limit stays under 0.5,
    // where the tangent has its pole.
    if (!(fn >= 0.0001f)) fn = 0.0001f;
    if (fn > 0.45f) fn = 0.45f;

    float k = tanf(fn * kPrewarpPi);
    float k2 = k * k;
    // With fn at most 0.45 the product is about 1.93e9, which still fits a positive int32.
    const int32_t phase = truncToInt32(fn * kTurnToPhase);
    const float sinW = fastSin(phase);
    const float cosW = fastCos(phase);

    Section s{};
    switch (type) {
        case kBiquadLowPass: {
            const float q = static_cast<float>(fastExp((r * r) * 5.0f)) * 0.75f;
            // Resonance shifts the tuning from 1.1 fn at r = 0 to 0.95 fn at r = 1, so k and k2
            // are redone. The largest case, 0.45 x 1.1 = 0.495, is still below the pole at 0.5.
            k = tanf((fn * (r * (-0.15f) + 1.1f)) * kPrewarpPi);
            k2 = k * k;
            const float g = k / q;
            s = {k2, k2 + k2, k2, (k2 + g) + 1.0f, (k2 - 1.0f) * 2.0f, (1.0f - g) + k2};
            break;
        }
        case kBiquadHighPass: {
            const float q = (r * r) * 6.0f + 0.2f;
            const float g = k / q;
            // The g terms cancel in the numerator's sum, so the gain at DC stays zero.
            s = {1.0f + g, -2.0f, 1.0f - g, (g + k2) + 1.0f, (k2 - 1.0f) * 2.0f, (1.0f - g) + k2};
            break;
        }
        case kBiquadBandPass: {
            // The exponential offsets the falling sine near the top. At fn = 0.45 and r = 0 it
            // lifts j from 0.31 to 2.29, so u is 0.85 instead of 6.3 and sinh stays small.
            const float j = static_cast<float>(fastExp(((fn * fn) * fn) * 22.0f)) * sinW;
            const float bw = r * (-1.9f) + 2.0f;
            const float u = ((fn * bw) * kOctaveToSinh) / j;
            const float alpha = static_cast<float>(static_cast<double>(j) * std::sinh(static_cast<double>(u)));
            s = {j * 0.5f, 0.0f, j * (-0.5f), alpha + 1.0f, cosW * (-2.0f), 1.0f - alpha};
            break;
        }
        case kBiquadNotch: {
            const float q = static_cast<float>(fastExp(r * 3.0f));
            const float v = 1.0f / q;
            const float g = k * v;
            const float b1 = (k2 - 1.0f) * 2.0f;
            // Numerator and denominator differ only in damping, g against 18 g, which gives 1/18
            // at the centre and unity at DC and Nyquist.
            s = {1.0f + (k2 + g),
                 b1,
                 (1.0f - g) + k2,
                 ((k * 18.0f) * v + k2) + 1.0f,
                 b1,
                 ((k * (-18.0f)) * v + k2) + 1.0f};
            break;
        }
        case kBiquadLowShelf: {
            // The shelf's gain is a squared: r = 1 gives a = 2 and a gain of 4, or 12 dB; r = 0
            // makes both polynomials equal, a flat response.
            const float a = powf(2.0f, r);
            const float l = sqrtf(a + a) * sinW;
            const float p = (1.0f - a) * cosW + a;
            const float q2 = cosW * (a - 1.0f) + a;
            s = {(1.0f + (p + l)) * a, (((-1.0f - a) * cosW + (a - 1.0f)) * a) * 2.0f, ((p + 1.0f) - l) * a,
                 (l + q2) + 1.0f,      ((a + 1.0f) * cosW + (a - 1.0f)) * (-2.0f),     (q2 + 1.0f) - l};
            break;
        }
        case kBiquadHighShelf: {
            // The low shelf with the cosine's sign flipped, which moves the a squared gain from DC
            // to Nyquist.
            const float a = powf(2.0f, r);
            const float l = sqrtf(a + a) * sinW;
            const float p = cosW * (a - 1.0f) + a;
            const float q2 = (1.0f - a) * cosW + a;
            s = {(1.0f + (p + l)) * a, (((1.0f + a) * cosW + (a - 1.0f)) * a) * (-2.0f), ((p + 1.0f) - l) * a,
                 (l + q2) + 1.0f,      ((-1.0f - a) * cosW + (a - 1.0f)) * 2.0f,         (q2 + 1.0f) - l};
            break;
        }
        case kBiquadPeakQ4:
        case kBiquadPeakQ10: {
            // w is 1/Q. Gain scales only the numerator's damping, so r = 0 cancels to a flat
            // response.
            const float w = (type == kBiquadPeakQ4) ? 0.25f : 0.1f;
            const float gain = static_cast<float>(fastExp(r * 3.0f));
            const float t = gain * k;
            const float b1 = (k2 - 1.0f) * 2.0f;
            s = {1.0f + ((t * w) + k2), b1, 1.0f + ((t * (-w)) + k2),
                 ((w * k) + k2) + 1.0f, b1, ((k * (-w)) + k2) + 1.0f};
            break;
        }
        case kBiquadAllPass: {
            // The square root needs the clamped r. The 0.001 octave left at r = 1 keeps alpha
            // above zero, and so the poles inside the unit circle.
            const float bw = sqrtf(r) * (-0.999f) + 1.0f;
            const float u = ((bw * fn) * kOctaveToSinh) / sinW;
            const float alpha = static_cast<float>(static_cast<double>(sinW) * std::sinh(static_cast<double>(u)));
            const float b1 = cosW * (-2.0f);
            // The numerator is the denominator reversed, which holds the magnitude at 1 for every
            // frequency.
            s = {1.0f - alpha, b1, alpha + 1.0f, alpha + 1.0f, b1, 1.0f - alpha};
            break;
        }
        case kBiquadPeakQ1: {
            // Squaring r makes the gain rise slowly at first: r = 0.5 gives e^1.25, about 3.5.
            const float gain = static_cast<float>(fastExp((r * r) * 5.0f));
            const float t = gain * k;
            const float b1 = (k2 - 1.0f) * 2.0f;
            s = {1.0f + (k2 + t), b1, (1.0f - t) + k2, (k + k2) + 1.0f, b1, (1.0f - k) + k2};
            break;
        }
        default:
            // Not a design type: the identity section, so a stray value can
            // never leave the outputs unwritten.
            s = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
            break;
    }

    // Each case's a0 is 1 plus terms that are not negative, so the division is defined.
    const float inv = 1.0f / s.a0;
    *c0 = s.b0 * inv;
    *c1 = s.b1 * inv;
    *c2 = s.b2 * inv;
    *c3 = (-s.a1) * inv;
    *c4 = (-s.a2) * inv;
}

}  // namespace dsp

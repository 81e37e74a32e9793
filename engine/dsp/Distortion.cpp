#include "engine/dsp/Distortion.h"

#include <cmath>

#include "engine/dsp/FastMath.h"

namespace dsp {
namespace {

// Taps of the half-band filter shared by the interpolation and the decimation.
constexpr float kTapOuter = 0.1074f;
constexpr float kTapMiddle = -0.183f;
constexpr float kTapInner = 0.6264f;

// Sine of an angle in radians through the polynomial; angles whose phase
// leaves the 32-bit range (about |v| >= pi) give fastSin(-2^31) = 0.00018912606.
float sine(float v) { return fastSin(radiansToPhase(v)); }

float clipUnit(float v) {
    if (v > 1.0f) return 1.0f;
    if (v < -1.0f) return -1.0f;
    return v;
}

// Each shaper gives fh for the interpolated value and fc for the centre value.
struct TubeAmp {
    float fh(float v) const { return 0.5f * v / (std::fabs(v) + 1.0f); }
    float fc(float v) const { return 0.5f * sine(v / (std::fabs(v) + 1.0f)); }
};

struct HardClip {
    float fh(float v) const { return 0.5f * clipUnit(v); }
    float fc(float v) const { return fh(v); }
};

struct Presence {
    float fh(float v) const { return 0.5f * v / (v * v + 1.0f); }
    float fc(float v) const { return 0.5f * sine(v / (v * v + 1.0f)); }
};

struct Wavewrap {
    float t;     // fold density, fastExp(4 d)
    float invT;  // 1 / t
    float fh(float v) const {
        const float w = v * t;
        const float s = w > 0.0f ? 1.0f : -1.0f;
        return (s * static_cast<float>(truncToInt32(std::fabs(w) + 0.5f)) - w) * invT * 0.5f;
    }
    float fc(float v) const { return fh(v); }
};

struct Waveshape {
    float fh(float v) const { return 0.5f * sine(v); }
    float fc(float v) const { return fh(v); }
};

struct Bitcrush {
    float u;     // quantiser scale, 4 fastExp((1 - d) 6)
    float invU;  // 1 / u
    float fh(float v) const {
        const float s = v >= 0.0f ? 1.0f : -1.0f;
        // The level number squared in single precision: the same value as the
        // integer square wherever that fits 32 bits, and defined beyond.
        const float q = static_cast<float>(truncToInt32(std::sqrt(s * u * v)));
        return s * (q * q * invU) * 0.5f;
    }
    float fc(float v) const { return fh(v); }
};

struct Square {
    float fh(float v) const { return v * v * 0.5f; }
    float fc(float v) const { return fh(v); }
};

struct Cubic {
    float fh(float v) const { return v * (v * v) * 0.5f; }
    float fc(float v) const { return fh(v); }
};

struct Warble {
    float fh(float v) const { return v * sine(v) * 0.5f; }
    float fc(float v) const { return fh(v); }
};

// Twice-the-rate shaping: each input sample is pre-gained into the input ring,
// interpolated (h) beside the centre value 8 samples back (c), both shaped into
// the oversampled ring, and the ring decimated back to one output sample.
// Slot numbers are the 8-bit indices modulo 16.
template <class Shaper>
void oversampled(const Shaper& shaper, float pre, float gain, float* buffer, int32_t n, DistortionChannel& channel) {
    float* const in = channel.distInputRing;
    float* const os = channel.distOversampledRing;
    uint32_t a = channel.distInputIndex;
    uint32_t b = channel.distOversampledIndex;
    for (int32_t i = 0; i < n; ++i) {
        in[a & 15u] = pre * buffer[i];
        const float h = ((in[(a - 3u) & 15u] + in[(a - 13u) & 15u]) * kTapOuter +
                         (in[(a - 5u) & 15u] + in[(a - 11u) & 15u]) * kTapMiddle) +
                        (in[(a - 7u) & 15u] + in[(a - 9u) & 15u]) * kTapInner;
        const float c = in[(a - 8u) & 15u];
        os[b & 15u] = shaper.fh(h);
        os[(b + 1u) & 15u] = shaper.fc(c);
        buffer[i] = gain * ((((os[(b - 2u) & 15u] + os[(b - 12u) & 15u]) * kTapOuter +
                              (os[(b - 4u) & 15u] + os[(b - 10u) & 15u]) * kTapMiddle) +
                             (os[(b - 6u) & 15u] + os[(b - 8u) & 15u]) * kTapInner) +
                            os[(b - 7u) & 15u]);
        a = (a + 1u) & 255u;
        b = (b + 2u) & 255u;
    }
    channel.distInputIndex = static_cast<uint8_t>(a);
    channel.distOversampledIndex = static_cast<uint8_t>(b);
}

float expGain(float drive) { return 0.1f * static_cast<float>(fastExp(10.0f * drive)); }

}  // namespace

void Distortion(float* buffer, int32_t n, DistortionChannel& channel, int8_t type, float drive, float sampleRate) {
    const float d = drive;
    switch (type) {
        case kDistTubeAmp:
            oversampled(TubeAmp{}, expGain(d), 0.5f, buffer, n, channel);
            break;
        case kDistHardClip:
            oversampled(HardClip{}, expGain(d), 0.4f, buffer, n, channel);
            break;
        case kDistPresence:
            oversampled(Presence{}, expGain(d), 0.8f, buffer, n, channel);
            break;
        case kDistWavewrap: {
            const float t = static_cast<float>(fastExp(4.0f * d));
            oversampled(Wavewrap{t, 1.0f / t}, 1.0f, 3.0f, buffer, n, channel);
            break;
        }
        case kDistWaveshape:
            oversampled(Waveshape{}, expGain(d), 0.5f, buffer, n, channel);
            break;
        case kDistBitcrush: {
            const float u = 4.0f * static_cast<float>(fastExp((1.0f - d) * 6.0f));
            oversampled(Bitcrush{u, 1.0f / u}, 1.0f, 1.5f, buffer, n, channel);
            break;
        }
        case kDistVolume: {
            const float g = d * d * 4.0f;
            for (int32_t i = 0; i < n; ++i) buffer[i] = buffer[i] * g;
            break;
        }
        case kDistSquare:
            oversampled(Square{}, 10.0f * std::sqrt(d), 2.0f, buffer, n, channel);
            break;
        case kDistCubic:
            oversampled(Cubic{}, 10.0f * std::sqrt(d), 2.0f, buffer, n, channel);
            break;
        case kDistCompressor: {
            // Envelope follower in slot 0 of the input ring; above the
            // threshold d^2 the gain brings the envelope down to it.
            const float k = (1.0f / sampleRate) * 10.25f;
            const float threshold = d * d;
            float e = channel.distInputRing[0];
            for (int32_t i = 0; i < n; ++i) {
                const float x = buffer[i];
                e = (1.0f - k) * e + k * std::fabs(x);
                if (!(threshold > e)) {
                    // e = 0 here means a zero threshold over silence: the gain
                    // threshold / e tends to 0 there, so the output is 0 (not 0/0).
                    buffer[i] = e == 0.0f ? 0.0f : x * (threshold / e);
                }
            }
            channel.distInputRing[0] = e;
            break;
        }
        case kDistWarble:
            oversampled(Warble{}, d * d * 40.0f, 0.4f, buffer, n, channel);
            break;
        default:
            // "Bypass" and any value outside the list: nothing changes.
            break;
    }
}

}  // namespace dsp

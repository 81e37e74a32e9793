#include "engine/dsp/Distortion.h"

#include <cmath>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lanes.h"

namespace dsp {
namespace {

// Taps of the half-band filter shared by the interpolation and the decimation.
constexpr float kTapOuter = 0.1074f;
constexpr float kTapMiddle = -0.183f;
constexpr float kTapInner = 0.6264f;

// The helpers of the shapers for one value and for four in vector lanes
// (Lanes.h): each shaper is written once, and its four-lane form performs, lane
// by lane, the operations of its one-value form.
using Lanes = dsp::Lanes;

inline float absOf(float v) { return std::fabs(v); }
inline Lanes absOf(Lanes v) { return absLanes(v); }

// Sine of an angle in radians through the polynomial; angles whose phase
// leaves the 32-bit range (about |v| >= pi) give fastSin(-2^31) = 0.00018912606.
inline float sine(float v) { return fastSin(radiansToPhase(v)); }
inline Lanes sine(Lanes v) { return fastSin(radiansToPhase(v)); }

inline float pick(bool c, float a, float b) { return c ? a : b; }
inline Lanes pick(LaneMask c, float a, float b) { return select(c, broadcast(a), broadcast(b)); }

// The value truncated toward zero through truncToInt32, as a float.
inline float truncated(float v) { return static_cast<float>(truncToInt32(v)); }
inline Lanes truncated(Lanes v) { return toLanes(truncLanes(v)); }

inline float sqrtOf(float v) { return std::sqrt(v); }
inline Lanes sqrtOf(Lanes v) {
    for (int32_t k = 0; k < kLanes; ++k) v[k] = std::sqrt(v[k]);
    return v;
}

inline float clipUnit(float v) {
    if (v > 1.0f) return 1.0f;
    if (v < -1.0f) return -1.0f;
    return v;
}
inline Lanes clipUnit(Lanes v) { return select(v > 1.0f, broadcast(1.0f), select(v < -1.0f, broadcast(-1.0f), v)); }

// Each shaper gives fh for the interpolated value and fc for the centre value.
struct TubeAmp {
    template <class T>
    T fh(T v) const {
        return 0.5f * v / (absOf(v) + 1.0f);
    }
    template <class T>
    T fc(T v) const {
        return 0.5f * sine(v / (absOf(v) + 1.0f));
    }
};

struct HardClip {
    template <class T>
    T fh(T v) const {
        return 0.5f * clipUnit(v);
    }
    template <class T>
    T fc(T v) const {
        return fh(v);
    }
};

struct Presence {
    template <class T>
    T fh(T v) const {
        return 0.5f * v / (v * v + 1.0f);
    }
    template <class T>
    T fc(T v) const {
        return 0.5f * sine(v / (v * v + 1.0f));
    }
};

struct Wavewrap {
    float t;  // fold density, fastExp(4 d)
    float invT;  // 1 / t
    template <class T>
    T fh(T v) const {
        const T w = v * t;
        const T s = pick(w > 0.0f, 1.0f, -1.0f);
        return (s * truncated(absOf(w) + 0.5f) - w) * invT * 0.5f;
    }
    template <class T>
    T fc(T v) const {
        return fh(v);
    }
};

struct Waveshape {
    template <class T>
    T fh(T v) const {
        return 0.5f * sine(v);
    }
    template <class T>
    T fc(T v) const {
        return fh(v);
    }
};

struct Bitcrush {
    float u;  // quantiser scale, 4 fastExp((1 - d) 6)
    float invU;  // 1 / u
    template <class T>
    T fh(T v) const {
        const T s = pick(v >= 0.0f, 1.0f, -1.0f);
        // The level number squared in single precision: the same value as the
        // integer square wherever that fits 32 bits, and defined beyond.
        const T q = truncated(sqrtOf(s * u * v));
        return s * (q * q * invU) * 0.5f;
    }
    template <class T>
    T fc(T v) const {
        return fh(v);
    }
};

struct Square {
    template <class T>
    T fh(T v) const {
        return v * v * 0.5f;
    }
    template <class T>
    T fc(T v) const {
        return fh(v);
    }
};

struct Cubic {
    template <class T>
    T fh(T v) const {
        return v * (v * v) * 0.5f;
    }
    template <class T>
    T fc(T v) const {
        return fh(v);
    }
};

struct Warble {
    template <class T>
    T fh(T v) const {
        return v * sine(v) * 0.5f;
    }
    template <class T>
    T fc(T v) const {
        return fh(v);
    }
};

// The half-band filter's interpolated value at x[0] (x[-3] .. x[-13] the
// inputs before) and the decimated output at shaped values f (fh) and g (fc),
// for one value and four.
template <class T, class Load>
T interpolate(Load x) {
    return ((x(-3) + x(-13)) * kTapOuter + (x(-5) + x(-11)) * kTapMiddle) + (x(-7) + x(-9)) * kTapInner;
}
template <class T, class LoadF, class LoadG>
T decimate(float gain, LoadF f, LoadG g) {
    return gain *
           ((((f(-1) + f(-6)) * kTapOuter + (f(-2) + f(-5)) * kTapMiddle) + (f(-3) + f(-4)) * kTapInner) + g(-4));
}

// Twice-the-rate shaping: each input sample is pre-gained into the input ring,
// interpolated (h) beside the centre value 8 samples back (c), both shaped into
// the oversampled ring (h at the even position, c at the odd one after it),
// and the ring decimated back to one output sample. Slot numbers are the
// 8-bit indices modulo 16.
//
// A piece runs in chunks of up to 64 samples on straight copies of the rings:
// the 16 inputs before the chunk and its pre-gained inputs in one row, the 8
// pairs of shaped values before it and the chunk's in two rows (h and c).
// Every value lands where the ring would hold it and every read finds what
// the ring would give, so four samples at a time run in vector lanes; the
// rings then take back their last 16 values at their slots.
template <class Shaper>
void oversampled(const Shaper& shaper, float pre, float gain, float* buffer, int32_t n, DistortionChannel& channel) {
    constexpr int32_t kChunk = 64;
    float* const in = channel.distInputRing;
    float* const os = channel.distOversampledRing;
    for (int32_t start = 0; start < n; start += kChunk) {
        const int32_t m = n - start < kChunk ? n - start : kChunk;
        float* const out = buffer + start;
        const uint32_t a = channel.distInputIndex;
        const uint32_t b = channel.distOversampledIndex;
        float x[16 + kChunk];
        float fh[8 + kChunk];
        float fc[8 + kChunk];
        for (uint32_t k = 0; k < 16; ++k) x[k] = in[(a - 16u + k) & 15u];
        for (uint32_t k = 0; k < 8; ++k) {
            fh[k] = os[(b - 16u + 2u * k) & 15u];
            fc[k] = os[(b - 15u + 2u * k) & 15u];
        }
        for (int32_t i = 0; i < m; ++i) x[16 + i] = pre * out[i];

        int32_t i = 0;
        for (; i + kLanes <= m; i += kLanes) {
            const float* at = x + 16 + i;
            const Lanes h = interpolate<Lanes>([at](int32_t d) { return loadLanes(at + d); });
            storeLanes(fh + 8 + i, shaper.fh(h));
            storeLanes(fc + 8 + i, shaper.fc(loadLanes(at - 8)));
        }
        for (; i < m; ++i) {
            const float* at = x + 16 + i;
            fh[8 + i] = shaper.fh(interpolate<float>([at](int32_t d) { return at[d]; }));
            fc[8 + i] = shaper.fc(at[-8]);
        }

        i = 0;
        for (; i + kLanes <= m; i += kLanes) {
            const float* f = fh + 8 + i;
            const float* g = fc + 8 + i;
            storeLanes(out + i, decimate<Lanes>(
                                    gain, [f](int32_t d) { return loadLanes(f + d); },
                                    [g](int32_t d) { return loadLanes(g + d); }));
        }
        for (; i < m; ++i) {
            const float* f = fh + 8 + i;
            const float* g = fc + 8 + i;
            out[i] = decimate<float>(
                gain, [f](int32_t d) { return f[d]; }, [g](int32_t d) { return g[d]; });
        }

        const auto mm = static_cast<uint32_t>(m);
        for (uint32_t k = 0; k < 16; ++k) in[(a + mm - 16u + k) & 15u] = x[mm + k];
        for (uint32_t k = 0; k < 8; ++k) {
            os[(b + 2u * mm - 16u + 2u * k) & 15u] = fh[mm + k];
            os[(b + 2u * mm - 15u + 2u * k) & 15u] = fc[mm + k];
        }
        channel.distInputIndex = static_cast<uint8_t>(a + mm);
        channel.distOversampledIndex = static_cast<uint8_t>(b + 2u * mm);
    }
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

// The distortion stage: the twelve types, the oversampling rings and their
// carry-over across blocks and type changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "engine/dsp/Distortion.h"
#include "engine/dsp/FastMath.h"

namespace {

using namespace dsp;

// One channel's distortion state, with the calls the tests make on it.
struct Channel : DistortionChannel {
    // Works in place: the buffer is input and output, and the state in this object carries over to
    // the next call. Tests that need a clean start make a new Channel.
    void run(std::vector<float>& buffer, int8_t type, float drive, float sampleRate = 44100.0f) {
        Distortion(buffer.data(), static_cast<int32_t>(buffer.size()), *this, type, drive, sampleRate);
    }
    // A block of one sample, which lets a test look at the rings or the envelope after each step.
    float runOne(float x, int8_t type, float drive) {
        std::vector<float> b{x};
        run(b, type, drive);
        return b[0];
    }
    // Compares the rings byte by byte, so it is stricter than comparing floats: 0.0 and -0.0 count
    // as different.
    bool sameAs(const Channel& o) const {
        return std::memcmp(distInputRing, o.distInputRing, sizeof distInputRing) == 0 &&
               std::memcmp(distOversampledRing, o.distOversampledRing, sizeof distOversampledRing) == 0 &&
               distInputIndex == o.distInputIndex && distOversampledIndex == o.distOversampledIndex;
    }
};

// The seed is fixed, so equal arguments give the same samples on each run and a failure can be
// repeated.
std::vector<float> noise(size_t n, float amplitude, uint32_t seed = 7) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<float> dist(-amplitude, amplitude);
    std::vector<float> v(n);
    for (float& x : v) x = dist(gen);
    return v;
}

// Volume and Compressor are left out because they do not advance the ring indices, and the
// block-split test below counts on two oversampled steps for each input sample.
constexpr int8_t kOversampledTypes[] = {kDistTubeAmp,  kDistHardClip, kDistPresence, kDistWavewrap, kDistWaveshape,
                                        kDistBitcrush, kDistSquare,   kDistCubic,    kDistWarble};

TEST(Distortion, TypesOutsideTheListChangeNothing) {
    // Takes in both ends of int8_t and negative values, so a type used as a signed index or cut to
    // fewer bits would show up.
    for (const int8_t type : {int8_t{0}, int8_t{12}, int8_t{13}, int8_t{100}, int8_t{127}, int8_t{-1}, int8_t{-128}}) {
        Channel ch;
        // The rings and indices get recognisable values, so that a reset, a write or a step of an
        // index would be seen by sameAs.
        for (int i = 0; i < kDistRingSize; ++i) {
            ch.distInputRing[i] = 0.1f * static_cast<float>(i);
            ch.distOversampledRing[i] = -0.2f * static_cast<float>(i);
        }
        ch.distInputIndex = 37;
        ch.distOversampledIndex = 90;
        const Channel before = ch;
        const std::vector<float> input = noise(256, 2.0f);
        std::vector<float> buffer = input;
        ch.run(buffer, type, 0.7f);
        EXPECT_EQ(buffer, input) << "type " << int{type};
        EXPECT_TRUE(ch.sameAs(before)) << "type " << int{type};
    }
}

TEST(Distortion, ImpulseReachesTheOutputFourToNineteenSamplesLater) {
    struct ImpulseCase {
        int8_t type;
        float drive, amplitude;
        // Set where the curve is close to a straight line near zero. Each filter tap then shows in
        // the output, so the whole window must be nonzero and its peak must be at sample 12. The
        // other types may shape small taps to nothing, so only the window's limits and sample 12
        // are checked.
        bool linearForSmallSignals;
    };
    const ImpulseCase cases[] = {
        {kDistTubeAmp, 0.1f, 0.01f, true},  {kDistHardClip, 0.1f, 0.01f, true},  {kDistPresence, 0.1f, 0.01f, true},
        {kDistWavewrap, 0.1f, 0.01f, true}, {kDistWaveshape, 0.1f, 0.01f, true}, {kDistBitcrush, 0.0f, 1.0f, false},
        {kDistSquare, 0.5f, 0.5f, false},   {kDistCubic, 0.5f, 0.5f, false},     {kDistWarble, 0.5f, 0.5f, false},
    };
    for (const ImpulseCase& c : cases) {
        SCOPED_TRACE(int{c.type});
        Channel ch;
        std::vector<float> buffer(40, 0.0f);
        buffer[0] = c.amplitude;
        ch.run(buffer, c.type, c.drive);
        int peak = 0;
        for (int i = 0; i < 40; ++i) {
            // The limits follow from the delays in smallSignalResponse: 3 + 1 = 4 for the shortest
            // path and 13 + 6 = 19 for the longest.
            if (i < 4 || i > 19) {
                EXPECT_EQ(buffer[i], 0.0f) << "sample " << i;
            }
            if (std::fabs(buffer[i]) > std::fabs(buffer[peak])) peak = i;
            if (c.linearForSmallSignals && i >= 4 && i <= 19) {
                EXPECT_NE(buffer[i], 0.0f) << "sample " << i;
            }
        }
        EXPECT_NE(buffer[12], 0.0f);
        if (c.linearForSmallSignals) {
            EXPECT_EQ(peak, 12);
        }
    }
}

// Small-signal impulse response of the interpolate-shape-decimate chain for a
// shaper of slope `slope` on both halves, by convolving the two filters' taps
// (delays in samples): interpolation taps at 3..13 samples back plus the
// centre value 8 back, decimation taps over the last 6 interpolated values
// plus the centre value written 4 samples back.
std::vector<double> smallSignalResponse(double slope, double gain, double pre) {
    // The taps are float constants widened to double, so the sums start from the rounded float
    // values and not from the exact decimals.
    const double outer = double{0.1074f}, middle = double{-0.183f}, inner = double{0.6264f};
    const std::pair<int, double> interp[] = {{3, outer},   {13, outer}, {5, middle},
                                             {11, middle}, {7, inner},  {9, inner}};
    const std::pair<int, double> decim[] = {{1, outer}, {6, outer}, {2, middle}, {5, middle}, {3, inner}, {4, inner}};
    std::vector<double> r(40, 0.0);
    for (const auto& [p, wp] : interp) {
        // Each pair of taps is one path through both filters: the delays add and the weights
        // multiply. The shortest, 3 + 1, puts 0.1074 * 0.1074, about 0.0115, at sample 4. The
        // largest sum is 19, well inside the 40 entries.
        for (const auto& [q, wq] : decim) r[p + q] += wp * wq;
    }
    // The centre path skips both filters and so has weight 1. Three filtered paths also land on
    // sample 12 (7 + 5, 9 + 3 and 11 + 1) and add about 0.258, which makes it the peak at about
    // 1.258 before scaling.
    r[8 + 4] += 1.0;
    for (double& v : r) v *= gain * slope * pre;
    return r;
}

TEST(Distortion, SmallSignalImpulseResponseOfTheHalfBandChain) {
    struct ResponseCase {
        int8_t type;
        double slope, gain;
    };
    // The slopes are those of the curves at zero. Wavewrap's is negative because below half a step
    // its rounded part is 0 and only -w is left, which is then halved.
    const ResponseCase cases[] = {{kDistTubeAmp, 0.5, 0.5},
                                  {kDistHardClip, 0.5, 0.4},
                                  {kDistPresence, 0.5, 0.8},
                                  {kDistWaveshape, 0.5, 0.5},
                                  {kDistWavewrap, -0.5, 3.0}};
    // At this drive the input gain is about 0.27, so the shapers see values near 2.7e-5. There the
    // bend of the curves is smaller than the tolerance, and the straight-line model holds.
    const float drive = 0.1f, amplitude = 1e-4f;
    for (const ResponseCase& c : cases) {
        SCOPED_TRACE(int{c.type});
        const double pre = c.type == kDistWavewrap ? 1.0 : 0.1 * static_cast<float>(fastExp(10.0f * drive));
        // The impulse height goes in with the input gain, so the expected values can be compared
        // with the buffer directly.
        const std::vector<double> expected = smallSignalResponse(c.slope, c.gain, pre * amplitude);
        Channel ch;
        std::vector<float> buffer(40, 0.0f);
        buffer[0] = amplitude;
        ch.run(buffer, c.type, drive);
        for (int i = 0; i < 40; ++i) EXPECT_NEAR(buffer[i], expected[i], 1e-4 * std::fabs(expected[12])) << i;
    }
}

TEST(Distortion, HardClipSettlesAtTheHalfBandGain) {
    // Even the largest pair stays under the clip: drive 0.2 gives a gain of about 0.74, and 0.74 *
    // 0.5 * 1.1016 is about 0.41. The result is therefore proportional to x.
    for (const float drive : {0.0f, 0.1f, 0.2f}) {
        for (const float x : {0.5f, -0.25f, 0.01f}) {
            Channel ch;
            // 40 samples are more than the longest delay of 19, so the last one depends on the
            // constant alone and not on the start.
            std::vector<float> buffer(40, x);
            ch.run(buffer, kDistHardClip, drive);
            const float pre = 0.1f * static_cast<float>(fastExp(10.0f * drive));
            // 1.10676 is 0.5 * (1.1016 * 1.1016 + 1): the interpolated half passes both filters,
            // each with a tap sum of 1.1016, the centre half passes neither, and the curve's slope
            // is 0.5.
            const float expected = 0.4f * 1.10676f * pre * x;
            EXPECT_NEAR(buffer.back(), expected, 5e-6f * std::fabs(expected)) << drive << " " << x;
        }
    }
    // Driven far into the clip every shaped value is +-0.5.
    Channel ch;
    std::vector<float> buffer(40, 100.0f);
    ch.run(buffer, kDistHardClip, 0.5f);
    EXPECT_NEAR(buffer.back(), 0.4f * (1.1016f * 0.5f + 0.5f), 1e-6f);
}

// Settled output for a constant input x, from the curves in double precision:
// G (1.1016 fh(1.1016 pre x) + fc(pre x)).
double settledReference(int8_t type, double d, double x) {
    // What a constant is multiplied by in one filter, 1.1016. It is not 1, so interpolated values
    // settle about 10 percent above centre values.
    const double sumTaps = 2.0 * (double{0.1074f} + double{-0.183f} + double{0.6264f});
    // The exponentials come from fastExp and not std::exp, so the reference includes its
    // approximation and only the curves are compared.
    const double expGain = 0.1 * static_cast<double>(static_cast<float>(fastExp(10.0f * static_cast<float>(d))));
    const double T = static_cast<float>(fastExp(4.0f * static_cast<float>(d)));
    const double U = 4.0 * static_cast<float>(fastExp((1.0f - static_cast<float>(d)) * 6.0f));
    double pre = 1.0, gain = 1.0;
    auto fh = [&](double v) -> double {
        switch (type) {
            case kDistTubeAmp:
                return 0.5 * v / (std::fabs(v) + 1.0);
            case kDistHardClip:
                return 0.5 * std::clamp(v, -1.0, 1.0);
            case kDistPresence:
                return 0.5 * v / (v * v + 1.0);
            case kDistWavewrap: {
                // Gives the signed distance from w to the nearest whole number: for w = 0.7,
                // floor(1.2) - 0.7 = 0.3, and for w = 0.3 it is -0.3. Dividing by T undoes the
                // scaling.
                const double w = v * T;
                const double s = w > 0 ? 1.0 : -1.0;
                return (s * std::floor(std::fabs(w) + 0.5) - w) / T * 0.5;
            }
            case kDistWaveshape:
                return 0.5 * std::sin(v);
            case kDistBitcrush: {
                // Multiplying by the sign keeps the root's argument from going negative. With U =
                // 4 and v = 0.6 the root of 2.4 is about 1.55, q is 1, and the result is 1 / 4 *
                // 0.5 = 0.125.
                const double s = v >= 0 ? 1.0 : -1.0;
                const double q = std::floor(std::sqrt(s * U * v));
                return s * q * q / U * 0.5;
            }
            case kDistSquare:
                return 0.5 * v * v;
            case kDistCubic:
                return 0.5 * v * v * v;
            case kDistWarble:
                return 0.5 * v * std::sin(v);
            default:
                return 0.0;
        }
    };
    auto fc = [&](double v) -> double {
        // For Tube amp and Presence the centre values also pass through a sine, so the two halves
        // have different curves. The other types use fh for both.
        if (type == kDistTubeAmp) return 0.5 * std::sin(v / (std::fabs(v) + 1.0));
        if (type == kDistPresence) return 0.5 * std::sin(v / (v * v + 1.0));
        return fh(v);
    };
    switch (type) {
        case kDistTubeAmp:
            pre = expGain, gain = 0.5;
            break;
        case kDistHardClip:
            pre = expGain, gain = 0.4;
            break;
        case kDistPresence:
            pre = expGain, gain = 0.8;
            break;
        case kDistWavewrap:
            pre = 1.0, gain = 3.0;
            break;
        case kDistWaveshape:
            pre = expGain, gain = 0.5;
            break;
        case kDistBitcrush:
            pre = 1.0, gain = 1.5;
            break;
        case kDistSquare:
            pre = 10.0 * std::sqrt(d), gain = 2.0;
            break;
        case kDistCubic:
            pre = 10.0 * std::sqrt(d), gain = 2.0;
            break;
        case kDistWarble:
            pre = 40.0 * d * d, gain = 0.4;
            break;
        default:
            break;
    }
    const double c = pre * x;
    // Square at d = 0.25 and x = 0.2 as an example: pre is 5, so c is 1 and the result is 2 *
    // (1.1016 * 0.5 * 1.1016 * 1.1016 + 0.5), about 2.337.
    return gain * (sumTaps * fh(sumTaps * c) + fc(c));
}

TEST(Distortion, EveryOversampledTypeSettlesOnItsCurve) {
    struct SettleCase {
        int8_t type;
        float drive, x;
        // A negative value means that no guard is given. 0.0 is a real expectation, used where
        // Presence falls back to nothing. The saturated Tube amp value is 0.5 * (1.1016 * 0.5 +
        // 0.5 * sin(1)).
        double approx;  // a rounded expectation, as a guard on the reference
    };
    const SettleCase cases[] = {
        {kDistTubeAmp, 0.3f, 0.5f, -1.0},   {kDistTubeAmp, 0.5f, 1000.0f, 0.48577},  // saturates
        {kDistHardClip, 0.1f, 0.5f, -1.0},  {kDistPresence, 0.2f, 0.5f, -1.0},
        {kDistPresence, 0.5f, 1.0e4f, 0.0},  // the curve falls back toward 0
        {kDistWavewrap, 0.5f, 0.7f, -1.0},  {kDistWavewrap, 0.2f, -0.3f, -1.0},
        {kDistWaveshape, 0.1f, 0.5f, -1.0}, {kDistBitcrush, 0.5f, 0.3f, -1.0},
        {kDistBitcrush, 0.7f, -0.5f, -1.0}, {kDistSquare, 0.25f, 0.2f, -1.0},
        {kDistSquare, 0.25f, -0.2f, -1.0},  // rectifies
        {kDistCubic, 0.25f, -0.2f, -1.0},   {kDistWarble, 0.2f, 0.5f, -1.0},
    };
    for (const SettleCase& c : cases) {
        Channel ch;
        std::vector<float> buffer(40, c.x);
        ch.run(buffer, c.type, c.drive);
        const double reference = settledReference(c.type, c.drive, c.x);
        // The tolerance is absolute for references up to 1 and relative above that, so small
        // outputs do not ask for more precision than float has.
        EXPECT_NEAR(buffer.back(), reference, 1e-4 * std::max(1.0, std::fabs(reference)))
            << "type " << int{c.type} << " drive " << c.drive << " x " << c.x;
        if (c.approx >= 0.0) {
            EXPECT_NEAR(reference, c.approx, 1e-3);
        }
        if (c.type == kDistSquare) {
            EXPECT_GT(buffer.back(), 0.0f);
        }
    }
}

TEST(Distortion, VolumeAtHalfDriveIsUnityWithoutDelay) {
    Channel ch;
    // A nonzero slot and index make any clearing or stepping of the state visible.
    ch.distInputRing[3] = 0.5f;
    ch.distInputIndex = 9;
    const Channel before = ch;
    const std::vector<float> input = noise(300, 3.0f);
    std::vector<float> buffer = input;
    ch.run(buffer, kDistVolume, 0.5f);
    EXPECT_EQ(buffer, input);
    EXPECT_TRUE(ch.sameAs(before)) << "Volume leaves the rings alone";
    buffer = input;
    ch.run(buffer, kDistVolume, 0.25f);
    for (size_t i = 0; i < input.size(); ++i) {
        // Half the drive gives a quarter of the level, so the gain is not proportional to the
        // drive. Exact comparison works because multiplying by 0.25 only changes the exponent.
        EXPECT_EQ(buffer[i], input[i] * 0.25f);
    }
}

TEST(Distortion, CompressorPullsAConstantDownTowardItsThreshold) {
    // d = 0.5: threshold 0.25. The envelope rises toward 1; the output stays 1
    // until the envelope reaches 0.25, then falls as 0.25 / envelope.
    // The envelope follows the magnitude, so an alternating sign changes nothing.
    Channel ch;
    float last = 1.0f;
    bool compressed = false;
    for (int i = 0; i < 200000; ++i) {
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;
        // Multiplying by the sign again makes the output positive, so one set of checks serves
        // both halves of the alternation.
        const float y = sign * ch.runOne(sign, kDistCompressor, 0.5f);
        // Read after the call, because the gain is taken from the envelope that this sample has
        // already updated: an envelope of 0.5 gives an output of 0.25 / 0.5 = 0.5.
        const float e = ch.distInputRing[0];
        if (e < 0.25f) {
            EXPECT_EQ(y, 1.0f) << i;
        } else {
            EXPECT_FLOAT_EQ(y, 0.25f / e) << i;
            compressed = true;
        }
        EXPECT_LE(y, last);
        last = y;
    }
    EXPECT_TRUE(compressed);
    EXPECT_NEAR(last, 0.25f, 1e-4f);
    EXPECT_NEAR(ch.distInputRing[0], 1.0f, 1e-3f);
    // The compressor uses slot 0 of the input ring as its envelope and must leave the indices and
    // the oversampled ring as they were.
    EXPECT_EQ(ch.distInputIndex, 0);
    EXPECT_EQ(ch.distOversampledIndex, 0);
    for (float v : ch.distOversampledRing) {
        EXPECT_EQ(v, 0.0f);
    }
}

TEST(Distortion, CompressorWithZeroThresholdGivesSilenceNotNaN) {
    Channel ch;
    // The zeros before the impulse matter: envelope and threshold can both be 0 there, and 0 / 0
    // would be NaN. From the impulse on, 0 divided by a positive envelope is silence.
    std::vector<float> buffer(64, 0.0f);
    buffer[10] = 0.5f;
    ch.run(buffer, kDistCompressor, 0.0f);
    for (float v : buffer) {
        EXPECT_EQ(v, 0.0f);
    }
    EXPECT_TRUE(std::isfinite(ch.distInputRing[0]));
}

TEST(Distortion, BitcrushAtFullDriveUsesLevelsOfSquaresOverEight) {
    Channel ch;
    const std::vector<float> ramp = [] {
        std::vector<float> v(600);
        for (size_t i = 0; i < v.size(); ++i) v[i] = -3.0f + 6.0f * static_cast<float>(i) / 600.0f;
        return v;
    }();
    for (float x : ramp) {
        ch.runOne(x, kDistBitcrush, 1.0f);
        for (float b : ch.distOversampledRing) {
            // At full drive fastExp gets 0, so U is 4 and a shaped value is q * q / 4 * 0.5, or q
            // * q / 8. Eight times its size must then be a whole square; the sign is dropped
            // first.
            const float eight = std::fabs(b) * 8.0f;
            const float q = std::round(std::sqrt(eight));
            EXPECT_EQ(eight, q * q) << "shaped value " << b;
        }
    }
}

TEST(Distortion, WaveshapeBeyondPiShapesToTheOutOfRangeConstant) {
    // Input past pi is expected to shape as if fastSin had been given INT32_MIN: one tiny positive
    // value, the same for either sign of the input.
    const float outOfRange = 0.5f * fastSin(INT32_MIN);
    EXPECT_NEAR(outOfRange, 0.5f * 0.00018912606f, 1e-12f);
    // Full drive: every value is far beyond pi, whatever its sign.
    for (const float x : {0.01f, -0.01f, 0.5f}) {
        Channel ch;
        // Full drive multiplies by about 2200, so even 0.01 becomes about 22. The first
        // interpolated values see only part of the constant and can still be below pi; the block
        // is long enough for later ones to overwrite them.
        std::vector<float> buffer(40, x);
        ch.run(buffer, kDistWaveshape, 1.0f);
        for (float b : ch.distOversampledRing) {
            EXPECT_EQ(b, outOfRange) << x;
        }
        EXPECT_NEAR(buffer.back(), 0.5f * (1.1016f * outOfRange + outOfRange), 1e-9f);
    }
    // Centre values at 3.0 keep the sine; interpolated values at 1.1016 x 3.0
    // are past pi and take the constant.
    const float drive = 0.1f;
    const float pre = 0.1f * static_cast<float>(fastExp(10.0f * drive));
    Channel ch;
    // Dividing by the gain puts the centre values at 3.0, just below pi, and the interpolated ones
    // at about 3.3, just above it.
    std::vector<float> buffer(40, 3.0f / pre);
    ch.run(buffer, kDistWaveshape, drive);
    for (int slot = 0; slot < kDistRingSize; ++slot) {
        // Each input sample writes two values, the interpolated one to an even slot and the centre
        // one to the odd slot.
        if (slot % 2 == 1) {
            EXPECT_NEAR(ch.distOversampledRing[slot], 0.5f * std::sin(3.0f), 1e-4f);
        } else {
            EXPECT_EQ(ch.distOversampledRing[slot], outOfRange);
        }
    }
}

TEST(Distortion, WavewrapFoldsEveryValueIntoHalfAStep) {
    for (const float drive : {0.0f, 0.5f, 1.0f}) {
        const float t = static_cast<float>(fastExp(4.0f * drive));
        Channel ch;
        std::vector<float> buffer = noise(500, 100.0f);
        for (float& x : buffer) {
            x = ch.runOne(x, kDistWavewrap, drive);
            for (float b : ch.distOversampledRing) {
                // The distance to the nearest step is at most 0.5, then it is divided by t and
                // halved, which gives 0.25 / t. The small factor leaves room for rounding.
                EXPECT_LE(std::fabs(b), 0.25f / t * 1.0001f);
            }
        }
        for (float y : buffer) {
            // The worst case adds the tap sizes without their signs: 0.1074 + 0.183 + 0.6264 =
            // 0.9168 for each side, plus 1 for the centre, all times the output gain of 3.
            EXPECT_LE(std::fabs(y), 3.0f * 0.25f / t * (2.0f * 0.9168f + 1.0f));
        }
    }
}

TEST(Distortion, RingsCarryAcrossTypeChanges) {
    // Hard clip fills the rings; a block of Volume leaves them; Tube amp on
    // silence then still plays out what Hard clip left.
    Channel ch;
    std::vector<float> buffer(40, 0.5f);
    ch.run(buffer, kDistHardClip, 0.3f);
    const Channel afterClip = ch;
    buffer.assign(16, 0.0f);
    ch.run(buffer, kDistVolume, 0.5f);
    EXPECT_TRUE(ch.sameAs(afterClip));
    buffer.assign(20, 0.0f);
    ch.run(buffer, kDistTubeAmp, 0.3f);
    EXPECT_NE(buffer[0], 0.0f);
    // Volume did not advance the rings, so the last clipped sample lies one step before this
    // block. With a longest delay of 19 it can reach index 18 but not 19.
    EXPECT_EQ(buffer[19], 0.0f) << "and is clear once the rings have passed";

    // The compressor's envelope sits in slot 0, which Tube amp reads as an
    // input sample written earlier.
    Channel comp;
    // Puts slot 0 a few samples behind the write position, within reach of the interpolation taps.
    // The compressor leaves the index alone, so it is still 5 when Tube amp starts.
    comp.distInputIndex = 5;
    buffer.assign(5000, 1.0f);
    comp.run(buffer, kDistCompressor, 0.5f);
    // The check after it means something only if the envelope has really risen to a clear value.
    ASSERT_GT(comp.distInputRing[0], 0.5f);
    buffer.assign(20, 0.0f);
    comp.run(buffer, kDistTubeAmp, 0.3f);
    EXPECT_TRUE(std::any_of(buffer.begin(), buffer.end(), [](float v) { return v != 0.0f; }));

    // And the compressor starts from whatever an oversampled type left there.
    Channel fromRing;
    fromRing.distInputRing[0] = 4.0f;
    // An envelope of 4 is far above the threshold of 0.25, so the very first sample is already
    // reduced to about 0.0625. The tolerance covers the one step the envelope takes before it is
    // used.
    EXPECT_NEAR(fromRing.runOne(1.0f, kDistCompressor, 0.5f), 0.25f / 4.0f, 1e-4f);
    Channel fresh;
    EXPECT_EQ(fresh.runOne(1.0f, kDistCompressor, 0.5f), 1.0f);
}

TEST(Distortion, BlockSplitsDoNotChangeTheOutputAndIndicesWrapAsBytes) {
    // 330 samples are enough to take both byte indices past 255: the input index ends at 330 - 256
    // = 74 and the oversampled one at 660 - 512 = 148.
    const std::vector<float> input = noise(330, 1.5f, 11);
    for (const int8_t type : kOversampledTypes) {
        SCOPED_TRACE(int{type});
        Channel whole;
        std::vector<float> expected = input;
        whole.run(expected, type, 0.6f);
        EXPECT_EQ(whole.distInputIndex, 330 % 256);
        EXPECT_EQ(whole.distOversampledIndex, 660 % 256);
        Channel pieces;
        std::vector<float> out;
        size_t pos = 0;
        // The lengths add up to 330, so the pieces cover the input exactly. The 0 checks that an
        // empty block neither fails nor moves the state.
        for (size_t len : {1u, 7u, 64u, 0u, 36u, 222u}) {
            std::vector<float> piece(input.begin() + pos, input.begin() + pos + len);
            pieces.run(piece, type, 0.6f);
            out.insert(out.end(), piece.begin(), piece.end());
            pos += len;
        }
        // Exact equality is intended: each sample must go through the same arithmetic wherever the
        // block borders fall.
        EXPECT_EQ(out, expected);
        EXPECT_TRUE(pieces.sameAs(whole));
        for (float y : expected) {
            EXPECT_TRUE(std::isfinite(y));
        }
    }
}

}  // namespace

// The filter designer: FilterList entry to internal design, and every design's
// coefficients, tables and gains written into a FilterState.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/filters/Biquad.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "engine/dsp/filters/FilterTables.h"

namespace dsp {
namespace {

using namespace filterslot;

// FilterList index to internal design id; entries 58..63 are LP 30dB (id 0).
// Read only through filterIdForListIndex.
constexpr int32_t ftord[64] = {255, 0,  42, 44, 28, 13, 8,  9,  10, 26, 24, 1,  45, 29, 14, 27, 25, 2,  49, 30, 15, 3,
                               48,  54, 16, 6,  7,  4,  5,  33, 34, 23, 17, 18, 19, 20, 21, 22, 12, 11, 32, 41, 35, 36,
                               37,  38, 55, 31, 56, 57, 58, 59, 60, 61, 65, 66, 70, 64, 0,  0,  0,  0,  0,  0};

// Damping scale of the low-pass saturating state-variable design by 20 x frequency.
constexpr float qTable[11] = {0.6f, 0.3f, 0.36f, 0.59f, 0.72f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};

// Vowel formant offsets of ids 18..22 (A, U, E, I, O).
constexpr float kVowelA[5] = {0.46f, 0.26f, 0.32f, 0.23f, 0.35f};
// Both arrays are indexed by id - 18, so id 18 reads entry 0 and id 22 entry 4. kVowelA places the
// low-pass formant and kVowelB the band-pass one.
constexpr float kVowelB[5] = {0.52f, 0.42f, 0.65f, 0.70f, 0.45f};

// One diffuse preset. The times are relative, not samples: diffuse() scales each by size / 32767,
// so the same table serves every size and sample rate.
struct DiffuseTable {
    const uint16_t* times;
    int32_t taps;
    float level;
    float feedbackScale;  // feedback = r x scale / taps
};
// Indexed by id - 56. The tap count must not exceed diffuse::kMaxTaps (30), because the offsets
// fill slots 30-59, and each times array must hold at least that many entries. At r = 1 the
// feedback per tap is 2.0 / 30 = 0.067, 1.4 / 16 = 0.0875 and 1.0 / 8 = 0.125 for the three pairs.
constexpr DiffuseTable kDiffuse[6] = {
    {diffuse_delay_times1, 30, 0.0666666701f, 2.0f}, {diffuse_delay_times2, 30, 0.0666666701f, 2.0f},
    {diffuse_delay_times3, 16, 0.1000000089f, 1.4f}, {diffuse_delay_times4, 16, 0.1000000089f, 1.4f},
    {diffuse_delay_times5, 8, 0.1333333403f, 1.0f},  {diffuse_delay_times6, 8, 0.1333333403f, 1.0f},
};

// Phase scales of the state-variable frequency coefficient.
constexpr float kSvfLowScale = 38355098140672.0f;
constexpr float kSvfHighScale = 28411187691520.0f;
// This scale goes with a frequency already multiplied by 44100. The two larger scales take the
// bare fraction of the rate instead and carry that factor themselves: they are about 17860 and
// 13230 times this one, which is 0.405 and 0.3 of 44100.
constexpr float kSvfScale = 2147481856.0f;

// The longest delay a 32768-sample line can hold: a delay of 32768 masks to 0 and would land on
// the write position itself.
constexpr float kMaxDelay = 32767.0f;
constexpr float kMaxFmDepth = 32752.0f;

float fe(float x) { return static_cast<float>(fastExp(x)); }

// (1 - f) T[i] + f T[i + 1] with i = trunc(x), f = x - i. Every design keeps x
// inside the table; a position outside it (a sample rate of 0 or below) reads
// the nearest pair instead of memory past the table.
template <size_t N>
float lerp(const float (&table)[N], float x) {
    // The upper bound is N - 2 because entry i + 1 is read too; for the 11 entries of qTable the
    // last start index is 9. Only i is clamped, so an x past the end continues the line through
    // the last pair.
    const int32_t i = std::clamp(truncToInt32(x), 0, static_cast<int32_t>(N) - 2);
    const float f = x - static_cast<float>(i);
    return (1.0f - f) * table[i] + f * table[i + 1];
}

// One call of calcFilterCoefs on a block: writes the id's coefficients, gain
// and class (single precision, in the order of each recipe) and returns the
// kernel. c and r are the clamped cutoff and resonance, sr the rate in Hz.
class Designer {
public:
    Designer(float* state, int32_t sampleRate, float cutoff, float resonance)
        : s(state), rate(sampleRate), sr(static_cast<float>(sampleRate)), c(cutoff), r(resonance) {}

    // Expects an id accepted by hasDesign. Each recipe writes the slots its kernel reads,
    // including the class slot, and returns that kernel, so state and returned function belong
    // together.
    FilterKernel design(int32_t id);

private:
    // One biquad section's five coefficients from the slot `first` on.
    void section(int32_t first, int32_t type, float fc, float q) {
        // This local c hides the cutoff member of the same name; the frequency arrives as fc,
        // already offset by the recipe. Only the five coefficient slots are written, so the
        // partial sums in slots 30-32 and 40-42 survive a parameter change.
        float* c = s + first;
        _calcBiquadcoefs(type, fc, q, &c[0], &c[1], &c[2], &c[3], &c[4], rate);
    }
    void stage1(int32_t type, float fc, float q) { section(biquad::kStage1, type, fc, q); }
    void stage2(int32_t type, float fc, float q) { section(biquad::kStage2, type, fc, q); }
    // Designs one section and copies slots 10-14 to 20-24, so the coefficients are computed once
    // and the two stages are bit-identical.
    void mirror(int32_t type, float fc, float q) {
        stage1(type, fc, q);
        std::copy(s + biquad::kStage1, s + biquad::kStage1 + biquad::kCoefCount, s + biquad::kStage2);
    }
    // Class and kernel are separate arguments because they are not tied one to one: ids 18..22 and
    // 70 store kClassBiquadSerial but run calcFilterBiQuadParallel. Classes 0-2 share one slot
    // layout.
    FilterKernel biquad(KernelClass cls, float gain, FilterKernel kernel) {
        s[kClass] = static_cast<float>(cls);
        s[kGain] = gain;
        return kernel;
    }

    FilterKernel stateVariable(int32_t id);
    FilterKernel ladder(int32_t id);
    FilterKernel analogLadder();
    FilterKernel delayLine(int32_t id);
    FilterKernel diffuse(int32_t id);

    // fastExp(6 (c - 1)) x 0.45 / sr: the design frequency as a fraction of sr.
    float designFraction() const { return (fe(6.0f * (c - 1.0f)) * 0.45f) / sr; }

    // The caller's slot array, written in place and not owned.
    float* s;
    // The integer rate is kept for _calcBiquadcoefs; sr is the same value for the float arithmetic
    // of the recipes.
    int32_t rate;
    float sr;
    float c;
    float r;
};

FilterKernel Designer::design(int32_t id) {
    switch (id) {
        // One biquad in both stages.
        case 0: {
            // Bends the resonance so the low half is gentler: r = 0.5 gives 0.3 and r = 1 gives
            // 0.8. The output gain uses the bent value too, falling from 1 at r = 0 to about 0.036
            // at r = 1 to offset two resonant stages.
            const float r0 = ((r * r + r) * 0.5f) * 0.8f;
            mirror(kBiquadLowPass, c, r0);
            return biquad(kClassBiquadSerial, fe(-6.5f * (r0 * r0 * r0)), calcFilterBiQuadSerial);
        }
        case 1:
            mirror(kBiquadHighPass, c, r);
            return biquad(kClassBiquadSerial, fe(-1.5f * (r * r)), calcFilterBiQuadSerial);
        case 2:
            mirror(kBiquadBandPass, c, r);
            // The gain is 4 at r = 0 and 8 x e^-4, about 0.15, at r = 1: the first factor grows
            // with resonance, but the exponential soon outweighs it.
            return biquad(kClassBiquadSerial, (4.0f * (1.0f + r)) * fe(-4.0f * (r * r)), calcFilterBiQuadSerial);
        case 3:
            mirror(kBiquadNotch, c, r);
            return biquad(kClassBiquadSerial, 1.3f, calcFilterBiQuadSerial);
        case 4: {
            // The scaled value feeds both the section and the gain, so the two have to change
            // together. At r = 1 it is 0.7 and the gain is e^-1.47, about 0.23.
            const float q = 0.7f * r;
            mirror(kBiquadPeakQ4, c, q);
            return biquad(kClassBiquadSerial, fe(-3.0f * (q * q)), calcFilterBiQuadSerial);
        }
        case 5:
            mirror(kBiquadPeakQ10, c, r);
            return biquad(kClassBiquadSerial, fe(-3.0f * (r * r)), calcFilterBiQuadSerial);
        case 6:
            mirror(kBiquadLowShelf, c, r);
            // Gives 1 at r = 0 and 0.25 at r = 1, lowering the output as the shelf resonance
            // argument rises.
            return biquad(kClassBiquadSerial, powf(2.0f, -2.0f * r), calcFilterBiQuadSerial);
        case 7:
            mirror(kBiquadHighShelf, c, r);
            return biquad(kClassBiquadSerial, powf(2.0f, -2.0f * r), calcFilterBiQuadSerial);
        case 12: {
            mirror(kBiquadPeakQ1, c, r);
            const float e = fe(-5.0f * (r * r));
            return biquad(kClassBiquadSerial, (((1.0f + r) * (1.0f + r)) * e) * e, calcFilterBiQuadSerial);
        }
        case 23:
            mirror(kBiquadAllPass, c, r * r);
            return biquad(kClassBiquadPhaser, 1.0f, calcFilterBiQuadPhaser);
        case 65:
            // The resonance shrinks with the cutoff: at c = 0 it is about 0.37 r, at c = 1 it is
            // r.
            mirror(kBiquadAllPass, c, r * fe(c - 1.0f));
            return biquad(kClassBiquadSerial, 1.0f, calcFilterBiQuadSerial);

        // Two different stages.
        case 8:
            stage1(kBiquadLowPass, c, sqrtf(r));
            // The second stage sits above the first by 0.101 at r = 0 and only 0.017 at r = 1, so
            // the two corners close up as resonance rises. The square root in the first stage
            // relies on r being clamped to 0 or more.
            stage2(kBiquadLowPass, c + (1.2f - r) * 0.084f, 0.45f * r + 0.55f);
            return biquad(kClassBiquadSerial, fe(-2.5f * (r * r)), calcFilterBiQuadSerial);
        case 9:
            stage1(kBiquadLowPass, c, r);
            stage2(kBiquadLowPass, c + 0.065f, r);
            return biquad(kClassBiquadSerial, fe(-1.5f * (r * r)), calcFilterBiQuadSerial);
        case 10:
            stage1(kBiquadLowPass, c, 0.9f * r);
            stage2(kBiquadLowPass, c + 0.114f, 0.4f * r + 0.6f);
            return biquad(kClassBiquadSerial, fe(-1.3f * (r * r)), calcFilterBiQuadSerial);
        case 11:
            // Here r sets a bandwidth, not a resonance: the high-pass takes the lower edge and the
            // low-pass the upper. With c = 0.5 and r = 0.4 the edges are 0.3 and 0.7. Id 66 uses
            // the same edges with a lower q, and id 15 puts a band-pass on each.
            stage1(kBiquadHighPass, c - 0.5f * r, 0.7f);
            stage2(kBiquadLowPass, c + 0.5f * r, 0.5f);
            return biquad(kClassBiquadSerial, 0.7f, calcFilterBiQuadSerial);
        case 13:
            stage1(kBiquadLowPass, c, r);
            // This shelf is fixed; cutoff and resonance act on the first stage alone, and the gain
            // drops from 1 to 0.2 across the resonance range.
            stage2(kBiquadHighShelf, 0.9f, 0.9f);
            return biquad(kClassBiquadSerial, 1.0f - 0.8f * r, calcFilterBiQuadSerial);
        case 14:
            stage1(kBiquadHighPass, c + (1.2f - r) * 0.084f, r);
            stage2(kBiquadHighPass, c, 0.7f * r + 0.3f);
            return biquad(kClassBiquadSerial, fe(-1.3f * (r * r)), calcFilterBiQuadSerial);
        case 16:
            // The cutoff goes in as the low shelf's resonance argument.
            stage1(kBiquadLowShelf, 0.3f, c);
            // Both shelf frequencies are constants, so the two controls act as amounts for the low
            // and the high shelf. The gain is 1 with both at 0 and 0.25 with both at 1.
            stage2(kBiquadHighShelf, 0.8f, r);
            return biquad(kClassBiquadSerial, powf(2.0f, -r - c), calcFilterBiQuadSerial);
        case 17:
        case 70: {
            // The two stage frequencies shared by ids 17 and 70. f1 falls steadily with c, while
            // f2 is a parabola that peaks at c = 0.5; r raises both by up to 0.14. With c = r =
            // 0.5, f1 is 0.625 and f2 is 0.505.
            const float f1 = ((-0.17f * c + 0.14f * r) + 0.66f) - 0.02f;
            const float f2 = ((0.14f * r + (-0.62f * (c * c) + 0.62f * c)) + 0.3f) - 0.02f;
            if (id == 17) {
                stage1(kBiquadPeakQ10, f1, 0.7f);
                stage2(kBiquadPeakQ10, f2, 0.7f);
                return biquad(kClassBiquadSerial, 0.6f, calcFilterBiQuadSerial);
            }
            stage1(kBiquadBandPass, f1, 0.9f);
            stage2(kBiquadLowPass, f2, 0.7f);
            return biquad(kClassBiquadSerial, 0.6f, calcFilterBiQuadParallel);
        }
        case 26:
            stage1(kBiquadLowPass, c, 0.2f * r + 0.15f);
            stage2(kBiquadLowPass, c + (r + 1.0f) * 0.114f, 0.3f * r + 0.6f);
            return biquad(kClassBiquadSerial, 1.0f - 0.25f * r, calcFilterBiQuadSerial);
        case 27:
            stage1(kBiquadHighPass, c + (r + 1.0f) * 0.114f, 0.3f * r);
            stage2(kBiquadHighPass, c, 0.7f * r + 0.2f);
            return biquad(kClassBiquadSerial, 1.0f, calcFilterBiQuadSerial);
        case 66:
            stage1(kBiquadHighPass, c - 0.5f * r, 0.2f);
            stage2(kBiquadLowPass, c + 0.5f * r, 0.2f);
            return biquad(kClassBiquadSerial, 1.0f, calcFilterBiQuadSerial);
        case 15:
            stage1(kBiquadBandPass, c - 0.5f * r, 0.8f);
            stage2(kBiquadBandPass, c + 0.5f * r, 0.8f);
            return biquad(kClassBiquadParallel, 1.0f, calcFilterBiQuadParallel);
        case 24:
        case 25: {
            // Ids 24 and 25 use the same two sections in opposite order, both at the same cutoff
            // and resonance.
            stage1(id == 24 ? kBiquadHighPass : kBiquadLowPass, c, r);
            stage2(id == 24 ? kBiquadLowPass : kBiquadHighPass, c, r);
            const float gain = (((1.0f + r) * (1.0f + r)) * fe(-5.0f * (r * r))) * 0.8f;
            return biquad(kClassBiquadPhaser, gain, calcFilterBiQuadPhaser);
        }

        // Vowels: a low-pass and a band-pass formant in parallel.
        case 18:
        case 20:
        case 21:
        case 22: {
            // The cutoff shifts both formants by up to 0.16, and the resonance moves only the
            // band-pass, by up to 0.1. For id 18 with c = 0.5 and r = 0, k is 0.08 and the stages
            // land at 0.46 and 0.47.
            const float k = 0.16f * c;
            const float a = kVowelA[id - 18];
            const float b = kVowelB[id - 18];
            stage1(kBiquadLowPass, (k + a) - 0.08f, 0.7f);
            stage2(kBiquadBandPass, (((k + b) - 0.08f) + 0.1f * r) - 0.05f, 0.9f);
            return biquad(kClassBiquadSerial, 0.6f, calcFilterBiQuadParallel);
        }
        case 19: {
            // Vocal U forms both formant sums in double precision from the
            // single-precision constants.
            const double k = static_cast<double>(0.16f * c);
            const double a = static_cast<double>(kVowelA[1]);
            const double b = static_cast<double>(kVowelB[1]);
            // Rounded to single precision once, after the whole sum, whereas the other vowels add
            // in single precision throughout. Folding id 19 into their case could change the last
            // bits of its coefficients.
            const float fc1 = static_cast<float>((k + a) - static_cast<double>(0.08f));
            const float fc2 = static_cast<float>(
                (((k + b) - static_cast<double>(0.08f)) + static_cast<double>(0.1f) * static_cast<double>(r)) -
                static_cast<double>(0.05f));
            stage1(kBiquadLowPass, fc1, 0.7f);
            stage2(kBiquadBandPass, fc2, 0.9f);
            return biquad(kClassBiquadSerial, 0.6f, calcFilterBiQuadParallel);
        }

        case 28:
        case 29:
        case 30:
        case 31:
        case 80:
        case 81:
        case 82:
        case 83:
            return stateVariable(id);

        case 32:
        case 33:
        case 34:
        case 55:
        case 64:
            return delayLine(id);

        case 35: {
            // The AM rate uses the library exponential in double precision.
            const float amRate = static_cast<float>(std::exp(static_cast<double>(6.0f * (c - 1.0f))) * 0.45);
            // The phase step in turns per sample: at 44100 Hz, c = 1 gives 0.45 / 2 = 0.225.
            s[am::kIncrement] = (amRate * (1.0f / sr)) * 22050.0f;
            s[am::kDepth] = r;
            s[kClass] = static_cast<float>(kClassAm);
            return calcAM;
        }
        case 36:
        case 37:
        case 38:
        case 39:
        case 40: {
            const float increment = designFraction() * 11025.0f;
            s[fm::kIncrement] = increment;
            // Dividing by the increment gives slow modulators a deeper delay swing, so depth times
            // increment stays at 10 r^2 until the cap. At 44100 Hz with r = 1, c = 1 gives an
            // increment of 0.1125 and about 89 samples; c = 0 would give more than 35000, which
            // the cap holds to 32752, below the line length.
            float depth = ((r * r) / increment) * 10.0f;
            if (depth > kMaxFmDepth) depth = kMaxFmDepth;
            s[fm::kDepth] = depth;
            // The factor is just under 4, so r = 1 still truncates to 3 and blends entries 3 and
            // 4.
            s[fm::kFeedCoef] = lerp(aliasFMtab, r * 3.999f);
            s[fm::kWaveRow] = static_cast<float>(id - 36);
            s[kClass] = static_cast<float>(kClassFm);
            return calcFM;
        }
        case 41: {
            // Capping m at sr keeps sr / m at 1 or more for a positive rate, so the hold is at
            // least one sample and its inverse below is finite. The rate cancels out: c = 0.5
            // gives 1 / (0.0498 x 1.35) = 14.9, a hold of 14 samples at any rate.
            const float m = std::min((fe(6.0f * (c - 1.0f)) * sr) * 1.35f, sr);
            const int32_t hold = truncToInt32(sr / m);
            s[resample::kHoldLength] = static_cast<float>(hold);
            s[resample::kInverseHold] = 1.0f / static_cast<float>(hold);
            s[kClass] = static_cast<float>(kClassResample);
            return calcFilterResampling;
        }

        case 56:
        case 57:
        case 58:
        case 59:
        case 60:
        case 61:
            return diffuse(id);

        case 63:
            return analogLadder();

        default:
            // Behind hasDesign, only the ladder ids 42..54 get this far. The calcNone below
            // answers for an id that is admitted there without a case here.
            if (id >= 42 && id <= 54) return ladder(id);
            return calcNone;
    }
}

// Works in three steps: choose a frequency for the id, turn it into the coefficient f, then set
// damping, output weights and input gain. The order matters because id 30 uses f in its gain, and
// ids 80..83 reuse qa and limitedV from the first step.
FilterKernel Designer::stateVariable(int32_t id) {
    const float v0 = designFraction() * 44100.0f;
    float phaseFrom = 0.0f;
    float scale = kSvfScale;
    float damping = 0.0f;
    float wLow = 0.0f, wBand = 0.0f, wHigh = 0.0f;
    float inputGain = 1.0f;
    float limitedV = 0.0f;
    float qa = 0.0f;
    if (id == 28 || id == 29) {
        const float offset = (id == 28) ? 0.1f : 0.15f;
        // Resonance raises the cutoff before the exponential: at r = 1 the frequency is about
        // e^0.6 = 1.8 times higher for id 28 and e^0.9 = 2.5 times for id 29. No 44100 factor is
        // applied, since the scale chosen next contains it.
        phaseFrom = (fe(6.0f * ((c + offset * r) - 1.0f)) * 0.45f) / sr;
        scale = (id == 28) ? kSvfLowScale : kSvfHighScale;
    } else if (id == 30) {
        const float a = r * fe((c - 1.0f) * 0.5f);
        const float qb = 0.9f * a;
        // The frequency ceiling depends on resonance: 0.17 at r = 0, rising to about 0.397 when c
        // and r are both 1.
        phaseFrom = std::min(v0, (qb * qb) * 0.28f + 0.17f);
    } else if (id == 31) {
        phaseFrom = std::min(v0, (r * r) * 0.28f + 0.17f);
    } else {
        // The cap of 0.9 keeps the damping of ids 80..83 at 0.1 or more, as the qTable factor of
        // id 80 never exceeds 1. It also holds limitedV to 0.251 or less.
        qa = std::min(0.9f, fe((c - 1.0f) * 0.5f) * (r * r));
        limitedV = std::min(v0, (qa * qa) * 0.1f + 0.17f);
        phaseFrom = limitedV;
    }
    const float f = 2.0f * fastSin(filterPhase(phaseFrom, scale));

    switch (id) {
        case 28:
        case 29: {
            const float q = 0.95f * r;
            damping = 1.0f - q;
            (id == 28 ? wLow : wHigh) = 1.0f;
            // Cubing q leaves the input level almost alone until resonance is high; at r = 1 it is
            // about 0.49.
            inputGain = 1.0f - 0.6f * (q * q * q);
            break;
        }
        case 30: {
            // Repeats the a and qb of the frequency step above; both places must keep the same
            // formula, or damping and frequency limit would follow different resonances.
            const float a = r * fe((c - 1.0f) * 0.5f);
            const float qb = 0.9f * a;
            damping = 1.0f - qb;
            wBand = 1.0f;
            inputGain = (1.0f - 0.225f * a) * (1.0f - 0.5f * f);
            break;
        }
        case 31:
            damping = 1.0f - r;
            wLow = 1.0f;
            wBand = -1.0f;
            wHigh = 1.0f;
            inputGain = 1.0f;
            break;
        case 80:
            // With limitedV at most 0.251 the table position stays near 5 or below. A limitedV of
            // 0.05 gives position 1 and factor 0.3, so qa = 0.9 yields a damping of 0.73 rather
            // than 0.1: resonance is held back at low frequencies.
            damping = 1.0f - lerp(qTable, 20.0f * limitedV) * qa;
            wLow = 1.0f;
            inputGain = 1.0f - 0.5f * qa;
            break;
        case 81:
            damping = 1.0f - qa;
            wHigh = 1.0f;
            inputGain = 2.0f - qa;
            break;
        case 82:
            damping = 1.0f - qa;
            wBand = 1.0f;
            inputGain = 2.0f - qa;
            break;
        default:  // 83
            damping = 1.0f - qa;
            wLow = 1.0f;
            wHigh = 1.0f;
            inputGain = 2.0f;
            break;
    }
    s[svf::kFrequency] = f;
    s[svf::kDamping] = damping;
    s[svf::kLowWeight] = wLow;
    s[svf::kBandWeight] = wBand;
    s[svf::kHighWeight] = wHigh;
    s[kGain] = inputGain;
    s[kClass] = static_cast<float>(kClassSvf);
    return id < 80 ? calcFilterSVF : calcFilterSVFanalog;
}

// Ids 42..54 share this kernel and differ only in their row of output weights; cutoff and
// resonance are handled alike for all of them.
FilterKernel Designer::ladder(int32_t id) {
    const int8_t* row = MoogMulParams[id - 42];
    // The weights are stored as signed eighths: 8 means 1.0 and -4 means -0.5.
    for (int32_t k = 0; k < 5; ++k) s[ladder::kMix + k] = static_cast<float>(row[k]) * 0.125f;
    const float w = designFraction();
    // The table position is 20 times the frequency relative to 44100, so c = 1 at 44100 Hz gives
    // 9.0. The cap of 9.98 is 20 x 0.499 and keeps the pair at entries 9 and 10.
    const float x = (w * 44100.0f <= 0.499f) ? w * 882000.0f : 9.98f;
    const float pole = lerp(MoogKTable, x);
    s[ladder::kPole] = pole;
    s[ladder::kStageGain] = (pole + 1.0f) * 0.5f;
    s[ladder::kFeedback] = (lerp(MoogQTable, x) * r) * 0.008f;
    const float t = 2.0f * r - 1.0f;
    // Reads back the stage gain stored above, so it must come after that write. The second factor
    // is a hump over resonance, 1 at both ends and 1.3 at r = 0.5. With a stage gain of 0.2 and r
    // = 0.5 the result is 1.4 x 1.3 = 1.82.
    s[kGain] = ((1.0f - s[ladder::kStageGain]) * r + 1.0f) * ((1.0f - t * t) * 0.3f + 1.0f);
    s[kClass] = static_cast<float>(kClassLadder);
    return calcFilterMoog4Pole;
}

// Uses the same two tables as ladder() but writes no stage gain, output gain or mix. Slot 13, the
// first mix weight there, holds the noise amount here.
FilterKernel Designer::analogLadder() {
    const float w = designFraction();
    const float n = w * 44100.0f;
    float amount;
    float x;
    // Both branches agree at the limit: 0.25 x 20 is table position 5. The drift amount grows with
    // frequency up to that point and then stays constant along with the pole.
    if (n > 0.25f) {
        amount = 0.25f;
        x = 5.0f;
    } else {
        amount = n;
        x = w * 882000.0f;
    }
    s[ladder::kPole] = lerp(MoogKTable, x);
    s[ladder::kFeedback] = (r * lerp(MoogQTable, x)) * 0.008f;
    s[ladder::kNoiseAmount] = amount;
    s[kClass] = static_cast<float>(kClassAnalogLadder);
    return calcFilterAnalog2;
}

FilterKernel Designer::delayLine(int32_t id) {
    float delay;
    const float e = fe(6.0f * (c - 1.0f));
    const float t = 1.0f - c;
    switch (id) {
        case 32:
            // The delay is inversely proportional to the exponential cutoff: at 44100 Hz about 1.1
            // samples for c = 1 and about 448 for c = 0.
            delay = ((1.0f / e) * 2.519526424293872e-05f) * sr;
            break;
        case 33:
            // Ids 33, 34 and 64 share this curve with different scales. The 0.002 keeps the delay
            // above zero at c = 1; at 44100 Hz this one runs from about 295 samples down to 0.59.
            delay = (sr * ((t * t) + 0.002f)) * 0.006666666828095913f;
            break;
        case 34:
            delay = (sr * ((t * t) + 0.002f)) * 0.004999999888241291f;
            break;
        case 64:
            delay = (sr * ((t * t) + 0.002f)) * 0.009999999776482582f;
            break;
        default:
            // Up to a quarter of a second, so the cap below takes effect only at rates above
            // 131068 Hz.
            delay = (c * sr) * 0.25f;
            break;  // 55
    }
    // The old target has to be saved before it is overwritten, as it is the starting point of the
    // next glide.
    s[comb::kPreviousDelay] = s[comb::kTargetDelay];
    if (delay > kMaxDelay) delay = kMaxDelay;
    s[comb::kTargetDelay] = delay;
    // The samples run since the previous design become the crossfade length.
    s[comb::kFadeLength] = s[comb::kFadeCounter];
    s[comb::kFadeCounter] = 0.0f;

    const float u = 1.0f - r;
    // The factor 0.99 keeps the feedback below 1 even at r = 1; r = 0.5 gives 0.75 x 0.99 =
    // 0.7425.
    const float combFeedback = (1.0f - u * u) * 0.99f;
    const float combGain = fe(-2.0f * (r * r));
    switch (id) {
        case 32: {
            const float u3 = u * u * u;
            // The loss per pass grows with the delay, so long and short loops decay over
            // comparable times. At 44100 Hz with r = 0.8 and a delay of 448 samples it is 0.008 x
            // 44.8 = 0.36, a feedback of 0.64. Long delays at low resonance would go negative and
            // are held at 0.
            const float fb = std::max(0.0f, 1.0f + (u3 * ((0.1f * s[comb::kTargetDelay]) / sr)) * -44100.0f);
            s[comb::kFeedback] = fb;
            s[kGain] = (1.0f - 0.9f * fb) * 0.8f;
            s[kClass] = static_cast<float>(kClassResonator);
            return calcFilterResonator;
        }
        case 33:
            s[comb::kFeedback] = combFeedback;
            s[kGain] = combGain * 1.5f;
            s[kClass] = static_cast<float>(kClassComb2);
            return calcFilterComb2Stage;
        case 34:
            s[comb::kFeedback] = combFeedback;
            s[kGain] = combGain * 0.7f;
            s[kClass] = static_cast<float>(kClassCombMulti);
            return calcFilterComb3Stage;
        case 64:
            s[comb::kFeedback] = combFeedback;
            s[kGain] = combGain * 0.5f;
            s[kClass] = static_cast<float>(kClassCombMulti);
            return calcFilterComb5Stage;
        default:  // 55: the delay kernel applies no gain
            s[kGain] = 1.0f;
            s[kClass] = static_cast<float>(kClassDelay);
            return calcFilterDelay;
    }
}

FilterKernel Designer::diffuse(int32_t id) {
    const DiffuseTable& table = kDiffuse[id - 56];
    // The 0.02 keeps the reverb from collapsing at c = 0: at 44100 Hz the size runs from about 220
    // to 11245 samples.
    float size = ((c + 0.02f) * sr) * 0.25f;
    if (size > kMaxDelay) size = kMaxDelay;
    s[diffuse::kSize] = size;
    s[diffuse::kTapCount] = static_cast<float>(table.taps);
    // 64-bit product: the same quotient as 32-bit arithmetic for every size the
    // design can reach, and defined for the sizes a negative rate produces.
    const int64_t whole = truncToInt32(size);
    // A time of 32767 lands exactly at the full size, and others truncate to whole samples: size
    // 11245 with time 16384 gives 5622.
    for (int32_t k = 0; k < table.taps; ++k) {
        s[diffuse::kTapTable + k] = static_cast<float>((whole * static_cast<int64_t>(table.times[k])) / 32767);
    }
    s[diffuse::kLevel] = table.level;
    s[diffuse::kFeedback] = (table.feedbackScale * r) / static_cast<float>(table.taps);
    s[diffuse::kDamping] = (1.0f / sr) * 38400.0f;
    s[kGain] = 2.0f;
    s[kClass] = static_cast<float>(kClassDiffuse);
    return calcFilterDiffuseDelay;
}

// The cast makes negative ids huge, so one comparison rejects them together with ids above 83,
// including the 255 of list entry 0. The gaps must stay in step with the cases in
// Designer::design.
bool hasDesign(int32_t id) {
    if (static_cast<uint32_t>(id) > 83u) return false;
    if (id == 62) return false;
    if (id >= 67 && id <= 69) return false;
    if (id >= 71 && id <= 79) return false;
    return true;
}

}  // namespace

// [audio thread] in the engine's control tick, or the editor's thread on its own block.
FilterKernel calcFilterCoefs(int32_t sampleRate, int32_t id, float cutoff, float resonance, float* state) {
    // Clamped before anything is stored or designed, because the recipes take 0..1 for granted.
    const float r = clamp01(resonance);
    const float c = clamp01(cutoff);
    state[kId] = static_cast<float>(id);
    state[kSampleRate] = static_cast<float>(sampleRate);
    state[kCutoff] = c;
    state[kResonance] = r;
    // Without a design nothing else is written: slot 8 keeps the previous class.
    if (!hasDesign(id)) return calcNone;
    // The Designer is temporary; what outlives the call is the contents of state and the returned
    // kernel.
    return Designer(state, sampleRate, c, r).design(id);
}

// [any thread] The FilterList index comes from trunc(value x 99.99), which
// reaches 99 for a value of 1, past the 64 entries of ftord. The one bound for
// every reader: an index of 64 or more reads entry 63 (id 0, LP 30dB) and a
// negative index reads entry 0 (Bypass), as for every list in the engine.
int32_t filterIdForListIndex(int32_t listIndex) { return ftord[clampIndex(listIndex, 64)]; }

}  // namespace dsp

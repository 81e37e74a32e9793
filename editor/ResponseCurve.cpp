/*
 * Turns filter settings into the pixel heights of a response curve. calcResponseCurve maps the
 * stored values to list indices, loads an impulse and has runFilter pass it through one or both
 * filters as the routing asks. Except under bypass, the result ends up in impulseA, which
 * calcSpectrum windows, sends through realFft256 and resamples into the heights array;
 * responseHeight then converts that array in place. The filter block and kernel slot hold one
 * filter at a time, so a filter must finish its buffer before the next is designed.
 */
#include "editor/ResponseCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Parameters.h"
#include "engine/dsp/FastMath.h"

namespace {

constexpr int32_t kN = kImpulseLength;

// 1/sqrt(2) as the L-shaped butterflies multiply by it.
constexpr float kHalfRoot2 = 0.70710677f;
// 2 pi in single precision, and 2^32 / 2 pi and 3 x 2^32 / 2 pi, the phase
// scales of the twiddle angles a and 3a.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPhasePerRadian = 683565248.0f;
constexpr float kPhasePerRadian3 = 2050695680.0f;

// The window's step: 3.14159 / 256 in single precision.
constexpr float kWindowStep = 0.0122718364f;
constexpr float kSpectrumScale = 0.00390625f;  // 1/256
constexpr float kColumnRatio = 1.037f;
constexpr float kColumnCap = 254.0f;
constexpr float kDecibelScale = 20.0f;

// Routings as numbered by RoutingList.
enum Routing : int32_t {
    kRouteBypass = 0,
    kRouteFilter1,
    kRouteFilter2,
    kRouteSerial,
    kRouteSum,
    kRouteDifference,
    kRouteStereo,
    // An alias, not a further routing: index 6 is still drawn, 7 and above make calcResponseCurve
    // answer kResponseUnchanged.
    kRouteLastDrawn = kRouteStereo,
};

struct FilterSetting {
    int32_t id;
    float cutoff;
    float resonance;
};

// Kernels overwrite the buffer with their output, so a filter that is to be measured by itself
// needs a fresh impulse first.
void loadImpulse(float* buffer) {
    std::fill(buffer, buffer + kN, 0.0f);
    buffer[0] = kImpulseHeight;
}

// Designs one filter into the block, clears the memories its kernel class
// uses, and runs it on the buffer.
void runFilter(const FilterSetting& f, float* buffer, float* filter, dsp::FilterKernel& kernel) {
    kernel = dsp::calcFilterCoefs(kResponseSampleRate, f.id, f.cutoff, f.resonance, filter);
    // Without this, what an earlier filter left in the shared block would ring on into this
    // response.
    dsp::clearFilterState(filter);
    kernel(buffer, kN, filter);
}

}  // namespace

// The published program's structure: bit-reversal, the length-two
// butterflies over the first indices of each block, then for each stage
// length m the L-shaped butterflies, first at j = 1 (no twiddles, and from
// m = 8 on the middle pair rotated by 45 degrees), then at j = 2 .. m/8 with
// the twiddles of a = (j - 1) 2 pi / m and 3a.
void realFft256(float* x) {
    // j counts in bit-reversed order: i = 1 pairs with 128, i = 3 with 192. Swapping only while i
    // < j exchanges a pair once instead of undoing it later. The loop must stop before i = 255,
    // where j is 255 too: k would shrink to 0 and the inner loop would never end.
    for (int32_t i = 0, j = 0; i < kN - 1; ++i) {
        if (i < j) std::swap(x[i], x[j]);
        int32_t k = kN / 2;
        while (k <= j) {
            j -= k;
            k >>= 1;
        }
        j += k;
    }

    // The passes start at 0, 4, 8 and so on, then 6, 22, 38, then 30, 94, 158, 222, and last 126.
    // A pair left out, such as 2 and 3, enters stage m = 4 as it stands.
    for (int32_t start = 0, step = 4; start < kN - 1; start = 2 * step - 2, step *= 4) {
        for (int32_t i0 = start; i0 < kN - 1; i0 += step) {
            const float t1 = x[i0];
            x[i0] = t1 + x[i0 + 1];
            x[i0 + 1] = t1 - x[i0 + 1];
        }
    }

    for (int32_t m = 4; m <= kN; m *= 2) {
        const int32_t m4 = m / 4;
        const int32_t m8 = m / 8;
        const float e = kTwoPi / static_cast<float>(m);

        // The same skipping pattern in blocks of m: for m = 4 the blocks start at 0, 8, 16, then
        // 12, 44, and so on. Block 4..7 is passed over here and first combined at m = 8.
        for (int32_t start = 0, step = 2 * m; start < kN; start = 2 * step - m, step *= 4) {
            for (int32_t i1 = start; i1 < kN; i1 += step) {
                int32_t i2 = i1 + m4;
                int32_t i3 = i2 + m4;
                int32_t i4 = i3 + m4;
                float t1 = x[i4] + x[i3];
                x[i4] = x[i4] - x[i3];
                x[i3] = x[i1] - t1;
                x[i1] = x[i1] + t1;
                // At m = 4 there is no middle pair: m8 is 0, and this part would work on the same
                // four elements again.
                if (m4 != 1) {
                    const int32_t i0 = i1 + m8;
                    i2 += m8;
                    i3 += m8;
                    i4 += m8;
                    t1 = (x[i3] + x[i4]) * kHalfRoot2;
                    const float t2 = (x[i3] - x[i4]) * kHalfRoot2;
                    x[i4] = x[i2] - t1;
                    x[i3] = -x[i2] - t1;
                    x[i2] = x[i0] - t2;
                    x[i0] = x[i0] + t2;
                }
            }
        }

        for (int32_t j = 2; j <= m8; ++j) {
            const float a = e * static_cast<float>(j - 1);
            // Both phases stay below 2^31: a < pi / 4.
            const int32_t p1 = dsp::truncToInt32(a * kPhasePerRadian);
            // 3a stays below 3 pi / 4, three eighths of a turn, so this phase is under 1610612736
            // and fits a signed 32-bit integer.
            const int32_t p3 = dsp::truncToInt32(a * kPhasePerRadian3);
            const float ss1 = dsp::fastSin(p1);
            const float cc1 = dsp::fastCos(p1);
            const float ss3 = dsp::fastSin(p3);
            const float cc3 = dsp::fastCos(p3);
            for (int32_t start = 0, step = 2 * m; start < kN; start = 2 * step - m, step *= 4) {
                for (int32_t i = start; i < kN; i += step) {
                    // i1..i4 step up through the quarters while i5..i8 mirror them from each
                    // quarter's end. With m = 16, j = 2 and i = 0 they are 1, 5, 9, 13 and 3, 7,
                    // 11, 15.
                    const int32_t i1 = i + j - 1;
                    const int32_t i2 = i1 + m4;
                    const int32_t i3 = i2 + m4;
                    const int32_t i4 = i3 + m4;
                    const int32_t i5 = i + m4 - j + 1;
                    const int32_t i6 = i5 + m4;
                    const int32_t i7 = i6 + m4;
                    const int32_t i8 = i7 + m4;
                    float t1 = x[i3] * cc1 + x[i7] * ss1;
                    float t2 = x[i7] * cc1 - x[i3] * ss1;
                    float t3 = x[i4] * cc3 + x[i8] * ss3;
                    float t4 = x[i8] * cc3 - x[i4] * ss3;
                    const float t5 = t1 + t3;
                    const float t6 = t2 + t4;
                    t3 = t1 - t3;
                    t4 = t2 - t4;
                    // The order of the stores matters: x[i6] and x[i2] are both read here before
                    // they receive their own results further down.
                    t2 = x[i6] + t6;
                    x[i3] = t6 - x[i6];
                    x[i8] = t2;
                    t2 = x[i2] - t3;
                    x[i7] = -x[i2] - t3;
                    x[i4] = t2;
                    t1 = x[i1] + t5;
                    x[i6] = x[i1] - t5;
                    x[i1] = t1;
                    t1 = x[i5] + t4;
                    x[i5] = x[i5] - t4;
                    x[i2] = t1;
                }
            }
        }
    }
}

void calcSpectrum(float* samples, long* columns) {
    // The window doubles sample 0, so an unfiltered impulse of 100000 becomes 200000 and, after
    // the 1/256 scale, gives 781.25 in every bin.
    for (int32_t i = 0; i < kN; ++i) samples[i] = (std::cos(static_cast<float>(i) * kWindowStep) + 1.0f) * samples[i];

    realFft256(samples);
    for (int32_t i = 0; i < kN; ++i) samples[i] = samples[i] * kSpectrumScale;

    int32_t bins[kResponseBins] = {};
    for (int32_t k = 1; k < kResponseBins; ++k) {
        const float re = samples[k];
        const float im = samples[kN - k];
        const float mag = std::sqrt(re * re + im * im);
        // The ceiling is tested before the conversion, so an infinite or huge magnitude never
        // reaches truncToInt32.
        bins[k] = mag > static_cast<float>(kResponseBinCeiling) ? kResponseBinCeiling : dsp::truncToInt32(mag);
    }

    // f runs from 1 to about 125.48 over the 134 columns, so the bins read
    // are 1..126; the bound only documents that the cap of 254 never reads
    // past the table.
    float f = 1.0f;
    for (int32_t c = 0; c < kResponseColumns; ++c) {
        // Low columns share bins: the first 20 all fall between bins 1 and 2. Column 1 has f =
        // 1.037 and so takes 0.963 of bin 1 plus 0.037 of bin 2.
        const int32_t g = dsp::truncToInt32(f);
        const float t = f - static_cast<float>(g);
        const int32_t lower = dsp::clampIndex(g, kResponseBins);
        const int32_t upper = dsp::clampIndex(dsp::truncToInt32(f + 1.0f), kResponseBins);
        const float below = static_cast<float>(bins[lower]) * (1.0f - t);
        const float above = t * static_cast<float>(bins[upper]);
        columns[c] = dsp::truncToInt32(below + above);
        f = std::min(f * kColumnRatio, kColumnCap);
    }
}

long responseHeight(long column) {
    const float v = kDecibelScale * std::log(static_cast<float>(column));
    // A column of 781 gives 20 ln 781 = 133.2, hence 133 - 78 = 55. The test is written as v >= 0
    // so that minus infinity, from a column of 0, and NaN both take the floor.
    return v >= 0.0f ? static_cast<long>(dsp::truncToInt32(v)) - kResponseOffset : -kResponseOffset;
}

int32_t calcResponseCurve(const ResponseSettings& s, float* impulseA, float* impulseB, float* filter,
                          dsp::FilterKernel& kernel, long* heights) {
    const FilterSetting filter1{dsp::filterIdForListIndex(dsp::listIndex(s.filterType1, kListFactor4)), s.cutoff1,
                                s.reso1};
    const FilterSetting filter2{dsp::filterIdForListIndex(dsp::listIndex(s.filterType2, kListFactor4)), s.cutoff2,
                                s.reso2};
    int32_t routing = dsp::listIndex(s.routing, kListFactor3);
    if (routing > kRouteLastDrawn) return kResponseUnchanged;
    if (routing < kRouteBypass) routing = kRouteBypass;

    int32_t kind = kResponseCombined;
    switch (routing) {
        case kRouteBypass:
            std::fill(heights, heights + kResponseColumns, kResponseFlatHeight);
            return kResponseCombined;
        case kRouteFilter1:
            loadImpulse(impulseA);
            runFilter(filter1, impulseA, filter, kernel);
            kind = kResponseFilter1;
            break;
        case kRouteFilter2:
            loadImpulse(impulseA);
            runFilter(filter2, impulseA, filter, kernel);
            kind = kResponseFilter2;
            break;
        case kRouteSerial:
            loadImpulse(impulseA);
            runFilter(filter1, impulseA, filter, kernel);
            // No new impulse here: filter 2 takes filter 1's output as its input.
            runFilter(filter2, impulseA, filter, kernel);
            break;
        default: {  // the sum, the difference, and the stereo routing drawn as the sum
            loadImpulse(impulseA);
            runFilter(filter1, impulseA, filter, kernel);
            loadImpulse(impulseB);
            runFilter(filter2, impulseB, filter, kernel);
            // Halving keeps the level of a single filter: two equal outputs average to either one.
            // Their difference is zero throughout, which draws every column at -78.
            if (routing == kRouteDifference)
                for (int32_t i = 0; i < kN; ++i) impulseA[i] = (impulseA[i] - impulseB[i]) * 0.5f;
            else
                for (int32_t i = 0; i < kN; ++i) impulseA[i] = (impulseA[i] + impulseB[i]) * 0.5f;
            break;
        }
    }

    calcSpectrum(impulseA, heights);
    for (int32_t c = 0; c < kResponseColumns; ++c) heights[c] = responseHeight(heights[c]);
    return kind;
}

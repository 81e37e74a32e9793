#pragma once
// The filter-response display's arithmetic: the engine's two filters, as they
// stand in the current control tick, designed into the editor's own filter
// block at a fixed 48000 Hz, an impulse of height 100000 run through them as
// the routing combines them, and its windowed 256-point spectrum resampled to
// 134 log-spaced columns of pixel heights for the display view.
//
// Everything is single precision in the order written in ResponseCurve.cpp,
// allocates nothing and keeps no state of its own: the caller owns the two
// impulse buffers, the filter block and the kernel slot (the editor's
// impulseA, impulseB, displayFilter, displayKernel), and every call rewrites
// what it reads of them, so the curve depends only on the settings passed.
//
// Threads: whichever thread owns the buffers (the editor's main thread). The
// analog-ladder kernel draws noise from the DspRandomState bound to the
// calling thread: bind the owner's state around a call.

#include <cstdint>

#include "engine/dsp/filters/Filter.h"

inline constexpr int32_t kImpulseLength = 256;  // impulse and FFT length
inline constexpr int32_t kResponseColumns = 134;  // display columns, the width of bitmap 134
inline constexpr int32_t kResponseBins = 128;  // FFT bins 0..127 (bin 0 is not used)
inline constexpr int32_t kResponseSampleRate = 48000;
inline constexpr float kImpulseHeight = 100000.0f;
inline constexpr long kResponseFlatHeight = 52;  // every column under routing "Bypass"
inline constexpr long kResponseOffset = 78;  // subtracted from 20 ln(column); the lowest height is -78
inline constexpr int32_t kResponseBinCeiling = 200000;

// Kinds passed to the display with a curve: filter 1 alone, filter 2 alone,
// a combination of both (or the flat line).
enum ResponseKind : int32_t {
    kResponseFilter1 = 0,
    kResponseFilter2 = 1,
    kResponseCombined = 2,
    kResponseUnchanged = -1,  // no curve: the display keeps the one it has
};

// What the curve is drawn from, as read from the engine: the stored values of
// Filtertype (0), Filtertype2 (3) and Routing (6), and the modulated cutoffs
// and resonances of the current control tick (0..1).
struct ResponseSettings {
    float filterType1 = 0.0f;
    float filterType2 = 0.0f;
    float routing = 0.0f;
    float cutoff1 = 0.0f;
    float reso1 = 0.0f;
    float cutoff2 = 0.0f;
    float reso2 = 0.0f;
};

// Split-radix real-valued FFT of 256 samples in place (Sorensen, Jones,
// Heideman and Burrus, 1987), unscaled: data[k] is the real part of bin k for
// k = 0..128 and data[256 - k] its imaginary part for k = 1..127, bin k being
// sum x[n] e^(-2 pi i k n / 256). Twiddles come from the engine's fastSin,
// so the result is the same on every machine.
void realFft256(float* data);

// Windows (half a cosine falling from 2 to 0), transforms and scales the 256
// samples in place (1/256), takes the magnitudes of bins 1..127 (truncated,
// at most 200000) and writes 134 columns interpolated between bins on a
// log-frequency axis, 1.037 apart from bin 1 (187.5 Hz at 48000 Hz) upwards.
void calcSpectrum(float* samples, long* columns);

// A column's pixel height: trunc(20 ln c) - 78, and -78 where 20 ln c is
// negative or not a number (c of 0 or 1, or below).
long responseHeight(long column);

// The whole curve: designs and runs the filters on impulseA (and impulseB for
// the sum and difference routings) through `filter` and `kernel`, and writes
// the 134 pixel heights. Answers the kind to pass with them, or
// kResponseUnchanged, leaving `heights` alone, when the routing is past the
// last one drawn ("AM 1=L 2=R" or any value above the list). Routings below
// the list are drawn as "Bypass", as the engine plays them.
int32_t calcResponseCurve(const ResponseSettings& settings, float* impulseA, float* impulseB, float* filter,
                          dsp::FilterKernel& kernel, long* heights);

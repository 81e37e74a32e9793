#pragma once
// Bit-exact numeric helpers shared by the engine's sound path and the editor.
//
// Every float-to-integer conversion of the sound path goes through truncToInt32:
// in range it truncates toward zero; at or beyond 2^31, below -2^31, or NaN it
// gives -2^31 (the x86 "integer indefinite" value the stored designs were made
// with), so no conversion is ever undefined behaviour.

#include <cstdint>
#include <cstring>

namespace dsp {

// The definition, in portable C++ (the reference the x86 forms are tested against).
inline int32_t truncToInt32Portable(float x) {
    if (x >= -2147483648.0f && x < 2147483648.0f) return static_cast<int32_t>(x);
    return INT32_MIN;
}

inline int32_t truncToInt32Portable(double x) {
    if (x > -2147483649.0 && x < 2147483648.0) return static_cast<int32_t>(x);
    return INT32_MIN;
}

// On x86 the truncating conversion itself answers -2^31 for every input
// outside the range, NaN included: one instruction, without the range tests.
// It is written out as that instruction, because compilers fold the
// conversion's intrinsic on known values as C++ conversions (2^31 to
// 2^31 - 1, NaN to 0), which is not what it does.
#if defined(__SSE2__) && defined(__GNUC__)
#define CORDANE_X86_TRUNCATION 1

inline int32_t truncToInt32(float x) {
    int32_t r;
    __asm__("cvttss2si {%1, %0|%0, %1}" : "=r"(r) : "x"(x));
    return r;
}

inline int32_t truncToInt32(double x) {
    int32_t r;
    __asm__("cvttsd2si {%1, %0|%0, %1}" : "=r"(r) : "x"(x));
    return r;
}
#else
inline int32_t truncToInt32(float x) { return truncToInt32Portable(x); }
inline int32_t truncToInt32(double x) { return truncToInt32Portable(x); }
#endif

// The fractional part x - trunc(x) of a phase or position, truncated through
// truncToInt32: in 0..1 for non-negative x below 2^31, in -1..0 for negative
// x; beyond the integer range it gives x + 2^31, and NaN stays NaN.
inline float frac(float x) { return x - static_cast<float>(truncToInt32(x)); }

// frac for x known to lie in [0, 2), or in [0, 4): the same values, by exact
// subtractions of 1, 2 or 3 (each exact by Sterbenz's lemma), without the
// round trip through an integer that makes frac the slow link in a chain of
// dependent operations (a phase advanced sample by sample).
inline float fracBelow2(float x) { return x >= 1.0f ? x - 1.0f : x; }
inline float fracBelow4(float x) {
    const float r = x >= 2.0f ? x - 2.0f : x;
    return r >= 1.0f ? r - 1.0f : r;
}

// A value limited to 0..1, NaN counting as 0: the cutoff and resonance that a
// filter design is made for.
inline float clamp01(float x) {
    if (!(x >= 0.0f)) return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

// A value limited to 0..1 that lets NaN through: the control tick's filter
// settings and pan, which the editor shows as they are (the designer then
// reads a NaN setting as 0 through clamp01).
inline float clamp01KeepNaN(float x) {
    if (x > 1.0f) x = 1.0f;
    if (x < 0.0f) x = 0.0f;
    return x;
}

// Truncation to a list entry: the value times the decoder's factor (single
// precision), truncated toward zero.
inline int32_t listIndex(float value, float factor) { return truncToInt32(value * factor); }

// A list index kept inside a table of `count` entries: values past the end read
// the last entry, negative values the first.
inline int32_t clampIndex(int32_t index, int32_t count) {
    if (index < 0) return 0;
    if (index >= count) return count - 1;
    return index;
}

// Approximation of e^(0.99868 x) built from the bit pattern of a double:
// 2^floor(y) * (1 + 0.75 f + 0.25 f^2) with y = 1.4408 x and f = y - floor(y).
// Callers convert the result to float. Normal results for x in about -709..710.
inline double fastExp(float x) {
    const double y = static_cast<double>(x) * 1.4407999515533447265625;
    // 64-bit integers keep arguments far outside the domain (and NaN) defined.
    int64_t e;
    double fr;
    if (y >= 0.0) {
        e = truncToInt32(y);
        fr = y - static_cast<double>(e - 1);
    } else {
        const int64_t t = truncToInt32(y + 1023.0);
        fr = y - static_cast<double>(t - 1024);
        e = t - 1023;
    }
    uint64_t bits;
    std::memcpy(&bits, &fr, sizeof bits);
    const uint32_t high = static_cast<uint32_t>(bits >> 32);
    const uint32_t low = static_cast<uint32_t>(bits);
    const uint32_t m20 = high & 0x000FFFFFu;
    const uint32_t m9 = m20 >> 11;
    const uint32_t newHigh = (static_cast<uint32_t>(e + 1023) << 20) + m9 * m9 + 3u * (m20 >> 2);
    const uint64_t outBits = (static_cast<uint64_t>(newHigh) << 32) | low;
    double out;
    std::memcpy(&out, &outBits, sizeof out);
    return out;
}

// The odd polynomial of fastSin at x radians, in its order of operations; for
// a float, or lane by lane for a vector of floats (Lanes.h).
template <typename T>
inline T sinPolynomial(T x) {
    const T x2 = x * x;
    T t = x2 * -2.39e-8f;
    t = t + 2.7526e-6f;
    t = t * x2;
    t = t - 1.98409e-4f;
    t = t * x2;
    t = t + 0.008333332f;
    t = t * x2;
    t = t - 0.16666667f;
    t = t * x2;
    t = t + 1.0f;
    return t * x;
}

// Odd polynomial sine on a 32-bit phase: 2^32 is one turn, 2^30 a quarter turn.
inline float fastSin(int32_t phase) { return sinPolynomial(static_cast<float>(phase) * 1.4629181e-9f); }

// Cosine through the quarter-turn offset; the sum wraps modulo 2^32.
inline float fastCos(int32_t phase) {
    return fastSin(static_cast<int32_t>(static_cast<uint32_t>(phase) + 0x40000000u));
}

// Phase of an angle in radians, for fastSin: the single-precision product with
// 2^32 / 2pi, truncated (products of 2^31 or more give -2^31).
inline int32_t radiansToPhase(float radians) { return truncToInt32(radians * 683565248.0f); }

// The engine's linear congruential generator step (modulo 2^32).
inline uint32_t lcgNext(uint32_t s) { return s * 196314165u + 907633515u; }
inline constexpr uint32_t kLcgSeed = 22222u;

}  // namespace dsp

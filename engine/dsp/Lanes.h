#pragma once
// Four single-precision values in the lanes of one vector (GCC's vector
// extension; SSE on x86-64): the sound path's way of running four samples,
// voices or channels at once. Every operation here is, lane by lane, the
// operation the scalar code performs (IEEE single precision, no contraction
// into fused multiply-adds), so each lane holds to the bit what the scalar
// code computes for it. The helpers below mirror FastMath.h's.

#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/dsp/FastMath.h"

namespace dsp {

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));
inline constexpr int32_t kLanes = 4;

inline Lanes loadLanes(const float* from) {
    Lanes v;
    std::memcpy(&v, from, sizeof v);
    return v;
}

inline void storeLanes(float* to, Lanes v) { std::memcpy(to, &v, sizeof v); }

inline Lanes broadcast(float v) { return Lanes{} + v; }

// v where the mask is set, +0 elsewhere.
inline Lanes where(LaneMask mask, float v) { return std::bit_cast<Lanes>(mask & std::bit_cast<int32_t>(v)); }

// a where the mask is set, b elsewhere.
inline Lanes select(LaneMask mask, Lanes a, Lanes b) { return mask ? a : b; }

// a < b ? a : b and a > b ? a : b per lane: b wherever either is NaN, and of
// two zeros b. On x86 one instruction each (minps and maxps have exactly
// these answers), which the compiler does not choose for the select itself.
inline Lanes minLanes(Lanes a, Lanes b) {
#if defined(__SSE__)
    return __builtin_ia32_minps(a, b);
#else
    return a < b ? a : b;
#endif
}

inline Lanes maxLanes(Lanes a, Lanes b) {
#if defined(__SSE__)
    return __builtin_ia32_maxps(a, b);
#else
    return a > b ? a : b;
#endif
}

// The 4 x 4 transpose: lane j of every row, in row order, as column j.
inline void transpose(const Lanes (&rows)[kLanes], Lanes (&columns)[kLanes]) {
    const Lanes low01 = __builtin_shufflevector(rows[0], rows[1], 0, 4, 1, 5);
    const Lanes low23 = __builtin_shufflevector(rows[2], rows[3], 0, 4, 1, 5);
    const Lanes high01 = __builtin_shufflevector(rows[0], rows[1], 2, 6, 3, 7);
    const Lanes high23 = __builtin_shufflevector(rows[2], rows[3], 2, 6, 3, 7);
    columns[0] = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
    columns[1] = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
    columns[2] = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
    columns[3] = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
}

inline bool anyLane(LaneMask mask) { return (mask[0] | mask[1] | mask[2] | mask[3]) != 0; }

// The lanes of a mask as bits 0..3 (lane k set: bit k).
inline uint32_t laneBits(LaneMask mask) {
#if defined(__SSE__)
    return static_cast<uint32_t>(__builtin_ia32_movmskps(std::bit_cast<Lanes>(mask)));
#else
    return static_cast<uint32_t>((mask[0] & 1) | (mask[1] & 2) | (mask[2] & 4) | (mask[3] & 8));
#endif
}

// std::fabs per lane: the sign bit cleared.
inline Lanes absLanes(Lanes v) { return std::bit_cast<Lanes>(std::bit_cast<LaneMask>(v) & 0x7FFFFFFF); }

// truncToInt32 per lane: in range toward zero, else (at or beyond 2^31,
// below -2^31, NaN) -2^31. In portable C++, lanes out of range are converted
// from 0, so no conversion is out of range.
inline LaneMask truncLanes(Lanes x) {
#if defined(CORDANE_X86_TRUNCATION)
    // The x86 conversion gives exactly that, lane by lane (written out as
    // the instruction for the reason truncToInt32 is).
    LaneMask r;
    __asm__("cvttps2dq {%1, %0|%0, %1}" : "=x"(r) : "x"(x));
    return r;
#else
    const LaneMask inRange = (x >= -2147483648.0f) & (x < 2147483648.0f);
    const LaneMask t = __builtin_convertvector(inRange ? x : Lanes{}, LaneMask);
    return inRange ? t : LaneMask{} + INT32_MIN;
#endif
}

inline Lanes toLanes(LaneMask i) { return __builtin_convertvector(i, Lanes); }

// fracBelow2 and fracBelow4 per lane: x - 1 (or - 2) where x reaches it,
// x - 0 (which is x) elsewhere.
inline Lanes fracBelow2(Lanes x) { return x - where(x >= 1.0f, 1.0f); }
inline Lanes fracBelow4(Lanes x) {
    const Lanes r = x - where(x >= 2.0f, 2.0f);
    return r - where(r >= 1.0f, 1.0f);
}

// fastSin per lane.
inline Lanes fastSin(LaneMask phase) { return sinPolynomial(toLanes(phase) * 1.4629181e-9f); }

inline LaneMask radiansToPhase(Lanes radians) { return truncLanes(radians * 683565248.0f); }

}  // namespace dsp

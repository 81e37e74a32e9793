#pragma once
// The limit of the final mix to -5..+5: 0.5 x (|m + 5| - |m - 5|), computed in
// single precision in that order. The formula is the limit only up to its own
// rounding, which grows with |m|: it gives exactly 5 for 5 <= m < 11, from
// there on values within about half a unit in the last place of m of 5, some
// of them above it (5.00000048 from m = 11.0000029), and from |m| near 2^23 on
// it breaks down (8, 6 or 4 for |m| around 2^23 .. 2^27, 0 beyond, NaN for the
// infinities). So the formula's result is kept, held to -5..+5, for |m| below
// 2^16, where it stays within 0.002 of the limit, and beyond that the limit is
// +-5 itself. NaN stays NaN, for the recovery to see.

#include <cmath>

#include "engine/dsp/Lanes.h"

namespace dsp {

inline constexpr float kMixLimit = 5.0f;
inline constexpr float kMixLimitFormulaRange = 65536.0f;

// Written as selects without a branch, so that the mix loop stays vectorised;
// every comparison with NaN is false, so NaN passes through each select.
inline float limitFive(float m) {
    float r = 0.5f * (((std::fabs(m + 5.0f) - std::fabs(m - 5.0f)) - 5.0f) + 5.0f);
    r = r > kMixLimit ? kMixLimit : r;
    r = r < -kMixLimit ? -kMixLimit : r;
    r = m >= kMixLimitFormulaRange ? kMixLimit : r;
    r = m <= -kMixLimitFormulaRange ? -kMixLimit : r;
    return r;
}

// limitFive of four values, to the bit: m held to +-2^16 first gives what the
// limit beyond that range gives, since the formula is exactly +-5 at +-2^16;
// each hold puts the bound first, so that NaN, the second operand, passes.
inline Lanes limitFive(Lanes m) {
    m = minLanes(broadcast(kMixLimitFormulaRange), m);
    m = maxLanes(broadcast(-kMixLimitFormulaRange), m);
    const Lanes r = 0.5f * (((absLanes(m + 5.0f) - absLanes(m - 5.0f)) - 5.0f) + 5.0f);
    return maxLanes(broadcast(-kMixLimit), minLanes(broadcast(kMixLimit), r));
}

}  // namespace dsp

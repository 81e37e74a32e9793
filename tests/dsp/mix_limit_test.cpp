// The limit of the final mix: the mix formula where it limits, +-5 for
// any larger value, NaN kept for the recovery to see.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/dsp/MixLimit.h"
#include "support/Bits.h"

namespace {

using dsp::limitFive;

// The mix formula 0.5 (|m + 5| - |m - 5|), in single precision.
float formula(float m) { return 0.5f * (((std::fabs(m + 5.0f) - std::fabs(m - 5.0f)) - 5.0f) + 5.0f); }

using testsupport::bitsOf;

TEST(MixLimit, LargeAndInfiniteValuesGiveFive) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float m;
        float expected;
    } cases[] = {
        {6.0f, 5.0f},
        {-7.0f, -5.0f},
        // Where the plain formula gives 8, 6, 4, then 0, and NaN.
        {8388611.0f, 5.0f},
        {33554440.0f, 5.0f},
        {-67108880.0f, -5.0f},
        {1e9f, 5.0f},
        {-1e30f, -5.0f},
        {FLT_MAX, 5.0f},
        {-FLT_MAX, -5.0f},
        {inf, 5.0f},
        {-inf, -5.0f},
        // The formula rounds above the limit from 11.0000029 on.
        {11.0000029f, 5.0f},
        {-11.0000029f, -5.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(limitFive(c.m), c.expected) << "m = " << c.m;
    EXPECT_TRUE(std::isnan(limitFive(std::numeric_limits<float>::quiet_NaN())));
}

// Over a spread of every float magnitude: never beyond +-5, and below 2^16
// the plain formula's own result whenever that lies within the limit.
TEST(MixLimit, KeepsTheFormulaWhereItLimits) {
    for (uint32_t bits = 0; bits < 0x7F800000u; bits += 4099u) {
        for (const float sign : {1.0f, -1.0f}) {
            float m;
            std::memcpy(&m, &bits, sizeof m);
            m *= sign;
            const float r = limitFive(m);
            ASSERT_LE(std::fabs(r), 5.0f) << "m = " << m;
            const float plain = formula(m);
            if (std::fabs(m) < 65536.0f && std::fabs(plain) <= 5.0f) {
                ASSERT_EQ(bitsOf(r), bitsOf(plain)) << "m = " << m;
            }
        }
    }
}

}  // namespace

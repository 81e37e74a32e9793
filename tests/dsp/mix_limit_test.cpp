// The limit of the final mix: the mix formula where it limits, +-5 for
// any larger value, NaN kept for the recovery to see.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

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

// The four-lane form, which the mix loop runs, gives the scalar limit's bits
// for every value, NaN included, across the whole range and around each of
// its bounds.
TEST(MixLimit, TheLaneFormGivesTheScalarBits) {
    std::vector<float> values = {0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (uint32_t bits = 0; bits < 0x7F800000u; bits += 4099u) {
        float m;
        std::memcpy(&m, &bits, sizeof m);
        values.push_back(m);
        values.push_back(-m);
    }
    for (const float bound : {5.0f, 11.0000029f, 65536.0f, 8388608.0f}) {
        float up = bound, down = bound;
        for (int32_t k = 0; k < 64; ++k) {
            for (const float v : {up, down, -up, -down}) values.push_back(v);
            up = std::nextafter(up, FLT_MAX);
            down = std::nextafter(down, 0.0f);
        }
    }
    while (values.size() % dsp::kLanes != 0) values.push_back(1.0f);
    for (size_t i = 0; i < values.size(); i += dsp::kLanes) {
        const dsp::Lanes r = limitFive(dsp::loadLanes(&values[i]));
        for (int32_t j = 0; j < dsp::kLanes; ++j) {
            ASSERT_EQ(bitsOf(r[j]), bitsOf(limitFive(values[i + static_cast<size_t>(j)])))
                << "m = " << values[i + static_cast<size_t>(j)];
        }
    }
}

}  // namespace

// The vector-lane helpers give in every lane, to the bit, what their scalar
// counterparts give: the truncation with its -2^31 outside the integer range,
// the two fractional-part shortcuts, fastSin and the sign-clearing absolute
// value, over values that include the edges (signed zeros, 2^31, NaN, the
// infinities).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lanes.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Edge values and a spread of others, four at a time.
std::vector<float> values() {
    std::vector<float> v = {0.0f,          -0.0f,          0.5f,           -0.5f, 1.0f,   -1.0f,      2147483520.0f,
                            2147483648.0f, -2147483648.0f, -2147483904.0f, 1e30f, -1e30f, kInf,       -kInf,
                            kNaN,          1.9999999f,     3.9999998f,     2.0f,  3.0f,   0.99999994f};
    uint32_t seed = 22222u;
    for (int32_t i = 0; i < 4000; ++i) {
        seed = dsp::lcgNext(seed);
        v.push_back(static_cast<float>(seed) * 4.66e-10f * 8.0f - 8.0f);
    }
    while (v.size() % 4 != 0) v.push_back(0.25f);
    return v;
}

TEST(Lanes, EveryLaneMatchesTheScalarHelper) {
    const std::vector<float> v = values();
    for (size_t at = 0; at < v.size(); at += 4) {
        const dsp::Lanes x = dsp::loadLanes(v.data() + at);
        const dsp::LaneMask t = dsp::truncLanes(x);
        const dsp::Lanes a = dsp::absLanes(x);
        const dsp::Lanes s = dsp::fastSin(t);
        for (int32_t k = 0; k < 4; ++k) {
            const float x1 = v[at + static_cast<size_t>(k)];
            EXPECT_EQ(t[k], dsp::truncToInt32(x1)) << x1;
            EXPECT_EQ(t[k], dsp::truncToInt32Portable(x1)) << x1;
            EXPECT_TRUE(sameBits(a[k], std::fabs(x1))) << x1;
            EXPECT_TRUE(sameBits(s[k], dsp::fastSin(dsp::truncToInt32(x1)))) << x1;
        }
        // The shortcuts over their ranges, from the same values folded into 0..4.
        const dsp::Lanes below4 = dsp::absLanes(x) - dsp::toLanes(dsp::truncLanes(dsp::absLanes(x) * 0.25f)) * 4.0f;
        for (int32_t k = 0; k < 4; ++k) {
            if (!(below4[k] >= 0.0f && below4[k] < 4.0f)) continue;
            const float y = below4[k];
            EXPECT_TRUE(sameBits(dsp::fracBelow4(below4)[k], dsp::frac(y))) << y;
            if (y < 2.0f) {
                EXPECT_TRUE(sameBits(dsp::fracBelow2(below4)[k], dsp::frac(y))) << y;
            }
        }
    }
}

}  // namespace

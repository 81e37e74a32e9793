// The small numeric helpers that several units share: the fractional part of
// phases and positions with its shortcuts for known ranges, and the two 0..1
// clamps, which differ only in what they make of NaN (the designer reads NaN
// as 0, the control tick keeps it).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/dsp/FastMath.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Equal as values, NaN equal to NaN, and the sign of zero kept.
bool same(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

TEST(Clamp01, BothClampsAgreeExceptOnNaN) {
    struct Case {
        float x;
        float nanToZero;
        float keepNaN;
    };
    const Case cases[] = {
        {0.25f, 0.25f, 0.25f}, {0.0f, 0.0f, 0.0f}, {-0.0f, -0.0f, -0.0f}, {1.0f, 1.0f, 1.0f}, {1.5f, 1.0f, 1.0f},
        {-0.5f, 0.0f, 0.0f},   {kInf, 1.0f, 1.0f}, {-kInf, 0.0f, 0.0f},   {kNaN, 0.0f, kNaN},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(same(dsp::clamp01(c.x), c.nanToZero)) << "clamp01(" << c.x << ") = " << dsp::clamp01(c.x);
        EXPECT_TRUE(same(dsp::clamp01KeepNaN(c.x), c.keepNaN))
            << "clamp01KeepNaN(" << c.x << ") = " << dsp::clamp01KeepNaN(c.x);
    }
}

TEST(Frac, TruncatesTowardZeroAndIsDefinedBeyondTheIntegerRange) {
    struct Case {
        float x;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.75f, 0.75f},
        {1.0f, 0.0f},
        {3.25f, 0.25f},
        {-0.25f, -0.25f},  // toward zero: negative positions keep their sign
        {-2.5f, -0.5f},
        {4194304.5f, 0.5f},  // 2^22 + 0.5, still exact
        {3.0e9f, 3.0e9f + 2147483648.0f},  // past 2^31: the helper's -2^31 is subtracted
        {kNaN, kNaN},
    };
    for (const Case& c : cases) EXPECT_TRUE(same(dsp::frac(c.x), c.expected)) << "frac(" << c.x << ")";
}

// The shortcuts equal frac to the bit over their ranges: every 61st float of
// [0, 2) and [0, 4) by bit pattern, and the values next to each integer.
TEST(Frac, ShortcutsBelowTwoAndFourEqualFracToTheBit) {
    const auto check = [](float x) {
        if (x < 2.0f) {
            EXPECT_TRUE(same(dsp::fracBelow2(x), dsp::frac(x))) << "fracBelow2(" << x << ")";
        }
        EXPECT_TRUE(same(dsp::fracBelow4(x), dsp::frac(x))) << "fracBelow4(" << x << ")";
    };
    uint32_t bits = 0;  // +0.0f
    for (float x = 0.0f; x < 4.0f; bits += 61u, std::memcpy(&x, &bits, sizeof x)) check(x);
    for (const float k : {1.0f, 2.0f, 3.0f, 4.0f}) {
        check(std::nextafter(k, 0.0f));
        if (k < 4.0f) check(k);
    }
    check(-0.0f);
}

}  // namespace

// The fast exponential and sine are bit-exact across every user: these are the
// worked values their callers' results are built on.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/dsp/FastMath.h"
#include "support/Bits.h"

namespace {

using testsupport::bitsOf;

TEST(FastExp, WorkedValues) {
    struct Case {
        float x;
        double expected;
    };
    const Case cases[] = {
        {0.0f, 1.0},
        {1.0f, 2.7577595710754395},
        {-1.0f, 0.3743512034416199},
        {-6.0f, 0.0025344574823975563},
        {3.0f, 20.284221649169922},
        {5.0f, 148.90420532226562},
        {-0.5f, 0.6146005988121033},
    };
    for (const Case& c : cases) EXPECT_EQ(dsp::fastExp(c.x), c.expected) << "x = " << c.x;
    EXPECT_EQ(bitsOf(dsp::fastExp(0.0f)), 0x3FF0000000000000ull);
    EXPECT_EQ(bitsOf(dsp::fastExp(-6.0f)), 0x3F64C32480000000ull);
}

TEST(FastExp, LowestCutoffDisplayIsFifty) {
    EXPECT_EQ(dsp::truncToInt32(20000.0f * static_cast<float>(dsp::fastExp(-6.0f))), 50);
}

TEST(FastExp, StaysCloseToTheExponential) {
    for (float x = -6.6f; x <= 10.0f; x += 0.01f) {
        const double ratio = dsp::fastExp(x) / std::exp(static_cast<double>(x));
        EXPECT_GT(ratio, 0.987) << x;
        EXPECT_LT(ratio, 1.026) << x;
    }
}

TEST(FastExp, ArgumentsOutsideTheDomainAreDefined) {
    // Far outside the domain the value means nothing, but it is computed
    // without undefined behaviour (the sanitizer build checks that), is a
    // finite number, never NaN, and the same on every call.
    const float outside[] = {
        std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f, 800.0f, -800.0f, std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity()};
    for (float x : outside) {
        const double v = dsp::fastExp(x);
        EXPECT_TRUE(std::isfinite(v)) << "x = " << x << " gives " << v;
        EXPECT_EQ(bitsOf(dsp::fastExp(x)), bitsOf(v)) << "x = " << x;
    }
}

TEST(FastSin, WorkedValues) {
    struct Case {
        int32_t phase;
        uint32_t bits;
    };
    const Case cases[] = {
        {0, 0x00000000u},
        {1 << 29, 0x3F3504F3u},
        {1 << 30, 0x3F7FFFFEu},
        {-(1 << 30), 0xBF7FFFFEu},
    };
    for (const Case& c : cases) EXPECT_EQ(bitsOf(dsp::fastSin(c.phase)), c.bits) << "phase = " << c.phase;
    EXPECT_FLOAT_EQ(dsp::fastSin(std::numeric_limits<int32_t>::max()), -0.00018912606f);
    EXPECT_FLOAT_EQ(dsp::fastSin(std::numeric_limits<int32_t>::min()), 0.00018912606f);
}

TEST(FastSin, CosineThroughTheWrappingQuarterTurn) {
    const int32_t phase = 1288490188;  // 0.3 turn
    const int32_t shifted = static_cast<int32_t>(static_cast<uint32_t>(phase) + 0x40000000u);
    EXPECT_EQ(shifted, -1932735284);
    EXPECT_NEAR(dsp::fastCos(phase), -0.30897784f, 1e-7f);
    EXPECT_NEAR(dsp::fastCos(phase), -0.30901699f, 1e-4f);
}

TEST(TruncToInt32, DefinedForEveryInput) {
    struct Case {
        float x;
        int32_t expected;
    };
    const Case cases[] = {
        {0.0f, 0},
        {2.9f, 2},
        {-2.9f, -2},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, INT32_MIN},  // 2^31
        {3.0f * 1073741824.0f, INT32_MIN},
        {-2147483648.0f, INT32_MIN},
        {-4294967296.0f, INT32_MIN},
        {std::numeric_limits<float>::infinity(), INT32_MIN},
        {-std::numeric_limits<float>::infinity(), INT32_MIN},
        {std::numeric_limits<float>::quiet_NaN(), INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(dsp::truncToInt32(c.x), c.expected) << c.x;
    EXPECT_EQ(dsp::truncToInt32(2147483647.9), 2147483647);
    EXPECT_EQ(dsp::truncToInt32(-2147483648.9), INT32_MIN);
    EXPECT_EQ(dsp::truncToInt32(2147483648.0), INT32_MIN);
    EXPECT_EQ(dsp::truncToInt32(std::numeric_limits<double>::quiet_NaN()), INT32_MIN);
}

// The processor's conversion, where it is used, against the definition in
// portable C++: every 4099th float bit pattern (both signs, NaNs, infinities
// and subnormals among them), the 64 floats on each side of +-2^31, and the
// doubles around the ends of the range.
TEST(TruncToInt32, TheFastFormIsTheDefinition) {
    auto check = [](float x) {
        ASSERT_EQ(dsp::truncToInt32(x), dsp::truncToInt32Portable(x)) << x;
        ASSERT_EQ(dsp::truncToInt32(static_cast<double>(x)), dsp::truncToInt32Portable(static_cast<double>(x))) << x;
    };
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4099u)
        check(std::bit_cast<float>(static_cast<uint32_t>(bits)));
    for (const float edge : {2147483648.0f, -2147483648.0f}) {
        float up = edge;
        float down = edge;
        for (int32_t k = 0; k < 64; ++k) {
            check(up);
            check(down);
            up = std::nextafter(up, std::numeric_limits<float>::infinity());
            down = std::nextafter(down, -std::numeric_limits<float>::infinity());
        }
    }
    for (const double x :
         {2147483647.0, 2147483647.999, 2147483648.0, -2147483648.0, -2147483648.999, -2147483649.0, 1e300, -1e300,
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(dsp::truncToInt32(x), dsp::truncToInt32Portable(x)) << x;
}

}  // namespace

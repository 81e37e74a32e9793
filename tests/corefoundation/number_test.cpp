// Numbers keep their value and convert it on request, reporting whether the
// conversion was exact.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CFTestSupport.h"

using cftest::Ref;

// Stores numbers in one form, reads them in another and checks both the value and the answer,
// which is true only when nothing was lost. A value out of range is still written, pinned to the
// nearest end of the target type. In this first table 2^40 read as 32 bits gives 2147483647 and as
// 8 bits 127, both inexact.
TEST(CFNumber, IntegerConversionsPinAndReportExactness) {
    struct Case {
        SInt64 value;
        SInt32 asInt32;
        bool exact32;
        SInt8 asInt8;
        bool exact8;
    };
    const Case cases[] = {
        {0x61756D75, 0x61756D75, true, 127, false},  // 'aumu'
        {-5, -5, true, -5, true},
        {int64_t{1} << 40, std::numeric_limits<SInt32>::max(), false, 127, false},
        {-(int64_t{1} << 40), std::numeric_limits<SInt32>::min(), false, -128, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Ref<CFNumberRef> n(CFNumberCreate(nullptr, kCFNumberSInt64Type, &c.value));
        SInt32 v32 = 0;
        SInt8 v8 = 0;
        EXPECT_EQ(CFNumberGetValue(n, kCFNumberSInt32Type, &v32) != 0, c.exact32);
        EXPECT_EQ(v32, c.asInt32);
        EXPECT_EQ(CFNumberGetValue(n, kCFNumberSInt8Type, &v8) != 0, c.exact8);
        EXPECT_EQ(v8, c.asInt8);
        EXPECT_FALSE(CFNumberIsFloatType(n));
    }
}

TEST(CFNumber, RealConversionsTruncatePinAndTakeNaNAsZero) {
    struct Case {
        double value;
        SInt32 asInt32;
        bool exact;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Fractions are cut toward zero, so -2.75 gives -2, not -3. 2147483647.0 just fits, and one
    // more is pinned back to the same number but reported as inexact.
    const Case cases[] = {
        {4097.0, 4097, true},
        {2.75, 2, false},
        {-2.75, -2, false},
        {2147483647.0, 2147483647, true},
        {2147483648.0, 2147483647, false},
        {-2147483649.0, -2147483647 - 1, false},
        {nan, 0, false},
        {1e300, 2147483647, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Ref<CFNumberRef> n(CFNumberCreate(nullptr, kCFNumberFloat64Type, &c.value));
        EXPECT_TRUE(CFNumberIsFloatType(n));
        // No case expects 12345, so the check on v also shows that an inexact conversion writes
        // its result, such as the 0 for NaN.
        SInt32 v = 12345;
        EXPECT_EQ(CFNumberGetValue(n, kCFNumberSInt32Type, &v) != 0, c.exact);
        EXPECT_EQ(v, c.asInt32);
    }
    // The largest SInt64 is about 9.22e18, so this is just past it.
    const double big = 9.3e18;
    Ref<CFNumberRef> n(CFNumberCreate(nullptr, kCFNumberDoubleType, &big));
    SInt64 v64 = 0;
    EXPECT_FALSE(CFNumberGetValue(n, kCFNumberSInt64Type, &v64));
    EXPECT_EQ(v64, std::numeric_limits<SInt64>::max());
}

TEST(CFNumber, FloatingForms) {
    // A double holds each float exactly, so widening loses nothing; the result equals the float's
    // value, not 1.0 / 3.0 worked out as a double.
    const float third = 1.0f / 3.0f;
    Ref<CFNumberRef> f(CFNumberCreate(nullptr, kCFNumberFloat32Type, &third));
    double d = 0.0;
    EXPECT_TRUE(CFNumberGetValue(f, kCFNumberFloat64Type, &d));
    EXPECT_EQ(d, static_cast<double>(third));
    const double precise = 0.1;
    Ref<CFNumberRef> p(CFNumberCreate(nullptr, kCFNumberFloat64Type, &precise));
    float back = 0.0f;
    // The double nearest 0.1 has more digits than a float can keep, so the nearest float comes
    // back with false.
    EXPECT_FALSE(CFNumberGetValue(p, kCFNumberFloat32Type, &back));
    EXPECT_EQ(back, 0.1f);
    // 2^53 + 1 is the first whole number that a double cannot hold.
    const SInt64 odd = (int64_t{1} << 53) + 1;
    Ref<CFNumberRef> o(CFNumberCreate(nullptr, kCFNumberSInt64Type, &odd));
    EXPECT_FALSE(CFNumberGetValue(o, kCFNumberFloat64Type, &d));
    const SInt32 unknownTypeValue = 1;
    EXPECT_EQ(CFNumberCreate(nullptr, static_cast<CFNumberType>(99), &unknownTypeValue), nullptr);
    EXPECT_FALSE(CFNumberGetValue(o, static_cast<CFNumberType>(99), &d));
}

// librarySines against the C library's sinf: bit for bit over every float it
// computes itself, and at the arguments it hands on.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/dsp/LibrarySine.h"

namespace {

// Copies the representation, so that a comparison can tell -0 from 0, which == on floats cannot.
uint32_t bitsOf(float v) {
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

float floatOf(uint32_t b) {
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

TEST(LibrarySines, EveryArgumentOfTheOwnRangeGivesTheLibrarysSine) {
    // Without an own path the comparison sets std::sin against itself and passes trivially; the
    // message makes that visible in the log.
    if (!dsp::librarySinesOwnPath()) std::printf("librarySines hands every argument to std::sin here\n");
    // Every float from 2^-12 up to 120, in chunks, with an odd chunk length so
    // the last partial group of four is covered too.
    constexpr int32_t kChunk = 4099;
    std::vector<float> x(kChunk);
    std::vector<float> out(kChunk);
    // For positive floats the bit patterns rise in the same order as the values, so counting up
    // the integer visits each float in between. The upper limit is excluded here and appears in
    // the next test.
    const uint32_t first = bitsOf(dsp::kLibrarySineLow);
    const uint32_t end = bitsOf(dsp::kLibrarySineHigh);
    int64_t differing = 0;
    for (uint32_t b = first; b < end;) {
        // The last chunk is cut to what remains, so the loop ends exactly at the limit.
        const int32_t n = static_cast<int32_t>(std::min<uint32_t>(kChunk, end - b));
        for (int32_t i = 0; i < n; ++i) x[static_cast<size_t>(i)] = floatOf(b + static_cast<uint32_t>(i));
        dsp::librarySines(x.data(), out.data(), n);
        for (int32_t i = 0; i < n; ++i) {
            const float expected = std::sin(x[static_cast<size_t>(i)]);
            // The counter goes up on each mismatch, but just the first five are printed.
            if (bitsOf(expected) != bitsOf(out[static_cast<size_t>(i)]) && ++differing <= 5)
                ADD_FAILURE() << "sin(" << x[static_cast<size_t>(i)] << "): library " << expected << ", got "
                              << out[static_cast<size_t>(i)];
        }
        b += static_cast<uint32_t>(n);
    }
    EXPECT_EQ(differing, 0);
}

// Covers zeros, values just below and at the limits, negative and tiny arguments, and the
// non-finite ones.
TEST(LibrarySines, ArgumentsOutsideTheOwnRangeAndInPlaceUseGiveTheLibrarysSine) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> cases = {
        0.0f,
        -0.0f,
        0x1p-13f,
        std::nextafter(dsp::kLibrarySineLow, 0.0f),
        dsp::kLibrarySineLow,
        0.75f,
        1.5707964f,
        3.1415927f,
        119.99999f,
        dsp::kLibrarySineHigh,
        125.66f,
        1e6f,
        -1.0f,
        -0.5f,
        -119.0f,
        1e-40f,
        std::numeric_limits<float>::quiet_NaN(),
        inf,
        -inf,
        6.28318f,
        62.8318f,
        100.0f,
    };
    std::vector<float> out = cases;
    // The same array is input and output, so a value overwritten before it was read would spoil a
    // result. The arguments stay available in the untouched list.
    dsp::librarySines(out.data(), out.data(), static_cast<int32_t>(out.size()));
    for (size_t i = 0; i < cases.size(); ++i) {
        const float expected = std::sin(cases[i]);
        // The sine of NaN and of the infinities is NaN, whose bits are not compared. The other
        // results must match bit for bit, including the sign of -0.
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(out[i])) << cases[i];
        else
            EXPECT_EQ(bitsOf(expected), bitsOf(out[i])) << "sin(" << cases[i] << ")";
    }
}

}  // namespace

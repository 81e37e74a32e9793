// The state block's two class routines (copy and clear), the 32-bit phase rule
// and the FilterList-to-design lookup.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "filter_support.h"

namespace {

using filtertest::Block;
using namespace dsp::filterslot;
using Range = std::pair<int32_t, int32_t>;  // inclusive slot range

// Both ends of a range belong to it. An empty list matches no slot, so a case without ranges would
// expect the whole block untouched.
bool inRanges(int32_t slot, const std::vector<Range>& ranges) {
    for (const Range& r : ranges) {
        if (slot >= r.first && slot <= r.second) return true;
    }
    return false;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The ranges below are the layout's slot numbers written out, so that these
// tables also hold the named slots of FilterLayout.h to the stored layout.
struct CopyCase {
    // A float because the class is stored in a float slot of the block. The cases can therefore
    // hold values that are no class number at all: a fraction, NaN, or 1e10, which no int32 can
    // represent.
    float cls;
    float taps;  // the diffuse delay's tap count in the source
    // Slots that must hold the source's bits afterwards. The remaining slots of the block must
    // still hold the fill value.
    std::vector<Range> copied;
};

TEST(FilterState, CopyFilterCoefsCopiesHeaderAndTheSlotsOfTheClass) {
    const std::vector<CopyCase> cases = {
        {0, 0, {{0, 14}, {20, 24}}},
        {1, 0, {{0, 14}, {20, 24}}},
        {2, 0, {{0, 14}, {20, 24}}},
        {3, 0, {{0, 14}}},
        {4, 0, {{0, 17}}},
        {5, 0, {{0, 17}}},
        {6, 0, {{0, 17}}},
        {7, 0, {{0, 11}}},
        {8, 0, {{0, 17}}},
        {9, 0, {{0, 11}}},
        {10, 0, {{0, 17}}},
        {11, 0, {{0, 17}}},
        {12, 8, {{0, 14}, {30, 37}}},  // eight taps: slots 30-37, 38 onward untouched
        {12, 30, {{0, 14}, {30, 59}}},
        {12, 0, {{0, 14}}},
        {12, -3, {{0, 14}}},
        {12, 5000, {{0, 14}, {30, 59}}},  // a corrupt count stops at the tap table
        {12, kNaN, {{0, 14}}},
        {13, 0, {{0, 17}}},
        {14, 0, {{0, 17}}},
        {15, 0, {{0, 14}}},  // copied like the state-variable class
        {16, 0, {{0, 9}}},
        {-1, 0, {{0, 9}}},
        {10.9f, 0, {{0, 17}}},  // truncated to 10
        {kNaN, 0, {{0, 9}}},
        {1e10f, 0, {{0, 9}}},
    };
    Block src;
    Block dst;
    for (const CopyCase& c : cases) {
        // The source values differ from slot to slot, so a value copied from the wrong slot shows
        // up. They are positive, so none equals the -7 that marks an untouched destination slot,
        // and up to 65535.5 they are exact in a float.
        for (int32_t i = 0; i < filtertest::kSize; ++i) src[i] = 0.5f + static_cast<float>(i);
        // The class and the tap count have to be written after the fill, which would otherwise
        // overwrite them.
        src[kClass] = c.cls;
        src[diffuse::kTapCount] = c.taps;
        // Refilled for each case, since slots copied by the previous case would otherwise look
        // like copies made by this one.
        dst.fill(-7.0f);
        dsp::copyFilterCoefs(src.get(), dst.get());
        int32_t wrong = 0;
        for (int32_t i = 0; i < filtertest::kSize; ++i) {
            const bool expectCopy = inRanges(i, c.copied);
            // Compared as bytes because the class or the tap count may be NaN, and NaN is unequal
            // to itself even after a perfect copy.
            const bool same = std::memcmp(&dst[i], &src[i], sizeof(float)) == 0;
            const bool kept = dst[i] == -7.0f;
            if (expectCopy ? !same : !kept) {
                // Reports the first three bad slots of a case, while the counter goes on so that
                // the check after the loop gives the full number.
                if (wrong++ < 3) ADD_FAILURE() << "class " << c.cls << " taps " << c.taps << " slot " << i;
            }
        }
        EXPECT_EQ(wrong, 0) << "class " << c.cls << " taps " << c.taps;
    }
}

struct ClearCase {
    float cls;
    // Both ends are inclusive. With {0, -1} no index is at once at least 0 and at most -1, so the
    // whole block is expected to keep its fill.
    Range zeroed;  // {0, -1} for none
};

TEST(FilterState, ClearFilterStateZeroesTheRunningStateOfTheClass) {
    const std::vector<ClearCase> cases = {
        {0, {30, 42}},    {1, {30, 42}},     {2, {30, 42}},     {3, {20, 22}},    {4, {20, 32807}},
        {5, {20, 32807}}, {6, {20, 32807}},  {7, {20, 20}},     {8, {20, 32807}}, {9, {20, 22}},
        {10, {20, 33}},   {11, {20, 32807}}, {12, {20, 36767}}, {13, {20, 33}},   {14, {20, 33}},
        {15, {0, -1}},    {16, {0, -1}},     {-1, {0, -1}},     {kNaN, {0, -1}},  {-1e12f, {0, -1}},
    };
    Block state;
    for (const ClearCase& c : cases) {
        // A nonzero fill tells a cleared slot from one that was left alone.
        state.fill(5.0f);
        state[kClass] = c.cls;
        dsp::clearFilterState(state.get());
        int32_t wrong = 0;
        for (int32_t i = 0; i < filtertest::kSize; ++i) {
            // This slot holds the class and not the fill value, so it is checked by itself after
            // the loop.
            if (i == kClass) continue;
            const bool expectZero = i >= c.zeroed.first && i <= c.zeroed.second;
            if (state[i] != (expectZero ? 0.0f : 5.0f)) {
                if (wrong++ < 3) ADD_FAILURE() << "class " << c.cls << " slot " << i;
            }
        }
        EXPECT_EQ(wrong, 0) << "class " << c.cls;
        // NaN never compares equal to itself, so the check that the class survived the clear is
        // skipped for that case.
        if (!std::isnan(c.cls)) {
            EXPECT_EQ(state[kClass], c.cls);
        }
    }
}

// One block is reused for two designs of different classes, so slots that were coefficients for
// the first become running state for the second.
TEST(FilterState, BiquadToStateVariableClearsTheSecondStageCoefficientSlots) {
    Block state;
    ASSERT_EQ(dsp::calcFilterCoefs(44100, 8, 0.5f, 0.5f, state.get()), dsp::calcFilterBiQuadSerial);  // LP Fat
    std::vector<float> buffer(64, 0.25f);
    dsp::calcFilterBiQuadSerial(buffer.data(), 64, state.get());
    // Makes sure the slot really holds something before the switch; otherwise the zero expected at
    // the end would prove nothing.
    ASSERT_NE(state[biquad::kStage2], 0.0f);
    ASSERT_EQ(dsp::calcFilterCoefs(44100, 28, 0.5f, 0.5f, state.get()), dsp::calcFilterSVF);
    // The clear picks its slot range from the class stored in the block, so it has to follow the
    // second design call. Run before it, it would clear the range of the class the block held
    // until then.
    dsp::clearFilterState(state.get());
    // The state-variable state lies where the second section's coefficients were.
    static_assert(svf::kLow == biquad::kStage2);
    EXPECT_EQ(state[svf::kLow], 0.0f);
    EXPECT_EQ(state[svf::kBand], 0.0f);
    EXPECT_EQ(state[svf::kHigh], 0.0f);
}

TEST(FilterState, RightChannelTakesTheDesignButKeepsItsOwnRunningState) {
    Block left;
    Block right;
    std::vector<float> buffer(100);
    ASSERT_EQ(dsp::calcFilterCoefs(44100, 33, 0.4f, 0.6f, left.get()), dsp::calcFilterComb2Stage);
    // The right block gets its design by copy alone; calcFilterCoefs is never called on it.
    dsp::copyFilterCoefs(left.get(), right.get());
    for (int32_t i = 0; i < 100; ++i) buffer[i] = static_cast<float>(i % 7);
    dsp::calcFilterComb2Stage(buffer.data(), 100, left.get());
    // The right channel runs on other samples and for 57 instead of 100, so the two running states
    // differ and state leaking over from the left would be noticed.
    for (int32_t i = 0; i < 57; ++i) buffer[i] = -static_cast<float>(i % 5);
    dsp::calcFilterComb2Stage(buffer.data(), 57, right.get());
    const std::vector<float> rightBefore(right.get(), right.get() + filtertest::kSize);

    // Same filter, new parameters: the second copy has to bring over changed coefficients while
    // the right kernel is in mid-run.
    ASSERT_EQ(dsp::calcFilterCoefs(44100, 33, 0.7f, 0.2f, left.get()), dsp::calcFilterComb2Stage);
    dsp::copyFilterCoefs(left.get(), right.get());
    for (int32_t i = 0; i <= kCoefLast; ++i) EXPECT_EQ(right[i], left[i]) << "slot " << i;
    // Everything past the last coefficient slot must equal the snapshot taken before the second
    // copy. ASSERT stops at the first difference and so avoids tens of thousands of messages.
    for (int32_t i = kCoefLast + 1; i < filtertest::kSize; ++i) {
        ASSERT_EQ(right[i], rightBefore[i]) << "slot " << i;
    }
    // One step per processed sample: 57 is the right channel's own count, untouched by the copy.
    EXPECT_EQ(right[comb::kWriteIndex], 57.0f);
}

struct PhaseCase {
    float x;
    float scale;
    int32_t phase;
};

// The phase is x times scale, truncated to an integer. A product outside the int32 range, on
// either side, or a NaN gives INT32_MIN; it neither wraps nor stops at the largest positive value.
TEST(FilterState, PhaseRuleSaturatesAtMinusTwoToThe31) {
    const std::vector<PhaseCase> cases = {
        {0.75f, 4294967296.0f, INT32_MIN},  // 3 x 2^30: -pi, not -2^30
        {0.5f, 4294967296.0f, INT32_MIN},  // exactly 2^31
        {1.0f, 1e20f, INT32_MIN},
        {kNaN, 4294967040.0f, INT32_MIN},
        {0.5f, 4294967040.0f, 2147483520},  // the largest float below 2^31
        {0.25f, 4294967296.0f, 1073741824},
        {-0.25f, 4294967296.0f, -1073741824},
        {-0.5f, 4294967296.0f, INT32_MIN},
        {-0.75f, 4294967296.0f, INT32_MIN},
        {0.0f, 38355098140672.0f, 0},
        {1.9e-7f, 1e7f, 1},  // truncated toward zero
        {-1.9e-7f, 1e7f, -1},
    };
    for (const PhaseCase& c : cases) {
        EXPECT_EQ(dsp::filterPhase(c.x, c.scale), c.phase) << c.x << " x " << c.scale;
    }
}

// A negative index gives 255, the same as entry 0, and an index past the last entry, 57, gives 0,
// the same as entry 1.
TEST(FilterState, FilterListMapsToDesignsAndBoundsItsIndex) {
    // FilterList index -> internal design, entry by entry.
    const int32_t expected[58] = {255, 0,  42, 44, 28, 13, 8,  9,  10, 26, 24, 1,  45, 29, 14, 27, 25, 2,  49, 30,
                                  15,  3,  48, 54, 16, 6,  7,  4,  5,  33, 34, 23, 17, 18, 19, 20, 21, 22, 12, 11,
                                  32,  41, 35, 36, 37, 38, 55, 31, 56, 57, 58, 59, 60, 61, 65, 66, 70, 64};
    for (int32_t i = 0; i < 58; ++i) EXPECT_EQ(dsp::filterIdForListIndex(i), expected[i]) << "entry " << i;
    const std::vector<std::pair<int32_t, int32_t>> bounded = {
        {58, 0},
        {63, 0},
        {64, 0},
        {99, 0},
        {INT32_MAX, 0},
        {-1, 255},
        {INT32_MIN, 255},
        {dsp::listIndex(1.0f, 99.99f), 0},  // a Filtertype of 1.0 decodes to 99
        {dsp::listIndex(0.6401f, 99.99f), 0},
    };
    // The last two indices come from listIndex: 0.6401 x 99.99 is about 64.004, which like the 99
    // decoded from 1.0 lies past the table.
    for (const auto& [index, id] : bounded) EXPECT_EQ(dsp::filterIdForListIndex(index), id) << "index " << index;
}

}  // namespace

// Bad input never reaches outside a FilterState: out-of-range and NaN cutoffs,
// resonances and sample rates, ids without a design, corrupt slot values and
// huge delays. Each case runs on a block framed by guard blocks (stray writes
// change their sentinels) and on an exact heap block (the address sanitizer
// reports stray reads and writes).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "filter_support.h"

namespace {

using filtertest::Block;
using filtertest::GuardedBlock;
using namespace dsp::filterslot;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// One design and a few ticks of processing, copying and clearing, as the
// engine does them, on `state` with `other` as the right channel.
void exercise(int32_t rate, int32_t id, float cutoff, float resonance, float* state, float* other) {
    std::vector<float> buffer(64);
    for (int32_t tick = 0; tick < 3; ++tick) {
        for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = (i % 3 == 0) ? 1e30f : -0.5f;
        const dsp::FilterKernel kernel = dsp::calcFilterCoefs(rate, id, cutoff, resonance, state);
        dsp::copyFilterCoefs(state, other);
        if (tick == 1) {
            dsp::clearFilterState(state);
            dsp::clearFilterState(other);
        }
        kernel(buffer.data(), 64, state);
        kernel(buffer.data(), 64, other);
    }
}

TEST(FilterBadInput, DesignsOfEveryIdWithBadSettingsStayInsideTheBlock) {
    dsp::DspRandomState random;
    dsp::ScopedRandomBinding bind(random);
    const std::vector<float> values = {kNaN, -kInf, kInf, -1.0f, 2.0f, 1e30f, 0.0f, 1.0f};
    const std::vector<int32_t> rates = {44100, 0, -44100, 1, INT32_MAX, INT32_MIN};
    std::vector<int32_t> ids = {-1, 84, 255, INT32_MIN, INT32_MAX};
    for (int32_t id = 0; id <= 83; ++id) ids.push_back(id);
    GuardedBlock left;
    GuardedBlock right;
    Block exactLeft;
    Block exactRight;
    for (int32_t id : ids) {
        for (int32_t rate : rates) {
            for (size_t k = 0; k < values.size(); ++k) {
                const float cutoff = values[k];
                const float resonance = values[(k * 3 + 1) % values.size()];
                exercise(rate, id, cutoff, resonance, left.get(), right.get());
                exercise(rate, id, cutoff, resonance, exactLeft.get(), exactRight.get());
            }
        }
        ASSERT_TRUE(left.guardsIntact()) << "id " << id;
        ASSERT_TRUE(right.guardsIntact()) << "id " << id;
    }
}

TEST(FilterBadInput, KernelsOnCorruptSlotsStayInsideTheBlock) {
    dsp::DspRandomState random;
    dsp::ScopedRandomBinding bind(random);
    const std::vector<float> values = {kNaN,     kInf,  -kInf, 1e30f,         -1e30f, 65536.0f, -65536.0f,
                                       32767.5f, -1.0f, 1e9f,  2147483648.0f, -0.5f,  36767.0f, 4e9f};
    for (const filtertest::NamedKernel& k : filtertest::allKernels()) {
        for (size_t v = 0; v < values.size(); ++v) {
            // Every slot one value, then a mixed pattern of all of them.
            for (int32_t pattern = 0; pattern < 2; ++pattern) {
                GuardedBlock guarded;
                GuardedBlock copy;
                Block exact;
                for (int32_t i = 0; i < filtertest::kSize; ++i) {
                    const float x = pattern == 0 ? values[v] : values[(v + static_cast<size_t>(i)) % values.size()];
                    guarded.get()[i] = x;
                    exact[i] = x;
                }
                std::vector<float> buffer(100, 0.25f);
                k.kernel(buffer.data(), 100, guarded.get());
                k.kernel(buffer.data(), 100, exact.get());
                dsp::copyFilterCoefs(guarded.get(), copy.get());
                dsp::copyFilterCoefs(exact.get(), copy.get());
                dsp::clearFilterState(guarded.get());
                dsp::clearFilterState(exact.get());
                ASSERT_TRUE(guarded.guardsIntact()) << k.name << " value " << values[v] << " pattern " << pattern;
                ASSERT_TRUE(copy.guardsIntact()) << k.name << " value " << values[v];
            }
        }
    }
}

TEST(FilterBadInput, CorruptClassAndTapCountOnlyTouchTheBlock) {
    for (float cls : {12.0f, 12.9f, -1.0f, kNaN, 1e9f, 15.0f, 13.0f}) {
        for (float taps : {1e9f, 100.0f, 31.0f, -5.0f, kNaN, kInf}) {
            GuardedBlock src;
            GuardedBlock dst;
            src.get()[kClass] = cls;
            src.get()[diffuse::kTapCount] = taps;
            dsp::copyFilterCoefs(src.get(), dst.get());
            dsp::clearFilterState(dst.get());
            dsp::clearFilterState(src.get());
            dsp::calcFilterDiffuseDelay(std::vector<float>(50, 1.0f).data(), 50, src.get());
            ASSERT_TRUE(src.guardsIntact());
            ASSERT_TRUE(dst.guardsIntact());
        }
    }
}

TEST(FilterBadInput, HugeDelaysWrapIntoTheLine) {
    // Delays far beyond the line, in both crossfade slots and all comb taps
    // (the FM kernel reads the same slots as its increment, depth, feed
    // coefficient and write index).
    const std::vector<float> delays = {1e9f, -1e9f, 65536.0f * 3.0f, 32767.9f, -0.5f, kNaN};
    const dsp::FilterKernel kernels[] = {dsp::calcFilterDelay,      dsp::calcFilterComb2Stage, dsp::calcFilterResonator,
                                         dsp::calcFilterComb3Stage, dsp::calcFilterComb5Stage, dsp::calcFM};
    for (dsp::FilterKernel kernel : kernels) {
        for (float d : delays) {
            GuardedBlock state;
            state.get()[comb::kTargetDelay] = d;
            state.get()[comb::kPreviousDelay] = -d;
            state.get()[comb::kFadeLength] = 7.0f;
            state.get()[comb::kFeedback] = 0.5f;
            state.get()[comb::kWriteIndex] = d;
            std::vector<float> buffer(200, 1.0f);
            kernel(buffer.data(), 200, state.get());
            ASSERT_TRUE(state.guardsIntact()) << "delay " << d;
        }
    }
}

}  // namespace

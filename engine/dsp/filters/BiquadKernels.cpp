// The three two-section biquad kernels. Each section is the direct form
// y = c0 x + c1 x[-1] + c2 x[-2] + c3 y[-1] + c4 y[-2] (feedback stored negated)
// held in two partial sums: m30 = c1 x[-1] + c3 y[-1], m32 = c2 x[-2] + c4 y[-2],
// passed on through m31 for one sample (section 2 likewise in m40..m42); the
// slots are FilterLayout.h's biquad group.
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "engine/dsp/filters/KernelLoop.h"

namespace dsp {
namespace {

enum class Combine { Serial, Parallel, Phaser };

template <Combine mode>
struct Biquads {
    static constexpr bool kSkipsEmpty = true;
    float g, c0, c1, c2, c3, c4, d0, d1, d2, d3, d4;
    float m30, m31, m32, m40, m41, m42;

    Biquads(const float* state, int32_t) {
        using namespace filterslot::biquad;
        g = state[filterslot::kGain];
        const float* c = state + kStage1;
        const float* d = state + kStage2;
        c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3], c4 = c[4];
        d0 = d[0], d1 = d[1], d2 = d[2], d3 = d[3], d4 = d[4];
        const float* first = state + kStage1State;
        const float* second = state + kStage2State;
        m30 = first[0], m31 = first[1], m32 = first[2];
        m40 = second[0], m41 = second[1], m42 = second[2];
    }
    float step(float in, int32_t) {
        const float x = in + 0.000001f;
        const float y1 = ((x * c0) + m30) + m32;
        const float v = (mode == Combine::Parallel) ? x : y1;
        const float y2 = ((v * d0) + m40) + m42;
        m32 = m31;
        m42 = m41;
        m40 = (v * d1) + (y2 * d3);
        m41 = (v * d2) + (y2 * d4);
        m30 = (x * c1) + (y1 * c3);
        m31 = (x * c2) + (y1 * c4);
        if constexpr (mode == Combine::Serial) {
            return y2 * g;
        } else if constexpr (mode == Combine::Parallel) {
            return (y1 + y2) * g;
        } else {
            return ((y2 - y1) + x) * g;
        }
    }
    void store(float* state) const {
        using namespace filterslot::biquad;
        float* const first = state + kStage1State;
        float* const second = state + kStage2State;
        first[0] = m30;
        first[1] = m31;
        first[2] = m32;
        second[0] = m40;
        second[1] = m41;
        second[2] = m42;
    }
};

using Serial = Biquads<Combine::Serial>;
using Parallel = Biquads<Combine::Parallel>;
using Phaser = Biquads<Combine::Phaser>;

}  // namespace

// Section 2 after section 1, times the gain.
void calcFilterBiQuadSerial(float* buffer, int32_t n, float* state) { kernel::runKernel<Serial>(buffer, n, state); }
void calcFilterBiQuadSerialChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Serial>(buffers, n, states, count);
}
void calcFilterBiQuadSerialFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Serial>(buffers, n, states, feed);
}

// Both sections on the input, outputs summed, times the gain.
void calcFilterBiQuadParallel(float* buffer, int32_t n, float* state) { kernel::runKernel<Parallel>(buffer, n, state); }
void calcFilterBiQuadParallelChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Parallel>(buffers, n, states, count);
}
void calcFilterBiQuadParallelFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Parallel>(buffers, n, states, feed);
}

// The serial pair minus the first section's output plus the input, times the gain.
void calcFilterBiQuadPhaser(float* buffer, int32_t n, float* state) { kernel::runKernel<Phaser>(buffer, n, state); }
void calcFilterBiQuadPhaserChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Phaser>(buffers, n, states, count);
}
void calcFilterBiQuadPhaserFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Phaser>(buffers, n, states, feed);
}

}  // namespace dsp

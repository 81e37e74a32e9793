// The three two-section biquad kernels. Each section is the direct form
// y = c0 x + c1 x[-1] + c2 x[-2] + c3 y[-1] + c4 y[-2] (feedback stored negated)
// held in two partial sums: m30 = c1 x[-1] + c3 y[-1], m32 = c2 x[-2] + c4 y[-2],
// passed on through m31 for one sample (section 2 likewise in m40..m42); the
// slots are FilterLayout.h's biquad group.
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"

namespace dsp {
namespace {

enum class Combine { Serial, Parallel, Phaser };

template <Combine mode>
void runBiquads(float* buffer, int32_t n, float* state) {
    using namespace filterslot::biquad;
    if (n <= 0) return;
    const float g = state[filterslot::kGain];
    const float* c = state + kStage1;
    const float* d = state + kStage2;
    const float c0 = c[0], c1 = c[1], c2 = c[2], c3 = c[3], c4 = c[4];
    const float d0 = d[0], d1 = d[1], d2 = d[2], d3 = d[3], d4 = d[4];
    float* const first = state + kStage1State;
    float* const second = state + kStage2State;
    float m30 = first[0], m31 = first[1], m32 = first[2];
    float m40 = second[0], m41 = second[1], m42 = second[2];
    for (int32_t i = 0; i < n; ++i) {
        const float x = buffer[i] + 0.000001f;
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
            buffer[i] = y2 * g;
        } else if constexpr (mode == Combine::Parallel) {
            buffer[i] = (y1 + y2) * g;
        } else {
            buffer[i] = ((y2 - y1) + x) * g;
        }
    }
    first[0] = m30;
    first[1] = m31;
    first[2] = m32;
    second[0] = m40;
    second[1] = m41;
    second[2] = m42;
}

}  // namespace

// Section 2 after section 1, times the gain.
void calcFilterBiQuadSerial(float* buffer, int32_t n, float* state) { runBiquads<Combine::Serial>(buffer, n, state); }

// Both sections on the input, outputs summed, times the gain.
void calcFilterBiQuadParallel(float* buffer, int32_t n, float* state) {
    runBiquads<Combine::Parallel>(buffer, n, state);
}

// The serial pair minus the first section's output plus the input, times the gain.
void calcFilterBiQuadPhaser(float* buffer, int32_t n, float* state) { runBiquads<Combine::Phaser>(buffer, n, state); }

}  // namespace dsp

// The three two-section biquad kernels. Each section is the direct form
// y = c0 x + c1 x[-1] + c2 x[-2] + c3 y[-1] + c4 y[-2] (feedback stored negated)
// held in two partial sums: m30 = c1 x[-1] + c3 y[-1], m32 = c2 x[-2] + c4 y[-2],
// passed on through m31 for one sample (section 2 likewise in m40..m42).
#include "engine/dsp/filters/Filter.h"

namespace dsp {
namespace {

enum class Combine { Serial, Parallel, Phaser };

template <Combine mode>
void runBiquads(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    const float g = state[9];
    const float c0 = state[10], c1 = state[11], c2 = state[12], c3 = state[13], c4 = state[14];
    const float d0 = state[20], d1 = state[21], d2 = state[22], d3 = state[23], d4 = state[24];
    float m30 = state[30], m31 = state[31], m32 = state[32];
    float m40 = state[40], m41 = state[41], m42 = state[42];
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
    state[30] = m30;
    state[31] = m31;
    state[32] = m32;
    state[40] = m40;
    state[41] = m41;
    state[42] = m42;
}

}  // namespace

// Section 2 after section 1, times the gain in slot 9.
void calcFilterBiQuadSerial(float* buffer, int32_t n, float* state) { runBiquads<Combine::Serial>(buffer, n, state); }

// Both sections on the input, outputs summed, times the gain.
void calcFilterBiQuadParallel(float* buffer, int32_t n, float* state) {
    runBiquads<Combine::Parallel>(buffer, n, state);
}

// The serial pair minus the first section's output plus the input, times the gain.
void calcFilterBiQuadPhaser(float* buffer, int32_t n, float* state) { runBiquads<Combine::Phaser>(buffer, n, state); }

}  // namespace dsp

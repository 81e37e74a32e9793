#pragma once
// Copies and clears of a piece's few samples (a control period, tens of
// samples), written out in fixed-size moves that the compiler inlines: a call
// into the C library for each of them cost more than the move it made.

#include <cstdint>
#include <cstring>

namespace dsp {

// to[0 .. n-1] = from[0 .. n-1]; the two ranges do not overlap.
inline void copySamples(float* to, const float* from, int32_t n) {
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) std::memcpy(to + i, from + i, 8 * sizeof(float));
    if (n - i >= 4) {
        std::memcpy(to + i, from + i, 4 * sizeof(float));
        i += 4;
    }
    if (n - i >= 2) {
        std::memcpy(to + i, from + i, 2 * sizeof(float));
        i += 2;
    }
    if (n - i >= 1) to[i] = from[i];
}

// to[0 .. n-1] = 0.
inline void clearSamples(float* to, int32_t n) {
    const float zero[8] = {};
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) std::memcpy(to + i, zero, sizeof zero);
    for (; i < n; ++i) to[i] = 0.0f;
}

}  // namespace dsp

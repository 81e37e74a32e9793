#pragma once
// The benchmarks' input for the effect: white noise at -6 dB, left and right
// drawn in turn from the engine's own generator from its start value.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/dsp/FastMath.h"

inline void makeNoise(int64_t frames, std::vector<float>* left, std::vector<float>* right) {
    left->resize(static_cast<size_t>(frames));
    right->resize(static_cast<size_t>(frames));
    uint32_t seed = dsp::kLcgSeed;
    for (size_t i = 0; i < static_cast<size_t>(frames); ++i) {
        seed = dsp::lcgNext(seed);
        (*left)[i] = static_cast<float>(seed) * 2.33e-10f - 0.5f;
        seed = dsp::lcgNext(seed);
        (*right)[i] = static_cast<float>(seed) * 2.33e-10f - 0.5f;
    }
}

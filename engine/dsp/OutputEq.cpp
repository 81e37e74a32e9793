#include "engine/dsp/OutputEq.h"

#include <cmath>

namespace dsp {
namespace {

// Offset added to each section's input against denormal numbers.
constexpr float kDenormalOffset = 0.0001f;

// One section's coefficients and state in locals while a block runs.
struct Section {
    using Q = OutputEq;
    float b0, b1, b2, a1, a2, x1, x2, y1, y2;

    static Section load(const float* eq, int32_t k) {
        return {eq[Q::kB0 + k], eq[Q::kB1 + k], eq[Q::kB2 + k], eq[Q::kA1 + k], eq[Q::kA2 + k],
                eq[Q::kX1 + k], eq[Q::kX2 + k], eq[Q::kY1 + k], eq[Q::kY2 + k]};
    }

    void storeState(float* eq, int32_t k) const {
        eq[Q::kX1 + k] = x1;
        eq[Q::kX2 + k] = x2;
        eq[Q::kY1 + k] = y1;
        eq[Q::kY2 + k] = y2;
    }

    float run(float x) {
        const float u = x + kDenormalOffset;
        const float y = u * b0 + x1 * b1 + x2 * b2 - y1 * a1 - y2 * a2;
        x2 = x1;
        x1 = u;
        y2 = y1;
        y1 = y;
        return y;
    }
};

}  // namespace

void OutputEq::BiQuad_new_LD(int32_t shelf, float gainDb, float frequency, float sampleRate, float width,
                             int32_t section) {
    // The shelves have slope 1 and take no width.
    static_cast<void>(width);
    // Only the two shelf kinds and the four sections of the block exist;
    // anything else leaves the block as it is.
    if ((shelf != 0 && shelf != 1) || section < 0 || section > 3) return;

    const double A = static_cast<double>(std::pow(10.0f, 0.025f * gainDb));
    const double w = static_cast<double>(frequency * 6.2831855f / sampleRate);
    const double s = std::sin(w);
    const double c = std::cos(w);
    const double beta = std::sqrt(A + A);

    double b0, b1, b2, a0, a1, a2;
    if (shelf == 0) {
        b0 = A * (((A + 1.0) - (A - 1.0) * c) + beta * s);
        b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c);
        b2 = A * (((A + 1.0) - (A - 1.0) * c) - beta * s);
        a0 = ((A + 1.0) + (A - 1.0) * c) + beta * s;
        a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c);
        a2 = ((A + 1.0) + (A - 1.0) * c) - beta * s;
    } else {
        b0 = A * (((A + 1.0) + (A - 1.0) * c) + beta * s);
        b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c);
        b2 = A * (((A + 1.0) + (A - 1.0) * c) - beta * s);
        a0 = ((A + 1.0) - (A - 1.0) * c) + beta * s;
        a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c);
        a2 = ((A + 1.0) - (A - 1.0) * c) - beta * s;
    }
    const double inv = 1.0 / a0;
    float* const eq = block;
    eq[kB0 + section] = static_cast<float>(b0 * inv);
    eq[kB1 + section] = static_cast<float>(b1 * inv);
    eq[kB2 + section] = static_cast<float>(b2 * inv);
    eq[kA1 + section] = static_cast<float>(a1 * inv);
    eq[kA2 + section] = static_cast<float>(a2 * inv);
}

void OutputEq::loudness(float* left, float* right, int32_t n, float sampleRate) {
    BiQuad_new_LD(0, 8.0f, 150.0f, sampleRate, 0.5f, 0);
    BiQuad_new_LD(0, 8.0f, 150.0f, sampleRate, 0.5f, 2);
    // 7000 Hz from 14000 Hz up, 0.4 x the rate below; held at 0.45 x the rate,
    // since a corner at or near Nyquist (14000 to 15555 Hz) puts the shelf's
    // poles on or outside the unit circle and the output would grow without bound.
    float corner = sampleRate >= 14000.0f ? 7000.0f : 0.4f * sampleRate;
    if (corner > 0.45f * sampleRate) corner = 0.45f * sampleRate;
    BiQuad_new_LD(1, 6.0f, corner, sampleRate, 0.0f, 1);
    BiQuad_new_LD(1, 6.0f, corner, sampleRate, 0.0f, 3);

    float* const eq = block;
    Section leftLow = Section::load(eq, 0);
    Section leftHigh = Section::load(eq, 1);
    Section rightLow = Section::load(eq, 2);
    Section rightHigh = Section::load(eq, 3);
    for (int32_t i = 0; i < n; ++i) {
        left[i] = leftHigh.run(leftLow.run(left[i]));
        right[i] = rightHigh.run(rightLow.run(right[i]));
    }
    leftLow.storeState(eq, 0);
    leftHigh.storeState(eq, 1);
    rightLow.storeState(eq, 2);
    rightHigh.storeState(eq, 3);
}

}  // namespace dsp

#include "engine/dsp/OutputEq.h"

#include <cmath>

#include "engine/dsp/Lanes.h"

namespace dsp {
namespace {

using dsp::Lanes;

// Offset added to each section's input against denormal numbers.
constexpr float kDenormalOffset = 0.0001f;

// A left and a right section at once, coefficients and state in locals while
// a block runs: the left section in lanes 0 and 2, the right one in lanes 1
// and 3. Each lane performs the section's step y = u b0 + x1 b1 + x2 b2 -
// y1 a1 - y2 a2 (u the input plus the offset), in that order.
struct SectionPair {
    using Q = OutputEq;
    Lanes b0, b1, b2, a1, a2, x1, x2, y1, y2;

    static SectionPair load(const float* eq, int32_t l, int32_t r) {
        auto pair = [&](int32_t q) { return Lanes{eq[q + l], eq[q + r], eq[q + l], eq[q + r]}; };
        return {pair(Q::kB0), pair(Q::kB1), pair(Q::kB2), pair(Q::kA1), pair(Q::kA2),
                pair(Q::kX1), pair(Q::kX2), pair(Q::kY1), pair(Q::kY2)};
    }

    void storeState(float* eq, int32_t l, int32_t r) const {
        const Lanes* state[4] = {&x1, &x2, &y1, &y2};
        const int32_t slot[4] = {Q::kX1, Q::kX2, Q::kY1, Q::kY2};
        for (int32_t j = 0; j < 4; ++j) {
            eq[slot[j] + l] = (*state[j])[0];
            eq[slot[j] + r] = (*state[j])[1];
        }
    }

    Lanes run(Lanes x) {
        const Lanes u = x + kDenormalOffset;
        const Lanes y = u * b0 + x1 * b1 + x2 * b2 - y1 * a1 - y2 * a2;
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
    // The states belong to the design of the rate they were made at. Run on
    // through the design of another rate they ring far beyond what either
    // design gives for the limited input (measured up to 16 times the two
    // designs' bounds together, 2 times between 8 and 384 kHz), so a change of
    // rate starts the sections from rest.
    if (sampleRate != stateRate) {
        clearStates();
        stateRate = sampleRate;
    }
    BiQuad_new_LD(0, 8.0f, 150.0f, sampleRate, 0.5f, 0);
    BiQuad_new_LD(0, 8.0f, 150.0f, sampleRate, 0.5f, 2);
    // 7000 Hz from 14000 Hz up, 0.4 x the rate below; held at 0.45 x the rate,
    // since a corner at or near Nyquist (14000 to 15555 Hz) puts the shelf's
    // poles on or outside the unit circle and the output would grow without bound.
    float corner = sampleRate >= 14000.0f ? 7000.0f : 0.4f * sampleRate;
    if (corner > 0.45f * sampleRate) corner = 0.45f * sampleRate;
    BiQuad_new_LD(1, 6.0f, corner, sampleRate, 0.0f, 1);
    BiQuad_new_LD(1, 6.0f, corner, sampleRate, 0.0f, 3);

    // Left and right in the lanes of one vector (Lanes.h; lanes 2 and 3 repeat
    // them), so that each of the two sections runs once for both channels.
    float* const eq = block;
    SectionPair low = SectionPair::load(eq, 0, 2);
    SectionPair high = SectionPair::load(eq, 1, 3);
    for (int32_t i = 0; i < n; ++i) {
        const Lanes x = {left[i], right[i], left[i], right[i]};
        const Lanes y = high.run(low.run(x));
        left[i] = y[0];
        right[i] = y[1];
    }
    low.storeState(eq, 0, 2);
    high.storeState(eq, 1, 3);
}

}  // namespace dsp

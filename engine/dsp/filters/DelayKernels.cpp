// The delay-line kernels: plain delay, the three combs, the resonator, the
// diffuse multi-tap reverb and the wave-table FM. Each keeps a 32768-sample
// circular line in its block (at kLine, the reverb's at kDiffuseLine) and masks
// every index into it, so no slot value can reach outside the block. Each adds
// 1e-6 to its input against denormal numbers.
#include <algorithm>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "engine/dsp/filters/FilterTables.h"

namespace dsp {
namespace {

using namespace filterslot;

constexpr float kDenormalOffset = 0.000001f;

// Linear interpolation of line `line` at `delay` samples behind write index w:
// f L[e - 1] + (1 - f) L[e] with j = trunc(delay), f = delay - j, e = w - j.
struct Tap {
    float frac;     // f
    uint32_t near;  // e & mask
    uint32_t far;   // (e - 1) & mask
};

inline Tap tapAt(int32_t w, float delay) {
    const int32_t j = truncToInt32(delay);
    const uint32_t e = lineIndex(w, j);
    return {delay - static_cast<float>(j), e, (e - 1u) & kLineMask};
}

inline float readTap(const float* line, const Tap& t) { return t.frac * line[t.far] + (1.0f - t.frac) * line[t.near]; }

enum class CombKind { Delay, Comb2, Resonator, Comb3, Comb5 };

// The shared loop of the crossfading delay-line kinds (FilterLayout.h's comb
// group). The current delay moves linearly from the previous to the target
// delay over the crossfade length, counted by the crossfade counter.
template <CombKind kind>
void runComb(float* buffer, int32_t n, float* state) {
    if (n <= 0) return;
    float* line = state + kLine;
    const float target = state[comb::kTargetDelay], previous = state[comb::kPreviousDelay];
    const float invLength = 1.0f / state[comb::kFadeLength];
    const float feedback = state[comb::kFeedback], gain = state[kGain];
    float counter = state[comb::kFadeCounter];
    float writeSlot = state[comb::kWriteIndex];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        const int32_t w = static_cast<int32_t>(static_cast<uint32_t>(truncToInt32(writeSlot)) & kLineMask);
        line[w] = in;
        counter = counter + 1.0f;
        const float t = invLength * counter;
        float a;
        float b;
        if (t > 1.0f) {
            a = 1.0f;
            b = 0.0f;
        } else if (t < 0.0f) {
            a = 0.0f;
            b = 1.0f;
        } else {
            a = t;
            b = 1.0f - t;
        }
        const float d = b * previous + a * target;
        const Tap t1 = tapAt(w, d);
        float out;
        if constexpr (kind == CombKind::Delay) {
            out = readTap(line, t1);
        } else if constexpr (kind == CombKind::Comb2) {
            const float y = 0.5f * (t1.frac * line[t1.far] + ((1.0f - t1.frac) * line[t1.near] + in));
            line[w] = line[w] + 2.0f * (y * feedback);
            out = y * gain;
        } else if constexpr (kind == CombKind::Resonator) {
            const float y = ((t1.frac - 1.0f) * line[t1.near] - t1.frac * line[t1.far]) + in;
            line[w] = line[w] + y * feedback;
            out = y * gain;
        } else if constexpr (kind == CombKind::Comb3) {
            const float y = (in - readTap(line, t1)) + readTap(line, tapAt(w, d + d));
            line[w] = line[w] + (y * feedback) * 0.49f;
            out = y * gain;
        } else {
            const float y =
                (((in - readTap(line, t1)) + readTap(line, tapAt(w, d + d))) - readTap(line, tapAt(w, d * 3.0f))) +
                readTap(line, tapAt(w, d * 4.0f));
            line[w] = line[w] + (y * feedback) * 0.25f;
            out = y * gain;
        }
        buffer[i] = out;
        writeSlot = static_cast<float>((static_cast<uint32_t>(w) + 1u) & kLineMask);
    }
    state[comb::kFadeCounter] = counter;
    state[comb::kWriteIndex] = writeSlot;
}

}  // namespace

// A plain delay of D samples (no gain, no feedback).
void calcFilterDelay(float* buffer, int32_t n, float* state) { runComb<CombKind::Delay>(buffer, n, state); }

// The mean of the input and the delayed line, fed back twice: y = (in + tap(D)) / 2.
void calcFilterComb2Stage(float* buffer, int32_t n, float* state) { runComb<CombKind::Comb2>(buffer, n, state); }

// y = in - tap(D), fed back: a resonator with peaks between the comb's notches.
void calcFilterResonator(float* buffer, int32_t n, float* state) { runComb<CombKind::Resonator>(buffer, n, state); }

// y = in - tap(D) + tap(2D), feedback scaled by 0.49.
void calcFilterComb3Stage(float* buffer, int32_t n, float* state) { runComb<CombKind::Comb3>(buffer, n, state); }

// y = in - tap(D) + tap(2D) - tap(3D) + tap(4D), feedback scaled by 0.25;
// multiples past the line length wrap into it.
void calcFilterComb5Stage(float* buffer, int32_t n, float* state) { runComb<CombKind::Comb5>(buffer, n, state); }

// Multi-tap reverb on the diffuse line: the first half of the n taps of the
// tap table is added, the rest subtracted; the sum, damped by a one-pole and
// scaled by the feedback, is taken off the sample just written. Output = sum
// x level x gain.
void calcFilterDiffuseDelay(float* buffer, int32_t n, float* state) {
    float* line = state + kDiffuseLine;
    const float damp = state[diffuse::kDamping];
    int32_t w = static_cast<int32_t>(static_cast<uint32_t>(truncToInt32(state[diffuse::kWriteIndex])) & kLineMask);
    // The tap count is bounded by the tap table.
    const int32_t taps = std::clamp(truncToInt32(state[diffuse::kTapCount]), 0, diffuse::kMaxTaps);
    const int32_t added = taps >> 1;
    int32_t offsets[diffuse::kMaxTaps];
    for (int32_t k = 0; k < taps; ++k) offsets[k] = truncToInt32(state[diffuse::kTapTable + k]);
    const float feedback = state[diffuse::kFeedback], level = state[diffuse::kLevel], gain = state[kGain];
    float damped = state[diffuse::kDampState];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        line[w] = in;
        float sum = 0.0f;
        for (int32_t k = 0; k < added; ++k) sum = sum + line[lineIndex(w, offsets[k])];
        for (int32_t k = added; k < taps; ++k) sum = sum - line[lineIndex(w, offsets[k])];
        damped = ((sum * feedback) * damp) + (1.0f - damp) * damped;
        line[w] = line[w] - damped;
        buffer[i] = (sum * level) * gain;
        w = static_cast<int32_t>((static_cast<uint32_t>(w) + 1u) & kLineMask);
    }
    state[diffuse::kDampState] = damped;
    state[diffuse::kWriteIndex] = static_cast<float>(w);
}

// The line read at a delay swept by a wave-table modulator: d = wv x depth +
// depth + 1 samples (1 .. 1 + 2 depth), wv from the FMWaveTab row of the block
// at its phase (advanced by the increment per sample). The line is fed with the
// input through a state-variable low-pass (the feed coefficient, damping 0.999).
// The depth ramps from the previous block's to the design's across the block.
// The output is the modulated, low-passed signal only.
void calcFM(float* buffer, int32_t n, float* state) {
    float* line = state + kLine;
    // Rows outside the table read its nearest row, as list indices do.
    const int32_t row = clampIndex(truncToInt32(state[fm::kWaveRow]), 5);
    const float* wave = FMWaveTab[row];
    const float newDepth = state[fm::kDepth];
    const float inv = 1.0f / static_cast<float>(n);
    const float oldDepth = state[fm::kPreviousDepth];
    const float increment = state[fm::kIncrement], lpCoef = state[fm::kFeedCoef];
    float writeSlot = state[fm::kWriteIndex];
    float phase = state[fm::kPhase];
    float low = state[fm::kFeedLow], band = state[fm::kFeedBand], high = state[fm::kFeedHigh];
    for (int32_t i = 0; i < n; ++i) {
        const float in = buffer[i] + kDenormalOffset;
        const float depth = (static_cast<float>(n - i) * oldDepth + static_cast<float>(i) * newDepth) * inv;
        const float p = phase * 16.0f;
        const int32_t j = truncToInt32(p);
        const float f = p - static_cast<float>(j);
        const uint32_t ju = static_cast<uint32_t>(j);
        const float wv = (1.0f - f) * wave[ju & 15u] + f * wave[(ju + 1u) & 15u];
        const float d = (wv * depth + depth) + 1.0f;
        const int32_t k = truncToInt32(d);
        const float g = d - static_cast<float>(k);
        const uint32_t e = lineIndex(truncToInt32(writeSlot), k);
        buffer[i] = (1.0f - g) * line[e] + g * line[(e - 1u) & kLineMask];
        writeSlot = static_cast<float>(static_cast<uint32_t>(truncToInt32(writeSlot + 1.0f)) & kLineMask);
        low = low + lpCoef * band;
        high = (in - low) + band * -0.999f;
        band = high * lpCoef + band;
        line[static_cast<uint32_t>(truncToInt32(writeSlot)) & kLineMask] = low;
        phase = frac(phase + increment);
    }
    state[fm::kPreviousDepth] = newDepth;
    state[fm::kWriteIndex] = writeSlot;
    state[fm::kPhase] = phase;
    state[fm::kFeedLow] = low;
    state[fm::kFeedBand] = band;
    state[fm::kFeedHigh] = high;
}

}  // namespace dsp

// The delay-line kernels: plain delay, the three combs, the resonator, the
// diffuse multi-tap reverb and the wave-table FM. Each keeps a 32768-sample
// circular line in its block (at kLine, the reverb's at kDiffuseLine) and masks
// every index into it, so no slot value can reach outside the block. Each adds
// 1e-6 to its input against denormal numbers.
#include <algorithm>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lanes.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "engine/dsp/filters/FilterTables.h"
#include "engine/dsp/filters/KernelLoop.h"

namespace dsp {
namespace {

using namespace filterslot;

constexpr float kDenormalOffset = 0.000001f;

// Linear interpolation of line `line` at `delay` samples behind write index w:
// f L[e - 1] + (1 - f) L[e] with j = trunc(delay), f = delay - j, e = w - j.
struct Tap {
    float frac;  // f
    uint32_t near;  // e & mask
    uint32_t far;  // (e - 1) & mask
};

inline Tap tapAt(int32_t w, float delay) {
    const int32_t j = truncToInt32(delay);
    const uint32_t e = lineIndex(w, j);
    return {delay - static_cast<float>(j), e, (e - 1u) & kLineMask};
}

inline float readTap(const float* line, const Tap& t) { return t.frac * line[t.far] + (1.0f - t.frac) * line[t.near]; }

enum class CombKind { Delay, Comb2, Resonator, Comb3, Comb5 };

// The shared step of the crossfading delay-line kinds (FilterLayout.h's comb
// group). The current delay moves linearly from the previous to the target
// delay over the crossfade length, counted by the crossfade counter.
template <CombKind kind>
struct Comb {
    static constexpr bool kSkipsEmpty = true;
    float* line;
    float target, previous, invLength, feedback, gain, counter;
    // The write position as the first step reads it from the stored slot;
    // every later step's is the one before plus one, around the line (the
    // stored float is that whole number, which reads back as itself).
    uint32_t slot;

    Comb(float* state, int32_t)
        : line(state + kLine),
          target(state[comb::kTargetDelay]),
          previous(state[comb::kPreviousDelay]),
          invLength(1.0f / state[comb::kFadeLength]),
          feedback(state[comb::kFeedback]),
          gain(state[kGain]),
          counter(state[comb::kFadeCounter]),
          slot(static_cast<uint32_t>(truncToInt32(state[comb::kWriteIndex])) & kLineMask) {}
    float step(float x, int32_t) {
        const float in = x + kDenormalOffset;
        const int32_t w = static_cast<int32_t>(slot);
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
        slot = (slot + 1u) & kLineMask;
        return out;
    }
    // Stored only after at least one step (kSkipsEmpty).
    void store(float* state) const {
        state[comb::kFadeCounter] = counter;
        state[comb::kWriteIndex] = static_cast<float>(slot);
    }
};

// Multi-tap reverb on the diffuse line: the first half of the n taps of the
// tap table is added, the rest subtracted; the sum, damped by a one-pole and
// scaled by the feedback, is taken off the sample just written. Output = sum
// x level x gain.
struct Diffuse {
    float* line;
    float damp;
    int32_t w;
    int32_t taps, added;
    int32_t offsets[diffuse::kMaxTaps];
    float feedback, level, gain, damped;

    Diffuse(float* state, int32_t)
        : line(state + kDiffuseLine),
          damp(state[diffuse::kDamping]),
          w(static_cast<int32_t>(static_cast<uint32_t>(truncToInt32(state[diffuse::kWriteIndex])) & kLineMask)),
          // The tap count is bounded by the tap table.
          taps(std::clamp(truncToInt32(state[diffuse::kTapCount]), 0, diffuse::kMaxTaps)),
          added(taps >> 1),
          feedback(state[diffuse::kFeedback]),
          level(state[diffuse::kLevel]),
          gain(state[kGain]),
          damped(state[diffuse::kDampState]) {
        for (int32_t k = 0; k < taps; ++k) offsets[k] = truncToInt32(state[diffuse::kTapTable + k]);
    }
    float step(float x, int32_t) {
        write(x);
        float sum = 0.0f;
        for (int32_t k = 0; k < added; ++k) sum = sum + tap(k);
        for (int32_t k = added; k < taps; ++k) sum = sum - tap(k);
        return feed(sum);
    }
    // What a step is made of: the input into the line, a tap, and the damped
    // feedback off the sample just written with the move to the next one.
    void write(float x) { line[w] = x + kDenormalOffset; }
    float tap(int32_t k) const { return line[lineIndex(w, offsets[k])]; }
    float feed(float sum) {
        damped = ((sum * feedback) * damp) + (1.0f - damp) * damped;
        line[w] = line[w] - damped;
        w = static_cast<int32_t>((static_cast<uint32_t>(w) + 1u) & kLineMask);
        return (sum * level) * gain;
    }
    void store(float* state) const {
        state[diffuse::kDampState] = damped;
        state[diffuse::kWriteIndex] = static_cast<float>(w);
    }

    // A chunk of up to kChunk samples at once: while every tap reaches at
    // least the chunk's length back (and not around the line to within it
    // ahead), no tap of the chunk reads a position the chunk writes. Then
    // each tap is added over the whole chunk (each sample's sum still takes
    // its taps in order), and the inputs and damped feedbacks follow sample
    // by sample (their positions wrap as they go). fittingChunk gives the
    // longest start of m samples that can run so, every tap's reads clear of
    // the line's end (so a tap across the end splits the chunk in two): 0
    // when a tap does not reach back at all.
    static constexpr int32_t kChunk = 64;
    int32_t fittingChunk(int32_t m) const {
        if (m < 1) return 0;
        auto span = static_cast<uint32_t>(m);
        for (int32_t k = 0; k < taps; ++k) {
            const uint32_t apart = static_cast<uint32_t>(offsets[k]) & kLineMask;
            span = std::min({span, apart, kLineMask + 1u - apart, kLineMask + 1u - lineIndex(w, offsets[k])});
        }
        return static_cast<int32_t>(span);
    }
    void runChunk(float* buffer, int32_t m) {
        // Sixteen sums at a time in four vectors (Lanes.h), each taking the
        // taps in order, then four, then the chunk's last samples one by one.
        const float* from[diffuse::kMaxTaps];
        for (int32_t k = 0; k < taps; ++k) from[k] = line + lineIndex(w, offsets[k]);
        float sum[kChunk];
        int32_t at = 0;
        for (; at + 4 * kLanes <= m; at += 4 * kLanes) {
            Lanes a{};
            Lanes b{};
            Lanes c{};
            Lanes d{};
            for (int32_t k = 0; k < added; ++k) {
                const float* f = from[k] + at;
                a = a + loadLanes(f);
                b = b + loadLanes(f + kLanes);
                c = c + loadLanes(f + 2 * kLanes);
                d = d + loadLanes(f + 3 * kLanes);
            }
            for (int32_t k = added; k < taps; ++k) {
                const float* f = from[k] + at;
                a = a - loadLanes(f);
                b = b - loadLanes(f + kLanes);
                c = c - loadLanes(f + 2 * kLanes);
                d = d - loadLanes(f + 3 * kLanes);
            }
            storeLanes(sum + at, a);
            storeLanes(sum + at + kLanes, b);
            storeLanes(sum + at + 2 * kLanes, c);
            storeLanes(sum + at + 3 * kLanes, d);
        }
        for (; at + kLanes <= m; at += kLanes) {
            Lanes a{};
            for (int32_t k = 0; k < added; ++k) a = a + loadLanes(from[k] + at);
            for (int32_t k = added; k < taps; ++k) a = a - loadLanes(from[k] + at);
            storeLanes(sum + at, a);
        }
        for (; at < m; ++at) {
            float a = 0.0f;
            for (int32_t k = 0; k < added; ++k) a = a + from[k][at];
            for (int32_t k = added; k < taps; ++k) a = a - from[k][at];
            sum[at] = a;
        }
        for (int32_t i = 0; i < m; ++i) {
            write(buffer[i]);
            buffer[i] = feed(sum[i]);
        }
    }
};

// The line read at a delay swept by a wave-table modulator: d = wv x depth +
// depth + 1 samples (1 .. 1 + 2 depth), wv from the FMWaveTab row of the block
// at its phase (advanced by the increment per sample). The line is fed with the
// input through a state-variable low-pass (the feed coefficient, damping 0.999).
// The depth ramps from the previous block's to the design's across the block.
// The output is the modulated, low-passed signal only.
struct Fm {
    static constexpr bool kSkipsEmpty = false;
    float* line;
    const float* wave;
    int32_t n;
    float newDepth, inv, oldDepth, increment, lpCoef, writeSlot, phase, low, band, high;
    // While writeSlot holds a whole number of the line (it does from its first
    // move on), it runs as the integer slot: the same positions without the
    // round trips through float. A phase and an increment in [0, 1) keep the
    // phase's sum below 2, where fracBelow2 is frac.
    bool slotWhole;
    int32_t slot;
    bool phaseInRange;

    Fm(float* state, int32_t count)
        : line(state + kLine),
          // Rows outside the table read its nearest row, as list indices do.
          wave(FMWaveTab[clampIndex(truncToInt32(state[fm::kWaveRow]), 5)]),
          n(count),
          newDepth(state[fm::kDepth]),
          inv(1.0f / static_cast<float>(count)),
          oldDepth(state[fm::kPreviousDepth]),
          increment(state[fm::kIncrement]),
          lpCoef(state[fm::kFeedCoef]),
          writeSlot(state[fm::kWriteIndex]),
          phase(state[fm::kPhase]),
          low(state[fm::kFeedLow]),
          band(state[fm::kFeedBand]),
          high(state[fm::kFeedHigh]),
          slotWhole(writeSlot >= 0.0f && writeSlot <= static_cast<float>(kLineMask) &&
                    writeSlot == static_cast<float>(truncToInt32(writeSlot))),
          slot(slotWhole ? truncToInt32(writeSlot) : 0),
          phaseInRange(phase >= 0.0f && phase < 1.0f && increment >= 0.0f && increment < 1.0f) {}
    float step(float x, int32_t i) {
        const float in = x + kDenormalOffset;
        const float depth = (static_cast<float>(n - i) * oldDepth + static_cast<float>(i) * newDepth) * inv;
        const float p = phase * 16.0f;
        const int32_t j = truncToInt32(p);
        const float f = p - static_cast<float>(j);
        const uint32_t ju = static_cast<uint32_t>(j);
        const float wv = (1.0f - f) * wave[ju & 15u] + f * wave[(ju + 1u) & 15u];
        const float d = (wv * depth + depth) + 1.0f;
        const int32_t k = truncToInt32(d);
        const float g = d - static_cast<float>(k);
        low = low + lpCoef * band;
        high = (in - low) + band * -0.999f;
        band = high * lpCoef + band;
        float out;
        if (slotWhole) {
            const uint32_t e = lineIndex(slot, k);
            out = (1.0f - g) * line[e] + g * line[(e - 1u) & kLineMask];
            slot = static_cast<int32_t>(static_cast<uint32_t>(slot + 1) & kLineMask);
            line[slot] = low;
        } else {
            const uint32_t e = lineIndex(truncToInt32(writeSlot), k);
            out = (1.0f - g) * line[e] + g * line[(e - 1u) & kLineMask];
            writeSlot = static_cast<float>(static_cast<uint32_t>(truncToInt32(writeSlot + 1.0f)) & kLineMask);
            line[static_cast<uint32_t>(truncToInt32(writeSlot)) & kLineMask] = low;
            slotWhole = true;
            slot = truncToInt32(writeSlot);
        }
        phase = phaseInRange ? fracBelow2(phase + increment) : frac(phase + increment);
        return out;
    }
    void store(float* state) const {
        state[fm::kPreviousDepth] = newDepth;
        state[fm::kWriteIndex] = slotWhole ? static_cast<float>(slot) : writeSlot;
        state[fm::kPhase] = phase;
        state[fm::kFeedLow] = low;
        state[fm::kFeedBand] = band;
        state[fm::kFeedHigh] = high;
    }
};

}  // namespace

// A plain delay of D samples (no gain, no feedback).
void calcFilterDelay(float* buffer, int32_t n, float* state) {
    kernel::runKernel<Comb<CombKind::Delay>>(buffer, n, state);
}
void calcFilterDelayChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Comb<CombKind::Delay>>(buffers, n, states, count);
}
void calcFilterDelayFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Comb<CombKind::Delay>>(buffers, n, states, feed);
}

// The mean of the input and the delayed line, fed back twice: y = (in + tap(D)) / 2.
void calcFilterComb2Stage(float* buffer, int32_t n, float* state) {
    kernel::runKernel<Comb<CombKind::Comb2>>(buffer, n, state);
}
void calcFilterComb2StageChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Comb<CombKind::Comb2>>(buffers, n, states, count);
}
void calcFilterComb2StageFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Comb<CombKind::Comb2>>(buffers, n, states, feed);
}

// y = in - tap(D), fed back: a resonator with peaks between the comb's notches.
void calcFilterResonator(float* buffer, int32_t n, float* state) {
    kernel::runKernel<Comb<CombKind::Resonator>>(buffer, n, state);
}
void calcFilterResonatorChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Comb<CombKind::Resonator>>(buffers, n, states, count);
}
void calcFilterResonatorFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Comb<CombKind::Resonator>>(buffers, n, states, feed);
}

// y = in - tap(D) + tap(2D), feedback scaled by 0.49.
void calcFilterComb3Stage(float* buffer, int32_t n, float* state) {
    kernel::runKernel<Comb<CombKind::Comb3>>(buffer, n, state);
}
void calcFilterComb3StageChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Comb<CombKind::Comb3>>(buffers, n, states, count);
}
void calcFilterComb3StageFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Comb<CombKind::Comb3>>(buffers, n, states, feed);
}

// y = in - tap(D) + tap(2D) - tap(3D) + tap(4D), feedback scaled by 0.25;
// multiples past the line length wrap into it.
void calcFilterComb5Stage(float* buffer, int32_t n, float* state) {
    kernel::runKernel<Comb<CombKind::Comb5>>(buffer, n, state);
}
void calcFilterComb5StageChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Comb<CombKind::Comb5>>(buffers, n, states, count);
}
void calcFilterComb5StageFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Comb<CombKind::Comb5>>(buffers, n, states, feed);
}

namespace {

// The reverb on one channel, chunk by chunk: the stretches of a chunk that
// fit run tap by tap (Diffuse::runChunk), and sample by sample only where a
// tap does not reach back.
void runDiffuse(float* buffer, int32_t n, float* state) {
    Diffuse channel(state, n);
    for (int32_t start = 0; start < n; start += Diffuse::kChunk) {
        const int32_t m = n - start < Diffuse::kChunk ? n - start : Diffuse::kChunk;
        float* const x = buffer + start;
        for (int32_t done = 0; done < m;) {
            const int32_t fits = channel.fittingChunk(m - done);
            if (fits > 0) {
                channel.runChunk(x + done, fits);
                done += fits;
            } else {
                for (; done < m; ++done) x[done] = channel.step(x[done], done);
            }
        }
    }
    channel.store(state);
}

}  // namespace

void calcFilterDiffuseDelay(float* buffer, int32_t n, float* state) { runDiffuse(buffer, n, state); }
void calcFilterDiffuseDelayChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    for (int32_t c = 0; c < count; ++c) runDiffuse(buffers[c], n, states[c]);
}

void calcFM(float* buffer, int32_t n, float* state) { kernel::runKernel<Fm>(buffer, n, state); }
void calcFMChannels(float* const* buffers, int32_t n, float* const* states, int32_t count) {
    kernel::runKernel<Fm>(buffers, n, states, count);
}
void calcFMFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed) {
    kernel::runFedKernel<Fm>(buffers, n, states, feed);
}

}  // namespace dsp

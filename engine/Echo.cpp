// The echo's tables, its reset, the tap table of the slow update, and its two
// passes.
#include "engine/Echo.h"

#include <cmath>
#include <cstring>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lanes.h"

const float DelaySyncTabVals[12] = {0.0625f, 0.125f, 0.25f, 0.33333f, 0.5f, 0.6666f,
                                    0.75f,   1.0f,   1.5f,  2.0f,     3.0f, 4.0f};

const float DelayParams[9][4][5] = {
    {{1, 1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, 0, 1, 0, 0}, {2, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, 0, 1, 0, 0}, {2, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, 1, 0, 0, -1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, -1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, 0, 0.666f, 0, 0}, {2, 0, -0.666f, 0, 0.666f}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, 0, 0.5f, 0, 0}, {2, 0, 0, 0, 0.5f}, {3, 0.5f, 0, 0, -0.5f}, {0, 0, 0, 0, 0}},
    {{0.02f, 0, 0.5f, 0, 0}, {0.04f, 0, 0, 0, 0.5f}, {0.08f, 0, 0.5f, 0, 0}, {0.16f, 0, 0, 0, 0.5f}},
    {{0.07f, 0, 0.54f, 0, 0}, {0.17f, 0, 0, 0, 0.48f}, {0.19f, 0.44f, 0, 0, 0}, {0.11f, 0, 0, 0.52f, 0}},
};

void Echo::reset(float length, bool keepLines) {
    delayTargetLength = length;
    delayLength = length;
    delayWriteIndex = 0;
    if (!keepLines) std::memset(delayLine, 0, sizeof delayLine);
    delayLimiterEnvelope = 0.0f;
    delayPieceStart = 0;
    delayPieceTapped = false;
}

// Send gain 0 below a Delaysend of 0.01, else fastExp((send - 1) x 6).
void Echo::setTaps(float delaySend, int32_t delayType) {
    const float gain = delaySend < 0.01f ? 0.0f : static_cast<float>(dsp::fastExp((delaySend - 1.0f) * 6.0f));
    const DelayRow type = delayRowForType(delayType);
    delayTapsAfterDistortion = type.afterDistortion;
    for (int32_t j = 0; j < 4; ++j) {
        const float* tap = DelayParams[type.row][j];
        delayTaps[kTapTime + j] = tap[0];
        delayTaps[kTapLL + j] = gain * tap[1];
        delayTaps[kTapLR + j] = gain * tap[2];
        delayTaps[kTapRR + j] = gain * tap[3];
        delayTaps[kTapRL + j] = gain * tap[4];
    }
}

// The length moves by half a sample per sample toward its target. Tap j of
// sample i reads the lines at (w0 + i - trunc(t_j * length) - 1), wrapped.
// The tap table is read into locals (the buffers written here could alias it
// as far as the compiler knows); while the length rests on its target the
// four offsets stay the same for the whole piece and are computed once.
void Echo::tapPass(int32_t n, float* left, float* right) {
    uint32_t w = static_cast<uint32_t>(delayWriteIndex) & kDelayLineMask;
    delayPieceStart = static_cast<int32_t>(w);
    delayPieceTapped = true;

    const float* leftLine = delayLine[0];
    const float* rightLine = delayLine[1];
    float time[4], ll[4], lr[4], rr[4], rl[4];
    for (int32_t j = 0; j < 4; ++j) {
        time[j] = delayTaps[kTapTime + j];
        ll[j] = delayTaps[kTapLL + j];
        lr[j] = delayTaps[kTapLR + j];
        rr[j] = delayTaps[kTapRR + j];
        rl[j] = delayTaps[kTapRL + j];
    }
    // One sample's four taps added to l and r, the taps `offset` samples back.
    auto addTaps = [&](uint32_t at, const uint32_t* offset, float& l, float& r) {
        for (int32_t j = 0; j < 4; ++j) {
            const uint32_t k = (at - offset[j] - 1u) & kDelayLineMask;
            const float tl = leftLine[k];
            const float tr = rightLine[k];
            l = (l + ((tl * ll[j]) + (tr * lr[j]))) + 0.000001f;
            r = (((tr * rr[j]) + (tl * rl[j])) + r) + 0.000001f;
        }
    };
    auto offsetsAt = [&](float length, uint32_t* offset) {
        for (int32_t j = 0; j < 4; ++j) offset[j] = static_cast<uint32_t>(dsp::truncToInt32(time[j] * length));
    };

    float length = delayLength;
    const float target = delayTargetLength;
    uint32_t offset[4];
    if (!(length > target) && !(length < target)) {
        // At rest (equal, or a NaN that no step moves): consecutive samples
        // read consecutive positions of every tap, so four samples at a time
        // run in the lanes of a vector (each lane the operations of its own
        // sample), except where a tap's four positions wrap around the line's
        // end. The lines are only read here, so the order of reads is free.
        offsetsAt(length, offset);
        using dsp::Lanes;
        using dsp::loadLanes;
        int32_t i = 0;
        for (; i + 4 <= n; i += 4) {
            uint32_t at[4];
            bool wraps = false;
            for (int32_t j = 0; j < 4; ++j) {
                at[j] = (w - offset[j] - 1u) & kDelayLineMask;
                wraps = wraps || at[j] > kDelayLineMask - 3u;
            }
            if (wraps) {
                for (int32_t s = 0; s < 4; ++s) {
                    addTaps(w, offset, left[i + s], right[i + s]);
                    w = (w + 1u) & kDelayLineMask;
                }
                continue;
            }
            Lanes l = loadLanes(left + i);
            Lanes r = loadLanes(right + i);
            for (int32_t j = 0; j < 4; ++j) {
                const Lanes tl = loadLanes(leftLine + at[j]);
                const Lanes tr = loadLanes(rightLine + at[j]);
                l = (l + ((tl * ll[j]) + (tr * lr[j]))) + 0.000001f;
                r = (((tr * rr[j]) + (tl * rl[j])) + r) + 0.000001f;
            }
            dsp::storeLanes(left + i, l);
            dsp::storeLanes(right + i, r);
            w = (w + 4u) & kDelayLineMask;
        }
        for (; i < n; ++i) {
            addTaps(w, offset, left[i], right[i]);
            w = (w + 1u) & kDelayLineMask;
        }
    } else {
        for (int32_t i = 0; i < n; ++i) {
            if (length > target) length -= 0.5f;
            if (length < target) length += 0.5f;
            float l = left[i];
            float r = right[i];
            offsetsAt(length, offset);
            addTaps(w, offset, l, r);
            left[i] = l;
            right[i] = r;
            w = (w + 1u) & kDelayLineMask;
        }
    }
    delayLength = length;
    delayWriteIndex = static_cast<int32_t>(w);
}

// Writes from the position the tap pass of this piece started at (the current
// position when no tap pass ran), through the limiter (envelope held near
// 0.5); the buffers themselves are not changed.
void Echo::writePass(int32_t n, const float* left, const float* right, float sampleRate, float gate) {
    uint32_t w = static_cast<uint32_t>(delayPieceTapped ? delayPieceStart : delayWriteIndex) & kDelayLineMask;
    delayPieceTapped = false;

    const float k = (1.0f / sampleRate) * 10.25f;
    float envelope = delayLimiterEnvelope;
    for (int32_t i = 0; i < n; ++i) {
        float l = left[i];
        float r = right[i];
        envelope = (((1.0f - k) * envelope) + ((std::fabs(l) + std::fabs(r)) * k)) + 0.000001f;
        if (envelope >= 0.5f) {
            const float g = 0.5f / envelope;
            l = l * g;
            r = r * g;
        }
        delayLine[0][w] = (0.5f * (((std::fabs(l + 1.0f) - std::fabs(l - 1.0f)) - 1.0f) + 1.0f)) * gate;
        delayLine[1][w] = (0.5f * (((std::fabs(r + 1.0f) - std::fabs(r - 1.0f)) - 1.0f) + 1.0f)) * gate;
        w = (w + 1u) & kDelayLineMask;
    }
    delayLimiterEnvelope = envelope;
    delayWriteIndex = static_cast<int32_t>(w);
}

#pragma once
// The four-tap stereo echo, one unit of the sound path: its two lines, the
// position they are written at, the echo length and its target, the tap
// table, the limiter in front of the lines, and the tap and write passes that
// the signal chain runs on every piece while the echo has a send.
//
// The echo's length is one tempo-synchronised span in samples (0..262143); each
// of its four taps delays by a time factor times that length, and cross-feeds
// the two lines into the two channels with gains that include the send gain.

#include <cstdint>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/Finite.h"

inline constexpr int32_t kDelayLineSize = 262144;
inline constexpr int32_t kDelayLineMask = kDelayLineSize - 1;

// Echo length in beats per DelaySyncList entry.
extern const float DelaySyncTabVals[12];

// Per pattern row four taps of (time factor, LL, LR, RR, RL): LL the left line
// into the left channel, LR the right line into the left, RR right into right,
// RL left into right.
extern const float DelayParams[9][4][5];

inline constexpr int32_t kNumDelayRows = 9;
inline constexpr int32_t kNumDelaySyncs = 12;
inline constexpr float kMaxDelayLength = 262143.0f;

// Layout of Echo::delayTaps: four time factors, then the four gains of each
// path (left into left, right into right, left into right, right into left).
inline constexpr int32_t kTapTime = 0;
inline constexpr int32_t kTapLL = 4;
inline constexpr int32_t kTapRR = 8;
inline constexpr int32_t kTapRL = 12;
inline constexpr int32_t kTapLR = 16;

// An echo length in samples limited to 0..262143 (a NaN length gives 0).
inline float clampDelayLength(float length) {
    if (length > kMaxDelayLength) length = kMaxDelayLength;
    if (!(length >= 0.0f)) length = 0.0f;
    return length;
}

// The DelaySyncTabVals entry of a Delaysync list index: indices past the list
// wrap modulo 12, a negative index reads entry 0.
inline int32_t delaySyncEntry(int32_t listIndex) { return listIndex < 0 ? 0 : listIndex % kNumDelaySyncs; }

// The echo length in samples of a Delaysync list index at a tempo (beats per
// minute) and sample rate (Hz), scaled by `factor` (the modulated delay time):
// factor x beats x 60 / bpm x rate in that order, limited to 0..262143.
inline float echoLength(float factor, int32_t syncIndex, float bpm, float sampleRate) {
    float length = factor * DelaySyncTabVals[delaySyncEntry(syncIndex)];
    length = length * 60.0f;
    length = length / bpm;
    length = length * sampleRate;
    return clampDelayLength(length);
}

// The DelayParams row of a Delaytype list index: types 0..8 are their own row,
// 9..17 play rows 0..8 after the distortion. Types 18 and above read the last
// row (8, "Spring") after the distortion; a negative type reads row 0 in front
// of the filters.
struct DelayRow {
    int32_t row;
    bool afterDistortion;
};
inline DelayRow delayRowForType(int32_t type) {
    if (type <= 8) return {dsp::clampIndex(type, kNumDelayRows), false};
    return {dsp::clampIndex(type - 9, kNumDelayRows), true};
}

struct Echo {
    float delayTargetLength = 0.0f;  // samples, 0..262143
    float delayLength = 0.0f;  // samples; glides toward the target by 0.5 per sample
    // Unset until the engine first prepares them (VornAudio::prepareLines).
    float delayLine[2][kDelayLineSize];
    int32_t delayWriteIndex = 0;  // the next position written, 0..262143
    float delayTaps[20] = {};  // t0..t3, LL0..3, RR0..3, RL0..3, LR0..3
    bool delayTapsAfterDistortion = false;
    float delayLimiterEnvelope = 0.0f;

    // The position the tap pass of the current piece started from, which that
    // piece's write pass starts from too; the flag says a tap pass ran since
    // the last write pass.
    int32_t delayPieceStart = 0;
    bool delayPieceTapped = false;

    // Both lines zeroed, position 0, the limiter envelope 0, and the current
    // and target length `length`. The taps keep their values until the next
    // slow update. `keepLines` leaves the lines as they are (an engine that
    // has yet to prepare them clears them then). [any thread that resets the
    // engine]
    void reset(float length, bool keepLines = false);

    // The slow update's tap table: the send gain of a Delaysend value, and the
    // pattern and side of a Delaytype list index. [audio thread]
    void setTaps(float delaySend, int32_t delayType);

    // Adds the four taps to left[0..n-1] and right[0..n-1] while the length
    // glides toward its target. [audio thread]
    void tapPass(int32_t n, float* left, float* right);

    // Records left/right [0..n-1] into the lines through the limiter, each
    // sample limited to -1..+1 and scaled by `gate`. [audio thread]
    void writePass(int32_t n, const float* left, const float* right, float sampleRate, float gate);

    // The lengths, the limiter envelope and the tap table (not the lines).
    void scan(dsp::FiniteScan& s) const {
        s(delayTargetLength);
        s(delayLength);
        s(delayLimiterEnvelope);
        s(delayTaps);
    }
    // The n samples of both lines from position `from` on, the stretch a
    // piece that started at `from` writes.
    void scanWritten(dsp::FiniteScan& s, int32_t from, int32_t n) const {
        const size_t start = static_cast<size_t>(from) & static_cast<size_t>(kDelayLineMask);
        const size_t count = n > 0 ? static_cast<size_t>(n) : 0u;
        const size_t first = count < kDelayLineSize - start ? count : kDelayLineSize - start;
        s(delayLine[0] + start, first);
        s(delayLine[1] + start, first);
        s(delayLine[0], count - first);
        s(delayLine[1], count - first);
    }
    // The tap table as the object starts, all 0 (the next slow update sets it).
    void clearTaps() {
        for (float& tap : delayTaps) tap = 0.0f;
    }
};

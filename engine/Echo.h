#pragma once
// Tables and helpers of the four-tap stereo echo.
//
// The echo's length is one tempo-synchronised span in samples (0..262143); each
// of its four taps delays by a time factor times that length, and cross-feeds
// the two lines into the two channels with gains that include the send gain.

#include <cstdint>

#include "engine/dsp/FastMath.h"

// Echo length in beats per DelaySyncList entry.
extern const float DelaySyncTabVals[12];

// Per pattern row four taps of (time factor, LL, LR, RR, RL): LL the left line
// into the left channel, LR the right line into the left, RR right into right,
// RL left into right.
extern const float DelayParams[9][4][5];

inline constexpr int32_t kNumDelayRows = 9;
inline constexpr int32_t kNumDelaySyncs = 12;
inline constexpr float kMaxDelayLength = 262143.0f;

// Layout of VornAudio::delayTaps: four time factors, then the four gains of
// each path (left into left, right into right, left into right, right into left).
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

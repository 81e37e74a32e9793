#pragma once
// Tables and helpers of the four-tap stereo echo.

#include <cstdint>

// Echo length in beats per DelaySyncList entry.
extern const float DelaySyncTabVals[12];

// Per pattern row four taps of (time factor, LL, LR, RR, RL): LL the left line
// into the left channel, LR the right line into the left, RR right into right,
// RL left into right.
extern const float DelayParams[9][4][5];

inline constexpr float kMaxDelayLength = 262143.0f;

// An echo length in samples limited to 0..262143 (a NaN length gives 0).
inline float clampDelayLength(float length) {
    if (length > kMaxDelayLength) length = kMaxDelayLength;
    if (!(length >= 0.0f)) length = 0.0f;
    return length;
}

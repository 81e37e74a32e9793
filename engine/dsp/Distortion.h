#pragma once
// The distortion stage: twelve transfer types, nine of them at twice the sample
// rate through 16-entry rings and a short half-band filter (a small signal
// reaches the output spread over the next 4..19 samples, peak 12 samples late).
// "Volume" and "Compressor" run at the sample rate; the compressor keeps its
// envelope in slot 0 of the input ring. Each channel's rings and positions
// carry across calls and type changes. Samples are linear amplitude, drive d >= 0 (the tick's
// squared drive), sampleRate in Hz.

#include <cstdint>

#include "engine/dsp/Finite.h"

namespace dsp {

inline constexpr int32_t kDistRingSize = 16;

// DistList indices.
enum DistType : int8_t {
    kDistBypass = 0,
    kDistTubeAmp = 1,
    kDistHardClip = 2,
    kDistPresence = 3,
    kDistWavewrap = 4,
    kDistWaveshape = 5,
    kDistBitcrush = 6,
    kDistVolume = 7,
    kDistSquare = 8,
    kDistCubic = 9,
    kDistCompressor = 10,
    kDistWarble = 11,
};

// One channel's distortion state: the last 16 pre-gained input samples (slot
// 0 doubles as the compressor's envelope) and the last 16 shaped values at
// twice the rate, with the 8-bit positions of the next input sample (+1 per
// sample) and of the next pair of shaped values (+2 per sample, so it stays
// even). Slots are the positions modulo 16.
struct DistortionChannel {
    float distInputRing[kDistRingSize] = {};
    float distOversampledRing[kDistRingSize] = {};
    uint8_t distInputIndex = 0;
    uint8_t distOversampledIndex = 0;

    // Both rings zeroed, both positions 0.
    void reset() { *this = DistortionChannel{}; }
    void scan(FiniteScan& s) const {
        s(distInputRing);
        s(distOversampledRing);
    }
};

// Shapes buffer[0 .. n-1] of one channel in place with distortion `type` (a
// DistList index; values outside 1..11 leave buffer and channel unchanged) at
// drive `drive`. [audio thread]
void Distortion(float* buffer, int32_t n, DistortionChannel& channel, int8_t type, float drive, float sampleRate);

}  // namespace dsp

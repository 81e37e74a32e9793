#pragma once
// The distortion stage: twelve transfer types, nine of them at twice the sample
// rate through 16-entry rings and a short half-band filter (a small signal
// reaches the output spread over the next 4..19 samples, peak 12 samples late).
// "Volume" and "Compressor" run at the sample rate; the compressor keeps its
// envelope in slot 0 of the input ring. Rings and indices carry across calls
// and type changes. Samples are linear amplitude, drive d >= 0 (the tick's
// squared drive), sampleRate in Hz.

#include <cstdint>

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

// Shapes buffer[0 .. n-1] in place with distortion `type` (a DistList index;
// values outside 1..11 leave buffer, rings and indices unchanged) at drive
// `drive`. Each channel passes its own rings (16 floats each) and 8-bit ring
// indices. [audio thread]
void Distortion(float* buffer, int32_t n, float* inputRing, float* oversampledRing, uint8_t* inputIndex,
                uint8_t* oversampledIndex, int8_t type, float drive, float sampleRate);

}  // namespace dsp

#pragma once
// The distortion stage: twelve transfer types, nine of them at twice the sample
// rate through 16-entry rings and a short half-band filter.

#include <cstdint>

namespace dsp {

// Shapes buffer[0 .. n-1] in place with distortion `type` (a DistList index;
// values outside 1..11 leave buffer, rings and indices unchanged) at drive
// `drive`. Each channel passes its own rings and 8-bit ring indices.
void Distortion(float* buffer, int32_t n, float* inputRing, float* oversampledRing, uint8_t* inputIndex,
                uint8_t* oversampledIndex, int8_t type, float drive, float sampleRate);

}  // namespace dsp

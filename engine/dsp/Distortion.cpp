// Placeholder until the distortion lands.
#include "engine/dsp/Distortion.h"

namespace dsp {

void Distortion(float*, int32_t, float*, float*, uint8_t*, uint8_t*, int8_t, float, float) {}

}  // namespace dsp

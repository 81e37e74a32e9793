// Placeholder until the output EQ lands.
#include "engine/dsp/OutputEq.h"

namespace dsp {

void BiQuad_new_LD(float*, int32_t, float, float, float, float, int32_t) {}
void loudness(float*, float*, float*, int32_t, float) {}

}  // namespace dsp

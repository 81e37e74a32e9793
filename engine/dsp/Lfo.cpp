// Placeholder until the modulation shapes land.
#include "engine/dsp/Lfo.h"

namespace dsp {

float randomfloat() { return 0.0f; }
float LFOshape(float, int32_t, float*, float*) { return 0.0f; }
float lfoSyncCyclesPerBeat(int32_t) { return 0.0f; }
float stepSyncPatternsPerBeat(int32_t) { return 0.0f; }
float stepShapeValue(int32_t, int32_t, float, const float*, StepSeqState&) { return 0.0f; }

}  // namespace dsp

// Placeholders until the modulation shapes, distortion and output EQ land.
#include "engine/dsp/Distortion.h"
#include "engine/dsp/Lfo.h"
#include "engine/dsp/OutputEq.h"

namespace dsp {

// Nothing here computes anything: the functions with a result return 0 whatever their arguments,
// and the void ones return without touching the buffers, state or output pointers they receive, so
// whatever those held beforehand stays as it was.
float randomfloat() { return 0.0f; }
float LFOshape(float, int32_t, float*, float*) { return 0.0f; }
float lfoSyncCyclesPerBeat(int32_t) { return 0.0f; }
float stepSyncPatternsPerBeat(int32_t) { return 0.0f; }
float stepShapeValue(int32_t, int32_t, float, const float*, StepSeqState&) { return 0.0f; }
void Distortion(float*, int32_t, float*, float*, uint8_t*, uint8_t*, int8_t, float, float) {}
void BiQuad_new_LD(float*, int32_t, float, float, float, float, int32_t) {}
void loudness(float*, float*, float*, int32_t, float) {}

}  // namespace dsp

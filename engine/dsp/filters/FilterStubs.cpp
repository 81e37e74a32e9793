// Placeholder until the filter kernels land: every design is the bypass.
#include "engine/dsp/filters/Filter.h"

namespace dsp {

void calcNone(float*, int32_t, float*) {}

FilterKernel calcFilterCoefs(int32_t, int32_t, float, float, float*) { return calcNone; }

void copyFilterCoefs(const float*, float*) {}

void clearFilterState(float*) {}

int32_t filterIdForListIndex(int32_t) { return 255; }

}  // namespace dsp

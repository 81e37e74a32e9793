#pragma once
// Programs in memory: one full set of the 48 parameter values with a name.
// The stored factory tables use the record of editions/PresetRecord.h.

#include <cstdint>

#include "editions/PresetRecord.h"
#include "engine/Parameters.h"

// One program in memory: values, then name (216 bytes).
struct ProgramRecord {
    float values[kNumParams];
    char name[kProgramNameSize];
};

static_assert(sizeof(ProgramRecord) == 216);

#pragma once
// Programs: one full set of the 48 parameter values with a name, in memory and
// in the stored factory tables.

#include <cstdint>

#include "engine/Parameters.h"

inline constexpr int32_t kProgramNameSize = 24;  // 23 characters and the terminator

// One program in memory: values, then name (216 bytes).
struct ProgramRecord {
    float values[kNumParams];
    char name[kProgramNameSize];
};

// One stored factory preset: name, then values (216 bytes).
struct FactoryPresetRecord {
    char name[kProgramNameSize];
    float values[kNumParams];
};

static_assert(sizeof(ProgramRecord) == 216);
static_assert(sizeof(FactoryPresetRecord) == 216);

#pragma once
// The stored form of a program, which the factory tables and default patches
// of both editions are written in: 48 parameter values and a 24-byte name.
// The engine builds its parameters and program table on these counts.

#include <cstdint>

inline constexpr int32_t kNumParams = 48;
inline constexpr int32_t kProgramNameSize = 24;  // 23 characters and the terminator

// One stored factory preset: name, then values (216 bytes).
struct FactoryPresetRecord {
    char name[kProgramNameSize];
    float values[kNumParams];
};

static_assert(sizeof(FactoryPresetRecord) == 216);

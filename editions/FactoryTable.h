#pragma once
// Builds a factory bank at compile time from its program names, program 0 and
// the values of programs 1 and up.

#include <array>
#include <cstdint>

#include "editions/PresetRecord.h"

template <int32_t N>
constexpr std::array<FactoryPresetRecord, N> makeFactoryTable(const char* const (&names)[N],
                                                              const float (&program0)[kNumParams],
                                                              const float (&programs)[N - 1][kNumParams]) {
    std::array<FactoryPresetRecord, N> table{};
    for (int32_t p = 0; p < N; ++p) {
        for (int32_t c = 0; c < kProgramNameSize - 1 && names[p][c] != 0; ++c) table[p].name[c] = names[p][c];
        const float(&values)[kNumParams] = p == 0 ? program0 : programs[p - 1];
        for (int32_t i = 0; i < kNumParams; ++i) table[p].values[i] = values[i];
    }
    return table;
}

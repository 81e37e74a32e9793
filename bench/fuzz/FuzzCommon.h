#pragma once
// What every fuzz target shares: the host callback an engine made for a run
// talks to, and the way a failed check ends the run.

#include <cstdint>

#include "platform/vst/VstAbi.h"

namespace fuzzcommon {

// Answers the version request and nothing else, as a minimal host does.
inline intptr_t host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

// Ends the run with a crash that libFuzzer reports with the input.
[[noreturn]] inline void fail() { __builtin_trap(); }

}  // namespace fuzzcommon

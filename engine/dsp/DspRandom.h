#pragma once
// The random generators of the filter and modulation code. Each engine owns one
// DspRandomState (the editor's response display owns another), and binds it to
// its thread while it processes, so the kernels and shape functions, whose
// signatures carry no engine, draw from their owner's sequence and two plug-in
// instances on two threads never share a generator.

#include <cstdint>

#include "engine/dsp/FastMath.h"

namespace dsp {

struct DspRandomState {
    uint32_t randseed = kLcgSeed;  // noise of the analog ladder kernel
    uint32_t randomfloat = kLcgSeed;  // random LFO and step shapes
};

// The state bound to the calling thread (a thread-local default when none is bound).
DspRandomState& activeRandom();

// Binds a state to the calling thread for the lifetime of the binder.
class ScopedRandomBinding {
public:
    explicit ScopedRandomBinding(DspRandomState& state);
    ~ScopedRandomBinding();
    ScopedRandomBinding(const ScopedRandomBinding&) = delete;
    ScopedRandomBinding& operator=(const ScopedRandomBinding&) = delete;

private:
    DspRandomState* previous;
};

}  // namespace dsp

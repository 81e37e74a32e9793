#include "engine/dsp/DspRandom.h"

namespace dsp {
namespace {
thread_local DspRandomState threadDefault;
thread_local DspRandomState* bound = nullptr;
}  // namespace

DspRandomState& activeRandom() { return bound != nullptr ? *bound : threadDefault; }

ScopedRandomBinding::ScopedRandomBinding(DspRandomState& state) : previous(bound) { bound = &state; }

ScopedRandomBinding::~ScopedRandomBinding() { bound = previous; }

}  // namespace dsp

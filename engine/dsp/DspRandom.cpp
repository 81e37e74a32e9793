#include "engine/dsp/DspRandom.h"

namespace dsp {
namespace {
// Initial-exec TLS lives in the static TLS block, so the audio thread's first
// access allocates nothing, also when the plug-in is loaded with dlopen.
__attribute__((tls_model("initial-exec"))) thread_local DspRandomState threadDefault;
__attribute__((tls_model("initial-exec"))) thread_local DspRandomState* bound = nullptr;
}  // namespace

DspRandomState& activeRandom() { return bound != nullptr ? *bound : threadDefault; }

ScopedRandomBinding::ScopedRandomBinding(DspRandomState& state) : previous(bound) { bound = &state; }

ScopedRandomBinding::~ScopedRandomBinding() { bound = previous; }

}  // namespace dsp

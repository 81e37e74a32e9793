#pragma once
// Test harness of the control tick and the echo: an engine with every
// modulation source unrouted, the scripted host answering audioMasterGetTime,
// and small helpers to set list parameters by entry.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/Parameters.h"
#include "engine/VornAudio.h"
#include "platform/vst/VstAbi.h"
#include "support/ScriptedHost.h"

namespace modtest {

// The value that selects entry i of a name list.
inline float entry(int32_t i) { return static_cast<float>(i + 1) / 100.0f; }

// The scripted host of the harness's engines, one for the whole process: a
// test sets its time record (setTempo, time, hasTime) and reads its counts.
inline testsupport::ScriptedHost& hostClock() {
    static testsupport::ScriptedHost host;
    return host;
}

// Sets every parameter to a neutral patch: all four sources unrouted, sends at
// 0.5 (no effect), filters bypassed, echo send 0, steps off, reset trigger 0.
inline void neutralPatch(VornAudio& e) {
    for (int32_t i = 0; i < kNumParams; ++i) e.setParameter(i, 0.0f);
    e.setParameter(kCutoff, 0.5f);
    e.setParameter(kCutoff2, 0.5f);
    e.setParameter(kReso, 0.5f);
    e.setParameter(kReso2, 0.5f);
    e.setParameter(kVolume, 0.8f);
    e.setParameter(kDrive, 0.6f);
    e.setParameter(kLfo1Send, 0.5f);
    e.setParameter(kLfo2Send, 0.5f);
    e.setParameter(kEnvSend, 0.5f);
    e.setParameter(kStepSend, 0.5f);
    e.setParameter(kDelaySync, entry(7));  // "BPM x1"
}

// An engine at 44100 Hz with the neutral patch, reset, control period 36.
// `scripted` connects it to hostClock() (bound to the calling thread);
// otherwise it has no host at all.
inline std::unique_ptr<VornAudio> makeEngine(bool scripted = false) {
    if (scripted) testsupport::ScriptedHost::current() = &hostClock();
    auto e = std::make_unique<VornAudio>(scripted ? &testsupport::ScriptedHost::callback : nullptr);
    neutralPatch(*e);
    e->resetVariables();
    e->controlBlock = 36;
    return e;
}

inline void ticks(VornAudio& e, int32_t count) {
    for (int32_t i = 0; i < count; ++i) e.modulation();
}

}  // namespace modtest

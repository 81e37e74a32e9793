#pragma once
// Shared pieces of the engine tests: an engine made as a host makes it, on the
// scripted host of the test support.

#include <memory>

#include "engine/VornAudio.h"
#include "support/ScriptedHost.h"

namespace enginetest {

using testsupport::ScopedHost;
using testsupport::ScriptedHost;

// An engine made as a host makes it, on the scripted host, with its echo
// lines and filter blocks prepared as resume prepares them.
inline std::unique_ptr<VornAudio> makeEngine() {
    auto engine = std::make_unique<VornAudio>(&ScriptedHost::callback);
    engine->prepareLines();
    return engine;
}

}  // namespace enginetest

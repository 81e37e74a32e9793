#pragma once
// Shared pieces of the engine tests: an engine made as a host makes it, and a
// scripted host whose time information a test controls.

#include <memory>

#include "engine/VornAudio.h"

namespace enginetest {

// A host that answers the version request and, when asked for time, the record
// set by the test (or none).
struct ScriptedHost {
    bool hasTime = false;
    VstTimeInfo time{};
    int automateCalls = 0;
    int updateDisplayCalls = 0;
    int wantMidiCalls = 0;

    static ScriptedHost*& current() {
        static thread_local ScriptedHost* host = nullptr;
        return host;
    }
    static intptr_t callback(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
        ScriptedHost* host = current();
        switch (opcode) {
            case audioMasterVersion:
                return kVstVersion;
            case audioMasterGetTime:
                return host != nullptr && host->hasTime ? reinterpret_cast<intptr_t>(&host->time) : 0;
            case audioMasterAutomate:
                if (host != nullptr) ++host->automateCalls;
                return 0;
            case audioMasterUpdateDisplay:
                if (host != nullptr) ++host->updateDisplayCalls;
                return 1;
            case audioMasterWantMidi:
                if (host != nullptr) ++host->wantMidiCalls;
                return 1;
            default:
                return 0;
        }
    }
    void setTempo(double bpm, double ppq = 0.0, bool playing = true) {
        hasTime = true;
        time = VstTimeInfo{};
        time.tempo = bpm;
        time.ppqPos = ppq;
        time.sampleRate = 44100.0;
        time.flags = kVstTempoValid | kVstPpqPosValid | (playing ? kVstTransportPlaying : 0);
    }
};

// Binds a scripted host to the calling thread for the test's lifetime.
struct ScopedHost {
    ScriptedHost host;
    ScopedHost() { ScriptedHost::current() = &host; }
    ~ScopedHost() { ScriptedHost::current() = nullptr; }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;
};

inline std::unique_ptr<VornAudio> makeEngine() {
    return std::make_unique<VornAudio>(&ScriptedHost::callback);
}

}  // namespace enginetest

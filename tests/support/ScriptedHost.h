#pragma once
// The host that tests script: a VST host callback that answers the version
// request, gives the time record the test sets (or none), and counts what the
// plug-in asked for. The callback reaches the ScriptedHost that a ScopedHost
// binds to the calling thread; without one it answers the version request
// alone, as a host that offers nothing else.

#include <cstdint>
#include <vector>

#include "platform/vst/VstAbi.h"

namespace testsupport {

struct ScriptedHost {
    bool hasTime = false;  // audioMasterGetTime answers `time` only while set
    VstTimeInfo time{};
    int timeRequests = 0;
    int transportRequests = 0;  // time requests that ask for the transport state
    int automateCalls = 0;
    struct Automation {
        int32_t index;
        float value;
    };
    std::vector<Automation> automations;  // every audioMasterAutomate, in order
    int updateDisplayCalls = 0;
    int wantMidiCalls = 0;

    static ScriptedHost*& current() {
        static thread_local ScriptedHost* host = nullptr;
        return host;
    }
    // [any thread] The callback to construct a plug-in with.
    static intptr_t callback(AEffect*, int32_t opcode, int32_t index, intptr_t value, void*, float opt) {
        ScriptedHost* host = current();
        if (opcode == audioMasterVersion) return kVstVersion;
        if (host == nullptr) return 0;
        switch (opcode) {
            case audioMasterGetTime:
                ++host->timeRequests;
                if (value == kVstTransportPlaying) ++host->transportRequests;
                return host->hasTime ? reinterpret_cast<intptr_t>(&host->time) : 0;
            case audioMasterAutomate:
                ++host->automateCalls;
                host->automations.push_back({index, opt});
                return 0;
            case audioMasterUpdateDisplay:
                ++host->updateDisplayCalls;
                return 1;
            case audioMasterWantMidi:
                ++host->wantMidiCalls;
                return 1;
            default:
                return 0;
        }
    }
    // A time record with this tempo, position and transport state.
    void setTempo(double bpm, double ppq = 0.0, bool playing = true) {
        hasTime = true;
        time = VstTimeInfo{};
        time.tempo = bpm;
        time.ppqPos = ppq;
        time.sampleRate = 44100.0;
        time.flags = kVstTempoValid | kVstPpqPosValid | (playing ? kVstTransportPlaying : 0);
    }
};

// Binds a scripted host to the calling thread for the object's life.
struct ScopedHost {
    ScriptedHost host;
    ScopedHost() { ScriptedHost::current() = &host; }
    ~ScopedHost() { ScriptedHost::current() = nullptr; }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;
};

}  // namespace testsupport

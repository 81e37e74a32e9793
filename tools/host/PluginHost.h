#pragma once
// A small VST 2.4 host: loads a plug-in's shared object with dlopen, creates it
// through its entry point exactly as a host does, and answers the plug-in's
// host calls (version, time information, automation, display refresh).
// Used by the cordane-host command and by the end-to-end tests.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/vst/VstAbi.h"

class PluginHost {
public:
    // Loads the shared object and creates the plug-in; nullptr with *error set on failure.
    static std::unique_ptr<PluginHost> load(const std::string& path, std::string* error);
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    AEffect* effect() const { return effect_; }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

    // Common requests.
    void open(float sampleRate, int32_t blockSize);  // effOpen, rate, block size, resume
    void suspend();
    void resume();
    std::string effectName();
    std::string vendorString();
    std::string productString();
    std::string parameterName(int32_t index);
    std::string parameterLabel(int32_t index);
    std::string parameterDisplay(int32_t index);
    std::string programName();
    std::string programNameIndexed(int32_t index, bool* ok = nullptr);
    void setParameter(int32_t index, float value) { effect_->setParameter(effect_, index, value); }
    float getParameter(int32_t index) { return effect_->getParameter(effect_, index); }
    void processReplacing(float** inputs, float** outputs, int32_t frames) {
        effect_->processReplacing(effect_, inputs, outputs, frames);
    }
    // One host block: processReplacing, then the transport moves on by `frames`.
    void processBlock(float** inputs, float** outputs, int32_t frames) {
        processReplacing(inputs, outputs, frames);
        advanceTime(frames);
    }
    // Sends MIDI messages (status, data1, data2) as one event list.
    struct MidiMessage {
        uint8_t status;
        uint8_t data1;
        uint8_t data2;
        int32_t deltaFrames = 0;
    };
    void sendMidi(const std::vector<MidiMessage>& messages);

    // Time information the host reports: none, or a record of its transport in
    // 4/4 with the tempo (beats per minute), whether it plays, and the song
    // position at the start of the next block in quarter notes (ppqPos) and in
    // samples (samplePos = ppqPos x 60 / tempo x sample rate at placement).
    void clearTimeInfo() { timeInfoAvailable_ = false; }
    // Places the transport (a start, a jump or a change of play state); the
    // next block's record carries kVstTransportChanged.
    void setTimeInfo(double tempo, double ppqPos, bool playing, double sampleRate);
    // Moves the transport on past `frames` processed samples, as a host does
    // after each block: while playing both positions advance (ppqPos at the
    // tempo), while stopped they stay. Positions are computed from the last
    // placement, so they do not drift over long renders. Without a record it
    // does nothing.
    void advanceTime(int32_t frames);
    VstTimeInfo& timeInfo() { return timeInfo_; }

    // What the plug-in asked of the host.
    struct Automation {
        int32_t index;
        float value;
    };
    const std::vector<Automation>& automations() const { return automations_; }
    int32_t updateDisplayCount() const { return updateDisplayCount_; }
    int32_t wantMidiCount() const { return wantMidiCount_; }
    int32_t timeRequests() const { return timeRequests_; }

private:
    PluginHost() = default;
    static intptr_t hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    intptr_t answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    void* library_ = nullptr;
    AEffect* effect_ = nullptr;
    bool timeInfoAvailable_ = false;
    VstTimeInfo timeInfo_{};
    double placedPpq_ = 0.0;  // ppqPos at the last placement
    double placedSamplePos_ = 0.0;  // samplePos at the last placement
    int64_t framesSincePlaced_ = 0;  // samples played since then
    std::vector<Automation> automations_;
    int32_t updateDisplayCount_ = 0;
    int32_t wantMidiCount_ = 0;
    int32_t timeRequests_ = 0;
};

// The four-character code of a unique ID, e.g. "KVDX".
std::string fourCharText(int32_t code);

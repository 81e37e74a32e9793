#include "PluginHost.h"

#include <dlfcn.h>

#include <cstring>

namespace {

using PluginEntry = AEffect* (*)(audioMasterCallback);

// The host object a plug-in belongs to while its entry point runs, before the
// descriptor exists to carry it.
thread_local PluginHost* creatingHost = nullptr;

}  // namespace

std::string fourCharText(int32_t code) {
    const auto u = static_cast<uint32_t>(code);
    const char text[5] = {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
                          static_cast<char>(u), 0};
    return text;
}

std::unique_ptr<PluginHost> PluginHost::load(const std::string& path, std::string* error) {
    std::unique_ptr<PluginHost> host(new PluginHost());
    host->library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (host->library_ == nullptr) {
        if (error != nullptr) *error = dlerror();
        return nullptr;
    }
    auto entry = reinterpret_cast<PluginEntry>(dlsym(host->library_, "VSTPluginMain"));
    if (entry == nullptr) entry = reinterpret_cast<PluginEntry>(dlsym(host->library_, "main"));
    if (entry == nullptr) {
        if (error != nullptr) *error = "no VSTPluginMain entry in " + path;
        return nullptr;
    }
    creatingHost = host.get();
    host->effect_ = entry(&PluginHost::hostCallback);
    creatingHost = nullptr;
    if (host->effect_ == nullptr || host->effect_->magic != kEffectMagic) {
        if (error != nullptr) *error = "the plug-in did not create an effect";
        host->effect_ = nullptr;
        return nullptr;
    }
    host->effect_->resvd1 = reinterpret_cast<intptr_t>(host.get());
    return host;
}

PluginHost::~PluginHost() {
    if (effect_ != nullptr) {
        dispatch(effMainsChanged, 0, 0);
        dispatch(effClose);
        effect_ = nullptr;
    }
    if (library_ != nullptr) dlclose(library_);
}

intptr_t PluginHost::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void PluginHost::open(float sampleRate, int32_t blockSize) {
    dispatch(effOpen);
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
    resume();
}

void PluginHost::suspend() { dispatch(effMainsChanged, 0, 0); }

void PluginHost::resume() { dispatch(effMainsChanged, 0, 1); }

namespace {
std::string textOf(const char* buffer) { return std::string(buffer); }
}  // namespace

std::string PluginHost::effectName() {
    char text[256] = {};
    dispatch(effGetEffectName, 0, 0, text);
    return textOf(text);
}

std::string PluginHost::vendorString() {
    char text[256] = {};
    dispatch(effGetVendorString, 0, 0, text);
    return textOf(text);
}

std::string PluginHost::productString() {
    char text[256] = {};
    dispatch(effGetProductString, 0, 0, text);
    return textOf(text);
}

std::string PluginHost::parameterName(int32_t index) {
    char text[256] = {};
    dispatch(effGetParamName, index, 0, text);
    return textOf(text);
}

std::string PluginHost::parameterLabel(int32_t index) {
    char text[256] = {};
    dispatch(effGetParamLabel, index, 0, text);
    return textOf(text);
}

std::string PluginHost::parameterDisplay(int32_t index) {
    char text[256] = {};
    dispatch(effGetParamDisplay, index, 0, text);
    return textOf(text);
}

std::string PluginHost::programName() {
    char text[256] = {};
    dispatch(effGetProgramName, 0, 0, text);
    return textOf(text);
}

std::string PluginHost::programNameIndexed(int32_t index, bool* ok) {
    char text[256] = {};
    const intptr_t result = dispatch(effGetProgramNameIndexed, index, 0, text);
    if (ok != nullptr) *ok = result == 1;
    return textOf(text);
}

void PluginHost::sendMidi(const std::vector<MidiMessage>& messages) {
    std::vector<VstMidiEvent> events(messages.size());
    std::vector<char> list(sizeof(VstEvents) + messages.size() * sizeof(VstEvent*));
    auto* header = reinterpret_cast<VstEvents*>(list.data());
    header->numEvents = static_cast<int32_t>(messages.size());
    header->reserved = 0;
    for (size_t i = 0; i < messages.size(); ++i) {
        VstMidiEvent& e = events[i];
        e = VstMidiEvent{};
        e.type = kVstMidiType;
        e.byteSize = sizeof(VstMidiEvent);
        e.deltaFrames = messages[i].deltaFrames;
        e.midiData[0] = static_cast<char>(messages[i].status);
        e.midiData[1] = static_cast<char>(messages[i].data1);
        e.midiData[2] = static_cast<char>(messages[i].data2);
        header->events[i] = reinterpret_cast<VstEvent*>(&e);
    }
    dispatch(effProcessEvents, 0, 0, header);
}

void PluginHost::setTimeInfo(double tempo, double ppqPos, bool playing, double sampleRate) {
    timeInfoAvailable_ = true;
    timeInfo_ = VstTimeInfo{};
    timeInfo_.tempo = tempo;
    timeInfo_.ppqPos = ppqPos;
    timeInfo_.samplePos = tempo > 0.0 ? ppqPos * 60.0 / tempo * sampleRate : 0.0;
    timeInfo_.sampleRate = sampleRate;
    timeInfo_.timeSigNumerator = 4;
    timeInfo_.timeSigDenominator = 4;
    timeInfo_.flags = kVstTransportChanged | kVstTempoValid | kVstPpqPosValid | kVstTimeSigValid |
                      (playing ? kVstTransportPlaying : 0);
    placedPpq_ = timeInfo_.ppqPos;
    placedSamplePos_ = timeInfo_.samplePos;
    framesSincePlaced_ = 0;
}

void PluginHost::advanceTime(int32_t frames) {
    if (!timeInfoAvailable_) return;
    timeInfo_.flags &= ~kVstTransportChanged;
    if ((timeInfo_.flags & kVstTransportPlaying) == 0 || frames <= 0) return;
    framesSincePlaced_ += frames;
    const auto elapsed = static_cast<double>(framesSincePlaced_);
    timeInfo_.samplePos = placedSamplePos_ + elapsed;
    if (timeInfo_.sampleRate > 0.0)
        timeInfo_.ppqPos = placedPpq_ + elapsed / timeInfo_.sampleRate * timeInfo_.tempo / 60.0;
}

intptr_t PluginHost::hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt) {
    PluginHost* host = nullptr;
    if (effect != nullptr && effect->resvd1 != 0)
        host = reinterpret_cast<PluginHost*>(effect->resvd1);
    else
        host = creatingHost;
    if (opcode == audioMasterVersion) return kVstVersion;
    return host != nullptr ? host->answer(opcode, index, value, ptr, opt) : 0;
}

intptr_t PluginHost::answer(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    (void)value;
    switch (opcode) {
        case audioMasterAutomate:
            automations_.push_back({index, opt});
            return 0;
        case audioMasterGetTime:
            ++timeRequests_;
            return timeInfoAvailable_ ? reinterpret_cast<intptr_t>(&timeInfo_) : 0;
        case audioMasterWantMidi:
            ++wantMidiCount_;
            return 1;
        case audioMasterUpdateDisplay:
            ++updateDisplayCount_;
            return 1;
        case audioMasterGetSampleRate:
            return static_cast<intptr_t>(timeInfo_.sampleRate);
        case audioMasterGetProductString:
            if (ptr != nullptr) std::strcpy(static_cast<char*>(ptr), "cordane-host");
            return 1;
        case audioMasterCanDo:
            return 0;
        default:
            return 0;
    }
}

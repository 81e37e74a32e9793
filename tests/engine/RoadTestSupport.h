#pragma once
// Pieces of the audio-road tests: a private settings folder, a recorder of
// control ticks, a transparent sound path, stereo blocks and MIDI lists.

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"

namespace roadtest {

// Points XDG_CONFIG_HOME at a fresh temporary folder for the fixture's life
// (create it before the engine, so the engine is destroyed first), then removes
// what the engine left there and restores the variable.
class ScopedSettingsFolder {
public:
    ScopedSettingsFolder() {
        char pattern[] = "/tmp/cordane-road-XXXXXX";
        const char* made = mkdtemp(pattern);
        root_ = made != nullptr ? made : "";
        const char* saved = std::getenv("XDG_CONFIG_HOME");
        hadPrevious_ = saved != nullptr;
        if (hadPrevious_) previous_ = saved;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    }
    ~ScopedSettingsFolder() {
        if (hadPrevious_)
            setenv("XDG_CONFIG_HOME", previous_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        removeTree(root_);
    }
    ScopedSettingsFolder(const ScopedSettingsFolder&) = delete;
    ScopedSettingsFolder& operator=(const ScopedSettingsFolder&) = delete;

    const std::string& root() const { return root_; }
    std::string folder() const { return root_ + "/Cordane3"; }
    std::string file() const { return folder() + "/cordane.cfg"; }

    // Writes the learn file with these bytes (creating the folder).
    void writeFile(const std::vector<uint8_t>& bytes) const {
        mkdir(folder().c_str(), 0755);
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The file's bytes; *exists false when there is none.
    std::vector<uint8_t> readFile(bool* exists = nullptr) const {
        std::ifstream in(file(), std::ios::binary);
        if (exists != nullptr) *exists = static_cast<bool>(in);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    static void removeTree(const std::string& path) {
        if (path.empty()) return;
        if (DIR* dir = opendir(path.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name == "." || name == "..") continue;
                const std::string child = path + "/" + name;
                struct stat info{};
                if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                    removeTree(child);
                else
                    unlink(child.c_str());
            }
            closedir(dir);
        }
        chmod(path.c_str(), 0755);
        rmdir(path.c_str());
    }

    std::string root_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// Records the offset of every control tick, grouped by host block.
struct TickRecorder {
    std::vector<std::vector<int32_t>> blocks;

    explicit TickRecorder(VornAudio& engine) {
        engine.tickProbe = [](void* context, int32_t offset) {
            auto* self = static_cast<TickRecorder*>(context);
            if (self->blocks.empty()) self->blocks.emplace_back();
            self->blocks.back().push_back(offset);
        };
        engine.tickProbeContext = this;
    }
    void startBlock() { blocks.emplace_back(); }
    size_t total() const {
        size_t n = 0;
        for (const auto& b : blocks) n += b.size();
        return n;
    }
};

// A stereo block of host buffers.
struct Block {
    std::vector<float> left, right;
    float* pointers[2];
    explicit Block(size_t frames, float value = 0.0f) : left(frames, value), right(frames, value) {
        pointers[0] = left.data();
        pointers[1] = right.data();
    }
    float** data() { return pointers; }
    bool silent() const {
        for (size_t i = 0; i < left.size(); ++i)
            if (left[i] != 0.0f || right[i] != 0.0f) return false;
        return true;
    }
    float peak() const {
        float p = 0.0f;
        for (size_t i = 0; i < left.size(); ++i) p = std::fmax(p, std::fmax(std::fabs(left[i]), std::fabs(right[i])));
        return p;
    }
};

// Sets the parameters that make the sound path transparent: both filters and
// the distortion on "Bypass", routing "Bypass", no echo send, every modulation
// destination "off", and DryWet 0 (the output is the dry source).
inline void makeTransparent(VornAudio& engine) {
    const std::pair<int32_t, float> settings[] = {
        {kFilterType, 0.0f}, {kFilterType2, 0.0f}, {kRouting, 0.01f},  {kDistType, 0.01f},
        {kDelaySend, 0.0f},  {kDryWet, 0.0f},      {kLfo1Dest, 0.01f}, {kLfo2Dest, 0.01f},
        {kEnvDest, 0.0f},    {kStepDest, 0.01f},
    };
    for (const auto& [index, value] : settings) engine.setParameter(index, value);
}

// An event list of MIDI messages that lives as long as the object.
class MidiList {
public:
    MidiList& add(uint8_t status, uint8_t data1, uint8_t data2) {
        VstMidiEvent e{};
        e.type = kVstMidiType;
        e.byteSize = sizeof(VstMidiEvent);
        e.midiData[0] = static_cast<char>(status);
        e.midiData[1] = static_cast<char>(data1);
        e.midiData[2] = static_cast<char>(data2);
        events_.push_back(e);
        return *this;
    }
    // A non-MIDI event, a null entry: the engine skips both.
    MidiList& addSysEx() {
        VstMidiEvent e{};
        e.type = kVstSysExType;
        e.midiData[0] = static_cast<char>(0xB0);
        e.midiData[1] = 74;
        e.midiData[2] = 0;
        events_.push_back(e);
        return *this;
    }
    MidiList& addNull() {
        nullAt_.push_back(events_.size());
        return *this;
    }
    VstEvents* events() {
        const size_t count = events_.size() + nullAt_.size();
        storage_.assign(sizeof(VstEvents) + count * sizeof(VstEvent*), 0);
        auto* list = reinterpret_cast<VstEvents*>(storage_.data());
        list->numEvents = static_cast<int32_t>(count);
        VstEvent** slots = list->events;
        size_t e = 0, n = 0;
        for (size_t slot = 0; slot < count; ++slot) {
            if (n < nullAt_.size() && nullAt_[n] == e) {
                slots[slot] = nullptr;
                ++n;
            } else {
                slots[slot] = reinterpret_cast<VstEvent*>(&events_[e++]);
            }
        }
        return list;
    }
    int32_t sendTo(VornAudio& engine) { return engine.processEvents(events()); }

private:
    std::vector<VstMidiEvent> events_;
    std::vector<size_t> nullAt_;
    std::vector<char> storage_;
};

inline int32_t send(VornAudio& engine, uint8_t status, uint8_t data1, uint8_t data2) {
    return MidiList().add(status, data1, data2).sendTo(engine);
}

}  // namespace roadtest

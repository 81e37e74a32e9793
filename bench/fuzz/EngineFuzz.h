#pragma once
// What the engine's fuzz targets share: one engine for the whole run (made
// once: construction zeroes megabytes of state), in a private settings folder,
// put back to the same start before every input, and the checks every input
// must pass besides the sanitizers': the current program stays in the table,
// learned controllers and the pitch-bend target hold values a map can hold,
// and a block rendered after the input is finite and within the output bound.

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzCommon.h"
#include "engine/VornAudio.h"

namespace enginefuzz {

using fuzzcommon::fail;
using fuzzcommon::host;

class Bench {
public:
    static Bench& get() {
        static Bench* bench = new Bench;  // lives for the whole process
        return *bench;
    }

    VornAudio& engine() { return *engine_; }
    // The MIDI-learn file the engine reads and writes.
    const std::string& learnFile() const { return learnFile_; }

    // Every input starts from the same engine: program 0, the default
    // controller map, no learn pending, the sound path reset.
    void restore() {
        engine_->setProgram(0);
        engine_->setDefaultMidiMap();
        engine_->midiLearnParam = -1;
        engine_->suspend();
        engine_->resume();
    }

    void check() {
        VornAudio& e = *engine_;
        if (e.getProgram() < 0 || e.getProgram() >= kNumPrograms) fail();
        if (!heldByAMap(e.pitchBendTarget)) fail();
        for (int32_t c = 0; c < kNumControllers; ++c)
            if (!heldByAMap(e.ccMap[c])) fail();
    }

    // A block of `frames` (1..1024) samples of a steady input; every output
    // sample must be finite and within the bound.
    void render(int32_t frames) {
        for (int32_t i = 0; i < frames; ++i) {
            in_[0][i] = 0.25f * std::sin(0.05f * static_cast<float>(i));
            in_[1][i] = -in_[0][i];
        }
        float* inputs[2] = {in_[0], in_[1]};
        float* outputs[2] = {out_[0], out_[1]};
        engine_->processReplacing(inputs, outputs, frames);
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t i = 0; i < frames; ++i)
                if (!(std::fabs(out_[c][i]) <= kBound)) fail();
    }

private:
    // The instrument's output EQ raises a peak by at most about 4.03 at 44.1 kHz.
    static constexpr float kBound = kIsInstrument ? 5.0f * 4.1f : 5.0f;

    // What a controller map entry can hold: a byte of the file, or -1 for none
    // (a learned parameter index 0..47 is such a byte too).
    static bool heldByAMap(int32_t value) { return value >= -1 && value <= 255; }

    Bench() {
        // In memory where the system offers it: every input writes and reads the file.
        char inMemory[] = "/dev/shm/cordane-fuzz-XXXXXX";
        char onDisk[] = "/tmp/cordane-fuzz-XXXXXX";
        const char* folder = mkdtemp(inMemory);
        if (folder == nullptr) folder = mkdtemp(onDisk);
        if (folder == nullptr) fail();
        setenv("XDG_CONFIG_HOME", folder, 1);
        root_ = folder;
        engine_ = std::make_unique<VornAudio>(&host);
        learnFile_ = std::string(engine_->pluginPath) + "cordane.cfg";
        ::mkdir(engine_->pluginPath, 0755);
        std::atexit([] { get().removeFolder(); });
    }

    void removeFolder() {
        std::remove(learnFile_.c_str());
        ::rmdir(engine_->pluginPath);
        ::rmdir(root_.c_str());
    }

    std::unique_ptr<VornAudio> engine_;
    std::string root_;
    std::string learnFile_;
    float in_[2][1024] = {};
    float out_[2][1024] = {};
};

}  // namespace enginefuzz

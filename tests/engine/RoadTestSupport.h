#pragma once
// Pieces of the audio-road tests: a recorder of control ticks, a transparent
// sound path and stereo blocks, with the test support's private settings
// folder and MIDI lists.

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "support/MidiList.h"
#include "support/TempFolder.h"

namespace roadtest {

using testsupport::MidiList;
using testsupport::ScopedSettingsFolder;
using testsupport::send;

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

}  // namespace roadtest

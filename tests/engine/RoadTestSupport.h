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
        {kFilterType, 0.0f}, {kFilterType2, 0.0f}, {kRouting, 0.01f},  {kDistType, 0.01f}, {kDelaySend, 0.0f},
        {kDryWet, 0.0f},     {kLfo1Dest, 0.01f},   {kLfo2Dest, 0.01f}, {kEnvDest, 0.0f},   {kStepDest, 0.01f},
    };
    for (const auto& [index, value] : settings) engine.setParameter(index, value);
}

// A patch in which every unit of the sound path runs: a ladder into a comb,
// the tube amp, a fed echo, LFO2 on the cutoffs, the envelope follower on the
// resonances, and in the instrument a held chord on oscillator 1.
inline void playEveryUnit(VornAudio& engine) {
    const auto entry = [](int32_t i) { return static_cast<float>(i + 1) / 100.0f; };
    const std::pair<int32_t, float> patch[] = {
        {kFilterType, entry(2)}, {kCutoff, 0.6f},         {kReso, 0.5f},         {kFilterType2, entry(29)},
        {kCutoff2, 0.5f},        {kReso2, 0.5f},          {kRouting, entry(3)},  {kDistType, entry(1)},
        {kDrive, 0.4f},          {kVolume, 0.7f},         {kDryWet, 0.7f},       {kDelaySend, 0.6f},
        {kDelayType, entry(1)},  {kDelaySync, entry(11)}, {kLfo2Dest, entry(3)}, {kLfo2Send, 0.8f},
        {kLfo2f, 0.5f},          {kEnvDest, entry(7)},    {kEnvSend, 0.7f},
    };
    for (const auto& [index, value] : patch) engine.setParameter(index, value);
    if constexpr (kIsInstrument) {
        engine.setParameter(kLfo1Dest, entry(15));
        engine.setParameter(kLfo1Send, 0.9f);
        engine.setParameter(kLfo1f, 1.0f);
        engine.setParameter(kLfo1Shape, entry(2));
        MidiList().add(0x90, 48, 100).add(0x90, 60, 90).add(0x90, 67, 80).sendTo(engine);
    }
}

// Two sines, the effect's input from frame `frame` on.
inline void fillSines(Block& in, int64_t frame) {
    for (size_t i = 0; i < in.left.size(); ++i) {
        const double t = static_cast<double>(frame) + static_cast<double>(i);
        in.left[i] = static_cast<float>(0.5 * std::sin(t * 0.031));
        in.right[i] = static_cast<float>(0.4 * std::sin(t * 0.047));
    }
}

}  // namespace roadtest

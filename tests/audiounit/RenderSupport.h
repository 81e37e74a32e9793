#pragma once
// The same host session played on both faces of a product: blocks of a fixed
// size with MIDI messages at frames inside them, a transport at 120 BPM from
// beat 0, and (for the effect) a test signal on the input. The VST face is
// the reference the Audio Unit face must match sample for sample.

#include <cmath>
#include <string>
#include <vector>

#include "AuTestSupport.h"
#include "PluginHost.h"

namespace autest {

struct TimedMidi {
    int32_t block;
    int32_t frame;  // inside the block
    uint8_t status, data1, data2;
};

struct Session {
    int32_t blockSize = 256;
    int32_t blocks = 8;
    std::vector<TimedMidi> midi;
    double tempo = 120.0;
    bool playing = true;
};

struct Stereo {
    std::vector<float> left, right;
};

// A decaying chord of sines with a click every 0.1 s, as the effect's input.
inline std::vector<float> testSignal(size_t frames, float phase) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) {
        const auto t = static_cast<float>(i) / 44100.0f;
        s[i] = 0.3f * std::sin(6.2831853f * 220.0f * t + phase) + 0.2f * std::sin(6.2831853f * 331.0f * t) +
               (i % 4410 < 20 ? 0.5f : 0.0f);
    }
    return s;
}

inline Stereo renderVst(const Product& product, const Session& s) {
    Stereo out;
    std::string error;
    auto host = PluginHost::load(product.path, &error);
    if (!host) {
        ADD_FAILURE() << error;
        return out;
    }
    host->open(44100.0f, s.blockSize);
    host->setTimeInfo(s.tempo, 0.0, s.playing, 44100.0);
    const size_t total = static_cast<size_t>(s.blockSize) * static_cast<size_t>(s.blocks);
    const std::vector<float> inLeft = testSignal(total, 0.0f), inRight = testSignal(total, 1.0f);
    std::vector<float> l(static_cast<size_t>(s.blockSize)), r(l.size());
    for (int32_t b = 0; b < s.blocks; ++b) {
        std::vector<PluginHost::MidiMessage> messages;
        for (const TimedMidi& m : s.midi)
            if (m.block == b) messages.push_back({m.status, m.data1, m.data2, m.frame});
        if (!messages.empty()) host->sendMidi(messages);
        const size_t at = static_cast<size_t>(b) * l.size();
        float* inputs[2] = {const_cast<float*>(inLeft.data() + at), const_cast<float*>(inRight.data() + at)};
        float* outputs[2] = {l.data(), r.data()};
        host->processBlock(inputs, outputs, s.blockSize);
        out.left.insert(out.left.end(), l.begin(), l.end());
        out.right.insert(out.right.end(), r.begin(), r.end());
    }
    return out;
}

// The session on a prepared unit; *failure is the first render result that is not noErr.
inline Stereo renderAu(auhost::HostedUnit& unit, const Session& s, OSStatus* failure = nullptr) {
    Stereo out;
    const size_t total = static_cast<size_t>(s.blockSize) * static_cast<size_t>(s.blocks);
    if (unit.hasInput()) unit.setInput(testSignal(total, 0.0f), testSignal(total, 1.0f));
    unit.setTransport(auhost::Transport{s.tempo, 0.0, s.playing, 44100.0});
    std::vector<float> l(static_cast<size_t>(s.blockSize)), r(l.size());
    for (int32_t b = 0; b < s.blocks; ++b) {
        for (const TimedMidi& m : s.midi)
            if (m.block == b) unit.midi(m.status, m.data1, m.data2, static_cast<UInt32>(m.frame));
        const OSStatus result = unit.render(static_cast<UInt32>(s.blockSize), l.data(), r.data());
        if (result != noErr) {
            if (failure != nullptr) *failure = result;
            return out;
        }
        out.left.insert(out.left.end(), l.begin(), l.end());
        out.right.insert(out.right.end(), r.begin(), r.end());
    }
    if (failure != nullptr) *failure = noErr;
    return out;
}

inline Stereo renderAu(const Product& product, const Session& s) {
    auto unit = preparedUnit(product, 44100.0, static_cast<UInt32>(s.blockSize));
    return unit ? renderAu(*unit, s) : Stereo{};
}

// The first sample index where the two differ (bit for bit), or -1.
inline long firstDifference(const Stereo& a, const Stereo& b) {
    if (a.left.size() != b.left.size()) return 0;
    for (size_t i = 0; i < a.left.size(); ++i)
        if (std::memcmp(&a.left[i], &b.left[i], sizeof(float)) != 0 ||
            std::memcmp(&a.right[i], &b.right[i], sizeof(float)) != 0)
            return static_cast<long>(i);
    return -1;
}

inline double energy(const Stereo& s) {
    double e = 0.0;
    for (size_t i = 0; i < s.left.size(); ++i) e += s.left[i] * s.left[i] + s.right[i] * s.right[i];
    return e;
}

}  // namespace autest

#pragma once
// Offline rendering through a loaded plug-in, as a host plays it: blocks of a
// fixed size with the MIDI messages that fall inside them, the effect's input
// taken from a recording, and the host's transport reported through the time
// record, moved on after every block. Used by the render and render-all
// commands.

#include <cstdint>
#include <utility>
#include <vector>

#include "PluginHost.h"
#include "WavFile.h"

// One MIDI message at a frame. At the same frame messages go out by rank:
// note-offs (kRankNoteOff) before controllers and program changes before
// note-ons, so a note that ends where the next one starts does not cut it.
struct TimedMidi {
    static constexpr int32_t kRankNoteOff = 0;
    static constexpr int32_t kRankControl = 1;
    static constexpr int32_t kRankNoteOn = 2;
    int64_t frame;
    int32_t rank;
    PluginHost::MidiMessage message;
};

struct OfflineRender {
    enum class Transport { Playing, Stopped, NoTimeInfo };

    double sampleRate = 44100.0;
    int32_t blockSize = 512;
    int32_t program = 0;  // selected before anything else
    std::vector<std::pair<int32_t, float>> parameters;  // then these values, in order
    std::vector<TimedMidi> midi;  // in any order
    const AudioData* input = nullptr;  // the effect's input: a mono file feeds both inputs; silence past its end
    Transport transport = Transport::Playing;
    double tempo = 120.0;
    double position = 0.0;  // song position at the start, quarter notes
    int64_t frames = 0;

    // A note-on at `start` and its note-off `length` seconds later.
    void addNote(int32_t note, int32_t velocity, double start, double length);
    // A message of rank kRankControl at `time` seconds.
    void addControl(double time, PluginHost::MidiMessage message);
    int64_t frameAt(double seconds) const;
};

struct RenderedAudio {
    AudioData audio;  // stereo, interleaved
    double peak = 0.0;
    bool finite = true;
};

// Opens the plug-in at the job's rate and block size, selects the program, sets
// the parameters and renders job.frames samples.
RenderedAudio renderOffline(PluginHost& host, const OfflineRender& job);

// The effect's own sound digests: LFO1 in every shape on the destinations the
// instrument gives to its oscillator, tempo-synced sources and echo under host
// time (tempo, song position, transport playing, stopping and starting again,
// no time record at all), the extra dry path of process(), controllers, pitch
// bend on its default target and a program change to 0.

#include "engine/SoundDigest.h"

namespace {

using digest::Case;
using digest::entry;
using digest::HostTime;
using digest::identifier;
using digest::makeCase;
using digest::twoDigits;

constexpr uint8_t kController = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPitchBend = 0xE0;

HostTime playing(double bpm, double ppq) {
    HostTime t;
    t.present = true;
    t.bpm = bpm;
    t.ppq = ppq;
    return t;
}

std::vector<Case> lfo1Cases() {
    // LFO1 in every shape, on a destination each (the inputs and LFO2's rate
    // and send among them), synced to the host or free running.
    const int32_t dests[] = {13, 14, 15, 1, 5, 9, 10, 12, 16, 17, 3, 11, 4, 8, 2};
    const int32_t syncs[] = {0, 12, 9, 16, 18, 5, 0, 14, 23, 24, 1, 7, 0, 20, 13};
    const float rates[] = {44100.0f, 48000.0f, 96000.0f};
    const std::vector<int32_t> blocks[] = {{512}, {37}, {4096}, {1, 63, 200}, {100, 7, 1024, 36}};
    std::vector<Case> cases;
    for (int32_t s = 0; s < 15; ++s) {
        const auto i = static_cast<size_t>(s);
        const int32_t dest = dests[i];
        const int32_t sync = syncs[i];
        Case c = makeCase("Lfo1_" + twoDigits(s) + "_" + identifier(LFOShapeList[s]) + "_" +
                              identifier(LFO1DestList[dest]) + "_sync_" + identifier(LFOSyncList[sync]),
                          rates[i % 3], blocks[i % 5], 24576);
        c.settings = {{kLfo1Shape, entry(s)},   {kLfo1Dest, entry(dest)},
                      {kLfo1Sync, entry(sync)}, {kLfo1Send, s % 2 == 0 ? 0.85f : 0.2f},
                      {kLfo1f, 0.35f},          {kLfo2Dest, entry(1)},
                      {kLfo2Send, 0.7f},        {kDelaySend, 0.3f},
                      {kDelaySync, entry(10)},  {kRouting, entry(3)}};
        c.time = playing(100.0 + 10.0 * s, 0.5 * s);
        cases.push_back(c);
    }
    return cases;
}

std::vector<Case> transportCases() {
    // Synced LFOs, sequencer on the injected input and the echo at the host
    // tempo, with the transport in different states.
    const std::vector<digest::Setting> synced = {
        {kLfo1Dest, entry(1)},  {kLfo1Sync, entry(12)}, {kLfo1Shape, entry(2)}, {kLfo1Send, 0.8f},
        {kLfo2Dest, entry(6)},  {kLfo2Sync, entry(16)}, {kLfo2Send, 0.75f},     {kStepDest, entry(15)},
        {kStepSync, entry(10)}, {kStepShape, entry(1)}, {kStepSend, 0.9f},      {kDelaySend, 0.4f},
        {kDelaySync, entry(9)}, {kDelayType, entry(1)},
    };
    std::vector<Case> cases;

    Case play = makeCase("Transport_playing_120_from_0", 44100.0f, {512}, 44100);
    play.settings = synced;
    play.time = playing(120.0, 0.0);
    cases.push_back(play);

    Case later = makeCase("Transport_playing_93_from_7_25", 48000.0f, {37, 4096}, 44100);
    later.settings = synced;
    later.time = playing(93.0, 7.25);
    cases.push_back(later);

    Case stopStart = makeCase("Transport_stops_and_starts_140", 96000.0f, {1024, 100}, 65536);
    stopStart.settings = synced;
    stopStart.time = playing(140.0, 2.0);
    stopStart.time.stopFrom = 20000;
    stopStart.time.stopTo = 45000;
    cases.push_back(stopStart);

    Case stopped = makeCase("Transport_stopped_at_16", 44100.0f, {256}, 32768);
    stopped.settings = synced;
    stopped.time = playing(110.0, 16.0);
    stopped.time.stopFrom = 0;
    stopped.time.stopTo = 1 << 30;
    cases.push_back(stopped);

    Case none = makeCase("Transport_no_time_record", 44100.0f, {333}, 32768);
    none.settings = synced;
    cases.push_back(none);

    // process() adds the dry input once more.
    Case dry = makeCase("Transport_process_adds_dry", 48000.0f, {512, 31}, 24576);
    dry.settings = synced;
    dry.settings.emplace_back(kVolume, 0.4f);
    dry.time = playing(128.0, 1.0);
    dry.addDry = true;
    dry.sweeps = {{kDryWet, 0.2f, 0.8f}};
    cases.push_back(dry);
    return cases;
}

std::vector<Case> midiCases() {
    std::vector<Case> cases;

    // Controllers of the default map and pitch bend, whose default target is
    // Filtertype: each bend value picks a stable filter (value / 128 decodes
    // as trunc(value / 128 * 99.99)).
    Case ctl = makeCase("Midi_controllers_and_pitch_bend", 44100.0f, {128, 37}, 32768);
    ctl.time = playing(120.0, 0.0);
    for (int32_t k = 0; k < 32; ++k) {
        const int64_t at = 1000 * k;
        ctl.midi.push_back({at, kController, 74, static_cast<uint8_t>(30 + 2 * k)});
        ctl.midi.push_back({at, kController, 71, static_cast<uint8_t>(10 + k)});
    }
    ctl.midi.insert(ctl.midi.end(), {{8000, kPitchBend, 0, 3},  // 2 "LP Moog24"
                                     {16000, kPitchBend, 0, 14},  // 10 "LP like"
                                     {24000, kPitchBend, 0, 22},  // 17 "BP 15dB"
                                     {12000, kController, 7, 100},
                                     {20000, kController, 22, 90}});
    digest::sortByFrame(ctl.midi);
    cases.push_back(ctl);

    // A program change to 0 reloads the (explicitly set) program 0 values and
    // resets the sound path while the echo rings.
    Case program = makeCase("Midi_program_change_0", 48000.0f, {512}, 32768);
    program.settings = {{kDelaySend, 0.5f}, {kDelaySync, entry(10)}, {kDelayType, entry(2)}};
    program.time = playing(120.0, 0.0);
    program.midi = {{16000, kProgramChange, 0, 0}};
    program.sweeps = {{kCutoff, 0.4f, 0.75f}};
    cases.push_back(program);
    return cases;
}

}  // namespace

namespace digest {

const AddArea kLfo1("Lfo1", lfo1Cases);
const AddArea kTransport("Transport", transportCases);
const AddArea kMidi("Midi", midiCases);

}  // namespace digest

// The instrument's own sound digests: the 15 oscillator shapes (one and two
// oscillators), MIDI played as a host sends it (chords, overlapping notes,
// note-offs and velocity-0 note-ons, pitch bend, controllers through the
// default map, all notes off, a program change to 0 and the notes after it),
// single-frame host blocks, and a note after a long quiet stretch.

#include "engine/SoundDigest.h"

namespace {

using digest::Case;
using digest::entry;
using digest::identifier;
using digest::makeCase;
using digest::MidiAt;
using digest::twoDigits;

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kController = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPitchBend = 0xE0;

// A phrase: a chord, a melody over it with overlapping notes, a pitch-bend
// gesture, and the releases (one by velocity 0).
std::vector<MidiAt> phrase(int64_t frames) {
    const int64_t q = frames / 16;
    return {
        {0, kNoteOn, 36, 110},      {0, kNoteOn, 60, 90},      {0, kNoteOn, 64, 70},       {2 * q, kNoteOn, 72, 127},
        {3 * q, kNoteOff, 72, 0},   {3 * q, kNoteOn, 74, 60},  {4 * q, kPitchBend, 0, 96}, {5 * q, kPitchBend, 0, 127},
        {6 * q, kPitchBend, 0, 20}, {7 * q, kPitchBend, 0, 0}, {8 * q, kPitchBend, 0, 64}, {8 * q, kNoteOn, 79, 100},
        {9 * q, kNoteOn, 74, 0},    {10 * q, kNoteOff, 64, 0}, {11 * q, kNoteOn, 96, 80},  {12 * q, kNoteOff, 36, 0},
        {12 * q, kNoteOff, 60, 0},  {13 * q, kNoteOff, 79, 0}, {13 * q, kNoteOff, 96, 0},
    };
}

std::vector<Case> oscillatorCases() {
    // Oscillator 1 in every shape; every third case adds oscillator 2 (LFO2
    // free running on "Input R") in another shape and pitch.
    const float rates[] = {44100.0f, 48000.0f, 96000.0f};
    const std::vector<int32_t> blocks[] = {{512}, {37}, {4096}, {100, 7, 1024}};
    std::vector<Case> cases;
    for (int32_t s = 0; s < 15; ++s) {
        const auto i = static_cast<size_t>(s);
        const bool both = s % 3 == 0;
        const int32_t other = (s + 5) % 15;
        std::string name = "Osc_" + twoDigits(s) + "_" + identifier(LFOShapeList[s]);
        if (both) name += "_with_" + identifier(LFOShapeList[other]);
        Case c = makeCase(name, rates[i % 3], blocks[i % 4], 16384);
        c.settings = {{kLfo1Shape, entry(s)}, {kCutoff, 0.8f}, {kDryWet, 0.7f}};
        if (both)
            c.settings.insert(c.settings.end(), {{kLfo2Shape, entry(other)},
                                                 {kLfo2Sync, entry(0)},
                                                 {kLfo2Dest, entry(14)},
                                                 {kLfo2f, 0.5f},
                                                 {kLfo2Send, 0.85f}});
        c.midi = phrase(c.frames);
        cases.push_back(c);
    }
    return cases;
}

std::vector<Case> midiCases() {
    std::vector<Case> cases;

    // Controllers of the default map between the notes: cutoff (74) and
    // resonance (71) swept, volume (7), drive (22) and dry/wet (24) set.
    Case ctl = makeCase("Midi_controllers", 44100.0f, {256, 37}, 32768);
    ctl.settings = {{kDistType, entry(1)}, {kDelaySend, 0.3f}};
    ctl.midi = {{0, kNoteOn, 48, 100}, {0, kNoteOn, 55, 100}};
    for (int32_t k = 0; k < 32; ++k) {
        const int64_t at = 1000 * k;
        ctl.midi.push_back({at, kController, 74, static_cast<uint8_t>(40 + 2 * k)});
        ctl.midi.push_back({at, kController, 71, static_cast<uint8_t>(20 + k)});
    }
    ctl.midi.insert(ctl.midi.end(), {{16000, kController, 7, 90},
                                     {16000, kController, 22, 100},
                                     {20000, kController, 24, 110},
                                     {24000, kNoteOff, 48, 0},
                                     {28000, kNoteOff, 55, 0}});
    digest::sortByFrame(ctl.midi);
    cases.push_back(ctl);

    // All notes off (controller 127) silences a chord; new notes follow.
    Case allOff = makeCase("Midi_all_notes_off", 48000.0f, {512}, 24576);
    allOff.midi = {{0, kNoteOn, 40, 120},       {0, kNoteOn, 47, 120},    {0, kNoteOn, 52, 120},
                   {8192, kController, 127, 0}, {12288, kNoteOn, 59, 90}, {20480, kNoteOff, 59, 0}};
    cases.push_back(allOff);

    // A program change to 0 mid-phrase reloads the (explicitly set) program 0
    // values, resets the sound path and silences the notes; the notes after it
    // play with a synced LFO2 restarted by each note.
    Case program = makeCase("Midi_program_change_0", 44100.0f, {37, 512}, 32768);
    program.settings = {
        {kLfo2Dest, entry(1)}, {kLfo2Sync, entry(12)}, {kLfo2Send, 0.8f}, {kDelaySend, 0.35f}, {kDelaySync, entry(11)}};
    program.midi = {{0, kNoteOn, 50, 100},     {6000, kNoteOn, 57, 100},  {12000, kProgramChange, 0, 0},
                    {16000, kNoteOn, 62, 100}, {20000, kNoteOn, 65, 100}, {26000, kNoteOff, 62, 0},
                    {26000, kNoteOff, 65, 0}};
    program.sweeps = {{kCutoff, 0.5f, 0.8f}};
    cases.push_back(program);

    // Host blocks of one frame: every frame its own block, events between frames.
    Case single = makeCase("Midi_single_frame_blocks_96000", 96000.0f, {1}, 6000);
    single.settings = {{kLfo2Dest, entry(5)}, {kLfo2Send, 0.8f}, {kLfo2f, 0.6f}};
    single.midi = {{0, kNoteOn, 60, 100},
                   {1500, kPitchBend, 0, 100},
                   {3001, kNoteOn, 67, 90},
                   {4500, kNoteOff, 60, 0},
                   {5999, kNoteOff, 67, 0}};
    single.sweeps = {{kCutoff, 0.3f, 0.7f}};
    cases.push_back(single);

    // Six seconds of quiet after the release, then a new note. (At these
    // rates the limiter envelope's floor stays above the sleep threshold, so
    // the engine keeps rendering its quiet output instead of sleeping.)
    Case quiet = makeCase("Midi_long_quiet_then_note", 44100.0f, {4096}, 44100 * 7);
    quiet.midi = {{0, kNoteOn, 60, 100}, {8192, kNoteOff, 60, 0}, {44100 * 6 + 4096, kNoteOn, 64, 100}};
    cases.push_back(quiet);
    return cases;
}

}  // namespace

namespace digest {

const AddArea kOscillator("Oscillator", oscillatorCases);
const AddArea kMidi("Midi", midiCases);

}  // namespace digest

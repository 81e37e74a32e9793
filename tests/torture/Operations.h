#pragma once
// The host operations of the torture run, as data: an episode is a list of
// them, generated from one seed, so that a failing list can be replayed,
// shrunk and printed. Every operation carries what it needs (block length,
// the seed of its input samples or MIDI bytes, the parameter value), so any
// sub-list is a valid episode too.
//
// Text form, one operation per line: a kind followed by key=value fields,
// e.g. "process frames=512 input=noise inplace=1 seed=77"; floats are written
// as their bit patterns in hex so that NaN, infinities and -0 survive.

#include <cstdint>
#include <string>
#include <vector>

namespace torture {

enum class OpKind : uint8_t {
    Process,  // one host block through processReplacing
    SetParameter,  // AEffect::setParameter, read back when the window cannot interfere
    ReadTexts,  // name, label and display of one parameter
    SetProgram,  // effSetProgram
    RenameProgram,  // effSetProgramName with a name of `a` characters, read back
    ReadPrograms,  // effGetProgramNameIndexed
    Midi,  // one event list through effProcessEvents
    HostTime,  // what the host answers to audioMasterGetTime from now on
    SampleRate,  // a new rate (and block size), with or without suspend/resume
    Suspend,
    Resume,
    Queries,  // identity strings, capabilities, category, editor rectangle
};

enum class InputKind : uint8_t { None, Silence, Noise, Loud, Denormal, NaN, Infinite, Huge, Sine };
enum class MidiKind : uint8_t { RandomBytes, NoteStorm, Controllers, ProgramChange, PitchBend, OddEvents };
enum class TimeKind : uint8_t { None, Steady, Stopped, Jump, FlagsMissing, Absurd };

struct Op {
    OpKind kind = OpKind::Queries;
    int32_t a = 0;  // frames, parameter or program index, event count, name length
    int32_t b = 0;  // InputKind, MidiKind, TimeKind, block size
    bool flag = false;  // in place (Process), suspend around (SampleRate)
    float value = 0.0f;  // parameter value, sample rate
    double tempo = 0.0;  // HostTime
    double ppq = 0.0;  // HostTime
    int32_t flags = 0;  // HostTime: the record's flags
    uint32_t seed = 0;  // input samples, MIDI bytes, name characters
};

// `count` operations for an instrument (effect == false) or an effect.
std::vector<Op> makeEpisode(uint64_t seed, bool effect, size_t count);

std::string describe(const Op& op);
// Parses describe()'s form; false on a line it does not understand.
bool parse(const std::string& line, Op* op);

}  // namespace torture

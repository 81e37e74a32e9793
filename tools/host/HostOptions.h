#pragma once
// What the render and editor commands share: the parsing of numbers, notes,
// MIDI controllers, program changes and parameter settings given on the
// command line, the timeline of MIDI messages the notes and events make, and
// the set-up of a program and parameter values on a loaded plug-in.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PluginHost.h"

namespace hostoptions {

bool parseNumber(const std::string& text, double* value);
bool parseInteger(const std::string& text, int32_t low, int32_t high, int32_t* value);
std::vector<std::string> split(const std::string& text, char separator);

struct Note {
    int32_t note, velocity;
    double start, length;  // seconds
};
// NOTE:VELOCITY:START:LENGTH.
bool parseNote(const std::string& text, Note* note);
// TIME:CONTROLLER:VALUE.
bool parseController(const std::string& text, double* time, PluginHost::MidiMessage* message);
// TIME:PROGRAM.
bool parseProgramChange(const std::string& text, double* time, PluginHost::MidiMessage* message);
// NAME=VALUE with a value 0..1.
bool parseParamSetting(const std::string& text, std::pair<std::string, double>* setting);

// The program and the parameter values set before a plug-in plays.
struct Setup {
    int32_t program = 0;
    std::vector<std::pair<std::string, double>> params;
};
// Selects the program (effSetProgram) and sets the parameters after it;
// false with *error set for a program past the plug-in's programs or a
// parameter it does not have (then nothing is set).
bool applySetup(PluginHost& host, const Setup& setup, std::string* error);

// The parameter NAME names: an index 0..47 or a parameter name (any case); -1 for none.
int32_t parameterIndex(PluginHost& host, const std::string& name);

int64_t frameAt(double seconds, double rate);

// MIDI messages at sample frames; at the same frame note-offs come first,
// note-ons last.
class MidiTimeline {
public:
    MidiTimeline(const std::vector<Note>& notes, const std::vector<std::pair<double, PluginHost::MidiMessage>>& events,
                 double sampleRate);
    // The time of the last note end or event, in seconds (0 without any).
    double lastTime() const { return lastTime_; }
    // Sends the messages of the block [position, position + frames) not sent
    // yet as one event list, each with its offset in the block.
    void sendBlock(PluginHost& host, int64_t position, int32_t frames);

private:
    struct TimedMessage {
        int64_t frame;
        int32_t rank;
        PluginHost::MidiMessage message;
    };
    std::vector<TimedMessage> timeline_;
    size_t next_ = 0;
    double lastTime_ = 0.0;
};

}  // namespace hostoptions

#pragma once
// What the render, au render and editor commands share: the parsing of
// numbers, notes, MIDI controllers, program changes and parameter settings
// given on the command line, the walk over a command line, the options of an
// offline render, and the render job they describe.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "OfflineRender.h"
#include "PluginHost.h"
#include "WavFile.h"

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

// The parameter NAME names: an index 0..47 or a parameter name (any case); -1 for none.
int32_t parameterIndex(PluginHost& host, const std::string& name);

// True, with `help` printed to standard output, when --help or -h is among the arguments.
bool printHelpIfAsked(const std::vector<std::string>& args, const char* help);

// What an option handler made of an option: not one of its own, taken, or
// refused (the error says why).
enum class Taken { No, Yes, Refused };
using SwitchHandler = std::function<bool(const std::string& option)>;
using OptionHandler = std::function<Taken(const std::string& option, const std::string& value, std::string* error)>;

// Walks a command line: words that do not start with "--" are positional; an
// option `takeSwitch` takes stands alone; every other option takes the next
// word as its value and goes to `takeOption`. `hint` ends the messages that
// point to the help, e.g. "(see --help)". False with *error on the first
// option missing its value, unknown or refused.
bool walkArguments(const std::vector<std::string>& args, const std::string& hint, const SwitchHandler& takeSwitch,
                   const OptionHandler& takeOption, std::vector<std::string>* positional, std::string* error);

// What every command that plays the plug-in takes: --program N, --param
// NAME=VALUE (repeatable), --note NOTE:VEL:START:LEN (repeatable).
struct PlayOptions {
    int32_t program = 0;
    bool programGiven = false;
    std::vector<std::pair<std::string, double>> params;
    std::vector<Note> notes;
};
Taken takePlayOption(const std::string& option, const std::string& value, PlayOptions* o, std::string* error);

// The options of an offline render, as `render` and `au render` take them.
struct RenderOptions : PlayOptions {
    std::string input;
    std::vector<std::pair<double, PluginHost::MidiMessage>> events;  // controllers and program changes
    double rate = 0.0;  // 0: the default
    int32_t block = 512;
    double tempo = 120.0;
    double position = 0.0;  // song position at the start, quarter notes
    bool playing = true;
    bool timeInfo = true;
    bool tempoGiven = false, positionGiven = false;
    double length = -1.0;  // < 0: the default
};

// Walks a render's command line into *o; the command's own switches and
// options go to `ownSwitch` and `ownOption` (either may be empty). Then
// checks that the options go together.
bool parseRenderArguments(const std::vector<std::string>& args, const std::string& hint, const SwitchHandler& ownSwitch,
                          const OptionHandler& ownOption, RenderOptions* o, std::vector<std::string>* positional,
                          std::string* error);

// The signal an effect processes, read from --input, and the rate settled: the
// input's unless given (and then it must be the input's), else 44100 Hz. An
// instrument takes no --input. `what` names the plug-in in the messages
// ("plug-in", "unit"). Answers 0 when ready, else the exit status with *error.
int readRenderInput(bool takesInput, const std::string& what, RenderOptions* o, AudioData* input, std::string* error);

// Finds a parameter by name or index: -1 for none.
using ParameterLookup = std::function<int32_t(const std::string& name)>;

// The program, the parameter values and the notes into the job.
bool setPlayOptions(const PlayOptions& o, const ParameterLookup& parameterIndex, OfflineRender* job,
                    std::string* error);

// The whole render job: rate, block, what setPlayOptions sets, the controllers
// and program changes, the transport, the input and the length (given, else the
// input's, else the end of the last note or event plus 2 seconds).
bool fillRenderJob(const RenderOptions& o, const AudioData* input, const ParameterLookup& parameterIndex,
                   OfflineRender* job, std::string* error);

}  // namespace hostoptions

#pragma once
// What the render and editor commands share: the parsing of numbers, notes,
// MIDI controllers, program changes and parameter settings given on the
// command line, and the parameter a setting names.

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

// The parameter NAME names: an index 0..47 or a parameter name (any case); -1 for none.
int32_t parameterIndex(PluginHost& host, const std::string& name);

}  // namespace hostoptions

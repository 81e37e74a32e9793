#include "HostOptions.h"

#include <strings.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace hostoptions {

bool parseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end == nullptr || *end != 0 || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool parseInteger(const std::string& text, int32_t low, int32_t high, int32_t* value) {
    double v = 0.0;
    if (!parseNumber(text, &v) || v != std::floor(v) || v < low || v > high) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

namespace {

bool parseTime(const std::string& text, double* seconds) { return parseNumber(text, seconds) && *seconds >= 0.0; }

}  // namespace

bool parseNote(const std::string& text, Note* note) {
    const auto p = split(text, ':');
    return p.size() == 4 && parseInteger(p[0], 0, 127, &note->note) && parseInteger(p[1], 1, 127, &note->velocity) &&
           parseTime(p[2], &note->start) && parseNumber(p[3], &note->length) && note->length > 0.0;
}

bool parseController(const std::string& text, double* time, PluginHost::MidiMessage* message) {
    const auto p = split(text, ':');
    int32_t controller = 0, value = 0;
    if (p.size() != 3 || !parseTime(p[0], time) || !parseInteger(p[1], 0, 127, &controller) ||
        !parseInteger(p[2], 0, 127, &value))
        return false;
    *message = {0xB0, static_cast<uint8_t>(controller), static_cast<uint8_t>(value)};
    return true;
}

bool parseProgramChange(const std::string& text, double* time, PluginHost::MidiMessage* message) {
    const auto p = split(text, ':');
    int32_t program = 0;
    if (p.size() != 2 || !parseTime(p[0], time) || !parseInteger(p[1], 0, 127, &program)) return false;
    *message = {0xC0, static_cast<uint8_t>(program), 0};
    return true;
}

bool parseParamSetting(const std::string& text, std::pair<std::string, double>* setting) {
    const size_t eq = text.find('=');
    double value = 0.0;
    if (eq == std::string::npos || eq == 0 || !parseNumber(text.substr(eq + 1), &value) || value < 0.0 || value > 1.0)
        return false;
    *setting = {text.substr(0, eq), value};
    return true;
}

int32_t parameterIndex(PluginHost& host, const std::string& name) {
    const int32_t count = host.effect()->numParams;
    int32_t index = 0;
    if (parseInteger(name, 0, count - 1, &index)) return index;
    for (int32_t i = 0; i < count; ++i)
        if (strcasecmp(host.parameterName(i).c_str(), name.c_str()) == 0) return i;
    return -1;
}

}  // namespace hostoptions

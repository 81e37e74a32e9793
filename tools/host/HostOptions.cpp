#include "HostOptions.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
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

bool printHelpIfAsked(const std::vector<std::string>& args, const char* help) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(help, stdout);
            return true;
        }
    }
    return false;
}

bool walkArguments(const std::vector<std::string>& args, const std::string& hint, const SwitchHandler& takeSwitch,
                   const OptionHandler& takeOption, std::vector<std::string>* positional, std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
            positional->push_back(a);
            continue;
        }
        if (takeSwitch && takeSwitch(a)) continue;
        if (i + 1 >= args.size()) {
            *error = a + " needs a value " + hint;
            return false;
        }
        const std::string& v = args[++i];
        const Taken taken = takeOption ? takeOption(a, v, error) : Taken::No;
        if (taken == Taken::Refused) return false;
        if (taken == Taken::No) {
            *error = "unknown option " + a + " " + hint;
            return false;
        }
    }
    return true;
}

namespace {

Taken refuse(std::string* error, const std::string& message) {
    *error = message;
    return Taken::Refused;
}

}  // namespace

Taken takePlayOption(const std::string& a, const std::string& v, PlayOptions* o, std::string* error) {
    if (a == "--program") {
        if (!parseInteger(v, 0, 1 << 20, &o->program)) return refuse(error, "--program needs a program number");
        o->programGiven = true;
    } else if (a == "--param") {
        std::pair<std::string, double> setting;
        if (!parseParamSetting(v, &setting))
            return refuse(error, "--param needs NAME=VALUE with a value 0..1, not '" + v + "'");
        o->params.push_back(setting);
    } else if (a == "--note") {
        Note note{};
        if (!parseNote(v, &note)) return refuse(error, "--note needs NOTE:VELOCITY:START:LENGTH, not '" + v + "'");
        o->notes.push_back(note);
    } else {
        return Taken::No;
    }
    return Taken::Yes;
}

namespace {

bool takeRenderSwitch(const std::string& a, RenderOptions* o) {
    if (a == "--stopped") {
        o->playing = false;
        return true;
    }
    if (a == "--no-time-info") {
        o->timeInfo = false;
        return true;
    }
    return false;
}

Taken takeRenderOption(const std::string& a, const std::string& v, RenderOptions* o, std::string* error) {
    if (const Taken taken = takePlayOption(a, v, o, error); taken != Taken::No) return taken;
    if (a == "--input") {
        o->input = v;
    } else if (a == "--cc") {
        double time = 0.0;
        PluginHost::MidiMessage m{};
        if (!parseController(v, &time, &m)) return refuse(error, "--cc needs TIME:CONTROLLER:VALUE, not '" + v + "'");
        o->events.emplace_back(time, m);
    } else if (a == "--program-change") {
        double time = 0.0;
        PluginHost::MidiMessage m{};
        if (!parseProgramChange(v, &time, &m))
            return refuse(error, "--program-change needs TIME:PROGRAM, not '" + v + "'");
        o->events.emplace_back(time, m);
    } else if (a == "--rate") {
        if (!parseNumber(v, &o->rate) || o->rate < 8000.0 || o->rate > 384000.0)
            return refuse(error, "--rate needs a sample rate 8000..384000");
    } else if (a == "--block") {
        // At most the frames per slice the Audio Unit face takes here.
        if (!parseInteger(v, 1, 65536, &o->block)) return refuse(error, "--block needs a block size 1..65536");
    } else if (a == "--tempo") {
        if (!parseNumber(v, &o->tempo) || o->tempo < 1.0 || o->tempo > 999.0)
            return refuse(error, "--tempo needs a tempo 1..999");
        o->tempoGiven = true;
    } else if (a == "--position") {
        if (!parseNumber(v, &o->position) || std::fabs(o->position) > 1e7)
            return refuse(error, "--position needs a song position in quarter notes, -1e7..1e7");
        o->positionGiven = true;
    } else if (a == "--length") {
        if (!parseNumber(v, &o->length) || o->length <= 0.0 || o->length > 3600.0)
            return refuse(error, "--length needs a length in seconds, above 0 and at most 3600");
    } else {
        return Taken::No;
    }
    return Taken::Yes;
}

}  // namespace

bool parseRenderArguments(const std::vector<std::string>& args, const std::string& hint, const SwitchHandler& ownSwitch,
                          const OptionHandler& ownOption, RenderOptions* o, std::vector<std::string>* positional,
                          std::string* error) {
    const auto takeSwitch = [&](const std::string& a) { return takeRenderSwitch(a, o) || (ownSwitch && ownSwitch(a)); };
    const auto takeOption = [&](const std::string& a, const std::string& v, std::string* why) {
        const Taken taken = takeRenderOption(a, v, o, why);
        return taken == Taken::No && ownOption ? ownOption(a, v, why) : taken;
    };
    if (!walkArguments(args, hint, takeSwitch, takeOption, positional, error)) return false;
    if (!o->timeInfo && (o->tempoGiven || o->positionGiven || !o->playing)) {
        *error = "--no-time-info reports no tempo, position or transport state " + hint;
        return false;
    }
    return true;
}

int readRenderInput(bool takesInput, const std::string& what, RenderOptions* o, AudioData* input, std::string* error) {
    if (takesInput) {
        if (o->input.empty()) {
            *error = "this " + what + " is an effect: give the signal with --input FILE.wav";
            return 2;
        }
        if (!readWav(o->input, input, error)) return 1;
        if (o->rate == 0.0) o->rate = input->sampleRate;
        if (static_cast<int32_t>(o->rate) != input->sampleRate || o->rate != std::floor(o->rate)) {
            *error = "the input runs at " + std::to_string(input->sampleRate) +
                     " Hz; give that --rate (nothing is resampled)";
            return 2;
        }
    } else if (!o->input.empty()) {
        *error = "this " + what + " is an instrument and takes no --input";
        return 2;
    }
    if (o->rate == 0.0) o->rate = 44100.0;
    return 0;
}

bool setPlayOptions(const PlayOptions& o, const ParameterLookup& parameterIndex, OfflineRender* job,
                    std::string* error) {
    job->program = o.program;
    for (const auto& [name, value] : o.params) {
        const int32_t index = parameterIndex(name);
        if (index < 0) {
            *error = "no parameter named '" + name + "'";
            return false;
        }
        job->parameters.emplace_back(index, static_cast<float>(value));
    }
    for (const Note& n : o.notes) job->addNote(n.note, n.velocity, n.start, n.length);
    return true;
}

bool fillRenderJob(const RenderOptions& o, const AudioData* input, const ParameterLookup& parameterIndex,
                   OfflineRender* job, std::string* error) {
    job->sampleRate = o.rate;
    job->blockSize = o.block;
    if (!setPlayOptions(o, parameterIndex, job, error)) return false;
    double lastTime = 0.0;
    for (const Note& n : o.notes) lastTime = std::max(lastTime, n.start + n.length);
    for (const auto& [time, message] : o.events) {
        job->addControl(time, message);
        lastTime = std::max(lastTime, time);
    }
    if (!o.timeInfo)
        job->transport = OfflineRender::Transport::NoTimeInfo;
    else if (!o.playing)
        job->transport = OfflineRender::Transport::Stopped;
    job->tempo = o.tempo;
    job->position = o.position;
    job->input = input;

    if (o.length > 0.0)
        job->frames = job->frameAt(o.length);
    else if (input != nullptr)
        job->frames = input->frames();
    else
        job->frames = job->frameAt(lastTime + 2.0);
    if (job->frames <= 0) {
        *error = "nothing to render: the length is 0 samples";
        return false;
    }
    return true;
}

}  // namespace hostoptions

// cordane-host render PLUGIN OUTPUT [options]: renders a plug-in offline as a
// host would play it. The instrument plays notes, controllers and program
// changes given on the command line; the effect processes a WAV file (and takes
// the same MIDI). Blocks of a fixed size are sent with the MIDI events that
// fall inside them; the host's transport (tempo, song position, playing or
// stopped, or no time record at all) is reported through the time record,
// updated after every block. The result is written as a stereo 32-bit float
// WAV file.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Commands.h"
#include "HostOptions.h"
#include "OfflineRender.h"
#include "PluginHost.h"
#include "WavFile.h"

namespace {

constexpr char kHelp[] =
    "usage: cordane-host render PLUGIN.so OUTPUT.wav [options]\n"
    "\n"
    "Renders the plug-in offline into a stereo 32-bit float WAV file. The instrument\n"
    "(Cordane3.so) plays the notes given with --note; the effect (Cordane3FX.so)\n"
    "processes the WAV file given with --input. Both take controllers and program\n"
    "changes at given times. Times and lengths are in seconds.\n"
    "\n"
    "options:\n"
    "  --input FILE.wav         signal to process (effect; required there). A mono file\n"
    "                           feeds both inputs; of more channels the first two are used.\n"
    "  --program N              program selected before rendering (default 0)\n"
    "  --param NAME=VALUE       parameter value 0..1 set after the program; NAME is a\n"
    "                           parameter name (e.g. Cutoff) or its index 0..47. Repeatable.\n"
    "  --note NOTE:VEL:START:LEN  a MIDI note 0..127 with velocity 1..127, starting at\n"
    "                           START and lasting LEN seconds. Repeatable.\n"
    "  --cc TIME:CC:VALUE       controller CC 0..127 set to VALUE 0..127 at TIME. Repeatable.\n"
    "  --program-change TIME:P  MIDI program change to P 0..127 at TIME. Repeatable.\n"
    "  --rate HZ                sample rate, 8000..384000 (default 44100, or the input's)\n"
    "  --block N                host block size, 1..65536 samples (default 512)\n"
    "  --tempo BPM              host tempo, 1..999 (default 120), reported with the\n"
    "                           song position in the host's time record\n"
    "  --position PPQ           song position at the start in quarter notes, -1e7..1e7\n"
    "                           (default 0); while the transport plays it advances with\n"
    "                           the rendered samples at the tempo, block by block\n"
    "  --stopped                the transport stands still: the position stays where it\n"
    "                           starts (the effect edition then injects no modulation\n"
    "                           into its input)\n"
    "  --no-time-info           the host gives no time record: the plug-in runs at 120\n"
    "                           BPM from position 0, as if playing. Not together with\n"
    "                           --tempo, --position or --stopped\n"
    "  --length SECONDS         length of the output (default: the input's length, or\n"
    "                           the end of the last note or event plus 2 seconds)\n"
    "  --help                   this text\n"
    "\n"
    "examples:\n"
    "  cordane-host render Cordane3.so demo.wav --note 48:100:0:3 --note 55:100:0:3 --length 5\n"
    "  cordane-host render Cordane3FX.so out.wav --input in.wav --program 19 --param DryWet=0.5\n"
    "  cordane-host render Cordane3FX.so out.wav --input in.wav --tempo 96 --position 16 --stopped\n";

using namespace hostoptions;

struct Options {
    std::string plugin, output, input;
    int32_t program = 0;
    std::vector<std::pair<std::string, double>> params;
    std::vector<Note> notes;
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

bool fail(const std::string& message) {
    std::fprintf(stderr, "cordane-host render: %s\n", message.c_str());
    return false;
}

int failWith(int status, const std::string& message) {
    fail(message);
    return status;
}

bool parseArguments(const Arguments& args, Options* o) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
            positional.push_back(a);
            continue;
        }
        // Switches without a value.
        if (a == "--stopped") {
            o->playing = false;
            continue;
        }
        if (a == "--no-time-info") {
            o->timeInfo = false;
            continue;
        }
        if (i + 1 >= args.size()) return fail(a + " needs a value (see --help)");
        const std::string& v = args[++i];
        if (a == "--input") {
            o->input = v;
        } else if (a == "--program") {
            if (!parseInteger(v, 0, 1 << 20, &o->program)) return fail("--program needs a program number");
        } else if (a == "--param") {
            std::pair<std::string, double> setting;
            if (!parseParamSetting(v, &setting))
                return fail("--param needs NAME=VALUE with a value 0..1, not '" + v + "'");
            o->params.push_back(setting);
        } else if (a == "--note") {
            Note note{};
            if (!parseNote(v, &note)) return fail("--note needs NOTE:VELOCITY:START:LENGTH, not '" + v + "'");
            o->notes.push_back(note);
        } else if (a == "--cc") {
            double time = 0.0;
            PluginHost::MidiMessage m{};
            if (!parseController(v, &time, &m)) return fail("--cc needs TIME:CONTROLLER:VALUE, not '" + v + "'");
            o->events.emplace_back(time, m);
        } else if (a == "--program-change") {
            double time = 0.0;
            PluginHost::MidiMessage m{};
            if (!parseProgramChange(v, &time, &m)) return fail("--program-change needs TIME:PROGRAM, not '" + v + "'");
            o->events.emplace_back(time, m);
        } else if (a == "--rate") {
            if (!parseNumber(v, &o->rate) || o->rate < 8000.0 || o->rate > 384000.0)
                return fail("--rate needs a sample rate 8000..384000");
        } else if (a == "--block") {
            if (!parseInteger(v, 1, 65536, &o->block)) return fail("--block needs a block size 1..65536");
        } else if (a == "--tempo") {
            if (!parseNumber(v, &o->tempo) || o->tempo < 1.0 || o->tempo > 999.0)
                return fail("--tempo needs a tempo 1..999");
            o->tempoGiven = true;
        } else if (a == "--position") {
            if (!parseNumber(v, &o->position) || std::fabs(o->position) > 1e7)
                return fail("--position needs a song position in quarter notes, -1e7..1e7");
            o->positionGiven = true;
        } else if (a == "--length") {
            if (!parseNumber(v, &o->length) || o->length <= 0.0 || o->length > 3600.0)
                return fail("--length needs a length in seconds, above 0 and at most 3600");
        } else {
            return fail("unknown option " + a + " (see --help)");
        }
    }
    if (!o->timeInfo && (o->tempoGiven || o->positionGiven || !o->playing))
        return fail("--no-time-info reports no tempo, position or transport state (see --help)");
    if (positional.size() != 2) return fail("needs PLUGIN.so and OUTPUT.wav (see --help)");
    o->plugin = positional[0];
    o->output = positional[1];
    return true;
}

}  // namespace

int renderCommand(const Arguments& args) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
    }
    Options o;
    if (!parseArguments(args, &o)) return 2;

    std::string error;
    auto host = PluginHost::load(o.plugin, &error);
    if (!host) return failWith(1, error);
    AEffect* effect = host->effect();
    const bool takesInput = effect->numInputs > 0;

    AudioData input;
    if (takesInput) {
        if (o.input.empty()) return failWith(2, "this plug-in is an effect: give the signal with --input FILE.wav");
        if (!readWav(o.input, &input, &error)) return failWith(1, error);
        if (o.rate == 0.0) o.rate = input.sampleRate;
        if (static_cast<int32_t>(o.rate) != input.sampleRate || o.rate != std::floor(o.rate))
            return failWith(2, "the input runs at " + std::to_string(input.sampleRate) +
                                   " Hz; give that --rate (nothing is resampled)");
    } else if (!o.input.empty()) {
        return failWith(2, "this plug-in is an instrument and takes no --input");
    }
    if (o.rate == 0.0) o.rate = 44100.0;
    if (o.program >= effect->numPrograms)
        return failWith(2, "--program must lie in 0.." + std::to_string(effect->numPrograms - 1));

    OfflineRender job;
    job.sampleRate = o.rate;
    job.blockSize = o.block;
    job.program = o.program;
    for (const auto& [name, value] : o.params) {
        const int32_t index = parameterIndex(*host, name);
        if (index < 0) return failWith(2, "no parameter named '" + name + "'");
        job.parameters.emplace_back(index, static_cast<float>(value));
    }
    double lastTime = 0.0;
    for (const Note& n : o.notes) {
        job.addNote(n.note, n.velocity, n.start, n.length);
        lastTime = std::max(lastTime, n.start + n.length);
    }
    for (const auto& [time, message] : o.events) {
        job.addControl(time, message);
        lastTime = std::max(lastTime, time);
    }
    if (!o.timeInfo)
        job.transport = OfflineRender::Transport::NoTimeInfo;
    else if (!o.playing)
        job.transport = OfflineRender::Transport::Stopped;
    job.tempo = o.tempo;
    job.position = o.position;
    if (takesInput) job.input = &input;

    if (o.length > 0.0)
        job.frames = job.frameAt(o.length);
    else if (takesInput)
        job.frames = input.frames();
    else
        job.frames = job.frameAt(lastTime + 2.0);
    if (job.frames <= 0) return failWith(2, "nothing to render: the length is 0 samples");

    const RenderedAudio rendered = renderOffline(*host, job);
    const AudioData& result = rendered.audio;
    const double peak = rendered.peak;
    const bool finite = rendered.finite;

    if (!writeWav(o.output, result, &error)) return failWith(1, error);
    std::printf("%s: %lld frames, 2 channels, %d Hz, peak %.4f\n", o.output.c_str(),
                static_cast<long long>(result.frames()), result.sampleRate, peak);
    if (!finite) return failWith(1, "the output holds samples that are not finite");
    return 0;
}

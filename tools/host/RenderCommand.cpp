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

struct Options : RenderOptions {
    std::string plugin, output;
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
    std::string error;
    if (!parseRenderArguments(args, "(see --help)", nullptr, nullptr, o, &positional, &error)) return fail(error);
    if (positional.size() != 2) return fail("needs PLUGIN.so and OUTPUT.wav (see --help)");
    o->plugin = positional[0];
    o->output = positional[1];
    return true;
}

}  // namespace

int renderCommand(const Arguments& args) {
    if (printHelpIfAsked(args, kHelp)) return 0;
    Options o;
    if (!parseArguments(args, &o)) return 2;

    std::string error;
    auto host = PluginHost::load(o.plugin, &error);
    if (!host) return failWith(1, error);
    AEffect* effect = host->effect();
    const bool takesInput = effect->numInputs > 0;

    AudioData input;
    if (const int status = readRenderInput(takesInput, "plug-in", &o, &input, &error); status != 0)
        return failWith(status, error);
    if (o.program >= effect->numPrograms)
        return failWith(2, "--program must lie in 0.." + std::to_string(effect->numPrograms - 1));

    OfflineRender job;
    const auto lookup = [&](const std::string& name) { return parameterIndex(*host, name); };
    if (!fillRenderJob(o, takesInput ? &input : nullptr, lookup, &job, &error)) return failWith(2, error);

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

// cordane-host render-all PLUGIN FOLDER [options]: renders every factory
// program of a plug-in, each from a fresh instance, into one WAV file per
// program, with the audition material of tools/audition: the instrument plays
// its phrase of a chord over a bass line, the effect processes the drum loop
// that the tool makes itself; the host's transport plays at the audition tempo
// from the song's start. An index of the files (programs.tsv: number, name,
// file) goes beside them for the contact sheet.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Audition.h"
#include "Commands.h"
#include "OfflineRender.h"
#include "PluginHost.h"
#include "WavFile.h"

namespace {

constexpr char kHelp[] =
    "usage: cordane-host render-all PLUGIN.so FOLDER [options]\n"
    "\n"
    "Renders every program of the plug-in into FOLDER (created when missing), one\n"
    "32-bit float WAV file per program named NNN-name.wav, and writes the index\n"
    "FOLDER/programs.tsv (number, name, file). The instrument plays a two-bar\n"
    "phrase, a chord over a bass line; the effect processes a two-bar drum loop\n"
    "(kick, snare, hats, a sustained chord) made by the tool. Both run with the\n"
    "host's transport playing at 120 BPM from the song's start, and a second of\n"
    "silence follows the phrase.\n"
    "\n"
    "options:\n"
    "  --programs FIRST[-LAST]  only these programs (default: all)\n"
    "  --rate HZ                sample rate, 8000..384000 (default 44100)\n"
    "  --block N                host block size, 1..65536 samples (default 512)\n"
    "  --length SECONDS         length of each file (default 5)\n"
    "  --help                   this text\n"
    "\n"
    "example:\n"
    "  cordane-host render-all Cordane3.so factory/instrument\n";

int fail(int status, const std::string& message) {
    std::fprintf(stderr, "cordane-host render-all: %s\n", message.c_str());
    return status;
}

bool parseNumber(const std::string& text, double low, double high, double* value) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != 0 || !std::isfinite(v) || v < low || v > high) return false;
    *value = v;
    return true;
}

bool parseRange(const std::string& text, int32_t* first, int32_t* last) {
    const size_t dash = text.find('-');
    double a = 0.0, b = 0.0;
    if (!parseNumber(text.substr(0, dash), 0, 1e6, &a)) return false;
    b = a;
    if (dash != std::string::npos && !parseNumber(text.substr(dash + 1), 0, 1e6, &b)) return false;
    if (a != std::floor(a) || b != std::floor(b) || b < a) return false;
    *first = static_cast<int32_t>(a);
    *last = static_cast<int32_t>(b);
    return true;
}

// A file name from a program's number and name: letters, digits, '-' and '_'
// are kept, everything else becomes '_'.
std::string fileNameFor(int32_t program, const std::string& name) {
    char number[16];
    std::snprintf(number, sizeof number, "%03d-", program);
    std::string file = number;
    for (const char c : name) {
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        file += keep ? c : '_';
    }
    return file + ".wav";
}

AudioData interleaved(const audition::Stereo& signal, int32_t sampleRate) {
    AudioData data;
    data.sampleRate = sampleRate;
    data.channels = 2;
    data.samples.resize(signal.left.size() * 2);
    for (size_t i = 0; i < signal.left.size(); ++i) {
        data.samples[2 * i] = signal.left[i];
        data.samples[2 * i + 1] = signal.right[i];
    }
    return data;
}

}  // namespace

int renderAllCommand(const Arguments& args) {
    std::vector<std::string> positional;
    double rate = 44100.0, block = 512.0, length = audition::kLengthSeconds;
    int32_t first = 0, last = -1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (a.compare(0, 2, "--") != 0) {
            positional.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) return fail(2, a + " needs a value (see --help)");
        const std::string& v = args[++i];
        if (a == "--programs") {
            if (!parseRange(v, &first, &last)) return fail(2, "--programs needs FIRST or FIRST-LAST");
        } else if (a == "--rate") {
            if (!parseNumber(v, 8000.0, 384000.0, &rate) || rate != std::floor(rate))
                return fail(2, "--rate needs a whole sample rate 8000..384000");
        } else if (a == "--block") {
            if (!parseNumber(v, 1.0, 65536.0, &block) || block != std::floor(block))
                return fail(2, "--block needs a block size 1..65536");
        } else if (a == "--length") {
            if (!parseNumber(v, 0.01, 3600.0, &length)) return fail(2, "--length needs a length 0.01..3600 seconds");
        } else {
            return fail(2, "unknown option " + a + " (see --help)");
        }
    }
    if (positional.size() != 2) return fail(2, "needs PLUGIN.so and FOLDER (see --help)");
    const std::string& plugin = positional[0];
    const std::filesystem::path folder = positional[1];

    std::string error;
    auto probe = PluginHost::load(plugin, &error);
    if (!probe) return fail(1, error);
    const int32_t count = probe->effect()->numPrograms;
    const bool instrument = probe->effect()->numInputs == 0;
    probe.reset();
    if (last < 0 || last >= count) last = count - 1;
    if (first > last) return fail(2, "--programs lies outside 0.." + std::to_string(count - 1));

    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) return fail(1, folder.string() + ": " + made.message());

    OfflineRender job;
    job.sampleRate = rate;
    job.blockSize = static_cast<int32_t>(block);
    job.tempo = audition::kTempo;
    job.frames = job.frameAt(length);
    AudioData input;
    if (instrument) {
        for (const audition::Note& n : audition::instrumentPhrase()) job.addNote(n.note, n.velocity, n.start, n.length);
    } else {
        input = interleaved(audition::drumLoop(rate, job.frames), static_cast<int32_t>(rate));
        job.input = &input;
    }

    std::ofstream index(folder / "programs.tsv", std::ios::trunc);
    if (!index) return fail(1, (folder / "programs.tsv").string() + ": cannot be written");
    int status = 0;
    for (int32_t p = first; p <= last; ++p) {
        auto host = PluginHost::load(plugin, &error);
        if (!host) return fail(1, error);
        const std::string name = host->programNameIndexed(p);
        job.program = p;
        const RenderedAudio rendered = renderOffline(*host, job);
        const std::string file = fileNameFor(p, name);
        if (!writeWav((folder / file).string(), rendered.audio, &error)) return fail(1, error);
        index << p << '\t' << name << '\t' << file << '\n';
        std::printf("%3d %-24s peak %.4f%s\n", p, name.c_str(), rendered.peak, rendered.finite ? "" : "  NOT FINITE");
        if (!rendered.finite) status = 1;
    }
    return status;
}

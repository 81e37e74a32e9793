// cordane-host au info|render PLUGIN ...: the plug-in's Audio Unit face, as a
// Component Manager host drives it, through the simulated host of tests/auhost:
// the component found through the registration beside the shared object and
// called only through its entries and their selectors. `au render` takes the
// options of `render` (same meanings, same defaults), so that both faces can
// be heard side by side, and adds the class-info state in and out of files
// and the Carbon view with its idle timer.

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "AuHost.h"
#include "Commands.h"
#include "HostOptions.h"
#include "OfflineRender.h"
#include "WavFile.h"
#include "platform/corefoundation/CoreFoundation.h"

namespace {

using namespace hostoptions;

// Drives a plug-in through its Audio Unit entries, either to print what the unit reports or to
// play it offline into a WAV file. Both paths load the module, then open its unit, and stop with
// exit status 1 if either step fails. Rendering goes on to read the input, fill the job, prepare
// the unit, restore a saved state, select the program, open the view and play the blocks, in that
// order. The unit keeps its state between these steps, so a later one overrides an earlier one:
// the program replaces the restored state's choice, and single parameter values are set last, on
// top of both.
constexpr char kHelp[] =
    "usage: cordane-host au info PLUGIN.so\n"
    "       cordane-host au render PLUGIN.so OUTPUT.wav [options]\n"
    "\n"
    "The plug-in's Audio Unit face, driven as a Component Manager host drives it:\n"
    "the unit is found through the registration beside the shared object\n"
    "(PLUGIN.plist) and reached only through its component entries. No Audio Unit\n"
    "host exists on Linux; this is the way to see the face work.\n"
    "\n"
    "info lists the registered components, the unit's buses, parameters with\n"
    "their value texts, its view and its saved state.\n"
    "\n"
    "render plays the unit offline into a stereo 32-bit float WAV file. It takes\n"
    "every option of `cordane-host render` with the same meaning (see render --help):\n"
    "--input, --program, --param, --note, --cc, --program-change, --rate, --block,\n"
    "--tempo, --position, --stopped, --no-time-info, --length. The host reports its\n"
    "tempo, position and transport through the Audio Unit host callbacks; the\n"
    "program is selected as a host restoring a document does (the saved state with\n"
    "that current program). With --no-time-info there are no host callbacks: the\n"
    "unit then runs at 120 BPM from beat 0 with the transport stopped (the VST\n"
    "face without a time record counts as playing).\n"
    "\n"
    "more options:\n"
    "  --state-in FILE          restore this class-info state (an XML property list)\n"
    "                           first; --program then applies only when given\n"
    "  --state-out FILE         save the class-info state after rendering\n"
    "  --view                   open the unit's Carbon view (offscreen) and run the\n"
    "                           host's event loop for the rendered time, so that its\n"
    "                           50 ms timer drives the editor's idle\n"
    "\n"
    "examples:\n"
    "  cordane-host au info Cordane3.so\n"
    "  cordane-host au render Cordane3.so out.wav --note 48:100:0:2 --length 3 --view\n"
    "  cordane-host au render Cordane3FX.so out.wav --input in.wav --program 19 --state-out song.plist\n";

// Adds what only the au face takes; the shared parser fills the RenderOptions part of the same
// object. An empty stateIn or stateOut means that the option was not given, which is how render()
// tests them.
struct Options : RenderOptions {
    std::string plugin, output, stateIn, stateOut;
    bool view = false;
};

// The constant false result lets a bool function report and leave in one statement, `return
// fail(...)`.
bool fail(const std::string& message) {
    std::fprintf(stderr, "cordane-host au: %s\n", message.c_str());
    return false;
}

// Same idea for the functions that return an exit status: 2 for arguments that cannot be used, 1
// for work that failed.
int failWith(int status, const std::string& message) {
    fail(message);
    return status;
}

// The shared render parser walks the arguments and is handed two callbacks for the options that
// exist only here. They write straight into *o, so after a false return *o may be partly filled
// and must not be used.
bool parseArguments(const std::vector<std::string>& args, Options* o) {
    const auto ownSwitch = [&](const std::string& a) {
        if (a != "--view") return false;
        o->view = true;
        return true;
    };
    // Taken::No tells the parser that the option is not one of these two. Neither file name is
    // checked here, so the error string stays unused; a bad path shows up only when the state is
    // read or written.
    const auto ownOption = [&](const std::string& a, const std::string& v, std::string*) {
        if (a == "--state-in")
            o->stateIn = v;
        else if (a == "--state-out")
            o->stateOut = v;
        else
            return Taken::No;
        return Taken::Yes;
    };
    std::vector<std::string> positional;
    std::string error;
    if (!parseRenderArguments(args, "(see au --help)", ownSwitch, ownOption, o, &positional, &error))
        return fail(error);
    if (positional.size() != 2) return fail("render needs PLUGIN.so and OUTPUT.wav (see au --help)");
    o->plugin = positional[0];
    o->output = positional[1];
    return true;
}

// Reports the load error itself, so a caller that gets null only has to return its status.
std::unique_ptr<auhost::PluginModule> loadModule(const std::string& path) {
    std::string error;
    auto module = auhost::PluginModule::load(path, &error);
    if (!module) fail(error);
    return module;
}

// The module must outlive the returned unit, whose code it holds. Both callers declare the module
// first, and locals are destroyed in reverse order. A null result has already been reported.
std::unique_ptr<auhost::HostedUnit> openUnit(auhost::PluginModule& module) {
    std::string error;
    if (module.unit() == nullptr) {
        fail(module.path() + " registers no Audio Unit");
        return nullptr;
    }
    auto unit = auhost::HostedUnit::open(module.unit(), &error);
    if (!unit) fail(error);
    return unit;
}

// A number from 0 to count - 1 is taken as an index before any name is compared: with 48
// parameters "7" is parameter 7, while "48" is looked up as a name. Names match regardless of
// case, the first match wins, and -1 means that there is none.
int32_t parameterIndex(auhost::HostedUnit& unit, const std::string& name) {
    const auto count = static_cast<int32_t>(unit.parameterCount());
    int32_t index = 0;
    if (parseInteger(name, 0, count - 1, &index)) return index;
    for (int32_t i = 0; i < count; ++i)
        if (strcasecmp(unit.parameterName(static_cast<AudioUnitParameterID>(i)).c_str(), name.c_str()) == 0) return i;
    return -1;
}

std::string cfText(CFStringRef s) {
    // Room for 255 bytes of UTF-8 and the terminator; a string that does not fit makes the
    // conversion fail and comes back as empty text.
    char text[256] = {};
    return CFStringGetCString(s, text, sizeof text, kCFStringEncodingUTF8) ? text : "";
}

// Prints as it goes, so the component list is already out when opening the unit fails. After that
// point a missing view or saved state no longer changes the exit status, which stays 0.
int info(const std::vector<std::string>& args) {
    if (args.size() != 1) return failWith(2, "info needs PLUGIN.so (see au --help)");
    auto module = loadModule(args[0]);
    if (!module) return 1;
    std::printf("%s\n  components (from its registration):\n", module->path().c_str());
    for (const auto& e : module->entries())
        std::printf("    %s %s %s  %-28s %s\n", auhost::fourCharText(e.description.componentType).c_str(),
                    auhost::fourCharText(e.description.componentSubType).c_str(),
                    auhost::fourCharText(e.description.componentManufacturer).c_str(), e.name.c_str(), e.entry.c_str());
    auto unit = openUnit(*module);
    if (!unit) return 1;
    AudioUnit au = unit->unit();
    const OSStatus version = GetComponentVersion(au);
    // The version packs the major number into the upper 16 bits and the minor and the patch number
    // into one byte each: 0x00010203 prints as 1.2.3.
    std::printf("  version              %d.%d.%d\n", (version >> 16) & 0xFFFF, (version >> 8) & 0xFF, version & 0xFF);
    // The results of the following get calls are not checked. The variables start at zero so that
    // a property the unit leaves unwritten prints as 0 and not as an undefined value.
    UInt32 inputs = 0, outputs = 0, instruments = 0;
    unit->get(kAudioUnitProperty_ElementCount, kAudioUnitScope_Input, 0, &inputs);
    unit->get(kAudioUnitProperty_ElementCount, kAudioUnitScope_Output, 0, &outputs);
    unit->get(kMusicDeviceProperty_InstrumentCount, kAudioUnitScope_Global, 0, &instruments);
    AUChannelInfo channels{};
    unit->get(kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global, 0, &channels);
    std::printf("  buses                %u in, %u out; channels %d in, %d out\n", inputs, outputs, channels.inChannels,
                channels.outChannels);
    std::printf("  instrument count     %u\n", instruments);
    Float64 latency = 0;
    unit->get(kAudioUnitProperty_Latency, kAudioUnitScope_Global, 0, &latency);
    std::printf("  latency              %g s\n", latency);
    ComponentDescription view{};
    if (unit->get(kAudioUnitProperty_GetUIComponentList, kAudioUnitScope_Global, 0, &view) == noErr)
        std::printf("  view                 %s %s %s\n", auhost::fourCharText(view.componentType).c_str(),
                    auhost::fourCharText(view.componentSubType).c_str(),
                    auhost::fourCharText(view.componentManufacturer).c_str());

    std::printf("  parameters (global scope):\n");
    for (UInt32 i = 0; i < unit->parameterCount(); ++i)
        std::printf("    %2u  %-16s %-12s %.4f\n", i, unit->parameterName(i).c_str(),
                    unit->valueText(i, nullptr).c_str(), static_cast<double>(unit->parameter(i)));

    OSStatus result = noErr;
    CFPropertyListRef state = unit->saveState(&result);
    if (state != nullptr) {
        const auto d = static_cast<CFDictionaryRef>(state);
        const auto blob = static_cast<CFDataRef>(CFDictionaryGetValue(d, CFSTR("data")));
        int32_t programs = 0;
        // The saved data begins with the program count as a 32-bit integer in the machine's byte
        // order. It is copied out because the byte pointer need not be aligned for an int32_t;
        // data shorter than four bytes leaves the count at 0.
        if (CFDataGetLength(blob) >= 4) std::memcpy(&programs, CFDataGetBytePtr(blob), sizeof programs);
        std::printf("  saved state          \"%s\", %d programs, %ld bytes\n",
                    cfText(static_cast<CFStringRef>(CFDictionaryGetValue(d, CFSTR("name")))).c_str(), programs,
                    static_cast<long>(CFDataGetLength(blob)));
        // Releases the dictionary, which this function owns. The data and the name were only
        // borrowed from it through CFDictionaryGetValue, so they are not released separately and
        // must not be used after this.
        CFRelease(state);
    }

    if (module->view() != nullptr) {
        OSStatus created = noErr;
        auto hosted = auhost::HostedView::open(module->view(), au, Float32Point{0, 0}, &created);
        if (hosted && created == noErr) {
            HIRect pane{};
            HIViewGetFrame(hosted->pane(), &pane);
            // Counted before the loop runs, so the number shows the timers that opening the view
            // installed.
            const int32_t timers = CarbonEventLoopTimerCount(auhost::eventLoop());
            // At the 50 ms period named in the help, 0.2 seconds leaves time for about four idle
            // calls.
            hosted->runEventLoop(0.2);
            std::printf("  carbon view          %g x %g pixels, %d idle timer%s\n", pane.size.width, pane.size.height,
                        timers, timers == 1 ? "" : "s");
        } else {
            std::printf("  carbon view          not created (%d)\n", created);
        }
    }
    return 0;
}

// Plays the job on a prepared unit, its program selected, as `render` plays it
// on the VST face: the parameters, the transport, the input, then the blocks
// with their MIDI; with a view, the host's event loop runs for each block's time.
bool renderOnUnit(auhost::HostedUnit& unit, const OfflineRender& job, auhost::HostedView* view, RenderedAudio* out) {
    // The job is const, so a copy is sorted. Events on the same frame go by rank, lower first, and
    // the stable sort keeps the given order where the rank is equal too.
    std::vector<TimedMidi> timeline = job.midi;
    std::stable_sort(timeline.begin(), timeline.end(), [](const TimedMidi& a, const TimedMidi& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.rank < b.rank;
    });
    // Set after the caller has restored the state and selected the program, since either would
    // overwrite these values.
    for (const auto& [index, value] : job.parameters)
        unit.setParameter(static_cast<AudioUnitParameterID>(index), value);
    if (job.transport == OfflineRender::Transport::NoTimeInfo)
        unit.clearHostCallbacks();
    else
        unit.setTransport(auhost::Transport{job.tempo, job.position, job.transport == OfflineRender::Transport::Playing,
                                            job.sampleRate});
    if (job.input != nullptr) {
        const AudioData& in = *job.input;
        std::vector<float> left(static_cast<size_t>(in.frames())), right(left.size());
        const auto channels = static_cast<size_t>(in.channels);
        // Splits interleaved frames into two channels: in a stereo file frame 3 comes from samples
        // 6 and 7. A mono input feeds both sides, and channels past the second are ignored.
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = in.samples[i * channels];
            right[i] = channels > 1 ? in.samples[i * channels + 1] : left[i];
        }
        unit.setInput(std::move(left), std::move(right));
    }

    const auto block = static_cast<size_t>(job.blockSize);
    std::vector<float> l(block), r(block);
    out->audio.sampleRate = static_cast<int32_t>(job.sampleRate);
    out->audio.channels = 2;
    // The clamp keeps a negative length from turning into a huge size_t. With no frames the loop
    // below never runs and the result is empty but successful.
    out->audio.samples.reserve(static_cast<size_t>(std::max<int64_t>(job.frames, 0)) * 2);
    size_t next = 0;
    for (int64_t position = 0; position < job.frames; position += job.blockSize) {
        // The last block may be shorter: 1000 frames in blocks of 512 give 512 and then 488.
        const auto n = static_cast<int32_t>(std::min<int64_t>(job.blockSize, job.frames - position));
        // The index `next` lives outside the block loop, so each event is sent once, in the block
        // that contains its frame. Events at or past the end of the job are never sent.
        for (; next < timeline.size() && timeline[next].frame < position + n; ++next) {
            const PluginHost::MidiMessage& m = timeline[next].message;
            // Offsets count from the start of the block: an event at frame 600 in the block
            // starting at 512 gets 88. An event before frame 0 is moved to the start of the first
            // block.
            const auto offset = static_cast<UInt32>(std::max<int64_t>(0, timeline[next].frame - position));
            unit.midi(m.status, m.data1, m.data2, offset);
        }
        // The block's MIDI has to be sent before this call, because its offsets refer to the block
        // rendered here.
        const OSStatus result = unit.render(static_cast<UInt32>(n), l.data(), r.data());
        if (result != noErr) return fail("render failed (" + std::to_string(result) + ")");
        // Keeps the event loop in step with the audio: 512 frames at 44100 Hz run it for about
        // 11.6 ms, so a 50 ms timer comes due roughly every fourth or fifth block.
        if (view != nullptr) view->runEventLoop(static_cast<double>(n) / job.sampleRate);
        for (int32_t i = 0; i < n; ++i) {
            for (const float v : {l[static_cast<size_t>(i)], r[static_cast<size_t>(i)]}) {
                // Checked apart from the peak, because a NaN compares false in std::max and would
                // leave the peak unchanged. The sample is stored all the same.
                if (!std::isfinite(v)) out->finite = false;
                out->peak = std::max(out->peak, static_cast<double>(std::fabs(v)));
                out->audio.samples.push_back(v);
            }
        }
    }
    return true;
}

// The view is declared after the unit and the unit after the module, so they are destroyed in the
// order view, unit, module, each before what it depends on.
int render(const std::vector<std::string>& args) {
    Options o;
    if (!parseArguments(args, &o)) return 2;
    auto module = loadModule(o.plugin);
    if (!module) return 1;
    auto unit = openUnit(*module);
    if (!unit) return 1;
    const bool takesInput = unit->hasInput();
    std::string error;

    AudioData input;
    if (const int status = readRenderInput(takesInput, "unit", &o, &input, &error); status != 0)
        return failWith(status, error);

    // The job is given the address of `input`, which therefore has to stay alive until
    // renderOnUnit returns.
    OfflineRender job;
    const auto lookup = [&](const std::string& name) { return parameterIndex(*unit, name); };
    if (!fillRenderJob(o, takesInput ? &input : nullptr, lookup, &job, &error)) return failWith(2, error);

    const OSStatus prepared = unit->prepare(o.rate, static_cast<UInt32>(o.block));
    if (prepared != noErr) return failWith(1, "the unit refused the formats (" + std::to_string(prepared) + ")");
    if (!o.stateIn.empty() && !unit->readState(o.stateIn, &error)) return failWith(1, error);
    // Without --state-in the program is always selected, the default one included. With it, only
    // an explicit --program replaces the current program that the state has just restored.
    if ((o.stateIn.empty() || o.programGiven) && unit->selectProgram(o.program) != noErr)
        return failWith(2, "--program " + std::to_string(o.program) + ": the unit has no such program");
    std::unique_ptr<auhost::HostedView> view;
    if (o.view) {
        OSStatus created = noErr;
        view = auhost::HostedView::open(module->view(), unit->unit(), Float32Point{0, 0}, &created);
        if (!view || created != noErr)
            return failWith(1, "the Carbon view was not created (" + std::to_string(created) + ")");
    }
    RenderedAudio rendered;
    if (!renderOnUnit(*unit, job, view.get(), &rendered)) return 1;

    if (!writeWav(o.output, rendered.audio, &error)) return failWith(1, error);
    // Written after the rendering, so the state includes the --param values and whatever the
    // played MIDI changed in the unit.
    if (!o.stateOut.empty() && !unit->writeState(o.stateOut, &error)) return failWith(1, error);
    std::printf("%s: %lld frames, 2 channels, %d Hz, peak %.4f\n", o.output.c_str(),
                static_cast<long long>(rendered.audio.frames()), rendered.audio.sampleRate, rendered.peak);
    // By now the WAV file and the state are written and the summary is printed; bad samples only
    // turn the exit status into 1.
    if (!rendered.finite) return failWith(1, "the output holds samples that are not finite");
    return 0;
}

}  // namespace

// The args.empty() test must stay ahead of `rest`, since args.begin() + 1 is not valid for an
// empty vector.
int auCommand(const Arguments& args) {
    if (printHelpIfAsked(args, kHelp)) return 0;
    if (args.empty()) return failWith(2, "needs info or render (see au --help)");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "info") return info(rest);
    if (args[0] == "render") return render(rest);
    return failWith(2, "unknown au command " + args[0] + " (see au --help)");
}

// cordane-speed: how fast the two plug-ins run beside the peers a user would
// pick, in one run on one machine, through their shared objects as a host
// drives them (44100 Hz, host blocks of 512, one thread). It prints:
//
//   goals     each real-time factor of the same signals (noise for the
//             effects, a held four-note chord for the instruments) and the
//             ratios to the goals: Cordane3FX program 0 against Gigaverb
//             (dpf-plugins-vst), Cordane3 program 0 against amsynth;
//   worst     a sweep over the costly settings (every filter type on both
//             filters, every routing, distortion, echo and oscillator
//             shape, over a heavy patch with eight notes), then the slowest
//             of them measured again, against 100 times real time;
//   programs  every factory program of both editions;
//   create    the CPU time of creating, opening and closing an instance;
//   idle      the editor's idle at 20 Hz in an X11 window.
//
// --profile CASE renders one case once and nothing else, for a profiler
// (bench/profile.sh runs callgrind on each): effect0, instrument0, and the
// heavy patch with eight notes as heavy-reverb (both filters "Reverb big1"),
// heavy-strings (both oscillators "Strings", no filter), heavy-randsine (both
// oscillators "Rand Sine" over "Reverb big1"), heavy-pwm (both oscillators
// "PWM" over "Reverb big1") and heavy-effect (the effect, both filters
// "Reverb big1").
//
// Rounds are interleaved (every case of a section once per round, in an
// order that turns from round to round) and each figure is the median over
// the rounds, so that the load of a shared machine falls on every case alike.
// A peer that is not installed is skipped with a message: bench/setup-peers.sh
// installs both from Debian.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "Creation.h"
#include "EditorIdle.h"
#include "SpeedHost.h"
#include "engine/Parameters.h"

namespace {

using speed::entry;
using speed::Setting;

struct Options {
    std::string instrument = CORDANE_INSTRUMENT_PLUGIN;
    std::string effect = CORDANE_EFFECT_PLUGIN;
    std::string amsynth = "/usr/lib/vst/amsynth_vst.so";
    std::string gigaverb = "/usr/lib/vst/MaGigaverb-vst.so";
    int rounds = 5;
    double seconds = 10.0;  // goals and the slowest settings
    double sweepSeconds = 1.0;  // each setting of the sweep
    double programSeconds = 2.0;  // each factory program
    int worstCount = 8;  // slowest settings measured again
    std::set<std::string> sections = {"goals", "worst", "programs", "create", "idle"};
    std::string profile;  // one case to render alone
};

constexpr double kEffectGoal = 2.0;
constexpr double kInstrumentGoal = 3.0;
constexpr double kRealTimeGoal = 100.0;
constexpr double kCreationGoal = 0.5e-3;

const std::vector<uint8_t> kChord4 = {48, 55, 60, 64};
// Eight notes, three of them high enough for the sub-stepped shapes.
const std::vector<uint8_t> kChord8 = {36, 48, 55, 60, 64, 76, 79, 84};

bool fileExists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// ---- interleaved rounds ----

struct Measured {
    std::vector<double> factors;  // one per round
    float peak = 0.0f;
    std::string error;
    double median() const { return speed::median(factors); }
};

// Renders every setting once per round, the starting setting turning by one
// each round; returns the factors of every setting.
std::vector<Measured> interleaved(const std::vector<Setting>& settings, int rounds, double seconds,
                                  const speed::Noise& noise) {
    std::vector<Measured> out(settings.size());
    const size_t n = settings.size();
    for (int r = 0; r < rounds; ++r) {
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (k + static_cast<size_t>(r)) % n;
            if (!out[i].error.empty()) continue;
            const speed::RenderResult result = speed::render(settings[i], seconds, noise);
            if (!result.error.empty()) {
                out[i].error = result.error;
                continue;
            }
            out[i].factors.push_back(result.factor);
            if (!(result.peak <= out[i].peak)) out[i].peak = result.peak;
        }
    }
    return out;
}

// The median over rounds of the per-round ratio a / b.
double ratioMedian(const Measured& a, const Measured& b) {
    std::vector<double> ratios;
    for (size_t r = 0; r < std::min(a.factors.size(), b.factors.size()); ++r)
        if (b.factors[r] > 0.0) ratios.push_back(a.factors[r] / b.factors[r]);
    return speed::median(ratios);
}

const char* verdict(bool met) { return met ? "met" : "NOT MET"; }

void printFactor(const char* label, const Measured& m) {
    if (!m.error.empty()) {
        std::printf("  %-58s skipped: %s\n", label, m.error.c_str());
        return;
    }
    std::printf("  %-58s %9.1f x real time  (peak %.3f)\n", label, m.median(), static_cast<double>(m.peak));
}

// ---- the heavy patch ----

// Everything but what a sweep varies: both filters in parallel ("Filter 1+2",
// all four filter blocks running), "Tube amp" distortion, the four-tap
// "Resonator fb" echo, and all four modulation sources running. Both LFOs run
// free on "Input L&R", which in the instrument makes them its two
// oscillators; the sequencer moves both cutoffs, the envelope both
// resonances.
std::vector<std::pair<int32_t, float>> heavyPatch(int32_t filterEntry) {
    std::vector<std::pair<int32_t, float>> p = {
        {kFilterType, entry(filterEntry)},
        {kFilterType2, entry(filterEntry)},
        {kCutoff, 0.6f},
        {kReso, 0.7f},
        {kCutoff2, 0.5f},
        {kReso2, 0.6f},
        {kRouting, entry(4)},
        {kDistType, entry(1)},
        {kDrive, 0.6f},
        {kVolume, 0.7f},
        {kDryWet, 0.8f},
        {kLfo1Sync, entry(0)},
        {kLfo1Shape, entry(12)},
        {kLfo1Send, 0.85f},
        {kLfo1Dest, entry(15)},
        {kLfo2Sync, entry(0)},
        {kLfo2Shape, entry(13)},
        {kLfo2Send, 0.85f},
        {kLfo2Dest, entry(15)},
        {kEnvTime, 0.5f},
        {kEnvSend, 0.7f},
        {kEnvDest, entry(7)},
        {kDelaySend, 0.8f},
        {kDelayType, entry(7)},
        {kDelaySync, entry(7)},
        {kStepSync, entry(12)},
        {kStepShape, entry(3)},
        {kStepSend, 0.8f},
        {kStepDest, entry(3)},
    };
    for (int32_t i = 0; i < kNumSteps; ++i) p.push_back({kStep1 + i, (i % 3) != 1 ? 1.0f : 0.0f});
    return p;
}

// Replaces (or adds) parameter values.
void set(Setting& s, std::initializer_list<std::pair<int32_t, float>> values) {
    for (const auto& v : values) {
        auto it =
            std::find_if(s.parameters.begin(), s.parameters.end(), [&](const auto& p) { return p.first == v.first; });
        if (it != s.parameters.end())
            it->second = v.second;
        else
            s.parameters.push_back(v);
    }
}

constexpr int32_t kReverbBig1 = 48;

Setting heavy(const Options& o, bool instrument, int32_t filterEntry) {
    Setting s;
    s.path = instrument ? o.instrument : o.effect;
    s.instrument = instrument;
    s.program = 0;
    s.parameters = heavyPatch(filterEntry);
    if (instrument) s.notes = kChord8;
    return s;
}

// The sweep: the heavy patch with one list parameter at each of its entries
// (both filter types, or both oscillator shapes, together).
std::vector<Setting> sweep(const Options& o, bool instrument) {
    std::vector<Setting> out;
    const char* edition = instrument ? "Cordane3" : "Cordane3FX";
    auto add = [&](Setting s, const std::string& what) {
        s.label = std::string(edition) + " " + what;
        out.push_back(std::move(s));
    };
    for (int32_t f = 0; f < 58; ++f) add(heavy(o, instrument, f), std::string("filters ") + FilterList[f]);
    for (int32_t r = 0; r < 8; ++r) {
        Setting s = heavy(o, instrument, kReverbBig1);
        set(s, {{kRouting, entry(r)}});
        add(s, std::string("Reverb big1, routing ") + RoutingList[r]);
    }
    for (int32_t d = 0; d < 12; ++d) {
        Setting s = heavy(o, instrument, kReverbBig1);
        set(s, {{kDistType, entry(d)}});
        add(s, std::string("Reverb big1, distortion ") + DistList[d]);
    }
    for (int32_t e = 0; e < 18; ++e) {
        Setting s = heavy(o, instrument, kReverbBig1);
        set(s, {{kDelayType, entry(e)}});
        add(s, std::string("Reverb big1, echo ") + DelayList[e]);
    }
    for (int32_t shape = 0; shape < 15; ++shape) {
        Setting s = heavy(o, instrument, kReverbBig1);
        set(s, {{kLfo1Shape, entry(shape)}, {kLfo2Shape, entry(shape)}});
        add(s, std::string("Reverb big1, both LFOs ") + LFOShapeList[shape]);
    }
    return out;
}

// ---- sections ----

void goals(const Options& o, const speed::Noise& noise) {
    std::printf("\n== Goals: the same signals, %d interleaved rounds of %.0f s, medians ==\n", o.rounds, o.seconds);
    std::vector<Setting> s(4);
    s[0] = {"Cordane3FX program 0, noise", o.effect, false, 0, {}, {}};
    s[1] = {"Gigaverb (dpf-plugins-vst), noise", o.gigaverb, false, -1, {}, {}};
    s[2] = {"Cordane3 program 0, four notes", o.instrument, true, 0, {}, kChord4};
    s[3] = {"amsynth, four notes", o.amsynth, true, -1, {}, kChord4};
    for (int i : {1, 3})
        if (!fileExists(s[static_cast<size_t>(i)].path)) s[static_cast<size_t>(i)].path.clear();
    std::vector<Measured> m = interleaved(s, o.rounds, o.seconds, noise);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].path.empty()) m[i].error = "not installed (run bench/setup-peers.sh)";
        printFactor(s[i].label.c_str(), m[i]);
    }
    auto ratio = [&](const char* what, const Measured& ours, const Measured& peer, double goal) {
        if (!ours.error.empty() || !peer.error.empty()) {
            std::printf("  %-58s skipped (a plug-in is missing)\n", what);
            return;
        }
        const double r = ratioMedian(ours, peer);
        std::printf("  %-58s %9.2f    goal >= %.1f: %s  (ratio of medians %.2f)\n", what, r, goal, verdict(r >= goal),
                    ours.median() / peer.median());
    };
    ratio("ratio Cordane3FX / Gigaverb", m[0], m[1], kEffectGoal);
    ratio("ratio Cordane3 / amsynth", m[2], m[3], kInstrumentGoal);
}

void worst(const Options& o, const speed::Noise& noise) {
    std::printf(
        "\n== Worst settings: heavy patch, eight notes; sweep of %.1f s each, then the slowest %d"
        " in %d rounds of %.0f s ==\n",
        o.sweepSeconds, o.worstCount, o.rounds, o.seconds);
    std::vector<Setting> all = sweep(o, true);
    for (Setting& s : sweep(o, false)) all.push_back(std::move(s));
    // Both oscillators on "Strings" over program 0's filters, the other heavy case.
    Setting strings{
        "Cordane3 heavy patch, filters Bypass, both LFOs Strings", o.instrument, true, 0, heavyPatch(0), kChord8};
    set(strings, {{kLfo1Shape, entry(13)}, {kLfo2Shape, entry(13)}});
    all.push_back(strings);

    const std::vector<Measured> first = interleaved(all, 1, o.sweepSeconds, noise);
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto factor = [&](size_t i) { return first[i].error.empty() ? first[i].median() : 1e30; };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return factor(a) < factor(b); });
    size_t below = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (first[i].error.empty() && first[i].median() < kRealTimeGoal) ++below;
    std::printf("  sweep: %zu settings, slowest %.1f x, %zu below %.0f x in the sweep\n", all.size(),
                factor(order.front()), below, kRealTimeGoal);

    std::vector<Setting> slowest;
    for (size_t k = 0; k < order.size() && static_cast<int>(k) < o.worstCount; ++k) slowest.push_back(all[order[k]]);
    slowest.push_back(strings);
    const std::vector<Measured> again = interleaved(slowest, o.rounds, o.seconds, noise);
    double least = 1e30;
    for (size_t i = 0; i < slowest.size(); ++i) {
        printFactor(slowest[i].label.c_str(), again[i]);
        if (again[i].error.empty()) least = std::min(least, again[i].median());
    }
    std::printf("  %-58s %9.1f x    goal >= %.0f: %s\n", "slowest setting", least, kRealTimeGoal,
                verdict(least >= kRealTimeGoal));
}

void programs(const Options& o, const speed::Noise& noise) {
    std::printf(
        "\n== Factory programs: %d interleaved rounds of %.1f s each, medians"
        " (instrument: four notes; effect: noise) ==\n",
        o.rounds, o.programSeconds);
    for (const bool instrument : {true, false}) {
        const std::string& path = instrument ? o.instrument : o.effect;
        std::string error;
        auto probe = PluginHost::load(path, &error);
        if (!probe) {
            std::printf("  %s: %s\n", path.c_str(), error.c_str());
            continue;
        }
        const int32_t count = probe->effect()->numPrograms;
        std::vector<Setting> s;
        std::vector<std::string> names;
        for (int32_t p = 0; p < count; ++p) {
            bool ok = false;
            names.push_back(probe->programNameIndexed(p, &ok));
            s.push_back({names.back(), path, instrument, p, {}, instrument ? kChord4 : std::vector<uint8_t>{}});
        }
        probe.reset();
        const std::vector<Measured> m = interleaved(s, o.rounds, o.programSeconds, noise);
        std::printf("  %s, %d programs:\n", instrument ? "Cordane3" : "Cordane3FX", count);
        double least = 1e30;
        int32_t slowest = 0;
        int32_t below = 0;
        for (int32_t p = 0; p < count; ++p) {
            const Measured& r = m[static_cast<size_t>(p)];
            const double f = r.error.empty() ? r.median() : 0.0;
            std::printf("    %3d %-24.24s %8.1f%s", p, names[static_cast<size_t>(p)].c_str(), f,
                        p % 3 == 2 ? "\n" : "");
            if (f < least) {
                least = f;
                slowest = p;
            }
            if (f < kRealTimeGoal) ++below;
        }
        if (count % 3 != 0) std::printf("\n");
        std::printf("  slowest program %d \"%s\" %.1f x; %d below %.0f x: %s\n", slowest,
                    names[static_cast<size_t>(slowest)].c_str(), least, below, kRealTimeGoal, verdict(below == 0));
    }
}

void create(const Options& o) {
    constexpr int32_t kInstances = 100;
    std::printf("\n== Instance creation: CPU time, median of %d instances ==\n", kInstances);
    struct Row {
        const char* label;
        std::string path;
        bool ours;
    };
    const Row rows[] = {{"Cordane3", o.instrument, true},
                        {"Cordane3FX", o.effect, true},
                        {"amsynth", o.amsynth, false},
                        {"Gigaverb", o.gigaverb, false}};
    for (const Row& row : rows) {
        if (!fileExists(row.path)) {
            std::printf("  %-12s skipped: not installed (run bench/setup-peers.sh)\n", row.label);
            continue;
        }
        const speed::CreationCost c = speed::measureCreation(row.path, kInstances);
        if (!c.error.empty()) {
            std::printf("  %-12s skipped: %s\n", row.label, c.error.c_str());
            continue;
        }
        std::printf("  %-12s create %7.3f ms (first %7.3f ms)   open+resume %7.3f ms   close %7.3f ms", row.label,
                    c.createSeconds * 1e3, c.firstCreateSeconds * 1e3, c.openSeconds * 1e3, c.closeSeconds * 1e3);
        if (row.ours)
            std::printf("   goal create < %.1f ms: %s", kCreationGoal * 1e3, verdict(c.createSeconds < kCreationGoal));
        std::printf("\n");
    }
}

void idle(const Options& o) {
    constexpr int32_t kIdles = 60;
    std::printf("\n== Editor idle at 20 Hz in an X11 window: medians of %d idles ==\n", kIdles);
    for (const bool instrument : {true, false}) {
        const char* label = instrument ? "Cordane3" : "Cordane3FX";
        const speed::IdleCost c = speed::measureEditorIdle(instrument ? o.instrument : o.effect, instrument, kIdles);
        if (!c.error.empty()) {
            std::printf("  %-12s skipped: %s\n", label, c.error.c_str());
            continue;
        }
        std::printf("  %-12s nothing to do: %7.1f us CPU, %7.1f us wall (%.3f %% of a core)\n", label, c.quietCpu * 1e6,
                    c.quietWall * 1e6, c.quietCpu * 20.0 * 100.0);
        std::printf("  %-12s playing:       %7.1f us CPU, %7.1f us wall (%.3f %% of a core)\n", label,
                    c.playingCpu * 1e6, c.playingWall * 1e6, c.playingCpu * 20.0 * 100.0);
    }
}

// The cases of --profile.
bool profileCase(const Options& o, const std::string& name, Setting* s) {
    if (name == "effect0")
        *s = {name, o.effect, false, 0, {}, {}};
    else if (name == "instrument0")
        *s = {name, o.instrument, true, 0, {}, kChord4};
    else if (name == "heavy-reverb")
        *s = heavy(o, true, kReverbBig1);
    else if (name == "heavy-effect")
        *s = heavy(o, false, kReverbBig1);
    else if (name == "heavy-strings") {
        *s = heavy(o, true, 0);
        set(*s, {{kLfo1Shape, entry(13)}, {kLfo2Shape, entry(13)}});
    } else if (name == "heavy-randsine") {
        *s = heavy(o, true, kReverbBig1);
        set(*s, {{kLfo1Shape, entry(8)}, {kLfo2Shape, entry(8)}});
    } else if (name == "heavy-pwm") {
        *s = heavy(o, true, kReverbBig1);
        set(*s, {{kLfo1Shape, entry(11)}, {kLfo2Shape, entry(11)}});
    } else
        return false;
    s->label = name;
    return true;
}

int usage() {
    std::fprintf(stderr,
                 "usage: cordane-speed [--rounds N] [--seconds S] [--sweep-seconds S] [--program-seconds S]\n"
                 "                     [--worst N] [--only SECTION[,SECTION...]] [--profile CASE]\n"
                 "                     [--instrument SO] [--effect SO] [--amsynth SO] [--gigaverb SO]\n"
                 "sections: goals, worst, programs, create, idle\n"
                 "profile cases: effect0, instrument0, heavy-reverb, heavy-strings, heavy-randsine, heavy-pwm,\n"
                 "               heavy-effect\n");
    return 2;
}

bool parse(int argc, char** argv, Options* o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        auto number = [&](double low, double high, double* out) {
            if (!hasValue) return false;
            char* end = nullptr;
            const double v = std::strtod(argv[++i], &end);
            if (end == nullptr || *end != 0 || !(v >= low && v <= high)) return false;
            *out = v;
            return true;
        };
        double v = 0.0;
        if (a == "--rounds" && number(1, 1000, &v))
            o->rounds = static_cast<int>(v);
        else if (a == "--seconds" && number(0.1, 600, &v))
            o->seconds = v;
        else if (a == "--sweep-seconds" && number(0.1, 600, &v))
            o->sweepSeconds = v;
        else if (a == "--program-seconds" && number(0.1, 600, &v))
            o->programSeconds = v;
        else if (a == "--worst" && number(1, 1000, &v))
            o->worstCount = static_cast<int>(v);
        else if (a == "--instrument" && hasValue)
            o->instrument = argv[++i];
        else if (a == "--effect" && hasValue)
            o->effect = argv[++i];
        else if (a == "--amsynth" && hasValue)
            o->amsynth = argv[++i];
        else if (a == "--gigaverb" && hasValue)
            o->gigaverb = argv[++i];
        else if (a == "--profile" && hasValue)
            o->profile = argv[++i];
        else if (a == "--only" && hasValue) {
            o->sections.clear();
            std::string list = argv[++i];
            for (size_t start = 0; start <= list.size();) {
                const size_t comma = std::min(list.find(',', start), list.size());
                o->sections.insert(list.substr(start, comma - start));
                start = comma + 1;
            }
        } else
            return false;
    }
    for (const std::string& s : o->sections)
        if (s != "goals" && s != "worst" && s != "programs" && s != "create" && s != "idle") return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, &o)) return usage();
    // The plug-ins read and write their MIDI-learn file, amsynth its own
    // settings: keep them out of the user's folders.
    char folder[] = "/tmp/cordane-speed-XXXXXX";
    if (mkdtemp(folder) != nullptr) {
        setenv("XDG_CONFIG_HOME", folder, 1);
        setenv("XDG_DATA_HOME", folder, 1);
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    if (!o.profile.empty()) {
        Setting s;
        std::error_code ignored;
        if (!profileCase(o, o.profile, &s)) {
            std::filesystem::remove_all(folder, ignored);
            return usage();
        }
        const speed::Noise noise(o.seconds);
        const speed::RenderResult r = speed::render(s, o.seconds, noise);
        if (!r.error.empty()) {
            std::fprintf(stderr, "cordane-speed: %s\n", r.error.c_str());
            return 1;
        }
        std::printf("%s: %.0f frames, %.1f x real time (peak %.3f)\n", s.label.c_str(), o.seconds * speed::kRate,
                    r.factor, static_cast<double>(r.peak));
        std::filesystem::remove_all(folder, ignored);
        return 0;
    }
    std::printf(
        "cordane-speed: real-time factor = seconds of audio per CPU second of the rendering thread,\n"
        "44100 Hz, host blocks of 512\n");
    const speed::Noise noise(std::max({o.seconds, o.sweepSeconds, o.programSeconds}));
    if (o.sections.count("goals")) goals(o, noise);
    if (o.sections.count("worst")) worst(o, noise);
    if (o.sections.count("programs")) programs(o, noise);
    if (o.sections.count("create")) create(o);
    if (o.sections.count("idle")) idle(o);

    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

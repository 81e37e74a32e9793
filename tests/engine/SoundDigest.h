#pragma once
// The sound-digest guard: renders a case (sample rate, host block sizes,
// explicit settings, automation, MIDI and host time) through the engine and
// reduces everything it output to one 64-bit FNV-1a digest over the raw bits
// of every sample, left then right per frame. The digests of the whole matrix
// are kept in a reviewed text file, one "name digest" line per case; any change
// of output to the bit changes a digest and fails its case.
//
// CORDANE_WRITE_DIGESTS=<path> turns the run into a recording: every case
// still renders and checks its bounds, and appends its line to <path> instead
// of comparing (scripts/regenerate-digests.sh makes the file from them).
// A missing file or a missing line fails; so does a line that names no case.
// CORDANE_DIGEST_DUMP=<folder> also writes each case's output there as raw
// interleaved floats (<name>.f32), so two builds can be compared with cmp to
// find the first differing sample (byte offset / 8 is the frame).

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "RoadTestSupport.h"
#include "editions/Edition.h"
#include "engine/Parameters.h"
#include "engine/VornAudio.h"
#include "support/Bits.h"

namespace digest {

// The value that selects entry i of a name list.
inline float entry(int32_t i) { return static_cast<float>(i + 1) / 100.0f; }

using Setting = std::pair<int32_t, float>;

// A parameter moved in a straight line from `from` to `to` over the render,
// set before every host block.
struct Sweep {
    int32_t index;
    float from;
    float to;
};

// A MIDI message delivered before the first host block that starts at or after `frame`.
struct MidiAt {
    int64_t frame;
    uint8_t status;
    uint8_t data1;
    uint8_t data2;
};

// Puts events in frame order, keeping the order of events at the same frame.
inline void sortByFrame(std::vector<MidiAt>& events) {
    for (size_t i = 1; i < events.size(); ++i)
        for (size_t j = i; j > 0 && events[j].frame < events[j - 1].frame; --j) std::swap(events[j], events[j - 1]);
}

// A parameter set before the first host block that starts at or after `frame`.
struct SetAt {
    int64_t frame;
    int32_t index;
    float value;
};

// The host's time: with `present` the host reports tempo and position (which
// advances with the rendered frames while the transport plays); the transport
// stands still for the frames in [stopFrom, stopTo).
struct HostTime {
    bool present = false;
    double bpm = 120.0;
    double ppq = 0.0;
    int64_t stopFrom = -1;
    int64_t stopTo = -1;
};

struct Case {
    std::string name;  // letters, digits and '_' only: it names the gtest case and the digest line
    float sampleRate = 44100.0f;
    std::vector<int32_t> blocks;  // host block sizes, used in turn
    int64_t frames = 0;
    std::vector<Setting> settings;  // over the base patch, in order
    std::vector<Sweep> sweeps;
    std::vector<SetAt> changes;  // in frame order
    std::vector<MidiAt> midi;  // in frame order; the instrument's default chord when empty
    HostTime time;
    bool addDry = false;  // render through process() instead of processReplacing()
    bool programZero = false;  // start from program 0 as loaded instead of the base patch
};

inline Case makeCase(std::string name, float sampleRate, std::vector<int32_t> blocks, int64_t frames) {
    Case c;
    c.name = std::move(name);
    c.sampleRate = sampleRate;
    c.blocks = std::move(blocks);
    c.frames = frames;
    return c;
}

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A readable case name from list texts: runs of other characters become one '_'.
inline std::string identifier(const std::string& text) {
    std::string out;
    for (char ch : text) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (plain)
            out += ch;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    while (!out.empty() && out.back() == '_') out.pop_back();
    return out;
}

// "07" for 7: list positions in names sort in list order.
inline std::string twoDigits(int32_t i) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", i);
    return text;
}

// Every parameter given explicitly: filter 1 "LP SVF" on routing "Filter 1",
// filter 2 "HP SVF", no distortion, echo send 0 at "Simple fb" / "BPM x1",
// every modulation source unrouted with neutral sends, alternating steps.
inline std::vector<Setting> basePatch() {
    std::vector<Setting> s = {
        {kFilterType, entry(4)}, {kCutoff, 0.6f},        {kReso, 0.3f},          {kFilterType2, entry(13)},
        {kCutoff2, 0.3f},        {kReso2, 0.3f},         {kRouting, entry(1)},   {kDistType, entry(0)},
        {kDrive, 0.5f},          {kVolume, 0.6f},        {kDryWet, 0.8f},        {kLfo1f, 0.4f},
        {kLfo1Sync, entry(0)},   {kLfo1Shape, entry(4)}, {kLfo1Send, 0.5f},      {kLfo1Dest, entry(0)},
        {kLfo2f, 0.4f},          {kLfo2Sync, entry(0)},  {kLfo2Shape, entry(4)}, {kLfo2Send, 0.5f},
        {kLfo2Dest, entry(0)},   {kEnvTime, 0.3f},       {kEnvSend, 0.5f},       {kEnvDest, entry(0)},
        {kDelaySend, 0.0f},      {kDelayType, entry(0)}, {kDelaySync, entry(7)}, {kStepSync, entry(10)},
        {kStepShape, entry(2)},  {kStepSend, 0.5f},      {kStepDest, entry(0)},  {kResetTrigger, 0.0f},
    };
    for (int32_t i = 0; i < kNumSteps; ++i) s.emplace_back(kStep1 + i, i % 2 == 0 ? 1.0f : 0.0f);
    // The instrument's sound: oscillator 1 (LFO1 free running, on "Input L&R")
    // plays a sawtooth at the notes' pitch.
    if constexpr (kIsInstrument) {
        const Setting oscillator[] = {
            {kLfo1f, 1.0f},
            {kLfo1Shape, entry(2)},
            {kLfo1Send, 0.9f},
            {kLfo1Dest, entry(15)},
        };
        s.insert(s.end(), std::begin(oscillator), std::end(oscillator));
    }
    return s;
}

// The instrument's default notes: a three-note chord from the start, released
// at three quarters of the render.
inline std::vector<MidiAt> defaultChord(int64_t frames) {
    const int64_t off = frames * 3 / 4;
    return {{0, 0x90, 48, 100}, {0, 0x90, 55, 90},  {0, 0x90, 63, 80},
            {off, 0x80, 48, 0}, {off, 0x80, 55, 0}, {off, 0x80, 63, 0}};
}

// The effect's input: two triangle waves on integer phase counters and a
// hashed noise burst every quarter second, built without any library call so
// that every build produces the same bits.
inline float triangleAt(uint32_t phase) {
    const float x = static_cast<float>(phase >> 8) * (1.0f / 16777216.0f);  // 0 .. 1
    return x < 0.5f ? 4.0f * x - 1.0f : 3.0f - 4.0f * x;
}
inline float inputSample(int64_t frame, int32_t channel) {
    const auto f = static_cast<uint32_t>(frame);
    const uint32_t inc1 = channel == 0 ? 21474837u : 19483719u;  // about 220 and 200 Hz at 44.1 kHz
    const uint32_t inc2 = channel == 0 ? 63707841u : 71582788u;
    uint32_t h = (f + 0x9E3779B9u * static_cast<uint32_t>(channel + 1)) * 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    const float noise = static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
    const float burst = 1.0f - static_cast<float>(f % 11025u) * (1.0f / 11025.0f);
    return 0.3f * triangleAt(f * inc1) + 0.15f * triangleAt(f * inc2) + 0.2f * (burst * burst * burst) * noise;
}

// 64-bit FNV-1a over bytes.
struct Fnv1a {
    uint64_t value = 0xcbf29ce484222325ull;
    void add(uint32_t word) {
        for (int32_t b = 0; b < 4; ++b) {
            value ^= (word >> (8 * b)) & 0xFFu;
            value *= 0x100000001b3ull;
        }
    }
};

using testsupport::bitsOf;

inline std::string hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

struct Rendered {
    uint64_t digest = 0;
    std::vector<float> frames;  // interleaved left, right
    std::string fault;  // empty when every sample is finite and within +-5 and the state is finite
};

template <size_t N>
bool allFinite(const float (&values)[N]) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// Renders the case as a host would: the engine made, given the sample rate and
// every setting, suspended and resumed (which resets it at that rate), then
// driven block by block with automation, MIDI and host time between blocks.
inline Rendered render(const Case& c) {
    roadtest::ScopedSettingsFolder settingsFolder;  // no learn file: the default controller map
    enginetest::ScopedHost host;
    auto engine = enginetest::makeEngine();
    VornAudio& e = *engine;

    const auto setTime = [&](int64_t frame) {
        host.host.hasTime = c.time.present;
        if (!c.time.present) return;
        const bool stopped = frame >= c.time.stopFrom && frame < c.time.stopTo;
        // While stopped the position stands where the transport stopped.
        const int64_t moving = c.time.stopFrom >= 0 && frame >= c.time.stopFrom
                                   ? c.time.stopFrom + (frame >= c.time.stopTo ? frame - c.time.stopTo : 0)
                                   : frame;
        VstTimeInfo& t = host.host.time;
        t = VstTimeInfo{};
        t.sampleRate = c.sampleRate;
        t.samplePos = static_cast<double>(frame);
        t.tempo = c.time.bpm;
        t.ppqPos = c.time.ppq + static_cast<double>(moving) * c.time.bpm / (60.0 * c.sampleRate);
        t.flags = kVstTempoValid | kVstPpqPosValid | (stopped ? 0 : kVstTransportPlaying);
    };

    setTime(0);
    e.setSampleRate(c.sampleRate);
    e.setBlockSize(*std::max_element(c.blocks.begin(), c.blocks.end()));
    if (!c.programZero)
        for (const auto& [index, value] : basePatch()) e.setParameter(index, value);
    for (const auto& [index, value] : c.settings) e.setParameter(index, value);
    e.suspend();
    e.resume();

    std::vector<MidiAt> midi = c.midi;
    if (midi.empty() && kIsInstrument) midi = defaultChord(c.frames);

    Rendered out;
    out.frames.resize(static_cast<size_t>(2 * c.frames));
    Fnv1a hash;
    const auto largest = static_cast<size_t>(*std::max_element(c.blocks.begin(), c.blocks.end()));
    roadtest::Block in(largest), result(largest);
    size_t nextEvent = 0;
    size_t nextChange = 0;
    int64_t done = 0;
    for (size_t b = 0; done < c.frames; ++b) {
        const int32_t size = static_cast<int32_t>(std::min<int64_t>(c.blocks[b % c.blocks.size()], c.frames - done));
        const double position = static_cast<double>(done) / static_cast<double>(c.frames);
        for (const Sweep& s : c.sweeps)
            e.setParameter(s.index, static_cast<float>(s.from + (s.to - s.from) * position));
        for (; nextChange < c.changes.size() && c.changes[nextChange].frame <= done; ++nextChange)
            e.setParameter(c.changes[nextChange].index, c.changes[nextChange].value);
        roadtest::MidiList events;
        bool anyEvent = false;
        for (; nextEvent < midi.size() && midi[nextEvent].frame <= done; ++nextEvent) {
            events.add(midi[nextEvent].status, midi[nextEvent].data1, midi[nextEvent].data2);
            anyEvent = true;
        }
        if (anyEvent) events.sendTo(e);
        setTime(done);

        if constexpr (kIsEffect) {
            for (int32_t i = 0; i < size; ++i) {
                in.left[static_cast<size_t>(i)] = inputSample(done + i, 0);
                in.right[static_cast<size_t>(i)] = inputSample(done + i, 1);
            }
        }
        if (c.addDry)
            e.process(in.data(), result.data(), size);
        else
            e.processReplacing(in.data(), result.data(), size);

        for (int32_t i = 0; i < size; ++i) {
            const float l = result.left[static_cast<size_t>(i)];
            const float r = result.right[static_cast<size_t>(i)];
            const int64_t frame = done + i;
            if (out.fault.empty() && !(std::fabs(l) <= 5.0f && std::fabs(r) <= 5.0f)) {
                std::ostringstream text;
                text.precision(9);
                text << "frame " << frame << " is " << l << ", " << r << " (finite and within +-5 expected)";
                out.fault = text.str();
            }
            hash.add(bitsOf(l));
            hash.add(bitsOf(r));
            out.frames[static_cast<size_t>(2 * frame)] = l;
            out.frames[static_cast<size_t>(2 * frame + 1)] = r;
        }
        done += size;
    }
    // A state that has run away is a diverging case even while the output
    // limiters still hide it.
    if (out.fault.empty()) {
        for (const auto& block : e.filterState)
            if (!allFinite(block)) out.fault = "a filter state is not finite at the end";
        for (const auto& line : e.echo.delayLine)
            if (!allFinite(line)) out.fault = "the echo line is not finite at the end";
    }
    out.digest = hash.value;
    return out;
}

// ---- the digest file ----

inline const char* recordingPath() {
    const char* path = std::getenv("CORDANE_WRITE_DIGESTS");
    return path != nullptr && path[0] != 0 ? path : nullptr;
}

// The recorded digests by case name; `error` says why the file could not be used.
struct DigestFile {
    std::map<std::string, std::string> digests;
    std::string error;
};

inline DigestFile readDigestFile(const std::string& path) {
    DigestFile file;
    std::ifstream in(path);
    if (!in) {
        file.error = "cannot read the digest file " + path;
        return file;
    }
    std::string line;
    int32_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, value, extra;
        if (!(fields >> name >> value) || (fields >> extra) || value.size() != 16 ||
            value.find_first_not_of("0123456789abcdef") != std::string::npos ||
            !file.digests.emplace(name, value).second) {
            file.error = path + ":" + std::to_string(number) + ": not a new \"name digest\" line: " + line;
            return file;
        }
    }
    return file;
}

inline const DigestFile& recordedDigests() {
    static const DigestFile file = readDigestFile(CORDANE_DIGEST_FILE);
    return file;
}

// Appends the case's line to the recording (several test processes may
// append at once; the script sorts the lines and checks that no name repeats).
inline void recordDigest(const std::string& name, uint64_t value) {
    std::ofstream out(recordingPath(), std::ios::app);
    out << name << ' ' << hex(value) << '\n';
    if (!out) ADD_FAILURE() << "could not write " << recordingPath();
}

inline void dumpOutput(const std::string& name, const std::vector<float>& frames) {
    const char* folder = std::getenv("CORDANE_DIGEST_DUMP");
    if (folder == nullptr || folder[0] == 0) return;
    const std::string path = std::string(folder) + "/" + name + ".f32";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(frames.data()),
              static_cast<std::streamsize>(frames.size() * sizeof(float)));
    if (!out) ADD_FAILURE() << "could not write " << path;
}

// Renders the case, checks its bounds, then compares (or records) its digest.
inline void checkCase(const Case& c) {
    ASSERT_FALSE(c.blocks.empty()) << c.name;
    const Rendered r = render(c);
    dumpOutput(c.name, r.frames);
    ASSERT_TRUE(r.fault.empty()) << c.name << " diverges: " << r.fault;
    if (recordingPath() != nullptr) {
        recordDigest(c.name, r.digest);
        return;
    }
    const DigestFile& file = recordedDigests();
    ASSERT_TRUE(file.error.empty()) << file.error;
    const auto found = file.digests.find(c.name);
    ASSERT_NE(found, file.digests.end()) << "no digest recorded for " << c.name << " in " << CORDANE_DIGEST_FILE
                                         << " (actual " << hex(r.digest) << ")";
    EXPECT_EQ(found->second, hex(r.digest))
        << "the output of " << c.name << " changed: expected digest " << found->second << ", actual " << hex(r.digest)
        << " (" << c.frames << " frames at " << c.sampleRate << " Hz)";
}

// An area of the matrix: one gtest case (so ctest runs the areas in
// parallel) that renders every case of its table in turn. Each test file adds
// its areas with a static AddArea; one parameterised test runs them all.
struct Area {
    const char* name;
    std::vector<Case> (*cases)();
};

inline std::vector<Area>& areas() {
    static std::vector<Area> all;
    return all;
}

struct AddArea {
    AddArea(const char* name, std::vector<Case> (*cases)()) { areas().push_back({name, cases}); }
};

inline void PrintTo(const Area& area, std::ostream* os) { *os << area.name; }

inline void checkArea(const Area& area) {
    if (recordingPath() == nullptr) {
        const DigestFile& file = recordedDigests();
        ASSERT_TRUE(file.error.empty()) << file.error;
    }
    const std::vector<Case> cases = area.cases();
    ASSERT_FALSE(cases.empty()) << area.name;
    for (const Case& c : cases) checkCase(c);
}

class SoundDigest : public ::testing::TestWithParam<Area> {};

}  // namespace digest

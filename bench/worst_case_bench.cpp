// Rendering speed under the heaviest settings: both filters on one costly
// design ("Reverb big1", "Comb5", "FM Sine", and the analog ladder), routed
// "Filter 1+2" so that all four filter blocks run, with the oversampled "Tube
// amp" distortion, the four-tap "Resonator fb" echo and all four modulation
// sources routed. Ten seconds at 44100 Hz in host blocks of 512; the
// instrument holds an eight-note chord, the effect processes noise. The
// counter realtime_factor is seconds of audio rendered per second of CPU time.
//
// The analog ladder is internal design 63, which no Filtertype entry selects,
// so no host setting reaches it through a shared object. Its case links the
// instrument's engine library and stands in for the block driver: the same
// slicing into control periods, a tick before each period, then the ladder
// designed into both filters over what the tick chose ("Bypass", which leaves
// the state blocks alone), then the piece rendered, and the output EQ per
// host block. The output limiter (one envelope step per sample) is left out.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchNoise.h"
#include "PluginHost.h"
#include "engine/Parameters.h"
#include "engine/VornAudio.h"
#include "engine/dsp/DspRandom.h"
#include "engine/dsp/OutputEq.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"
#include "support/MidiList.h"
#include "support/ScriptedHost.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int32_t kBlock = 512;
constexpr double kSeconds = 10.0;
constexpr int64_t kFrames = static_cast<int64_t>(kSeconds * kRate);
constexpr int32_t kAnalogLadderDesign = 63;

// The parameter value of list entry i.
float entry(int32_t i) { return static_cast<float>(i + 1) / 100.0f; }

// FilterList entries of the cases that a host can select.
constexpr int32_t kReverbBig1 = 48;
constexpr int32_t kComb5 = 57;
constexpr int32_t kFmSine = 43;

struct Setting {
    int32_t index;
    float value;
};

// Everything but the filter type: both filters in parallel, distortion, echo,
// and all four sources running. Both LFOs run free on "Input L&R", which in
// the instrument makes them its two oscillators ("Layer" and "Strings", the
// shapes with sub-steps for high notes; their rates, the pitch, stay as
// program 0 has them); the sequencer moves both cutoffs, the envelope both
// resonances.
const Setting kHeavyPatch[] = {
    {kCutoff, 0.6f},        {kReso, 0.7f},          {kCutoff2, 0.5f},        {kReso2, 0.6f},
    {kRouting, entry(4)},   {kDistType, entry(1)},  {kDrive, 0.6f},          {kVolume, 0.7f},
    {kDryWet, 0.8f},        {kLfo1Sync, entry(0)},  {kLfo1Shape, entry(12)}, {kLfo1Send, 0.85f},
    {kLfo1Dest, entry(15)}, {kLfo2Sync, entry(0)},  {kLfo2Shape, entry(13)}, {kLfo2Send, 0.85f},
    {kLfo2Dest, entry(15)}, {kEnvTime, 0.5f},       {kEnvSend, 0.7f},        {kEnvDest, entry(7)},
    {kDelaySend, 0.8f},     {kDelayType, entry(7)}, {kDelaySync, entry(7)},  {kStepSync, entry(12)},
    {kStepShape, entry(3)}, {kStepSend, 0.8f},      {kStepDest, entry(3)},
};

// Eight notes, three of them high enough for the sub-stepped shapes.
const uint8_t kChord[] = {36, 48, 55, 60, 64, 76, 79, 84};

template <class SetParameter>
void applyHeavyPatch(SetParameter set, float filterValue) {
    set(kFilterType, filterValue);
    set(kFilterType2, filterValue);
    for (const Setting& s : kHeavyPatch) set(s.index, s.value);
    for (int32_t i = 0; i < kNumSteps; ++i) set(kStep1 + i, (i % 3) != 1 ? 1.0f : 0.0f);
}

// The loudest output sample of a block; NaN when one is not finite.
float blockPeak(const std::vector<float>& left, const std::vector<float>& right, int32_t n, float peak) {
    for (int32_t i = 0; i < n; ++i) {
        for (const float v : {left[static_cast<size_t>(i)], right[static_cast<size_t>(i)]}) {
            if (!std::isfinite(v)) return NAN;
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak;
}

// The counters: realtime_factor, and the output's peak, which shows the
// setting sounded (a silent or broken render is reported as an error).
void report(benchmark::State& state, float peak) {
    if (!(peak > 0.001f)) {
        state.SkipWithError("the render was silent or not finite");
        return;
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak"] = peak;
}

// A FilterList entry on both filters, through the built shared object.
void heavyThroughPlugin(benchmark::State& state, const char* path, bool instrument, int32_t filterEntry,
                        const char* filterName) {
    std::string error;
    auto host = PluginHost::load(path, &error);
    if (!host) {
        state.SkipWithError(error.c_str());
        return;
    }
    host->open(kRate, kBlock);
    host->dispatch(effSetProgram, 0, 0);
    applyHeavyPatch([&](int32_t index, float value) { host->setParameter(index, value); }, entry(filterEntry));
    if (host->parameterDisplay(kFilterType) != filterName) {
        state.SkipWithError(("Filtertype shows " + host->parameterDisplay(kFilterType)).c_str());
        return;
    }

    std::vector<float> noiseLeft, noiseRight;
    if (!instrument) makeNoise(kFrames, &noiseLeft, &noiseRight);
    std::vector<float> outLeft(kBlock), outRight(kBlock), silence(kBlock);
    float* outputs[2] = {outLeft.data(), outRight.data()};
    std::vector<PluginHost::MidiMessage> on, off;
    for (const uint8_t note : kChord) {
        on.push_back({0x90, note, 100});
        off.push_back({0x80, note, 0});
    }

    float peak = 0.0f;
    for (auto _ : state) {
        if (instrument) host->sendMidi(on);
        for (int64_t at = 0; at < kFrames; at += kBlock) {
            const auto n = static_cast<int32_t>(std::min<int64_t>(kBlock, kFrames - at));
            float* inputs[2] = {silence.data(), silence.data()};
            if (!instrument) {
                inputs[0] = noiseLeft.data() + at;
                inputs[1] = noiseRight.data() + at;
            }
            host->processReplacing(inputs, outputs, n);
            peak = blockPeak(outLeft, outRight, n, peak);
        }
        if (instrument) host->sendMidi(off);
    }
    report(state, peak);
}

// The engine used directly runs on the scripted host of the tests without a
// script: it answers the version and gives no time record (120 BPM, position
// 0), as the shared-object cases run.
void sendChord(VornAudio& engine, uint8_t status, uint8_t velocity) {
    testsupport::MidiList list;
    for (const uint8_t note : kChord) list.add(status, note, velocity);
    list.sendTo(engine);
}

// One control tick, then the analog ladder on both filters at the tick's
// modulated cutoffs and resonances.
void tickWithAnalogLadder(VornAudio& e, int32_t sampleRate) {
    e.modulation();
    e.kernel1 =
        dsp::calcFilterCoefs(sampleRate, kAnalogLadderDesign, e.modCutoff1, e.modReso1, e.filterState[kFilter1Left]);
    dsp::copyFilterCoefs(e.filterState[kFilter1Left], e.filterState[kFilter1Right]);
    e.kernel2 =
        dsp::calcFilterCoefs(sampleRate, kAnalogLadderDesign, e.modCutoff2, e.modReso2, e.filterState[kFilter2Left]);
    dsp::copyFilterCoefs(e.filterState[kFilter2Left], e.filterState[kFilter2Right]);
}

// The analog ladder on both filters, on the instrument's engine library.
void heavyAnalogLadder(benchmark::State& state) {
    auto engine = std::make_unique<VornAudio>(&testsupport::ScriptedHost::callback);
    VornAudio& e = *engine;
    e.setSampleRate(kRate);
    e.setBlockSize(kBlock);
    e.resume();
    e.setProgram(0);
    applyHeavyPatch([&](int32_t index, float value) { e.setParameter(index, value); }, entry(0));  // Bypass

    const int32_t sampleRate = static_cast<int32_t>(kRate);
    const auto period = static_cast<int32_t>(kRate * 0.00083333335f);  // 36 samples, as the driver
    std::vector<float> outLeft(kBlock), outRight(kBlock);
    int32_t carry = 0;  // samples of the running control period already rendered
    float peak = 0.0f;

    for (auto _ : state) {
        sendChord(e, 0x90, 100);
        dsp::ScopedRandomBinding bind(e.dspRandom);
        e.controlBlock = period;
        for (int64_t at = 0; at < kFrames; at += kBlock) {
            const auto n = static_cast<int32_t>(std::min<int64_t>(kBlock, kFrames - at));
            for (int32_t offset = 0; offset < n;) {
                if (carry == 0 || carry == period) {
                    tickWithAnalogLadder(e, sampleRate);
                    carry = 0;
                }
                const int32_t piece = std::min(period - carry, n - offset);
                e.renderDSP(piece, nullptr, nullptr, outLeft.data(), outRight.data(), offset);
                offset += piece;
                carry += piece;
            }
            e.outputEq.loudness(outLeft.data(), outRight.data(), n, kRate);
            peak = blockPeak(outLeft, outRight, n, peak);
        }
        sendChord(e, 0x80, 0);
    }
    if (e.filterState[kFilter1Left][dsp::filterslot::kId] != static_cast<float>(kAnalogLadderDesign)) {
        state.SkipWithError("the filter blocks do not hold the analog ladder");
        return;
    }
    report(state, peak);
}

BENCHMARK_CAPTURE(heavyThroughPlugin, instrument_reverb_big1, CORDANE_INSTRUMENT_PLUGIN, true, kReverbBig1,
                  "Reverb big1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(heavyThroughPlugin, instrument_comb5, CORDANE_INSTRUMENT_PLUGIN, true, kComb5, "Comb5")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(heavyThroughPlugin, instrument_fm_sine, CORDANE_INSTRUMENT_PLUGIN, true, kFmSine, "FM Sine")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(heavyAnalogLadder)->Name("heavyEngine/instrument_analog_ladder")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(heavyThroughPlugin, effect_reverb_big1, CORDANE_EFFECT_PLUGIN, false, kReverbBig1, "Reverb big1")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(heavyThroughPlugin, effect_comb5, CORDANE_EFFECT_PLUGIN, false, kComb5, "Comb5")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(heavyThroughPlugin, effect_fm_sine, CORDANE_EFFECT_PLUGIN, false, kFmSine, "FM Sine")
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Rendering speed of each product through its built shared object: ten seconds
// of program 0 at 44100 Hz in blocks of 512, the instrument playing a
// four-note chord, the effect processing noise. The counter realtime_factor is
// seconds of audio rendered per second of CPU time.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchNoise.h"
#include "PluginHost.h"
#include "support/TempFolder.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int32_t kBlock = 512;
constexpr double kSeconds = 10.0;
constexpr int64_t kFrames = static_cast<int64_t>(kSeconds * kRate);

void renderTenSeconds(benchmark::State& state, const char* path, bool instrument) {
    std::string error;
    auto host = PluginHost::load(path, &error);
    if (!host) {
        state.SkipWithError(error.c_str());
        return;
    }
    host->open(kRate, kBlock);
    host->dispatch(effSetProgram, 0, 0);

    // Ten seconds of white noise at -6 dB for the effect.
    std::vector<float> noiseLeft, noiseRight;
    makeNoise(kFrames, &noiseLeft, &noiseRight);
    std::vector<float> outLeft(kBlock), outRight(kBlock);
    float* outputs[2] = {outLeft.data(), outRight.data()};
    float silence[kBlock] = {};

    for (auto _ : state) {
        if (instrument) host->sendMidi({{0x90, 48, 100}, {0x90, 55, 100}, {0x90, 60, 100}, {0x90, 64, 100}});
        for (int64_t at = 0; at < kFrames; at += kBlock) {
            const auto n = static_cast<int32_t>(std::min<int64_t>(kBlock, kFrames - at));
            float* inputs[2] = {silence, silence};
            if (!instrument) {
                inputs[0] = noiseLeft.data() + at;
                inputs[1] = noiseRight.data() + at;
            }
            host->processReplacing(inputs, outputs, n);
            benchmark::DoNotOptimize(outLeft.data());
            benchmark::ClobberMemory();
        }
        if (instrument) host->sendMidi({{0x80, 48, 0}, {0x80, 55, 0}, {0x80, 60, 0}, {0x80, 64, 0}});
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(renderTenSeconds, instrument_chord, CORDANE_INSTRUMENT_PLUGIN, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(renderTenSeconds, effect_noise, CORDANE_EFFECT_PLUGIN, false)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The plug-ins write their MIDI-learn file when they close: keep it out of the user's settings.
    testsupport::ScopedSettingsFolder settings;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

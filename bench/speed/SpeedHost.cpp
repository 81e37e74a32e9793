/*
 * Measures how fast a plug-in renders, as seconds of audio per CPU second of the calling thread.
 * Both render and displayUnder get a newly loaded, configured host from prepare, so no call reuses
 * another's instance. render then drives it block by block, with shared noise for an effect or
 * silence plus held notes for an instrument.
 */
#include "SpeedHost.h"

#include <time.h>

#include <algorithm>
#include <cmath>

#include "bench/BenchNoise.h"

namespace speed {

namespace {

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::unique_ptr<PluginHost> prepare(const Setting& setting, std::string* error) {
    auto host = PluginHost::load(setting.path, error);
    if (!host) return nullptr;
    host->open(kRate, kBlock);
    // The program goes first because selecting one replaces the parameter values, which would undo
    // the setting's own.
    if (setting.program >= 0) host->dispatch(effSetProgram, 0, setting.program);
    for (const auto& [index, value] : setting.parameters) host->setParameter(index, value);
    return host;
}

}  // namespace

double threadCpuSeconds() { return seconds(CLOCK_THREAD_CPUTIME_ID); }

double wallSeconds() { return seconds(CLOCK_MONOTONIC); }

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // For 1, 2, 3, 10 the middle pair gives 0.5 * (2 + 3) = 2.5.
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

Noise::Noise(double seconds) { makeNoise(static_cast<int64_t>(std::ceil(seconds * kRate)) + kBlock, &left_, &right_); }

RenderResult render(const Setting& setting, double seconds, const Noise& noise) {
    RenderResult result;
    auto host = prepare(setting, &result.error);
    if (!host) return result;

    // The spare block Noise appends is held back here, so a full block stays readable from every
    // start position. One second is 44100 frames: 86 full blocks, then one of 68.
    const auto frames = std::min(static_cast<int64_t>(seconds * kRate), noise.frames() - kBlock);
    // Hosts hand even an instrument without inputs valid input pointers.
    std::vector<float> silence(kBlock, 0.0f), outLeft(kBlock), outRight(kBlock);
    float* outputs[2] = {outLeft.data(), outRight.data()};
    std::vector<PluginHost::MidiMessage> on;
    for (const uint8_t note : setting.notes) on.push_back({0x90, note, 100});

    float peak = 0.0f;
    // Loading, setup and buffer allocation are already done, so they stay out of the figure.
    const double start = threadCpuSeconds();
    if (!on.empty()) host->sendMidi(on);
    for (int64_t at = 0; at < frames; at += kBlock) {
        const auto n = static_cast<int32_t>(std::min<int64_t>(kBlock, frames - at));
        float* inputs[2] = {silence.data(), silence.data()};
        if (!setting.instrument) {
            inputs[0] = const_cast<float*>(noise.left(at));
            inputs[1] = const_cast<float*>(noise.right(at));
        }
        host->processReplacing(inputs, outputs, n);
        // Part of the measured work on purpose: a host reads what it gets.
        for (int32_t i = 0; i < n; ++i) {
            const float a = std::fabs(outLeft[static_cast<size_t>(i)]);
            const float b = std::fabs(outRight[static_cast<size_t>(i)]);
            peak = std::max(peak, std::max(a, b));
            // NaN sticks: std::max keeps its first argument when the comparison is false.
            if (!std::isfinite(a) || !std::isfinite(b)) peak = NAN;
        }
    }
    const double cpu = threadCpuSeconds() - start;
    // Ten seconds rendered in 0.05 CPU seconds gives 200.
    result.factor = cpu > 0.0 ? static_cast<double>(frames) / kRate / cpu : 0.0;
    result.peak = peak;
    return result;
}

std::string displayUnder(const Setting& setting, int32_t parameter) {
    std::string error;
    auto host = prepare(setting, &error);
    return host ? host->parameterDisplay(parameter) : std::string();
}

}  // namespace speed

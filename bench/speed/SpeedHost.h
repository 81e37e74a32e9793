#pragma once
// The pieces of cordane-speed: CPU clocks, medians, and one timed render of a
// plug-in through its shared object as a host drives it (44100 Hz, host
// blocks of 512, one thread).
//
// A real-time factor is seconds of audio rendered per second of the render
// thread's CPU time, so other processes on the machine slow a render only
// through the caches and cores they share, not through waiting.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "PluginHost.h"

namespace speed {

inline constexpr float kRate = 44100.0f;
inline constexpr int32_t kBlock = 512;

// CPU seconds of the calling thread, and wall seconds.
double threadCpuSeconds();
double wallSeconds();

double median(std::vector<double> values);

// One plug-in setting: a program, then parameter values over it; an
// instrument holds `notes` (velocity 100) from the first sample on, an effect
// processes the run's noise.
struct Setting {
    std::string label;
    std::string path;
    bool instrument = false;
    int32_t program = 0;  // -1 leaves the plug-in's own start-up program
    std::vector<std::pair<int32_t, float>> parameters;
    std::vector<uint8_t> notes;
};

struct RenderResult {
    double factor = 0.0;  // 0 when the plug-in could not be loaded
    float peak = 0.0f;  // loudest output sample; NaN when one was not finite
    std::string error;
};

// The input every effect gets: white noise at -6 dB, left and right from one
// generator, long enough for `seconds`.
class Noise {
public:
    explicit Noise(double seconds);
    const float* left(int64_t at) const { return left_.data() + at; }
    const float* right(int64_t at) const { return right_.data() + at; }
    int64_t frames() const { return static_cast<int64_t>(left_.size()); }

private:
    std::vector<float> left_;
    std::vector<float> right_;
};

// Creates a fresh instance of the setting's plug-in (not timed), then renders
// `seconds` of it and times only the rendering.
RenderResult render(const Setting& setting, double seconds, const Noise& noise);

// A FilterList-style list value: entry i is (i + 1) / 100.
inline float entry(int32_t i) { return static_cast<float>(i + 1) / 100.0f; }

// The display text the plug-in shows for a parameter under a setting (its
// program and values applied); empty when the plug-in cannot be loaded.
std::string displayUnder(const Setting& setting, int32_t parameter);

}  // namespace speed

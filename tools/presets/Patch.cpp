/*
 * Builds one program's parameter array by copying a base and overwriting chosen values through
 * chainable setters. The named setters reduce to entry() for lists and level() for numbers, which
 * check each value before storing it; trim() instead rescales the stored volume directly. A
 * refused setting prints a message and ends the process, so a chain never continues past it. Later
 * calls overwrite earlier ones on the same parameter.
 */
#include "Patch.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/dsp/FastMath.h"

namespace presets {

namespace {

// Being noreturn lets entry() end without a return value. The index is used unchecked to look up
// the name, so it must be a valid parameter.
[[noreturn]] void refuse(const char* what, int32_t index, const std::string& detail) {
    std::fprintf(stderr, "cordane-presetgen: %s for parameter %d (%s): %s\n", what, index, ParameterNameTab[index],
                 detail.c_str());
    std::exit(1);
}

// Offsets of the LFO1 and LFO2 parameter groups from their rate parameter.
constexpr int32_t kRate = 0, kSync = 1, kShape = 2, kSend = 3, kDest = 4;

}  // namespace

// Inverts 72.7 r^2: 18.175 Hz gives r = 0.5. A rate above 72.7 Hz gives more than 1 and a negative
// one NaN; level() refuses both once lfo() applies them.
Rate hz(float cyclesPerSecond) { return {"none", std::sqrt(cyclesPerSecond / 72.7f)}; }
Rate synced(const char* entry) { return {entry, 0.0f}; }

Patch::Patch(const float (&base)[kNumParams]) {
    for (int32_t i = 0; i < kNumParams; ++i) values_[i] = base[i];
}

int32_t Patch::entryOf(int32_t index) const { return decodeListEntry(index, values_[index]); }

std::string Patch::entryText(int32_t index) const {
    const ParameterList list = parameterList(index);
    const int32_t e = entryOf(index);
    return list.list != nullptr && e >= 0 && e < list.count ? list.list[e] : "-";
}

Patch& Patch::level(int32_t index, float value) {
    if (parameterList(index).list != nullptr) refuse("a level", index, "this parameter is a list");
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(value >= 0.0f && value <= 1.0f)) refuse("a level outside 0..1", index, std::to_string(value));
    values_[index] = value;
    return *this;
}

Patch& Patch::entry(int32_t index, const char* text) {
    const ParameterList list = parameterList(index);
    if (list.list == nullptr) refuse("a list entry", index, "this parameter is a level");
    for (int32_t e = 0; e < list.count; ++e) {
        if (std::strcmp(list.list[e], text) != 0) continue;
        // Entry e is stored as (e + 1) / 100, which the engine and the editor's
        // menus decode back to e.
        const float v = static_cast<float>((e + 1) / 100.0);
        // Both decodings must agree on e. Entry 2 is stored as 0.03, and 0.03 * 100 - 0.005 =
        // 2.995 truncates to 2; without the subtraction it could reach 3.
        if (decodeListEntry(index, v) != e || dsp::truncToInt32(v * 100.0f - 0.005f) != e)
            refuse("an entry that does not decode back", index, text);
        values_[index] = v;
        return *this;
    }
    refuse("an unknown list entry", index, text);
}

float Patch::sendFor(float depth) {
    if (!(depth >= -1.0f && depth <= 1.0f)) {
        std::fprintf(stderr, "cordane-presetgen: a depth outside -1..1: %g\n", static_cast<double>(depth));
        std::exit(1);
    }
    // The cube root inverts the send law and keeps the sign: depth 0.125 gives 0.75, -0.125 gives
    // 0.25 and 0 gives the centre, 0.5.
    return static_cast<float>(0.5 + 0.5 * std::cbrt(static_cast<double>(depth)));
}

// Halving the frequency subtracts ln 2 / 6, about 0.1155. Results outside 0..1, such as those
// below about 49 Hz, are not clamped here, but level() refuses them.
float Patch::hzCutoff(float hertz) { return static_cast<float>(1.0 + std::log(hertz / 19845.0) / 6.0); }

Patch& Patch::filter1(const char* type, float cutoff, float reso) {
    return entry(kFilterType, type).level(kCutoff, cutoff).level(kReso, reso);
}

Patch& Patch::filter2(const char* type, float cutoff, float reso) {
    return entry(kFilterType2, type).level(kCutoff2, cutoff).level(kReso2, reso);
}

Patch& Patch::route(const char* routing) { return entry(kRouting, routing); }

Patch& Patch::dist(const char* type, float drive) { return entry(kDistType, type).level(kDrive, drive); }

Patch& Patch::volume(float volume) { return level(kVolume, volume); }

// A trim past full volume is stored as it is; the generator's check names the program.
Patch& Patch::trim(float decibels) {
    // Gain follows the square of volume, hence 40 rather than 20: -6 dB scales volume by about
    // 0.708 and gain by about 0.5. Call this after volume(), which would overwrite the result;
    // repeated trims accumulate.
    values_[kVolume] = static_cast<float>(values_[kVolume] * std::pow(10.0, decibels / 40.0));
    return *this;
}

Patch& Patch::dryWet(float dryWet) { return level(kDryWet, dryWet); }

Patch& Patch::echo(const char* type, const char* sync, float send) {
    return entry(kDelayType, type).entry(kDelaySync, sync).level(kDelaySend, send);
}

Patch& Patch::noEcho() { return level(kDelaySend, 0.0f); }

Patch& Patch::lfo(int32_t base, const char* dest, const char* shape, Rate rate, float depth) {
    entry(base + kDest, dest).entry(base + kShape, shape).entry(base + kSync, rate.sync);
    // A synced rate leaves the base's free-running rate value in place.
    if (std::strcmp(rate.sync, "none") == 0) level(base + kRate, rate.value);
    return level(base + kSend, sendFor(depth));
}

Patch& Patch::lfo1(const char* dest, const char* shape, Rate rate, float depth) {
    return lfo(kLfo1f, dest, shape, rate, depth);
}

Patch& Patch::lfo2(const char* dest, const char* shape, Rate rate, float depth) {
    return lfo(kLfo2f, dest, shape, rate, depth);
}

Patch& Patch::env(const char* dest, float time, float depth) {
    return entry(kEnvDest, dest).level(kEnvTime, time).level(kEnvSend, sendFor(depth));
}

Patch& Patch::steps(const char* dest, const char* shape, const char* sync, float depth, const char* pattern) {
    // Checked before the loop so that pattern[s] stays inside the string.
    if (std::strlen(pattern) != kNumSteps) refuse("a step pattern", kStep1, pattern);
    entry(kStepDest, dest).entry(kStepShape, shape).entry(kStepSync, sync).level(kStepSend, sendFor(depth));
    for (int32_t s = 0; s < kNumSteps; ++s) level(kStep1 + s, pattern[s] == 'x' ? 1.0f : 0.0f);
    return *this;
}

// Only the destination changes; shape, rate and send keep their values.
Patch& Patch::lfo1Off() { return entry(kLfo1Dest, "off"); }
Patch& Patch::lfo2Off() { return entry(kLfo2Dest, "off"); }
Patch& Patch::envOff() { return entry(kEnvDest, "off"); }
Patch& Patch::stepsOff() { return entry(kStepDest, "off"); }

Patch& Patch::osc1(const char* shape, float pitch, float level, const char* dest) {
    // Uses the same parameters as lfo1(), so whichever is called last wins. A pitch above 1 is
    // refused by level().
    return lfo(kLfo1f, dest, shape, {"none", pitch}, level);
}

Patch& Patch::osc2(const char* shape, float pitch, float level, const char* dest) {
    return lfo(kLfo2f, dest, shape, {"none", pitch}, level);
}

}  // namespace presets

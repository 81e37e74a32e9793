#pragma once
// The language of the factory-program recipes: a Patch is one program's 48
// parameter values, built from a base by named settings. List parameters are
// set by their entry's text (a text that is not in the list stops the
// generator), levels by the quantities they control:
//
//   depth   the signed amount c of the modulation send law c = (2 (send - 0.5))^3,
//           -1..1; 0 routes nothing. An oscillator's level uses the same law.
//   pitch   an oscillator's rate as a factor of the note's pitch (1 the note,
//           0.5 an octave lower); the rate parameter itself.
//   hz      a free-running LFO's rate in cycles per second (72.7 r^2 for rate r).
//   cutoff  the normalised cutoff 0..1 (about 50 Hz at 0, 1 kHz at 0.5, 19.8 kHz
//           at 1; one octave is 0.1155); Patch::hzCutoff converts from hertz.

#include <cstdint>
#include <string>

#include "engine/Parameters.h"

namespace presets {

// An LFO's rate: synced to the tempo ("1/4" ...), or free running at a rate.
struct Rate {
    const char* sync;  // an LFOSyncList entry; "none" for free running
    float value;  // the rate parameter when free running
};
Rate hz(float cyclesPerSecond);
Rate synced(const char* entry);

class Patch {
public:
    explicit Patch(const float (&base)[kNumParams]);

    const float* values() const { return values_; }
    float value(int32_t index) const { return values_[index]; }
    // The list entry a list parameter holds, decoded as the engine decodes it.
    int32_t entryOf(int32_t index) const;
    std::string entryText(int32_t index) const;

    // Any parameter: a level 0..1, or a list entry by its text.
    Patch& level(int32_t index, float value);
    Patch& entry(int32_t index, const char* text);

    // The sound path.
    Patch& filter1(const char* type, float cutoff, float reso);
    Patch& filter2(const char* type, float cutoff, float reso);
    Patch& route(const char* routing);
    Patch& dist(const char* type, float drive);
    Patch& volume(float volume);  // the wet gain is 4 volume^2
    // Scales the wet gain by `decibels` (the volume by 10^(dB / 40)): the level
    // match of a program against the rest of its bank.
    Patch& trim(float decibels);
    Patch& dryWet(float dryWet);
    Patch& echo(const char* type, const char* sync, float send);
    Patch& noEcho();

    // Modulation sources; `dest` is an entry of the source's destination list.
    Patch& lfo1(const char* dest, const char* shape, Rate rate, float depth);
    Patch& lfo2(const char* dest, const char* shape, Rate rate, float depth);
    Patch& env(const char* dest, float time, float depth);
    // The sequencer: `pattern` has 16 characters, 'x' for a step that is on,
    // anything else for one that is off.
    Patch& steps(const char* dest, const char* shape, const char* sync, float depth, const char* pattern);
    Patch& lfo1Off();
    Patch& lfo2Off();
    Patch& envOff();
    Patch& stepsOff();

    // Instrument: an LFO as one oscillator of the bank, free running into an
    // Input destination, at `pitch` times the note's pitch and at `level`.
    Patch& osc1(const char* shape, float pitch, float level, const char* dest = "Input L&R");
    Patch& osc2(const char* shape, float pitch, float level, const char* dest = "Input L&R");

    // The send value of a signed amount, and the cutoff value of a frequency.
    static float sendFor(float depth);
    static float hzCutoff(float hertz);

private:
    Patch& lfo(int32_t base, const char* dest, const char* shape, Rate rate, float depth);
    float values_[kNumParams];
};

}  // namespace presets

#pragma once
// The material every factory program is auditioned with, shared by
// `cordane-host render-all` and the factory-program tests: a short phrase of
// notes for the instrument (a chord over a bass line) and a drum loop with a
// sustained chord for the effect, both two bars at the audition tempo, with the
// host's transport playing from the song's start.

#include <cstdint>
#include <vector>

namespace audition {

inline constexpr double kTempo = 120.0;  // beats per minute
inline constexpr double kPhraseSeconds = 4.0;  // two bars of 4/4 at kTempo
inline constexpr double kTailSeconds = 1.0;  // silence after the phrase: releases, echoes, reverbs
inline constexpr double kLengthSeconds = kPhraseSeconds + kTailSeconds;

// One note of the instrument's phrase; times in seconds.
struct Note {
    int32_t note;
    int32_t velocity;
    double start;
    double length;
};

// The instrument's phrase: a minor chord then a chord a fourth up, one bar
// each, over a bass line of half notes two octaves below.
std::vector<Note> instrumentPhrase();

// A stereo signal, one vector per channel.
struct Stereo {
    std::vector<float> left, right;
};

// The effect's input, `frames` samples at `sampleRate`: kick, snare, closed and
// open hats and a sustained chord for two bars, then silence. Peaks stay near
// 0.5 (-6 dBFS), a level a mix leaves for its effects; the chord is slightly wider than the drums. The noise comes from
// a fixed seed, so the signal is the same on every call.
Stereo drumLoop(double sampleRate, int64_t frames);

}  // namespace audition

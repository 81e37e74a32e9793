#pragma once
// The instrument's oscillator bank: one voice per MIDI note number for each of
// two oscillators. The note levels come from MIDI (velocity / 2048 at a
// note-on, 0 at a note-off); the per-note increments from the note's pitch;
// the smoothed levels, phases and per-voice states from the bank's own runs.
// The engine decides which oscillator plays (VornAudio::OSC); every array
// starts at zero and only the increments are set by a reset, so phases and
// levels carry over program changes.

#include <cstdint>

#include "engine/dsp/Finite.h"

inline constexpr int32_t kNumNotes = 128;

struct OscillatorBank {
    float noteLevel[kNumNotes] = {};  // target level, velocity / 2048
    float noteAmp[kNumNotes] = {};  // smoothed level, shared by both oscillators
    float noteIncrement[kNumNotes] = {};  // phase increment per sample at pitch factor 1
    float oscPhase[2][kNumNotes] = {};
    float oscPrevPhase[2][kNumNotes] = {};
    float oscNoteState[2][kNumNotes] = {};  // held random value, impulse, pulse width or drift
    float oscRandom[2] = {};  // the held value of "Random", per oscillator
    bool oscActive[2] = {};  // the oscillator ran in the last piece

    // Note n's increment: 8.1758 Hz x 1.059463094359^n in double precision, to
    // float, times 2.28083536e-05 (cycles per sample at 44100 Hz).
    void setNoteIncrements();

    // Every note's target level 0.
    void releaseNotes();
    // The smoothed levels (phases and voice states reach the output whenever they act).
    void scan(dsp::FiniteScan& s) const {
        s(noteAmp);
        s(oscRandom);
    }
    // Levels, phases and voice states as the object starts, 0; the notes'
    // target levels and increments stay, so held notes sound on.
    void clearVoices() {
        for (float& v : noteAmp) v = 0.0f;
        for (int32_t o = 0; o < 2; ++o)
            for (int32_t n = 0; n < kNumNotes; ++n) oscPhase[o][n] = oscPrevPhase[o][n] = oscNoteState[o][n] = 0.0f;
        oscRandom[0] = oscRandom[1] = 0.0f;
    }

    // Adds oscillator `osc`'s voices in LFO shape `shape` into buffer[0 .. n-1]
    // with pitch factor `pitch` and level `level` at `sampleRate` Hz; noise
    // draws advance `randomSeed`. Shapes outside the list and oscillators
    // other than 0 and 1 add nothing. [audio thread]
    void calcOSC12(float* buffer, int32_t n, int32_t osc, int32_t shape, float pitch, float level, float sampleRate,
                   uint32_t& randomSeed);

private:
    // The notes that sound, note n as bit n % 64 of word n / 64 (for a shape
    // that plays the note levels directly, or one that plays the smoothed levels).
    void soundingNotes(bool direct, uint64_t (&words)[2]) const;
};

/*
 * Synthesises the audition material from formulas: a list of timed notes, and a stereo drum loop
 * with a chord under it. The loop starts as silence and each voice adds itself on top, so
 * overlapping sounds sum. One noise generator is handed through the snares and hats, which makes
 * the signal depend on the order they are rendered in. Times are derived from the beat length in
 * seconds and become sample positions only when a voice is rendered.
 */
#include "Audition.h"

#include <cmath>

namespace audition {

namespace {

constexpr double kBeat = 60.0 / kTempo;
constexpr double kTwoPi = 6.283185307179586;

// A small linear congruential generator for the drum noise, uniform in -1..1.
class Noise {
public:
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(static_cast<double>(state_) * (2.0 / 4294967296.0) - 1.0);
    }

private:
    uint32_t state_ = 20240611u;
};

// Adds one decaying voice into both channels from `start` seconds on, with its
// own gains per channel, rendering `seconds` of it.
template <typename Voice>
void addVoice(Stereo& out, double rate, double start, double seconds, float gainLeft, float gainRight, Voice voice) {
    // Frames past the end of the buffer are dropped and the voice isn't called for them, so a
    // shared noise source then advances less. `start` must not be negative, because the index is
    // cast to size_t. Voices keep state between calls and rely on one call per sample in time
    // order.
    const auto frames = static_cast<int64_t>(out.left.size());
    const auto first = static_cast<int64_t>(std::llround(start * rate));
    const auto count = static_cast<int64_t>(seconds * rate);
    for (int64_t i = 0; i < count && first + i < frames; ++i) {
        const float v = voice(static_cast<double>(i) / rate);
        out.left[static_cast<size_t>(first + i)] += gainLeft * v;
        out.right[static_cast<size_t>(first + i)] += gainRight * v;
    }
}

void addKick(Stereo& out, double rate, double start) {
    double phase = 0.0;
    // The phase is accumulated because the pitch falls, from 168 Hz at the start towards 48 Hz;
    // sin(2 pi f t) with a changing f would bend the sweep.
    addVoice(out, rate, start, 0.6, 0.45f, 0.45f, [&phase, rate](double t) {
        const double frequency = 48.0 + 120.0 * std::exp(-t / 0.035);
        phase += frequency / rate;
        return static_cast<float>(std::sin(kTwoPi * phase) * std::exp(-t / 0.2));
    });
}

void addSnare(Stereo& out, double rate, double start, Noise& noise) {
    float low = 0.0f;
    double phase = 0.0;
    addVoice(out, rate, start, 0.5, 0.28f, 0.25f, [&](double t) {
        // Noise through a one-pole low-pass, minus half of it: a bright, thin band.
        const float n = noise.next();
        low += 0.35f * (n - low);
        phase += 185.0 / rate;
        const double tone = 0.45 * std::sin(kTwoPi * phase) * std::exp(-t / 0.05);
        return static_cast<float>(tone + (n - 0.5f * low) * 0.7 * std::exp(-t / 0.09));
    });
}

void addHat(Stereo& out, double rate, double start, double decay, Noise& noise) {
    float previous = 0.0f;
    addVoice(out, rate, start, decay * 6.0, 0.07f, 0.11f, [&](double t) {
        // The first difference of white noise: energy rising towards the top.
        const float n = noise.next();
        const float high = n - previous;
        previous = n;
        return static_cast<float>(high * std::exp(-t / decay));
    });
}

// A chord of soft saw-like tones (six harmonics each), detuned a little
// between the channels, with short fades.
void addChord(Stereo& out, double rate, double start, double seconds) {
    const double roots[] = {110.0, 220.0, 261.63, 329.63, 392.0};
    const auto frames = static_cast<int64_t>(out.left.size());
    const auto first = static_cast<int64_t>(std::llround(start * rate));
    const auto count = static_cast<int64_t>(seconds * rate);
    for (int64_t i = 0; i < count && first + i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        // The smallest term wins: 50 ms in, 200 ms out. In a 4 s chord, t = 3.9 gives 0.1 / 0.2 =
        // 0.5.
        const double fade = std::fmin(1.0, std::fmin(t / 0.05, (seconds - t) / 0.2));
        double left = 0.0, right = 0.0;
        for (const double f : roots) {
            for (int k = 1; k <= 6; ++k) {
                left += std::sin(kTwoPi * f * 0.9985 * k * t) / k;
                right += std::sin(kTwoPi * f * 1.0015 * k * t + 0.3 * k) / k;
            }
        }
        out.left[static_cast<size_t>(first + i)] += static_cast<float>(0.02 * fade * left);
        out.right[static_cast<size_t>(first + i)] += static_cast<float>(0.02 * fade * right);
    }
}

}  // namespace

std::vector<Note> instrumentPhrase() {
    std::vector<Note> notes;
    // At 0.5 s per beat a chord lasts 1.9 s; the 0.1 s gap releases note 60 before the next chord
    // strikes it again.
    const double chordLength = 4.0 * kBeat - 0.1;
    for (const int32_t n : {60, 63, 67}) notes.push_back({n, 90, 0.0, chordLength});
    for (const int32_t n : {60, 65, 68}) notes.push_back({n, 90, 4.0 * kBeat, chordLength});
    const int32_t bass[] = {36, 43, 41, 43};
    // The bass starts at 0, 1, 2 and 3 s but is appended after both chords, so the list isn't
    // sorted by start time.
    for (int32_t i = 0; i < 4; ++i) notes.push_back({bass[i], 110, 2.0 * kBeat * i, 2.0 * kBeat - 0.1});
    return notes;
}

Stereo drumLoop(double sampleRate, int64_t frames) {
    Stereo out;
    out.left.assign(static_cast<size_t>(frames), 0.0f);
    out.right.assign(static_cast<size_t>(frames), 0.0f);
    Noise noise;
    for (int32_t bar = 0; bar < 2; ++bar) {
        const double barStart = 4.0 * kBeat * bar;
        for (const double beat : {0.0, 2.0}) addKick(out, sampleRate, barStart + beat * kBeat);
        if (bar == 1) addKick(out, sampleRate, barStart + 2.5 * kBeat);
        for (const double beat : {1.0, 3.0}) addSnare(out, sampleRate, barStart + beat * kBeat, noise);
        for (int32_t eighth = 0; eighth < 8; ++eighth) {
            // The open hat starts 1.75 s into the bar and rings for 0.72 s, on into what follows.
            const bool open = eighth == 7;
            addHat(out, sampleRate, barStart + 0.5 * kBeat * eighth, open ? 0.12 : 0.02, noise);
        }
    }
    addChord(out, sampleRate, 0.0, kPhraseSeconds);
    return out;
}

}  // namespace audition

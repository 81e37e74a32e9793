// The instrument's oscillator bank: two oscillators, one behind each LFO
// section, each playing one voice per sounding MIDI note in one of the 15 LFO
// shapes. Pitch follows the note (noteIncrement, cycles per sample at pitch
// factor 1) times the pitch factor; the level follows the velocity (noteLevel,
// smoothed per piece into noteAmp) times the level. High notes of the shapes
// with jumps run 4 (Impulse: 2) sub-steps per sample. Noise shapes draw from
// the generator the caller passes (the engine's own, shared with the dither).

#include "engine/OscillatorBank.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lfo.h"

namespace {

// Per LFO shape (dsp::LfoShape order) the smoothing noteAmp = a * noteAmp +
// b * noteLevel, and whether the shape runs on noteLevel directly instead.
struct Smoothing {
    float a;
    float b;
    bool direct;
};
constexpr Smoothing kSmoothing[dsp::kNumLfoShapes] = {
    {0.95f, 0.05f, false}, {0.95f, 0.05f, false}, {0.8f, 0.2f, false}, {0.8f, 0.2f, false}, {0.98f, 0.02f, false},
    {0.98f, 0.02f, false}, {0.8f, 0.2f, false},   {0.0f, 0.0f, true},  {0.9f, 0.2f, false}, {0.0f, 0.0f, true},
    {0.0f, 0.0f, true},    {0.7f, 0.3f, false},   {0.7f, 0.3f, false}, {0.7f, 0.3f, false}, {0.95f, 0.05f, false},
};

// fastSin of (6.28318 p - 3.14159) radians: about -sin 2 pi p.
float sineOfPhase(float p) { return dsp::fastSin(dsp::radiansToPhase(6.28318f * p - 3.14159f)); }

}  // namespace

void OscillatorBank::setNoteIncrements() {
    // Note n: 8.1758 Hz x 1.059463094359^n (double), then to float.
    double frequency = 8.175798915636872;
    for (int32_t n = 0; n < kNumNotes; ++n) {
        noteIncrement[n] = static_cast<float>(frequency) * 2.28083536e-05f;
        frequency *= 1.059463094359;
    }
}

void OscillatorBank::releaseNotes() { std::memset(noteLevel, 0, sizeof noteLevel); }

void OscillatorBank::calcOSC12(float* buffer, int32_t n, int32_t osc, int32_t shape, float pitch, float level,
                               float sampleRate, uint32_t& randomSeed) {
    if (shape < 0 || shape >= dsp::kNumLfoShapes || osc < 0 || osc > 1) return;
    if (n < 0) n = 0;  // a count of 0 still moves every processed note one smoothing step
    const float A = level;
    const Smoothing smoothing = kSmoothing[shape];
    uint32_t seed = randomSeed;

    for (int32_t note = 0; note < kNumNotes; ++note) {
        float S;
        if (smoothing.direct) {
            if (!(noteLevel[note] > 0.0f)) continue;
            S = noteLevel[note];
        } else {
            if (!(static_cast<double>(noteAmp[note]) > 0.001 || noteLevel[note] > 0.0f)) continue;
            noteAmp[note] = smoothing.a * noteAmp[note] + smoothing.b * noteLevel[note];
            S = noteAmp[note];
        }
        const float inc = pitch * noteIncrement[note];
        float p = oscPhase[osc][note];
        float prev = oscPrevPhase[osc][note];
        float state = oscNoteState[osc][note];
        const bool high = note >= (shape == dsp::kLfoLayer ? 70 : 73);

        switch (shape) {
            case dsp::kLfoTri:
            case dsp::kLfoTri90: {
                const float g = 4.0f * A * S;
                for (int32_t i = 0; i < n; ++i) {
                    buffer[i] += g * (dsp::triangle(p) - 0.5f);
                    p = dsp::frac(p + inc);
                }
                break;
            }
            case dsp::kLfoSawUp:
            case dsp::kLfoSawDown:
                if (high) {
                    const float g = 0.5f * A * S;
                    const float q = inc / 4.0f;
                    for (int32_t i = 0; i < n; ++i) {
                        for (int32_t k = 0; k < 4; ++k) {
                            buffer[i] += g * (p - 0.5f);
                            p = dsp::frac(p + q);
                        }
                    }
                } else {
                    const float g = 2.0f * A * S;
                    for (int32_t i = 0; i < n; ++i) {
                        buffer[i] += g * (p - 0.5f);
                        p = dsp::frac(p + inc);
                    }
                }
                break;
            case dsp::kLfoSin:
            case dsp::kLfoCos: {
                const float g = 2.0f * A * S;
                for (int32_t i = 0; i < n; ++i) {
                    buffer[i] += g * sineOfPhase(p);
                    p = dsp::frac(p + inc);
                }
                break;
            }
            case dsp::kLfoSquare:
                if (high) {
                    const float g = 0.25f * A * S;
                    const float q = inc / 4.0f;
                    for (int32_t i = 0; i < n; ++i) {
                        for (int32_t k = 0; k < 4; ++k) {
                            buffer[i] += p <= 0.5f ? g : -g;
                            p = dsp::frac(p + q);
                        }
                    }
                } else {
                    const float g = A * S;
                    for (int32_t i = 0; i < n; ++i) {
                        buffer[i] += p <= 0.5f ? g : -g;
                        p = dsp::frac(p + inc);
                    }
                }
                break;
            case dsp::kLfoRandom: {
                // One held value per oscillator, drawn again whenever a phase wraps (at 8x the note).
                const float g = A * S;
                const float inc8 = 8.0f * inc;
                for (int32_t i = 0; i < n; ++i) {
                    p = dsp::frac(p + inc8);
                    if (p < prev) {
                        seed = dsp::lcgNext(seed);
                        oscRandom[osc] = static_cast<float>(seed) * 4.66e-10f - 1.0f;
                    }
                    buffer[i] += g * oscRandom[osc];
                    prev = p;
                }
                break;
            }
            case dsp::kLfoRandSine: {
                // A sine of 5..20 cycles per note cycle, the count drawn at every wrap.
                const float g = A * S;
                int32_t cycles = dsp::truncToInt32(15.0f * (state * state) + 5.712385f);
                for (int32_t i = 0; i < n; ++i) {
                    p = dsp::frac(p + inc);
                    if (p < prev) {
                        seed = dsp::lcgNext(seed);
                        state = static_cast<float>(seed) * 2.33e-10f;
                        cycles = dsp::truncToInt32(15.0f * (state * state) + 5.712385f);
                    }
                    buffer[i] += g * std::sin(static_cast<float>(cycles) * p * 6.28318f);
                    prev = p;
                }
                break;
            }
            case dsp::kLfoImpulse: {
                // An impulse of 2 at every wrap, decaying by (1 - 20000 / rate) per step.
                const float decay = 1.0f - 20000.0f / sampleRate;
                const int32_t steps = high ? 2 : 1;
                const float g = (high ? 2.0f : 4.0f) * A * S;
                const float q = high ? inc / 2.0f : inc;
                for (int32_t i = 0; i < n; ++i) {
                    for (int32_t k = 0; k < steps; ++k) {
                        p = dsp::frac(p + q);
                        if (p < prev) state = 2.0f;
                        state = state * decay;
                        buffer[i] += g * state;
                        prev = p;
                    }
                }
                break;
            }
            case dsp::kLfoNoise: {
                const float g2 = 2.0f * A * S;
                const float g = A * S;
                for (int32_t i = 0; i < n; ++i) {
                    seed = dsp::lcgNext(seed);
                    buffer[i] += static_cast<float>(seed) * g2 * 2.33e-10f - g;
                }
                break;
            }
            case dsp::kLfoPwm: {
                // The pulse width sweeps 0.2 .. 0.6 .. 0.2 of a cycle, about 4.41 times a second.
                const int32_t steps = high ? 4 : 1;
                const float g = (high ? 0.25f : 1.0f) * A * S;
                const float q = high ? inc / 4.0f : inc;
                const float widthStep = (0.0001f * (high ? 11025.0f : 44100.0f)) / sampleRate;
                for (int32_t i = 0; i < n; ++i) {
                    for (int32_t k = 0; k < steps; ++k) {
                        state = dsp::frac(state + widthStep);
                        const double t = static_cast<double>(dsp::triangle(state));
                        const double x = static_cast<double>(p);
                        buffer[i] += (0.4 - 0.2 * t < x && x < 0.6 + 0.2 * t) ? g : -g;
                        p = dsp::frac(p + q);
                    }
                }
                break;
            }
            case dsp::kLfoLayer: {
                const int32_t steps = high ? 4 : 1;
                const float g = high ? 0.25f * 0.666f * A * S : 0.666f * A * S;
                const float q = high ? inc / 4.0f : inc;
                for (int32_t i = 0; i < n; ++i) {
                    for (int32_t k = 0; k < steps; ++k) {
                        buffer[i] += g * (((p + dsp::frac(2.0f * p)) + dsp::frac(4.0f * p)) - 1.5f);
                        p = dsp::frac(p + q);
                    }
                }
                break;
            }
            case dsp::kLfoStrings: {
                // Three rising saws, two drifting against the first at about 1.32 and 2.65 Hz.
                const int32_t steps = high ? 4 : 1;
                const float g = (high ? 0.3333f : 1.3332f) * A * S;
                const float q = high ? inc / 4.0f : inc;
                const float driftStep = (0.00003f * (high ? 11025.0f : 44100.0f)) / sampleRate;
                for (int32_t i = 0; i < n; ++i) {
                    for (int32_t k = 0; k < steps; ++k) {
                        state = dsp::frac(state + driftStep);
                        buffer[i] += g * (((p + dsp::frac(p + state)) + dsp::frac(p + 2.0f * state)) - 1.5f);
                        p = dsp::frac(p + q);
                    }
                }
                break;
            }
            case dsp::kLfoOrgan: {
                const float g = 2.0f * A * S;
                for (int32_t i = 0; i < n; ++i) {
                    const float v = g * sineOfPhase(p);
                    buffer[i] += v > 0.0f ? v : 0.0f;
                    p = dsp::frac(p + inc);
                }
                break;
            }
            default:
                break;
        }

        oscPhase[osc][note] = p;
        oscPrevPhase[osc][note] = prev;
        oscNoteState[osc][note] = state;
    }
    randomSeed = seed;
}

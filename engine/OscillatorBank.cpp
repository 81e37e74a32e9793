// The instrument's oscillator bank: two oscillators, one behind each LFO
// section, each playing one voice per sounding MIDI note in one of the 15 LFO
// shapes. Pitch follows the note (noteIncrement, cycles per sample at pitch
// factor 1) times the pitch factor; the level follows the velocity (noteLevel,
// smoothed per piece into noteAmp) times the level. High notes of the shapes
// with jumps run 4 (Impulse: 2) sub-steps per sample. Noise shapes draw from
// the generator the caller passes (the engine's own, shared with the dither).

#include "engine/OscillatorBank.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lanes.h"
#include "engine/dsp/Lfo.h"
#include "engine/dsp/LibrarySine.h"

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

// One note's voice of one oscillator during a piece: its gain, sub-steps per
// sample and phase step per sub-step, the pulse-width or drift step per
// sub-step, and its running phase, previous phase and state.
struct Voice {
    int32_t note;
    int32_t steps;
    float g, q, drift;
    float p, prev, state;

    bool inRange() const {
        auto unit = [](float x) { return x >= 0.0f && x < 1.0f; };
        return unit(p) && unit(q) && unit(state) && unit(drift);
    }
};

// One sample of a voice of a shape without noise, added to acc in the order
// the voice's sub-steps run; decay is the impulse's factor per step. This is
// the form for voices whose phase, state or step lies outside 0..1 (the
// others play in vector lanes, see stepLanes).
template <int32_t kShape>
inline float play(Voice& v, float acc, float decay) {
    if constexpr (kShape == dsp::kLfoTri || kShape == dsp::kLfoTri90) {
        acc += v.g * (dsp::triangle(v.p) - 0.5f);
        v.p = dsp::frac(v.p + v.q);
    } else if constexpr (kShape == dsp::kLfoSawUp || kShape == dsp::kLfoSawDown) {
        for (int32_t k = 0; k < v.steps; ++k) {
            acc += v.g * (v.p - 0.5f);
            v.p = dsp::frac(v.p + v.q);
        }
    } else if constexpr (kShape == dsp::kLfoSin || kShape == dsp::kLfoCos) {
        acc += v.g * sineOfPhase(v.p);
        v.p = dsp::frac(v.p + v.q);
    } else if constexpr (kShape == dsp::kLfoSquare) {
        for (int32_t k = 0; k < v.steps; ++k) {
            acc += v.p <= 0.5f ? v.g : -v.g;
            v.p = dsp::frac(v.p + v.q);
        }
    } else if constexpr (kShape == dsp::kLfoImpulse) {
        // An impulse of 2 at every wrap, decaying by (1 - 20000 / rate) per step.
        for (int32_t k = 0; k < v.steps; ++k) {
            v.p = dsp::frac(v.p + v.q);
            if (v.p < v.prev) v.state = 2.0f;
            v.state = v.state * decay;
            acc += v.g * v.state;
            v.prev = v.p;
        }
    } else if constexpr (kShape == dsp::kLfoPwm) {
        // The pulse width sweeps 0.2 .. 0.6 .. 0.2 of a cycle, about 4.41 times a second.
        for (int32_t k = 0; k < v.steps; ++k) {
            v.state = dsp::frac(v.state + v.drift);
            const double t = static_cast<double>(dsp::triangle(v.state));
            const double x = static_cast<double>(v.p);
            acc += (0.4 - 0.2 * t < x && x < 0.6 + 0.2 * t) ? v.g : -v.g;
            v.p = dsp::frac(v.p + v.q);
        }
    } else if constexpr (kShape == dsp::kLfoLayer) {
        for (int32_t k = 0; k < v.steps; ++k) {
            acc += v.g * (((v.p + dsp::frac(2.0f * v.p)) + dsp::frac(4.0f * v.p)) - 1.5f);
            v.p = dsp::frac(v.p + v.q);
        }
    } else if constexpr (kShape == dsp::kLfoStrings) {
        // Three rising saws, two drifting against the first at about 1.32 and 2.65 Hz.
        for (int32_t k = 0; k < v.steps; ++k) {
            v.state = dsp::frac(v.state + v.drift);
            acc += v.g * (((v.p + dsp::frac(v.p + v.state)) + dsp::frac(v.p + 2.0f * v.state)) - 1.5f);
            v.p = dsp::frac(v.p + v.q);
        }
    } else if constexpr (kShape == dsp::kLfoOrgan) {
        const float out = v.g * sineOfPhase(v.p);
        acc += out > 0.0f ? out : 0.0f;
        v.p = dsp::frac(v.p + v.q);
    }
    return acc;
}

// Voices in lockstep: per sample, every voice of the run in note order adds
// its sub-steps to the sample, as the note-by-note passes added them, while
// the voices' phase chains overlap.
template <int32_t kShape, size_t... V>
void playTogether(float* buffer, int32_t n, Voice* voices, float decay, std::index_sequence<V...>) {
    Voice v[] = {voices[V]...};
    for (int32_t i = 0; i < n; ++i) {
        float acc = buffer[i];
        ((acc = play<kShape>(v[V], acc, decay)), ...);
        buffer[i] = acc;
    }
    ((voices[V] = v[V]), ...);
}

// Up to four voices of one run in the lanes of a vector (Lanes.h), one voice
// per lane: every operation of a voice's step is the same single-precision
// (or, for the pulse width, double-precision) operation on its lane, so each
// lane holds the value that voice's own step computes. Lanes past the run's
// voices hold a silent voice whose values are never added.
using dsp::kLanes;
using dsp::LaneMask;
using dsp::Lanes;
using Wide = double __attribute__((vector_size(32)));
using WideMask = int64_t __attribute__((vector_size(32)));

// The pulse of "PWM" for phases p and widths tri: the gain g where
// 0.4 - 0.2 tri < p < 0.6 + 0.2 tri, else -g, with the comparison in double
// precision, every lane widened. The gain is chosen in double too: a float
// widened, maybe negated and narrowed again is that float, exactly. The AVX
// form widens four lanes in one instruction (the compiler's own conversion
// goes through the stack, two lanes at a time).
struct PulseLanes {
    static Lanes pulse(Lanes tri, Lanes p, Lanes g) {
        const Wide t = __builtin_convertvector(tri, Wide);
        const Wide x = __builtin_convertvector(p, Wide);
        const Wide gain = __builtin_convertvector(g, Wide);
        const WideMask inside = (0.4 - 0.2 * t < x) & (x < 0.6 + 0.2 * t);
        return __builtin_convertvector(inside != 0 ? gain : -gain, Lanes);
    }
};
#if defined(__x86_64__) && defined(__GNUC__)
struct PulseLanesAvx {
    __attribute__((target("avx2"))) static Lanes pulse(Lanes tri, Lanes p, Lanes g) {
        const Wide t = _mm256_cvtps_pd(tri);
        const Wide x = _mm256_cvtps_pd(p);
        const Wide gain = _mm256_cvtps_pd(g);
        const WideMask inside = (0.4 - 0.2 * t < x) & (x < 0.6 + 0.2 * t);
        return __builtin_convertvector(inside != 0 ? gain : -gain, Lanes);
    }
};
#endif

inline Lanes below2(Lanes x) { return dsp::fracBelow2(x); }
inline Lanes below4(Lanes x) { return dsp::fracBelow4(x); }
inline Lanes triangle(Lanes p) { return p <= 0.5f ? 2.0f * p : 2.0f - 2.0f * p; }

// fastSin of (6.28318 p - 3.14159) radians for phases in [0, 1), whose
// products with 2^32 / 2 pi stay inside the integer range (so truncation
// needs no guard).
inline Lanes sineOfPhase(Lanes p) {
    return dsp::fastSin(__builtin_convertvector((6.28318f * p - 3.14159f) * 683565248.0f, LaneMask));
}

struct VoiceLanes {
    Lanes g, q, drift, p, prev, state;
};

// A phase moved on by its step: fracBelow2 of the sum, or, where the caller
// knows that no sum reaches 1 (kNoWrap), the sum itself, which is then the
// same value.
template <bool kNoWrap>
inline Lanes advance(Lanes x, Lanes step) {
    if constexpr (kNoWrap)
        return x + step;
    else
        return below2(x + step);
}

// Whether a shape carries a second phase in its state (the pulse width's or
// the drift of "Strings"), which moves on by the drift step.
template <int32_t kShape>
constexpr bool kStatePhase = kShape == dsp::kLfoPwm || kShape == dsp::kLfoStrings;

// One sub-step of every lane: the value each voice adds, its phase and state
// moved on, as play<kShape> does for one voice. With kNoWrap no phase of the
// step wraps (see playLanes).
template <int32_t kShape, bool kNoWrap, class Pulse>
inline Lanes stepLanes(VoiceLanes& v, float decay) {
    if constexpr (kShape == dsp::kLfoTri || kShape == dsp::kLfoTri90) {
        const Lanes out = v.g * (triangle(v.p) - 0.5f);
        v.p = advance<kNoWrap>(v.p, v.q);
        return out;
    } else if constexpr (kShape == dsp::kLfoSawUp || kShape == dsp::kLfoSawDown) {
        const Lanes out = v.g * (v.p - 0.5f);
        v.p = advance<kNoWrap>(v.p, v.q);
        return out;
    } else if constexpr (kShape == dsp::kLfoSin || kShape == dsp::kLfoCos) {
        const Lanes out = v.g * sineOfPhase(v.p);
        v.p = advance<kNoWrap>(v.p, v.q);
        return out;
    } else if constexpr (kShape == dsp::kLfoSquare) {
        const Lanes out = v.p <= 0.5f ? v.g : -v.g;
        v.p = advance<kNoWrap>(v.p, v.q);
        return out;
    } else if constexpr (kShape == dsp::kLfoImpulse) {
        v.p = advance<kNoWrap>(v.p, v.q);
        // Without a wrap the phase never falls below the previous one.
        if constexpr (!kNoWrap) v.state = v.p < v.prev ? dsp::broadcast(2.0f) : v.state;
        v.state = v.state * decay;
        v.prev = v.p;
        return v.g * v.state;
    } else if constexpr (kShape == dsp::kLfoPwm) {
        v.state = advance<kNoWrap>(v.state, v.drift);
        const Lanes out = Pulse::pulse(triangle(v.state), v.p, v.g);
        v.p = advance<kNoWrap>(v.p, v.q);
        return out;
    } else if constexpr (kShape == dsp::kLfoLayer) {
        const Lanes out = v.g * (((v.p + below2(2.0f * v.p)) + below4(4.0f * v.p)) - 1.5f);
        v.p = advance<kNoWrap>(v.p, v.q);
        return out;
    } else if constexpr (kShape == dsp::kLfoStrings) {
        v.state = advance<kNoWrap>(v.state, v.drift);
        const Lanes out = v.g * (((v.p + below2(v.p + v.state)) + below4(v.p + 2.0f * v.state)) - 1.5f);
        v.p = advance<kNoWrap>(v.p, v.q);
        return out;
    } else {
        static_assert(kShape == dsp::kLfoOrgan);
        const Lanes sine = v.g * sineOfPhase(v.p);
        v.p = advance<kNoWrap>(v.p, v.q);
        return sine > 0.0f ? sine : Lanes{};
    }
}

// How many sub-steps every lane's phase x in [0, 1) can move on by its step
// in [0, 1) without a wrap, at least (0..limit). Each single-precision sum
// lies within 2^-25 of the real one, so after j steps the phase is at most
// x + j (step + 2^-25); while that stays at or below 1 - 2^-24, every sum
// of the j steps rounds below 1.
inline int32_t stepsWithoutWrap(Lanes x, Lanes step, int32_t limit) {
    double least = static_cast<double>(limit);
    for (int32_t k = 0; k < kLanes; ++k) {
        const double room = (1.0 - 0x1p-24) - static_cast<double>(x[k]);
        const double steps = room / (static_cast<double>(step[k]) + 0x1p-25) - 1.0;
        if (steps < least) least = steps;
    }
    return least > 0.0 ? static_cast<int32_t>(least) : 0;
}

// One sample of a run: kSteps sub-steps of every lane, the voices' values
// added in note order, each voice's sub-steps in their order.
template <int32_t kShape, int32_t kSteps, bool kNoWrap, class Pulse>
inline float playSample(VoiceLanes& v, float acc, int32_t size, float decay) {
    Lanes out[kSteps];
    for (int32_t k = 0; k < kSteps; ++k) out[k] = stepLanes<kShape, kNoWrap, Pulse>(v, decay);
    for (int32_t lane = 0; lane < size; ++lane)
        for (int32_t k = 0; k < kSteps; ++k) acc += out[k][lane];
    return acc;
}

// Four samples of a run without a wrap, each as playSample gives it: the
// values of every sub-step for the four samples turned into one vector per
// voice (a transpose), so that the four samples' sums, each in playSample's
// order, run in the lanes of one vector instead of one chain each.
template <int32_t kShape, int32_t kSteps, class Pulse>
inline void playFour(VoiceLanes& v, float* buffer, int32_t size, float decay) {
    Lanes out[kSteps][kLanes];
    for (int32_t s = 0; s < kLanes; ++s)
        for (int32_t k = 0; k < kSteps; ++k) out[k][s] = stepLanes<kShape, true, Pulse>(v, decay);
    Lanes byVoice[kSteps][kLanes];
    for (int32_t k = 0; k < kSteps; ++k) dsp::transpose(out[k], byVoice[k]);
    Lanes acc = dsp::loadLanes(buffer);
    for (int32_t lane = 0; lane < size; ++lane)
        for (int32_t k = 0; k < kSteps; ++k) acc = acc + byVoice[k][lane];
    dsp::storeLanes(buffer, acc);
}

// A run of `size` (1..4) voices with `kSteps` sub-steps each, all in range,
// in the lanes of one vector. The piece plays in stretches: as many samples
// as no phase of any lane can wrap in play with plain sums (stepsWithoutWrap),
// then one sample with the wraps, and so on; both give the same values.
template <int32_t kShape, int32_t kSteps, class Pulse>
__attribute__((always_inline)) inline void playLanesIn(float* buffer, int32_t n, Voice* run, int32_t size,
                                                       float decay) {
    // Each vector built from its lanes' values in registers (0 past the run).
    const auto lanes = [run, size](float Voice::*field) {
        const auto at = [&](int32_t k) { return k < size ? run[k].*field : 0.0f; };
        return Lanes{at(0), at(1), at(2), at(3)};
    };
    VoiceLanes v{lanes(&Voice::g), lanes(&Voice::q),    lanes(&Voice::drift),
                 lanes(&Voice::p), lanes(&Voice::prev), lanes(&Voice::state)};
    for (int32_t i = 0; i < n;) {
        int32_t plain = stepsWithoutWrap(v.p, v.q, (n - i) * kSteps);
        if constexpr (kStatePhase<kShape>) plain = std::min(plain, stepsWithoutWrap(v.state, v.drift, plain));
        // An impulse fires when its phase falls below the previous one, which
        // a sum without a wrap cannot do once the previous phase is the current one.
        if constexpr (kShape == dsp::kLfoImpulse)
            if (dsp::anyLane(v.prev > v.p)) plain = 0;
        const int32_t end = i + plain / kSteps;
        for (; i + kLanes <= end; i += kLanes) playFour<kShape, kSteps, Pulse>(v, buffer + i, size, decay);
        for (; i < end; ++i) buffer[i] = playSample<kShape, kSteps, true, Pulse>(v, buffer[i], size, decay);
        if (i < n) {
            buffer[i] = playSample<kShape, kSteps, false, Pulse>(v, buffer[i], size, decay);
            ++i;
        }
    }
    for (int32_t k = 0; k < size; ++k) {
        run[k].p = v.p[k];
        run[k].prev = v.prev[k];
        run[k].state = v.state[k];
    }
}

// playLanesIn built twice: for every x86-64 processor, and for those with
// AVX2, whose three-operand forms and 256-bit lanes run the same IEEE
// operations (no fused ones: contraction stays off) in fewer instructions.
template <int32_t kShape, int32_t kSteps>
void playLanesBase(float* buffer, int32_t n, Voice* run, int32_t size, float decay) {
    playLanesIn<kShape, kSteps, PulseLanes>(buffer, n, run, size, decay);
}

#if defined(__x86_64__) && defined(__GNUC__)
template <int32_t kShape, int32_t kSteps>
__attribute__((target("avx2"), flatten)) void playLanesWide(float* buffer, int32_t n, Voice* run, int32_t size,
                                                            float decay) {
    playLanesIn<kShape, kSteps, PulseLanesAvx>(buffer, n, run, size, decay);
}

const bool kWideLanes = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

template <int32_t kShape, int32_t kSteps>
void playLanes(float* buffer, int32_t n, Voice* run, int32_t size, float decay) {
    if (kWideLanes)
        playLanesWide<kShape, kSteps>(buffer, n, run, size, decay);
    else
        playLanesBase<kShape, kSteps>(buffer, n, run, size, decay);
}
#else
template <int32_t kShape, int32_t kSteps>
void playLanes(float* buffer, int32_t n, Voice* run, int32_t size, float decay) {
    playLanesBase<kShape, kSteps>(buffer, n, run, size, decay);
}
#endif

// The voices of a shape without noise, in runs of up to four consecutive
// voices with one sub-step count: in vector lanes when the whole run is in
// range, else in lockstep through dsp::frac.
template <int32_t kShape>
void playVoices(float* buffer, int32_t n, Voice* voices, int32_t count, float decay) {
    for (int32_t first = 0; first < count;) {
        Voice* run = voices + first;
        int32_t size = 1;
        while (size < kLanes && first + size < count && run[size].steps == run[0].steps) ++size;
        first += size;
        bool inRange = true;
        for (int32_t k = 0; k < size; ++k) inRange = inRange && run[k].inRange();
        if (inRange) {
            switch (run[0].steps) {
                case 4:
                    playLanes<kShape, 4>(buffer, n, run, size, decay);
                    break;
                case 2:
                    playLanes<kShape, 2>(buffer, n, run, size, decay);
                    break;
                default:
                    playLanes<kShape, 1>(buffer, n, run, size, decay);
                    break;
            }
            continue;
        }
        auto together = [&](auto sequence) { playTogether<kShape>(buffer, n, run, decay, sequence); };
        switch (size) {
            case 4:
                together(std::make_index_sequence<4>{});
                break;
            case 3:
                together(std::make_index_sequence<3>{});
                break;
            case 2:
                together(std::make_index_sequence<2>{});
                break;
            default:
                together(std::make_index_sequence<1>{});
                break;
        }
    }
}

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

void OscillatorBank::soundingNotes(bool direct, uint64_t (&words)[2]) const {
    // double(amp) > 0.001 is amp >= 0.001f (the float nearest 0.001 lies
    // above it), and a NaN level or amplitude sounds in neither test.
    for (int32_t w = 0; w < 2; ++w) {
        uint64_t bits = 0;
        for (int32_t g = 0; g < 16; ++g) {
            const int32_t first = 64 * w + 4 * g;
            const Lanes level = dsp::loadLanes(noteLevel + first);
            const Lanes amp = dsp::loadLanes(noteAmp + first);
            const LaneMask sounds = direct ? (level > 0.0f) : ((amp >= 0.001f) | (level > 0.0f));
            bits |= static_cast<uint64_t>(dsp::laneBits(sounds)) << (4 * g);
        }
        words[w] = bits;
    }
}

void OscillatorBank::calcOSC12(float* buffer, int32_t n, int32_t osc, int32_t shape, float pitch, float level,
                               float sampleRate, uint32_t& randomSeed) {
    if (shape < 0 || shape >= dsp::kNumLfoShapes || osc < 0 || osc > 1) return;
    if (n < 0) n = 0;  // a count of 0 still moves every processed note one smoothing step
    const float A = level;
    const Smoothing smoothing = kSmoothing[shape];
    // The shapes that draw noise take the generator note after note; the
    // others play their voices in lockstep (playVoices).
    const bool noisy = shape == dsp::kLfoRandom || shape == dsp::kLfoRandSine || shape == dsp::kLfoNoise;
    uint32_t seed = randomSeed;
    // The held value of "Random", in a local for the call (the buffer written
    // here could alias it as far as the compiler knows).
    float held = oscRandom[osc];
    // A phase and a step in [0, 1) keep every sum of the two below 2, and the
    // phase in [0, 1) (dsp::fracBelow2).
    auto unit = [](float x) { return x >= 0.0f && x < 1.0f; };
    Voice voices[kNumNotes];
    int32_t count = 0;

    // The sounding notes in rising order; each note's test reads only its own
    // level and amplitude, so all of them can be taken before any is smoothed.
    uint64_t sounding[2];
    soundingNotes(smoothing.direct, sounding);
    for (int32_t word = 0; word < 2; ++word)
        for (uint64_t bits = sounding[word]; bits != 0; bits &= bits - 1) {
            const int32_t note = 64 * word + std::countr_zero(bits);
            float S;
            if (smoothing.direct) {
                S = noteLevel[note];
            } else {
                noteAmp[note] = smoothing.a * noteAmp[note] + smoothing.b * noteLevel[note];
                S = noteAmp[note];
            }
            const float inc = pitch * noteIncrement[note];
            float p = oscPhase[osc][note];
            float prev = oscPrevPhase[osc][note];
            float state = oscNoteState[osc][note];
            const bool high = note >= (shape == dsp::kLfoLayer ? 70 : 73);

            if (!noisy) {
                // The voice's gain, sub-steps and steps, as each shape defines them.
                Voice& v = voices[count++];
                v = Voice{note, 1, 0.0f, inc, 0.0f, p, prev, state};
                switch (shape) {
                    case dsp::kLfoTri:
                    case dsp::kLfoTri90:
                        v.g = 4.0f * A * S;
                        break;
                    case dsp::kLfoSawUp:
                    case dsp::kLfoSawDown:
                        v.g = high ? 0.5f * A * S : 2.0f * A * S;
                        break;
                    case dsp::kLfoSin:
                    case dsp::kLfoCos:
                    case dsp::kLfoOrgan:
                        v.g = 2.0f * A * S;
                        break;
                    case dsp::kLfoSquare:
                        v.g = high ? 0.25f * A * S : A * S;
                        break;
                    case dsp::kLfoImpulse:
                        v.g = (high ? 2.0f : 4.0f) * A * S;
                        break;
                    case dsp::kLfoPwm:
                        v.g = (high ? 0.25f : 1.0f) * A * S;
                        v.drift = (0.0001f * (high ? 11025.0f : 44100.0f)) / sampleRate;
                        break;
                    case dsp::kLfoLayer:
                        v.g = high ? 0.25f * 0.666f * A * S : 0.666f * A * S;
                        break;
                    case dsp::kLfoStrings:
                        v.g = (high ? 0.3333f : 1.3332f) * A * S;
                        v.drift = (0.00003f * (high ? 11025.0f : 44100.0f)) / sampleRate;
                        break;
                    default:
                        break;
                }
                const bool subSteps = shape == dsp::kLfoSawUp || shape == dsp::kLfoSawDown ||
                                      shape == dsp::kLfoSquare || shape == dsp::kLfoPwm || shape == dsp::kLfoLayer ||
                                      shape == dsp::kLfoStrings;
                if (high && subSteps) {
                    v.steps = 4;
                    v.q = inc / 4.0f;
                } else if (high && shape == dsp::kLfoImpulse) {
                    v.steps = 2;
                    v.q = inc / 2.0f;
                }
                continue;
            }

            switch (shape) {
                case dsp::kLfoRandom: {
                    // One held value per oscillator, drawn again whenever a phase wraps (at 8x the note).
                    const float g = A * S;
                    const float inc8 = 8.0f * inc;
                    const bool inRange = unit(p) && unit(inc8);
                    for (int32_t i = 0; i < n; ++i) {
                        p = inRange ? dsp::fracBelow2(p + inc8) : dsp::frac(p + inc8);
                        if (p < prev) {
                            seed = dsp::lcgNext(seed);
                            held = static_cast<float>(seed) * 4.66e-10f - 1.0f;
                        }
                        buffer[i] += g * held;
                        prev = p;
                    }
                    break;
                }
                case dsp::kLfoRandSine: {
                    // A sine of 5..20 cycles per note cycle, the count drawn at every wrap.
                    const float g = A * S;
                    float cycles = static_cast<float>(dsp::truncToInt32(15.0f * (state * state) + 5.712385f));
                    const bool inRange = unit(p) && unit(inc);
                    // In runs: the angles first, then their sines at once, then the sums.
                    constexpr int32_t kRun = 64;
                    float sine[kRun];
                    for (int32_t start = 0; start < n; start += kRun) {
                        const int32_t length = std::min(kRun, n - start);
                        for (int32_t i = 0; i < length;) {
                            // In range, and once the previous phase is no more than
                            // the phase, the samples before the next wrap take the
                            // plain sum and draw nothing (see stepsWithoutWrap).
                            if (inRange && !(prev > p)) {
                                const int32_t plain =
                                    stepsWithoutWrap(dsp::broadcast(p), dsp::broadcast(inc), length - i);
                                for (const int32_t end = i + plain; i < end; ++i) {
                                    p = p + inc;
                                    sine[i] = cycles * p * 6.28318f;
                                }
                                prev = plain > 0 ? p : prev;
                                if (i == length) break;
                            }
                            p = inRange ? dsp::fracBelow2(p + inc) : dsp::frac(p + inc);
                            if (p < prev) {
                                seed = dsp::lcgNext(seed);
                                state = static_cast<float>(seed) * 2.33e-10f;
                                cycles = static_cast<float>(dsp::truncToInt32(15.0f * (state * state) + 5.712385f));
                            }
                            sine[i] = cycles * p * 6.28318f;
                            prev = p;
                            ++i;
                        }
                        dsp::librarySines(sine, sine, length);
                        for (int32_t i = 0; i < length; ++i) buffer[start + i] += g * sine[i];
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
                default:
                    break;
            }

            oscPhase[osc][note] = p;
            oscPrevPhase[osc][note] = prev;
            oscNoteState[osc][note] = state;
        }
    randomSeed = seed;
    oscRandom[osc] = held;
    if (noisy) return;

    const float decay = 1.0f - 20000.0f / sampleRate;
    switch (shape) {
        case dsp::kLfoTri:
        case dsp::kLfoTri90:
            playVoices<dsp::kLfoTri>(buffer, n, voices, count, decay);
            break;
        case dsp::kLfoSawUp:
        case dsp::kLfoSawDown:
            playVoices<dsp::kLfoSawUp>(buffer, n, voices, count, decay);
            break;
        case dsp::kLfoSin:
        case dsp::kLfoCos:
            playVoices<dsp::kLfoSin>(buffer, n, voices, count, decay);
            break;
        case dsp::kLfoSquare:
            playVoices<dsp::kLfoSquare>(buffer, n, voices, count, decay);
            break;
        case dsp::kLfoImpulse:
            playVoices<dsp::kLfoImpulse>(buffer, n, voices, count, decay);
            break;
        case dsp::kLfoPwm:
            playVoices<dsp::kLfoPwm>(buffer, n, voices, count, decay);
            break;
        case dsp::kLfoLayer:
            playVoices<dsp::kLfoLayer>(buffer, n, voices, count, decay);
            break;
        case dsp::kLfoStrings:
            playVoices<dsp::kLfoStrings>(buffer, n, voices, count, decay);
            break;
        case dsp::kLfoOrgan:
            playVoices<dsp::kLfoOrgan>(buffer, n, voices, count, decay);
            break;
        default:
            break;
    }
    for (int32_t k = 0; k < count; ++k) {
        const Voice& v = voices[k];
        oscPhase[osc][v.note] = v.p;
        oscPrevPhase[osc][v.note] = v.prev;
        oscNoteState[osc][v.note] = v.state;
    }
}

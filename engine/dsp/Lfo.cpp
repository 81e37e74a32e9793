#include "engine/dsp/Lfo.h"

#include <cmath>

#include "engine/dsp/DspRandom.h"
#include "engine/dsp/FastMath.h"

namespace dsp {
namespace {

// One turn and three quarter turns in radians, as the shapes use them.
constexpr float kTurn = 6.28318f;
constexpr float kThreeQuarterTurn = 4.712385f;

// The raised sine that starts at 0 for p = 0: 0.5 + 0.5 sin(turn p + 3/4 turn).
float raisedSine(float angle) { return 0.5f + 0.5f * std::sin(angle + kThreeQuarterTurn); }

float organ(float p) {
    const float s = std::sin(kTurn * p + kThreeQuarterTurn);
    return s > 0.0f ? s : 0.0f;
}

float unitRandom() { return 0.5f * randomfloat() + 0.5f; }

// Crossfade of the step edges: over [0, lowEdge) from the previous step into
// the current one, over (highEdge, 1) from the current step into the next.
float edgeFade(float x, float onPrev, float onCur, float onNext, float lowEdge, float highEdge, float slope,
               float highStart, float highEnd) {
    if (x < lowEdge) return (0.5f - slope * x) * onPrev + (0.5f + slope * x) * onCur;
    if (x > highEdge) return (highStart - slope * x) * onCur + (slope * x - highEnd) * onNext;
    return onCur;
}

// Decay shapes: a switched-on step restarts the envelope at its start, the
// first sixteenth of step 1 restarts it on every tick (and still decays once).
float decay(float factor, int32_t d, float x, const float on[16], StepSeqState& seq) {
    if (d == 0 && on[0] > 0.5f && x < 0.0625f) seq.envValue = 1.0f;
    if (on[d] > 0.5f && x < seq.prevFrac) {
        seq.envValue = 1.0f;
    } else {
        seq.envValue = seq.envValue * factor;
    }
    return seq.envValue;
}

}  // namespace

float randomfloat() {
    uint32_t& s = activeRandom().randomfloat;
    s = lcgNext(s);
    return static_cast<float>(s) * 4.66e-10f - 1.0f;
}

float LFOshape(float phase, int32_t shape, float* prevPhase, float* shapeState) {
    const float p = phase;
    const bool newCycle = p < *prevPhase;
    float recorded = p;
    float value = 0.0f;
    switch (shape) {
        case kLfoTri:
            value = triangle(p);
            break;
        case kLfoTri90: {
            float q = p + 0.25f;
            if (q > 1.0f) q = q - 1.0f;
            value = triangle(q);
            recorded = q;
            break;
        }
        case kLfoSawUp:
            value = p;
            break;
        case kLfoSawDown:
            value = 1.0f - p;
            break;
        case kLfoSin:
            value = raisedSine(kTurn * p);
            break;
        case kLfoCos:
            value = 0.5f + 0.5f * std::cos(kTurn * p + kThreeQuarterTurn);
            break;
        case kLfoSquare:
            value = p < 0.5f ? 1.0f : 0.0f;
            break;
        case kLfoRandom:
            if (newCycle) *shapeState = unitRandom();
            value = *shapeState;
            break;
        case kLfoRandSine: {
            if (newCycle) *shapeState = randomfloat();
            const float g = 0.5f * *shapeState + 0.5f;
            // 1 to 16 sine cycles per LFO cycle for a state in -1..1.
            const int32_t k = truncToInt32(15.0f * (g * g) + 1.0f);
            value = raisedSine(static_cast<float>(k) * p * kTurn);
            break;
        }
        case kLfoImpulse:
            value = newCycle ? 1.0f : 0.0f;
            break;
        case kLfoNoise:
            value = unitRandom();
            break;
        case kLfoPwm: {
            *shapeState = frac(*shapeState + 0.001f);
            const float width = 0.1f + 0.4f * triangle(*shapeState);
            value = p < width ? 1.0f : 0.0f;
            break;
        }
        case kLfoLayer:
            value = 0.333f * ((p + frac(2.0f * p)) + frac(4.0f * p));
            break;
        case kLfoStrings:
            *shapeState = frac(*shapeState + 0.0001f);
            value = organ(p);
            break;
        case kLfoOrgan:
            value = organ(p);
            break;
        default:
            break;
    }
    *prevPhase = recorded;
    return value;
}

float lfoSyncCyclesPerBeat(int32_t syncIndex) {
    // Past the table: the last entry (0 cycles per beat); negative: entry 0.
    constexpr int32_t count = static_cast<int32_t>(sizeof LFOSyncTabVals2 / sizeof LFOSyncTabVals2[0]);
    return LFOSyncTabVals2[clampIndex(syncIndex, count)];
}

float stepSyncPatternsPerBeat(int32_t syncIndex) {
    // Past the table: the last entry ("128"); negative: entry 0.
    constexpr int32_t count = static_cast<int32_t>(sizeof LFOSyncTabVals3 / sizeof LFOSyncTabVals3[0]);
    return LFOSyncTabVals3[clampIndex(syncIndex, count)];
}

float stepShapeValue(int32_t shape, int32_t d, float x, const float on[16], StepSeqState& seq) {
    // The step is taken modulo 16 like its neighbours, so no step number reads
    // outside the switches (the tick passes 0..15, where this changes nothing).
    const int32_t cur = d & 15;
    const float onPrev = on[(cur + 15) & 15];
    const float onCur = on[cur];
    const float onNext = on[(cur + 1) & 15];
    const bool isOn = onCur > 0.5f;
    switch (shape) {
        case kStepSharpest:
            return onCur;
        case kStepSharp:
            return edgeFade(x, onPrev, onCur, onNext, 0.0625f, 0.9375f, 8.0f, 8.5f, 7.5f);
        case kStepSoft:
            return edgeFade(x, onPrev, onCur, onNext, 0.125f, 0.875f, 4.0f, 4.5f, 3.5f);
        case kStepSofter:
            return edgeFade(x, onPrev, onCur, onNext, 0.25f, 0.75f, 2.0f, 2.5f, 1.5f);
        case kStepSoftest:
            if (x < 0.5f) return (0.5f - x) * onPrev + (0.5f + x) * onCur;
            return (1.5f - x) * onCur + (x - 0.5f) * onNext;
        case kStepExpFastest:
            return decay(0.875f, cur, x, on, seq);
        case kStepExpFaster:
            return decay(0.9375f, cur, x, on, seq);
        case kStepExpFast:
            return decay(0.96875f, cur, x, on, seq);
        case kStepExpMed:
            return decay(0.984375f, cur, x, on, seq);
        case kStepExpSlow:
            return decay(0.9921875f, cur, x, on, seq);
        case kStepExpSlower:
            return decay(0.99609375f, cur, x, on, seq);
        case kStepExpSlowest:
            return decay(0.998046875f, cur, x, on, seq);
        case kStepTriangle:
            if (!isOn) return 0.0f;
            return x < 0.5f ? 2.0f * x : 2.0f - 2.0f * x;
        case kStepRampUp:
            return isOn ? x : 0.0f;
        case kStepRampDown:
            return isOn ? 1.0f - x : 0.0f;
        case kStepPulse:
            return isOn && x < 0.5f ? 1.0f : 0.0f;
        case kStepRandom:
            if (!isOn) return 0.0f;
            if (x < seq.prevFrac) seq.envValue = unitRandom();
            return seq.envValue;
        case kStepDownfade1:
            return decay(0.9990234375f, cur, x, on, seq);
        case kStepDownfade2:
            return decay(0.99951171875f, cur, x, on, seq);
        case kStepDownfade3:
            return decay(0.999755859375f, cur, x, on, seq);
        default:
            return 0.0f;
    }
}

}  // namespace dsp

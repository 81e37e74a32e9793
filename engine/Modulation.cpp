// The control-rate tick: once per control period (about 1200 times a second)
// it smooths eight parameters, runs the slow update (the echo's tap table and
// length, the DC blocker, the input crossfade switch) every 100th tick,
// steps the two LFOs and the 16-step sequencer, routes them and the envelope
// follower to their destinations through the cubic send law, finishes and
// clamps the results, designs both filters, opens the echo gate and watches
// the hidden reset trigger.
//
// Sources give values nominally in 0..1 (the envelope 10 x its level); a send
// level v in 0..1 scales a source by c = (2 (v - 0.5))^3 in -1..1, so 0.5
// mutes it and 0 inverts it at full depth.
#include <cstddef>
#include <cstdint>

#include "editions/Edition.h"
#include "engine/ModulationDestinations.h"
#include "engine/VornAudio.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lfo.h"
#include "engine/dsp/filters/Filter.h"

namespace {

enum class Source : uint8_t { Lfo1, Lfo2, Step, Env };

// The one-tick tempo advance of a synced position is computed with 1/60 in
// single precision.
constexpr float kOneSixtieth = 1.0f / 60.0f;

// What the host says about time, read once per active source and tick.
struct HostTime {
    float bpm;
    double position;
};

HostTime readHostTime(VornAudio& engine) { return {engine.getBPM(), engine.getSyncPos()}; }

// Moves a tempo-synced position on by one control period. The effect edition
// snaps it to the host position whenever the host reports a new one, so the
// sources stay locked to the song; the instrument edition only counts beats
// (its notes restart the positions).
void advanceSyncedPosition(VornAudio& engine, const HostTime& time, double& hostPos, float& beatPos) {
    const float advance =
        static_cast<float>(engine.controlBlock) * ((time.bpm * kOneSixtieth) / engine.getSampleRate());
    if constexpr (kIsEffect) {
        const double host = static_cast<double>(static_cast<float>(time.position));
        if (host != hostPos)
            beatPos = static_cast<float>(host);
        else
            beatPos = beatPos + advance;
        hostPos = host;
    } else {
        beatPos = beatPos + advance;
    }
}

// One LFO step: free running at 72.7 x rate^2 cycles per second, or synced to
// the tempo with a cycle length from LFOSyncList; returns the shape's value.
float stepLfo(VornAudio& engine, dsp::LfoState& lfo, float rate, int32_t sync, int32_t shape) {
    const HostTime time = readHostTime(engine);
    if (sync == 0) {
        const float step = (((static_cast<float>(engine.controlBlock) / engine.getSampleRate()) * rate) * rate) * 72.7f;
        lfo.phase = dsp::frac(lfo.phase + step);
    } else {
        advanceSyncedPosition(engine, time, lfo.hostPos, lfo.beatPos);
        lfo.phase = dsp::frac(dsp::lfoSyncCyclesPerBeat(sync) * lfo.beatPos);
    }
    return dsp::LFOshape(lfo.phase, shape, &lfo.prevPhase, &lfo.shapeState);
}

// One sequencer step: the pattern position from the tempo, the step 0..15 and
// the position inside it, and the step shape's value.
void stepSequencer(VornAudio& engine) {
    const int32_t sync = dsp::listIndex(engine.soundParam(kStepSync), kListFactor5);
    const int32_t shape = dsp::listIndex(engine.soundParam(kStepShape), kListFactor5);
    dsp::StepSeqState& seq = engine.stepSeq;

    const HostTime time = readHostTime(engine);
    advanceSyncedPosition(engine, time, seq.hostPos, seq.beatPos);

    // A position whose product no longer fits the integer range (a host
    // position beyond about 2^28 beats) or is NaN has no meaningful fraction;
    // it counts as the start of the pattern, so the step always lies in 0..15.
    const float y = dsp::frac(dsp::stepSyncPatternsPerBeat(sync) * seq.beatPos);
    const float f = (y >= 0.0f && y < 1.0f) ? 16.0f * y : 0.0f;
    const int32_t step = dsp::truncToInt32(f);
    const float x = f - static_cast<float>(step);

    float on[kNumSteps];
    for (int32_t i = 0; i < kNumSteps; ++i) on[i] = engine.soundParam(kStep1 + i) > 0.5f ? 1.0f : 0.0f;

    engine.currentStep = step;
    engine.stepValue = dsp::stepShapeValue(shape, step, x, on, seq);
    seq.prevFrac = x;
}

// Adds one source to its destination's accumulator. `inputsMuted` drops the
// three Input destinations (an LFO that is playing the oscillator bank).
void route(VornAudio& engine, Source source, Destination dest, float send, float value, bool inputsMuted) {
    const float t = 2.0f * (send - 0.5f);
    const float c = (t * t) * t;
    const float m = c * value;
    const float h = 0.5f * c;
    const float centred = m - h;
    const float factor = 1.0f + 2.0f * centred;

    switch (dest) {
        case Destination::None:
            break;
        case Destination::Cutoff1:
            engine.modCutoff1 += m;
            break;
        case Destination::Cutoff2:
            engine.modCutoff2 += m;
            break;
        case Destination::Cutoff12:
            engine.modCutoff1 += m;
            engine.modCutoff2 += m;
            break;
        case Destination::Cutoff1Up2Down:
            engine.modCutoff1 += m;
            engine.modCutoff2 -= m;
            break;
        case Destination::Reso1:
            engine.modReso1 += m;
            break;
        case Destination::Reso2:
            engine.modReso2 += m;
            break;
        case Destination::Reso12:
            engine.modReso1 += m;
            engine.modReso2 += m;
            break;
        case Destination::Reso1Up2Down:
            engine.modReso1 += m;
            engine.modReso2 -= m;
            break;
        case Destination::Volume:
            engine.modVolume *= factor;
            break;
        case Destination::Drive:
            engine.modDrive *= factor;
            break;
        case Destination::DelayTime:
            if (source == Source::Lfo1)
                engine.modDelayTime *= factor;
            else
                engine.modDelayTime += centred;
            break;
        case Destination::Pan:
            engine.modPan += centred;
            break;
        case Destination::InputL:
            if (!inputsMuted) engine.modInputL += centred;
            break;
        case Destination::InputR:
            if (!inputsMuted) engine.modInputR += centred;
            break;
        case Destination::InputLR:
            if (!inputsMuted) {
                engine.modInputL += centred;
                engine.modInputR += centred;
            }
            break;
        case Destination::Lfo1Rate:
            engine.modLfo1Rate += m;
            break;
        case Destination::Lfo2Rate:
            engine.modLfo2Rate += m;
            break;
        case Destination::Lfo1Send:
            engine.modLfo1Send += m;
            break;
        case Destination::Lfo2Send:
            engine.modLfo2Send += m;
            break;
        case Destination::InputVolume:
            engine.modInputGain *= factor;
            break;
    }
}

// Shapes whose steps make a crossfade of injected input values pointless.
bool isSteppedLfoShape(int32_t shape) {
    switch (shape) {
        case dsp::kLfoSawUp:
        case dsp::kLfoSawDown:
        case dsp::kLfoSquare:
        case dsp::kLfoImpulse:
        case dsp::kLfoNoise:
        case dsp::kLfoPwm:
        case dsp::kLfoLayer:
        case dsp::kLfoStrings:
            return true;
        default:
            return false;
    }
}

constexpr int32_t kSmoothedSource[kNumSmoothed] = {kCutoff, kCutoff2, kReso, kReso2, kDrive, kVolume, kLfo1f, kLfo2f};

}  // namespace

// [audio thread] About every 100 ticks: the echo's tap table and target
// length, the DC blocker coefficient and the input-modulation crossfade switch.
void VornAudio::modulationSeldom() {
    echo.setTaps(soundParam(kDelaySend), dsp::listIndex(soundParam(kDelayType), kListFactor5));

    const float sampleRate = getSampleRate();
    echo.delayTargetLength =
        echoLength(modDelayTime, dsp::listIndex(soundParam(kDelaySync), kListFactor5), getBPM(), sampleRate);

    dcBlocker.setSampleRate(sampleRate);

    inputModRampEnabled = true;
    if (isInputDestination(destinationAt(kLfo1Dests, dsp::listIndex(soundParam(kLfo1Dest), kListFactor3))) &&
        isSteppedLfoShape(dsp::listIndex(soundParam(kLfo1Shape), kListFactor5)))
        inputModRampEnabled = false;
    if (isInputDestination(destinationAt(kLfo2Dests, dsp::listIndex(soundParam(kLfo2Dest), kListFactor3))) &&
        isSteppedLfoShape(dsp::listIndex(soundParam(kLfo2Shape), kListFactor5)))
        inputModRampEnabled = false;
    if (isInputDestination(destinationAt(kStepDests, dsp::listIndex(soundParam(kStepDest), kListFactor3))))
        inputModRampEnabled = false;
}

// [audio thread] One control tick; see the file comment for its steps.
void VornAudio::modulation() {
    for (int32_t i = 0; i < kNumSmoothed; ++i)
        smoothedParams[i] = (0.1f * soundParam(kSmoothedSource[i])) + (0.9f * smoothedParams[i]);

    // The slow update sees the accumulators the previous tick left.
    if (seldomCountdown > 0) {
        --seldomCountdown;
    } else {
        modulationSeldom();
        seldomCountdown = 99;
    }

    const int32_t lfo1Dest = dsp::listIndex(soundParam(kLfo1Dest), kListFactor3);
    const int32_t lfo2Dest = dsp::listIndex(soundParam(kLfo2Dest), kListFactor3);
    const int32_t stepDest = dsp::listIndex(soundParam(kStepDest), kListFactor3);
    const int32_t envDest = dsp::listIndex(soundParam(kEnvDest), kListFactor3);

    // The sources step with the rates the previous tick left, and only while
    // routed; an unrouted source holds its phase, position and value.
    if (lfo1Dest != 0)
        lfo1Value = stepLfo(*this, lfo1, modLfo1Rate, dsp::listIndex(soundParam(kLfo1Sync), kListFactor5),
                            dsp::listIndex(soundParam(kLfo1Shape), kListFactor5));
    if (lfo2Dest != 0)
        lfo2Value = stepLfo(*this, lfo2, modLfo2Rate, dsp::listIndex(soundParam(kLfo2Sync), kListFactor5),
                            dsp::listIndex(soundParam(kLfo2Shape), kListFactor5));
    currentStep = 0;
    if (stepDest != 0) stepSequencer(*this);

    prevModInputL = modInputL;
    prevModInputR = modInputR;

    modInputL = 0.0f;
    modInputR = 0.0f;
    modLfo1Rate = 0.0f;
    modLfo2Rate = 0.0f;
    modPan = 0.0f;
    modCutoff1 = 0.0f;
    modCutoff2 = 0.0f;
    modReso1 = 0.0f;
    modReso2 = 0.0f;
    modInputGain = 1.0f;
    modDrive = 1.0f;
    modVolume = 1.0f;
    modDelayTime = 1.0f;

    // In the instrument edition an LFO that plays the oscillator bank leaves
    // the input alone; the effect edition has no oscillators to give way to.
    bool lfo1InputsMuted = false;
    bool lfo2InputsMuted = false;
    if constexpr (kIsInstrument) {
        lfo1InputsMuted = oscillators.oscActive[0];
        lfo2InputsMuted = oscillators.oscActive[1];
    }

    // Each LFO consumes its send level at its turn, routed or not, so a
    // contribution to LFO2's send made by LFO1 reaches LFO2 in this tick.
    const float lfo1Send = modLfo1Send;
    modLfo1Send = 0.0f;
    if (lfo1Dest != 0)
        route(*this, Source::Lfo1, destinationAt(kLfo1Dests, lfo1Dest), lfo1Send, lfo1Value, lfo1InputsMuted);
    const float lfo2Send = modLfo2Send;
    modLfo2Send = 0.0f;
    if (lfo2Dest != 0)
        route(*this, Source::Lfo2, destinationAt(kLfo2Dests, lfo2Dest), lfo2Send, lfo2Value, lfo2InputsMuted);
    if (stepDest != 0)
        route(*this, Source::Step, destinationAt(kStepDests, stepDest), soundParam(kStepSend), stepValue, false);
    if (envDest != 0) {
        envelope.setTime(soundParam(kEnvTime), getSampleRate());
        route(*this, Source::Env, destinationAt(kEnvDests, envDest), soundParam(kEnvSend), 10.0f * envelope.envLevel,
              false);
    }

    modCutoff1 += smoothedParams[kSmoothCutoff];
    modCutoff2 += smoothedParams[kSmoothCutoff2];
    modReso1 += smoothedParams[kSmoothReso];
    modReso2 += smoothedParams[kSmoothReso2];
    modVolume *= smoothedParams[kSmoothVolume] * smoothedParams[kSmoothVolume];
    modDrive *= smoothedParams[kSmoothDrive] * smoothedParams[kSmoothDrive];
    modPan += 0.5f;
    if constexpr (kIsInstrument) {
        const float velocityScale = 0.0625f * lastVelocity;
        modInputL *= velocityScale;
        modInputR *= velocityScale;
    } else {
        // Injected input is silent while the host transport stands still.
        modInputL *= 0.0625f;
        modInputR *= 0.0625f;
        if (!getPlayerStatus()) {
            modInputL = 0.0f;
            modInputR = 0.0f;
        }
    }
    inputModRamp = 0.0f;
    modLfo1Rate += smoothedParams[kSmoothLfo1f];
    modLfo2Rate += smoothedParams[kSmoothLfo2f];
    modLfo1Send += soundParam(kLfo1Send);
    modLfo2Send += soundParam(kLfo2Send);

    modCutoff1 = dsp::clamp01KeepNaN(modCutoff1);
    modCutoff2 = dsp::clamp01KeepNaN(modCutoff2);
    modReso1 = dsp::clamp01KeepNaN(modReso1);
    modReso2 = dsp::clamp01KeepNaN(modReso2);
    modPan = dsp::clamp01KeepNaN(modPan);

    // Both filters are designed every tick; the right blocks take the left
    // blocks' design.
    const int32_t sampleRate = dsp::truncToInt32(getSampleRate());
    const int32_t type1 = dsp::listIndex(soundParam(kFilterType), kListFactor4);
    const int32_t type2 = dsp::listIndex(soundParam(kFilterType2), kListFactor4);
    kernel1 = dsp::calcFilterCoefs(sampleRate, dsp::filterIdForListIndex(type1), modCutoff1, modReso1,
                                   filterState[kFilter1Left]);
    dsp::copyFilterCoefs(filterState[kFilter1Left], filterState[kFilter1Right]);
    kernel2 = dsp::calcFilterCoefs(sampleRate, dsp::filterIdForListIndex(type2), modCutoff2, modReso2,
                                   filterState[kFilter2Left]);
    dsp::copyFilterCoefs(filterState[kFilter2Left], filterState[kFilter2Right]);

    // A change of either filter type clears all four running states (list
    // indices are compared, not designs).
    if (type1 != prevFilterType1 || type2 != prevFilterType2)
        for (float* block : filterState) dsp::clearFilterState(block);
    prevFilterType1 = type1;
    prevFilterType2 = type2;

    if (delayInputGate < 1.0f) delayInputGate += 0.001f;

    // The hidden reset fires on a rise from exactly 0 to above 0.5.
    const float reset = soundParam(kResetTrigger);
    if (reset > 0.5f && prevResetValue == 0.0f) {
        resetVariables();
        for (float* block : filterState) dsp::clearFilterState(block);
    }
    prevResetValue = reset;
}

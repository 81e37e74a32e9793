// The signal chain: renderDSP renders one piece of a host block (at most one
// control period, during which every setting it reads is constant) from the
// source (the oscillator bank, or the host input in the effect edition) through
// input gain and modulation, the DC blocker with its dither, the two filters
// in one of eight routings, the distortion and the echo, to the final mix of
// dry and wet with volume and linear pan, limited to -5..+5.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "engine/VornAudio.h"
#include "engine/dsp/Distortion.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lanes.h"
#include "engine/dsp/MixLimit.h"
#include "engine/dsp/SampleCopy.h"

namespace {

enum Routing : int32_t {
    kRouteBypass = 0,
    kRouteFilter1,
    kRouteFilter2,
    kRouteSerial,
    kRouteSum,
    kRouteDifference,
    kRouteSplit,
    kRouteAm,
};

// Runs filter kernels on (buffer, block) channels: the channels of one kernel
// together through its many-channel form where it has one (their chains then
// overlap; the result is the same to the bit), else one after the other.
void runFilters(dsp::FilterKernel kernel, int32_t n, std::initializer_list<std::pair<float*, float*>> channels) {
    float* buffers[4];
    float* states[4];
    int32_t count = 0;
    for (const auto& [buffer, state] : channels) {
        buffers[count] = buffer;
        states[count] = state;
        ++count;
    }
    if (const dsp::FilterKernelChannels together = dsp::channelsOf(kernel)) {
        together(buffers, n, states, count);
        return;
    }
    for (int32_t c = 0; c < count; ++c) kernel(buffers[c], n, states[c]);
}

}  // namespace

// [audio thread] n is 0..controlBlock; writes outputLeft/Right[offset .. offset + n - 1].
void VornAudio::renderDSP(int32_t n, const float* inputLeft, const float* inputRight, float* outputLeft,
                          float* outputRight, int32_t offset) {
    if (n < 0) n = 0;
    if (n > kBufferSize) n = kBufferSize;
    float* const inL = inputBuffer[0];
    float* const inR = inputBuffer[1];
    // The processed signal: its own buffers where two filter outputs are
    // combined, else the working buffers themselves.
    float* procL = inL;
    float* procR = inR;

    // 1. Source, which is also the dry signal of step 2: the instrument's
    // oscillators play into the dry buffer; the effect reads the host's input
    // where it stands (silence where the host gave none). Every later step
    // reads a source sample before the output sample at its position is
    // written, so a host may pass the same buffers as inputs and outputs.
    const float* srcL = dryBuffer[0];
    const float* srcR = dryBuffer[1];
    if constexpr (kIsInstrument) {
        (void)inputLeft;
        (void)inputRight;
        dsp::clearSamples(dryBuffer[0], n);
        dsp::clearSamples(dryBuffer[1], n);
        OSC(dryBuffer[0], dryBuffer[1], n);
    } else {
        if (inputLeft != nullptr)
            srcL = inputLeft + offset;
        else
            dsp::clearSamples(dryBuffer[0], n);
        if (inputRight != nullptr)
            srcR = inputRight + offset;
        else
            dsp::clearSamples(dryBuffer[1], n);
    }

    // 3. Envelope follower, only while it has a destination.
    if (dsp::listIndex(soundParam(kEnvDest), kListFactor3) > 0) envelope.follow(srcL, srcR, n);

    // 4. Input gain; the instrument applies it here and again in step 5.
    // 5. Input modulation, crossfaded across the control period when enabled.
    // Both read the source and write the working buffers.
    const float inputGain = modInputGain;
    const auto source = [=](float x) {
        if constexpr (kIsInstrument) return x * inputGain;
        return x;
    };
    if (inputModRampEnabled) {
        // A period of at least one sample, as in the block driver.
        const float rampStep = 1.0f / static_cast<float>(controlBlock > 0 ? controlBlock : 1);
        const float toL = modInputL, toR = modInputR, fromL = prevModInputL, fromR = prevModInputR;
        // The ramp's chain of additions runs by itself, a run of values at a
        // time, and the samples take them in a loop free of any chain.
        constexpr int32_t kRun = 64;
        float ramp[kRun];
        float r = inputModRamp;
        for (int32_t from = 0; from < n; from += kRun) {
            const int32_t count = n - from < kRun ? n - from : kRun;
            for (int32_t i = 0; i < count; ++i) {
                ramp[i] = r;
                r = r + rampStep;
            }
            const float* const fromLeft = srcL + from;
            const float* const fromRight = srcR + from;
            float* const left = inL + from;
            float* const right = inR + from;
            for (int32_t i = 0; i < count; ++i) {
                left[i] = ((source(fromLeft[i]) * inputGain + ramp[i] * toL) + (1.0f - ramp[i]) * fromL) + 0.00001f;
                right[i] = ((source(fromRight[i]) * inputGain + ramp[i] * toR) + (1.0f - ramp[i]) * fromR) + 0.00001f;
            }
        }
        inputModRamp = r;
    } else {
        const float addL = modInputL, addR = modInputR;
        for (int32_t i = 0; i < n; ++i) {
            inL[i] = (source(srcL[i]) * inputGain + addL) + 0.00001f;
            inR[i] = (source(srcR[i]) * inputGain + addR) + 0.00001f;
        }
    }

    // Delaysend is read once: the tap and write passes of a piece run together or not at all.
    const bool echoOn = soundParam(kDelaySend) > 0.01f;

    // 6. Echo taps before the filters.
    if (echoOn && !echo.delayTapsAfterDistortion) echo.tapPass(n, inL, inR);

    // 8. Routing. Entries past the list (and below it) run as routing 0, the
    // unfiltered input, so the processed signal is always this piece's.
    int32_t routing = dsp::listIndex(soundParam(kRouting), kListFactor3);
    if (routing < kRouteBypass || routing > kRouteAm) routing = kRouteBypass;
    float* const f1L = filterState[kFilter1Left];
    float* const f1R = filterState[kFilter1Right];
    float* const f2L = filterState[kFilter2Left];
    float* const f2R = filterState[kFilter2Right];
    float* const bL = filter2Buffer[0];
    float* const bR = filter2Buffer[1];

    // 7. DC blocker and dither: all left samples, then all right samples, on
    // the engine's generator. Where the first filter runs both sides of this
    // piece's input in one call, the blocker runs inside that call, so that
    // its chains overlap the filter's.
    dsp::FilterKernelFed fed = nullptr;
    float* fedStates[2] = {f1L, f1R};
    if (routing == kRouteFilter1 || routing == kRouteSerial) {
        fed = dsp::fedOf(kernel1);
    } else if (routing == kRouteFilter2) {
        fed = dsp::fedOf(kernel2);
        fedStates[0] = f2L;
        fedStates[1] = f2R;
    } else if (routing == kRouteSplit && kernel1 == kernel2) {
        fed = dsp::fedOf(kernel1);
        fedStates[1] = f2R;
    }
    if (fed != nullptr) {
        float* buffers[2] = {inL, inR};
        dsp::DcFeed feed = dcBlocker.feedFor(n, engineSeed);
        fed(buffers, n, fedStates, feed);
        dcBlocker.takeFeed(feed, engineSeed);
    } else {
        dcBlocker.process(inL, inR, n, engineSeed);
    }
    // Each kernel touches only its own buffer and block, so channels that do
    // not feed one another may run together; the serial routing runs filter 2
    // on filter 1's output, so its two filters run one after the other.
    switch (routing) {
        case kRouteFilter1:
            if (fed == nullptr) runFilters(kernel1, n, {{inL, f1L}, {inR, f1R}});
            break;
        case kRouteFilter2:
            if (fed == nullptr) runFilters(kernel2, n, {{inL, f2L}, {inR, f2R}});
            break;
        case kRouteSerial:
            if (fed == nullptr) runFilters(kernel1, n, {{inL, f1L}, {inR, f1R}});
            runFilters(kernel2, n, {{inL, f2L}, {inR, f2R}});
            break;
        case kRouteSum:
        case kRouteDifference:
        case kRouteAm:
            dsp::copySamples(bL, inL, n);
            dsp::copySamples(bR, inR, n);
            if (kernel1 == kernel2) {
                runFilters(kernel1, n, {{inL, f1L}, {inR, f1R}, {bL, f2L}, {bR, f2R}});
            } else {
                runFilters(kernel1, n, {{inL, f1L}, {inR, f1R}});
                runFilters(kernel2, n, {{bL, f2L}, {bR, f2R}});
            }
            break;
        case kRouteSplit:
            if (kernel1 == kernel2) {
                if (fed == nullptr) runFilters(kernel1, n, {{inL, f1L}, {inR, f2R}});
            } else {
                kernel1(inL, n, f1L);
                kernel2(inR, n, f2R);
            }
            break;
        default:
            break;
    }
    if (routing == kRouteSum || routing == kRouteDifference || routing == kRouteAm) {
        procL = processBuffer[0];
        procR = processBuffer[1];
    }
    switch (routing) {
        case kRouteSum:
            for (int32_t i = 0; i < n; ++i) {
                procL[i] = (bL[i] + inL[i]) * 0.5f + 0.000001f;
                procR[i] = (bR[i] + inR[i]) * 0.5f + 0.000001f;
            }
            break;
        case kRouteDifference:
            for (int32_t i = 0; i < n; ++i) {
                procL[i] = (bL[i] - inL[i]) * 0.5f + 0.000001f;
                procR[i] = (bR[i] - inR[i]) * 0.5f + 0.000001f;
            }
            break;
        case kRouteAm:
            for (int32_t i = 0; i < n; ++i) {
                procL[i] = bL[i] * inL[i] * 10.0f + 0.000001f;
                procR[i] = bR[i] * inR[i] * 10.0f + 0.000001f;
            }
            break;
        default:
            break;
    }

    // 9. Distortion, left then right, each channel on its own rings.
    const int8_t distType = static_cast<int8_t>(dsp::listIndex(soundParam(kDistType), kListFactor4));
    const float sampleRate = getSampleRate();
    const float drive = modDrive;
    dsp::Distortion(procL, n, distortion[0], distType, drive, sampleRate);
    dsp::Distortion(procR, n, distortion[1], distType, drive, sampleRate);

    // 10. Echo taps after the distortion; 11. the write into the lines.
    if (echoOn) {
        if (echo.delayTapsAfterDistortion) echo.tapPass(n, procL, procR);
        echo.writePass(n, procL, procR, sampleRate, delayInputGate);
    }

    // 12. Mix: dry and wet with linear pan, limited to -5..+5.
    const float dryWet = soundParam(kDryWet);
    const float dryGain = (1.0f - dryWet) + extraDryGain;
    const float wet = modVolume * delayInputGate * dryWet * 4.0f;
    const float wetLeft = (wet * modPan) * 2.0f;
    const float wetRight = ((1.0f - modPan) * wet) * 2.0f;
    const float* const dryL = srcL;
    const float* const dryR = srcR;
    float* const outL = outputLeft + offset;
    float* const outR = outputRight + offset;
    int32_t i = 0;
    for (; i + dsp::kLanes <= n; i += dsp::kLanes) {
        using dsp::loadLanes;
        dsp::storeLanes(outL + i, dsp::limitFive(dryGain * loadLanes(dryL + i) + wetLeft * loadLanes(procL + i)));
        dsp::storeLanes(outR + i, dsp::limitFive(dryGain * loadLanes(dryR + i) + wetRight * loadLanes(procR + i)));
    }
    for (; i < n; ++i) {
        outL[i] = dsp::limitFive(dryGain * dryL[i] + wetLeft * procL[i]);
        outR[i] = dsp::limitFive(dryGain * dryR[i] + wetRight * procR[i]);
    }
}

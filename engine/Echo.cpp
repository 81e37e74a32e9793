// The four-tap stereo echo: the slow update that turns Delaysend, Delaytype,
// Delaysync and the host tempo into tap gains and a target length, the tap pass
// that adds the delayed taps to a buffer pair and the write pass that records
// the processed signal into the two lines through a limiter.
#include "engine/Echo.h"

#include <cmath>

#include "engine/ModulationDestinations.h"
#include "engine/VornAudio.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lfo.h"

const float DelaySyncTabVals[12] = {0.0625f, 0.125f, 0.25f, 0.33333f, 0.5f, 0.6666f,
                                    0.75f,   1.0f,   1.5f,  2.0f,     3.0f, 4.0f};

const float DelayParams[9][4][5] = {
    {{1, 1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, 0, 1, 0, 0}, {2, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, 0, 1, 0, 0}, {2, 0, 0, 0, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, 1, 0, 0, -1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, -1, 0, 1, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, 0, 0.666f, 0, 0}, {2, 0, -0.666f, 0, 0.666f}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{1, 0, 0.5f, 0, 0}, {2, 0, 0, 0, 0.5f}, {3, 0.5f, 0, 0, -0.5f}, {0, 0, 0, 0, 0}},
    {{0.02f, 0, 0.5f, 0, 0}, {0.04f, 0, 0, 0, 0.5f}, {0.08f, 0, 0.5f, 0, 0}, {0.16f, 0, 0, 0, 0.5f}},
    {{0.07f, 0, 0.54f, 0, 0}, {0.17f, 0, 0, 0, 0.48f}, {0.19f, 0.44f, 0, 0, 0}, {0.11f, 0, 0, 0.52f, 0}},
};

namespace {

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

}  // namespace

// [audio thread] About every 100 ticks: send gain, tap pattern, target length,
// DC blocker coefficient and the input-modulation crossfade switch.
void VornAudio::modulationSeldom() {
    const float send = liveParams[kDelaySend];
    const float gain = send < 0.01f ? 0.0f : static_cast<float>(dsp::fastExp((send - 1.0f) * 6.0f));

    const DelayRow type = delayRowForType(dsp::listIndex(liveParams[kDelayType], kListFactor5));
    delayTapsAfterDistortion = type.afterDistortion;
    for (int32_t j = 0; j < 4; ++j) {
        const float* tap = DelayParams[type.row][j];
        delayTaps[kTapTime + j] = tap[0];
        delayTaps[kTapLL + j] = gain * tap[1];
        delayTaps[kTapLR + j] = gain * tap[2];
        delayTaps[kTapRR + j] = gain * tap[3];
        delayTaps[kTapRL + j] = gain * tap[4];
    }

    const float sampleRate = getSampleRate();
    delayTargetLength =
        echoLength(modDelayTime, dsp::listIndex(liveParams[kDelaySync], kListFactor5), getBPM(), sampleRate);

    dcBlocker.setSampleRate(sampleRate);

    inputModRampEnabled = true;
    if (isInputDestination(destinationAt(kLfo1Dests, dsp::listIndex(liveParams[kLfo1Dest], kListFactor3))) &&
        isSteppedLfoShape(dsp::listIndex(liveParams[kLfo1Shape], kListFactor5)))
        inputModRampEnabled = false;
    if (isInputDestination(destinationAt(kLfo2Dests, dsp::listIndex(liveParams[kLfo2Dest], kListFactor3))) &&
        isSteppedLfoShape(dsp::listIndex(liveParams[kLfo2Shape], kListFactor5)))
        inputModRampEnabled = false;
    if (isInputDestination(destinationAt(kStepDests, dsp::listIndex(liveParams[kStepDest], kListFactor3))))
        inputModRampEnabled = false;
}

// [audio thread] Adds the four taps to left[0..n-1] and right[0..n-1] while the
// length glides toward its target by half a sample per sample. Tap j of sample
// i reads the lines at (w0 + i - trunc(t_j * length) - 1), wrapped.
void VornAudio::delayTapPass(int32_t n, float* left, float* right) {
    uint32_t w = static_cast<uint32_t>(delayWriteIndex) & kDelayLineMask;
    delayPieceStart = static_cast<int32_t>(w);
    delayPieceTapped = true;

    const float* leftLine = delayLine[0];
    const float* rightLine = delayLine[1];
    float length = delayLength;
    const float target = delayTargetLength;
    for (int32_t i = 0; i < n; ++i) {
        if (length > target) length -= 0.5f;
        if (length < target) length += 0.5f;
        float l = left[i];
        float r = right[i];
        for (int32_t j = 0; j < 4; ++j) {
            const uint32_t d = static_cast<uint32_t>(dsp::truncToInt32(delayTaps[kTapTime + j] * length));
            const uint32_t k = (w - d - 1u) & kDelayLineMask;
            const float tl = leftLine[k];
            const float tr = rightLine[k];
            l = (l + ((tl * delayTaps[kTapLL + j]) + (tr * delayTaps[kTapLR + j]))) + 0.000001f;
            r = (((tr * delayTaps[kTapRR + j]) + (tl * delayTaps[kTapRL + j])) + r) + 0.000001f;
        }
        left[i] = l;
        right[i] = r;
        w = (w + 1u) & kDelayLineMask;
    }
    delayLength = length;
    delayWriteIndex = static_cast<int32_t>(w);
}

// [audio thread] Records processBuffer[0..n-1] into the lines from the position
// the tap pass of this piece started at (the current position when no tap pass
// ran), through the limiter (envelope held near 0.5), limited to -1..+1 and
// scaled by the echo input gate.
void VornAudio::delayWritePass(int32_t n) {
    uint32_t w = static_cast<uint32_t>(delayPieceTapped ? delayPieceStart : delayWriteIndex) & kDelayLineMask;
    delayPieceTapped = false;

    const float k = (1.0f / getSampleRate()) * 10.25f;
    const float gate = delayInputGate;
    float envelope = delayLimiterEnvelope;
    for (int32_t i = 0; i < n; ++i) {
        float l = processBuffer[0][i];
        float r = processBuffer[1][i];
        envelope = (((1.0f - k) * envelope) + ((std::fabs(l) + std::fabs(r)) * k)) + 0.000001f;
        if (envelope >= 0.5f) {
            const float g = 0.5f / envelope;
            l = l * g;
            r = r * g;
        }
        delayLine[0][w] = (0.5f * (((std::fabs(l + 1.0f) - std::fabs(l - 1.0f)) - 1.0f) + 1.0f)) * gate;
        delayLine[1][w] = (0.5f * (((std::fabs(r + 1.0f) - std::fabs(r - 1.0f)) - 1.0f) + 1.0f)) * gate;
        w = (w + 1u) & kDelayLineMask;
    }
    delayLimiterEnvelope = envelope;
    delayWriteIndex = static_cast<int32_t>(w);
}

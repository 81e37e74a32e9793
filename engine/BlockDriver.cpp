// The block driver: the two processing entries and mainloop, which cuts each
// host block at the control-rate boundaries (the phase carried across host
// blocks), runs the control tick at every boundary and renderDSP on every
// piece, then limits the whole block and, in the instrument edition, detects
// long silence (sleep) and applies the output EQ.

#include <cstdint>
#include <cstring>

#include "engine/VornAudio.h"
#include "engine/dsp/DspRandom.h"
#include "engine/dsp/FastMath.h"

namespace {

bool usableOutputs(float** outputs) { return outputs != nullptr && outputs[0] != nullptr && outputs[1] != nullptr; }

}  // namespace

// The control period in samples: the sample rate / 1200 (times 0.00083333335
// in single precision), truncated. Rates below 1200 Hz (and a NaN rate) would
// give a period of 0, for which the slicing is undefined, so the period is at
// least one sample; it is also at most one working buffer long, so that no
// rate can make a piece longer than the signal chain's buffers.
int32_t controlPeriodAt(float sampleRate) {
    int32_t period = dsp::truncToInt32(sampleRate * 0.00083333335f);
    if (period < 1) period = 1;
    if (period > kBufferSize) period = kBufferSize;
    return period;
}

// [audio thread] Refuses a missing output pair or a count <= 0 before any state changes.
void VornAudio::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
    if (sampleFrames <= 0 || !usableOutputs(outputs)) return;
    takeRenderer();
    dsp::ScopedRandomBinding bind(dspRandom);
    extraDryGain = 0.0f;
    mainloop(inputs, outputs, sampleFrames);
}

// [audio thread] As processReplacing; the effect edition adds the dry input once more.
void VornAudio::process(float** inputs, float** outputs, int32_t sampleFrames) {
    if (sampleFrames <= 0 || !usableOutputs(outputs)) return;
    takeRenderer();
    dsp::ScopedRandomBinding bind(dspRandom);
    extraDryGain = kIsEffect ? 1.0f : 0.0f;
    mainloop(inputs, outputs, sampleFrames);
}

// [audio thread]
void VornAudio::controlTick(int32_t offset) {
    if (tickProbe != nullptr) tickProbe(tickProbeContext, offset);
    modulation();
}

// [audio thread] Renders one host block of sampleCount (> 0) samples into outputs[0] and outputs[1].
void VornAudio::mainloop(float** inputs, float** outputs, int32_t sampleCount) {
    // A host that renders without resuming first: cleared here, once.
    prepareLines();
    float* const outLeft = outputs[0];
    float* const outRight = outputs[1];
    const float* inLeft = nullptr;
    const float* inRight = nullptr;
    if constexpr (kIsEffect) {
        // A host that gives no input buffers is heard as silence (renderDSP reads none).
        if (inputs != nullptr) {
            inLeft = inputs[0];
            inRight = inputs[1];
        }
    } else {
        (void)inputs;
    }

    if constexpr (kIsInstrument) {
        if (asleep) {
            std::memset(outLeft, 0, sizeof(float) * static_cast<size_t>(sampleCount));
            std::memset(outRight, 0, sizeof(float) * static_cast<size_t>(sampleCount));
            return;
        }
    }

    // Slicing: every piece is at most one control period (<= kBufferSize) long.
    controlBlock = controlPeriodAt(getSampleRate());
    int32_t owed = controlBlock - controlCarry;
    owed = owed < 0 ? 0 : owed % controlBlock;
    // A block that ends exactly where the running period ends carries a full
    // period, so its tick opens the next block. Ticking here instead would
    // leave a carry of 0, which also reads as "tick due", and the next block
    // would tick a second time at the same sample.
    // Each piece is checked at its end (Recovery.cpp).
    if (sampleCount <= owed) {
        renderPiece(sampleCount, inLeft, inRight, outLeft, outRight, 0);
        controlCarry += sampleCount;
    } else {
        renderPiece(owed, inLeft, inRight, outLeft, outRight, 0);
        controlTick(owed);
        int64_t position = owed;
        while (position + controlBlock < sampleCount) {
            renderPiece(controlBlock, inLeft, inRight, outLeft, outRight, static_cast<int32_t>(position));
            position += controlBlock;
            controlTick(static_cast<int32_t>(position));
        }
        controlCarry = static_cast<int32_t>(sampleCount - position);
        renderPiece(controlCarry, inLeft, inRight, outLeft, outRight, static_cast<int32_t>(position));
    }

    // Output limiter over the whole block.
    const float sampleRate = getSampleRate();
    limiterActive = limiter.process(outLeft, outRight, sampleCount, sampleRate);

    if constexpr (kIsInstrument) {
        // Sleep after more than five seconds of blocks that end below the silence threshold.
        if (limiter.limiterEnvelope < 0.005f) {
            if (silentBlocks < INT32_MAX) ++silentBlocks;
        } else {
            silentBlocks = 0;
        }
        if (static_cast<float>(silentBlocks) > sampleRate / static_cast<float>(sampleCount) * 5.0f) {
            asleep = true;
            silentBlocks = 0;
            return;
        }
        outputEq.loudness(outLeft, outRight, sampleCount, sampleRate);
    }
    checkBlock(outLeft, outRight, sampleCount);
}

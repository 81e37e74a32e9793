// Recovery by itself: no value that is not finite ever reaches the host, and
// an instance that met one sounds again from the next control period.
//
// Where the check sits and what it costs. It runs once at the end of every
// piece that renderDSP renders (at most one control period, 36 samples at
// 44.1 kHz) and once more after the two passes that treat a whole host block,
// never per sample inside a kernel: the kernels keep their exact arithmetic
// and their loops, and a fault caught at a piece's end is silenced before the
// host sees the block. It reads, branch-free and vectorised (dsp/Finite.h:
// one scan gathers every value and is tested once),
// the piece's output samples, what the piece wrote into the delay lines (the
// echo's two lines and the filters' lines, n samples each, so that every
// sample of a line was checked once when written, instead of 2 x 262144 +
// 4 x 32768 samples per piece), and the few hundred floats of carried state
// of the other units: filter histories, DC blocker, envelope follower,
// distortion rings, echo lengths and taps, the LFOs and sequencer, the
// smoothed parameters and modulation values, the oscillator levels. That is
// about 8 n + 300 floats per piece, measured at 4 to 9 % of rendering a piece
// of 36 samples with every unit running (the instrument's share the larger).
// Only when a value is not finite does anything change: the sound path is put
// back to its start (the rare cost of a full reset) and the piece, or the
// block, is silence. A finite run is bit-identical to one without the check.

#include <cstring>

#include "engine/VornAudio.h"
#include "engine/dsp/Finite.h"

namespace {

void silence(float* left, float* right, int32_t n) {
    std::memset(left, 0, sizeof(float) * static_cast<size_t>(n));
    std::memset(right, 0, sizeof(float) * static_cast<size_t>(n));
}

}  // namespace

// [audio thread]
void VornAudio::renderPiece(int32_t n, const float* inputLeft, const float* inputRight, float* outputLeft,
                            float* outputRight, int32_t offset) {
    // Where this piece starts writing the lines.
    int32_t lineFrom[kNumFilterBlocks];
    for (int32_t b = 0; b < kNumFilterBlocks; ++b) lineFrom[b] = dsp::filterLinePosition(filterState[b]);
    const int32_t echoFrom = echo.delayWriteIndex;

    renderDSP(n, inputLeft, inputRight, outputLeft, outputRight, offset);

    float* const left = outputLeft + offset;
    float* const right = outputRight + offset;
    dsp::FiniteScan scan;
    scan(left, static_cast<size_t>(n));
    scan(right, static_cast<size_t>(n));
    echo.scanWritten(scan, echoFrom, n);
    echo.scan(scan);
    dcBlocker.scan(scan);
    envelope.scan(scan);
    distortion[0].scan(scan);
    distortion[1].scan(scan);
    lfo1.scan(scan);
    lfo2.scan(scan);
    stepSeq.scan(scan);
    scan(smoothedParams);
    for (int32_t b = 0; b < kNumFilterBlocks; ++b) dsp::scanFilterState(scan, filterState[b], lineFrom[b], n);
    const float modulation[] = {modCutoff1,    modCutoff2,    modReso1,    modReso2,    lfo1Value,    lfo2Value,
                                modVolume,     modDrive,      modLfo1Rate, modLfo2Rate, modDelayTime, modPan,
                                modInputL,     modInputR,     modLfo1Send, modLfo2Send, modInputGain, stepValue,
                                prevModInputL, prevModInputR, inputModRamp};
    scan(modulation);
    if constexpr (kIsInstrument) oscillators.scan(scan);
    if (scan.finite()) return;
    recoverSoundPath();
    silence(left, right, n);
}

// [audio thread] After the output limiter and, in the instrument, the output
// EQ. The limiter's gain is finite whatever its envelope, so a block it
// passed keeps its (finite) samples; an EQ state that is not finite has made
// every sample after it so, and the block is silence.
void VornAudio::checkBlock(float* outputLeft, float* outputRight, int32_t sampleCount) {
    dsp::FiniteScan scan;
    limiter.scan(scan);
    if constexpr (kIsInstrument) outputEq.scan(scan);
    if (scan.finite()) return;
    recoverSoundPath();
    const auto n = static_cast<size_t>(sampleCount);
    if (!dsp::allFinite(outputLeft, n) || !dsp::allFinite(outputRight, n))
        silence(outputLeft, outputRight, sampleCount);
}

// [audio thread] resetVariables, and the carried states it leaves to its
// callers or keeps on purpose: the output limiter and EQ, the echo's taps
// (rewritten by the next slow update), the input-modulation crossfade and
// the oscillators' levels, phases and voice states, all back to 0 as the
// object starts. Parameters, programs, held notes and the control timing stay.
void VornAudio::recoverSoundPath() {
    resetVariables();
    limiter.limiterEnvelope = 0.0f;
    outputEq.clearStates();
    echo.clearTaps();
    prevModInputL = 0.0f;
    prevModInputR = 0.0f;
    inputModRamp = 0.0f;
    if constexpr (kIsInstrument) oscillators.clearVoices();
}

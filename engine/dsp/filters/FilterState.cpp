// The bypass kernel, the lookup of the kernels' many-channel forms, and the two
// routines that act on a block by its kernel class.
#include <algorithm>

#include "engine/dsp/Finite.h"
#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"

namespace dsp {
namespace {

using namespace filterslot;

void copySlots(const float* src, float* dst, int32_t first, int32_t last) {
    std::copy(src + first, src + last + 1, dst + first);
}

void zeroSlots(float* state, int32_t first, int32_t last) { std::fill(state + first, state + last + 1, 0.0f); }

void scanSlots(FiniteScan& scan, const float* state, int32_t first, int32_t last) {
    scan(state + first, static_cast<size_t>(last - first + 1));
}

// The n samples of the line at `line` from position `from` on, wrapped.
void scanLine(FiniteScan& scan, const float* state, int32_t line, int32_t from, int32_t n) {
    const auto start = static_cast<size_t>(static_cast<uint32_t>(from) & kLineMask);
    const size_t count = std::min(static_cast<size_t>(n > 0 ? n : 0), static_cast<size_t>(kLineLength));
    const size_t first = std::min(count, static_cast<size_t>(kLineLength) - start);
    scan(state + line + start, first);
    scan(state + line, count - first);
}

}  // namespace

// [audio thread, or the editor's thread on its own block]
void calcNone(float*, int32_t, float*) {}

namespace {

// Every kernel's other forms (a null fed form: its channels run one after the other).
struct Forms {
    FilterKernel one;
    FilterKernelChannels many;
    FilterKernelFed fed;
};
constexpr Forms kForms[] = {
    {calcFilterBiQuadSerial, calcFilterBiQuadSerialChannels, calcFilterBiQuadSerialFed},
    {calcFilterBiQuadParallel, calcFilterBiQuadParallelChannels, calcFilterBiQuadParallelFed},
    {calcFilterBiQuadPhaser, calcFilterBiQuadPhaserChannels, calcFilterBiQuadPhaserFed},
    {calcFilterSVF, calcFilterSVFChannels, calcFilterSVFFed},
    {calcFilterSVFanalog, calcFilterSVFanalogChannels, calcFilterSVFanalogFed},
    {calcFilterMoog4Pole, calcFilterMoog4PoleChannels, calcFilterMoog4PoleFed},
    {calcFilterResampling, calcFilterResamplingChannels, calcFilterResamplingFed},
    {calcAM, calcAMChannels, calcAMFed},
    {calcFilterDelay, calcFilterDelayChannels, calcFilterDelayFed},
    {calcFilterComb2Stage, calcFilterComb2StageChannels, calcFilterComb2StageFed},
    {calcFilterResonator, calcFilterResonatorChannels, calcFilterResonatorFed},
    {calcFilterComb3Stage, calcFilterComb3StageChannels, calcFilterComb3StageFed},
    {calcFilterComb5Stage, calcFilterComb5StageChannels, calcFilterComb5StageFed},
    {calcFilterDiffuseDelay, calcFilterDiffuseDelayChannels, nullptr},
    {calcFM, calcFMChannels, calcFMFed},
};

const Forms* formsOf(FilterKernel kernel) {
    for (const Forms& f : kForms)
        if (f.one == kernel) return &f;
    return nullptr;
}

}  // namespace

FilterKernelChannels channelsOf(FilterKernel kernel) {
    const Forms* f = formsOf(kernel);
    return f != nullptr ? f->many : nullptr;
}

FilterKernelFed fedOf(FilterKernel kernel) {
    const Forms* f = formsOf(kernel);
    return f != nullptr ? f->fed : nullptr;
}

// Copies the header and the coefficient slots of src's class; the running
// state of dst (history, write index, lines) is left alone. Classes outside
// 0..15 copy the header only.
// [audio thread, or the editor's thread on its own blocks]
void copyFilterCoefs(const float* src, float* dst) {
    copySlots(src, dst, 0, kHeaderLast);
    const int32_t c = kernelClassOf(src);
    switch (c) {
        case kClassBiquadSerial:
        case kClassBiquadParallel:
        case kClassBiquadPhaser:
            copySlots(src, dst, biquad::kStage1, biquad::kStage1 + biquad::kCoefCount - 1);
            copySlots(src, dst, biquad::kStage2, biquad::kStage2 + biquad::kCoefCount - 1);
            break;
        case kClassSvf:
        case kClassSvfSpare:
            copySlots(src, dst, kCoefFirst, svf::kCoefLast);
            break;
        case kClassResonator:
        case kClassComb2:
        case kClassCombMulti:
        case kClassFm:
        case kClassLadder:
        case kClassDelay:
        case kClassLadderSpare:
        case kClassAnalogLadder:
            copySlots(src, dst, kCoefFirst, kCoefLast);
            break;
        case kClassAm:
        case kClassResample:
            static_assert(am::kCoefLast == resample::kCoefLast);
            copySlots(src, dst, kCoefFirst, am::kCoefLast);
            break;
        case kClassDiffuse: {
            copySlots(src, dst, kCoefFirst, diffuse::kCoefLast);
            // The tap count is bounded by the tap table, so a corrupt count
            // cannot copy past it.
            const int32_t taps = std::clamp(truncToInt32(src[diffuse::kTapCount]), 0, diffuse::kMaxTaps);
            if (taps > 0) copySlots(src, dst, diffuse::kTapTable, diffuse::kTapTable + taps - 1);
            break;
        }
        default:
            break;
    }
}

// Zeroes the running state of the block's class: the biquads' partial sums,
// the state-variable and resampling values, the AM phase, the ladders' stages
// (not the analog ladder's noise filters), the delay-line kinds from their
// write index through the end of their line, the diffuse delay from its write
// index through the end of its line (the tap table with it). The coefficient
// slots are never cleared, so the crossfade counter survives. Classes above 14
// or negative clear nothing.
// [audio thread, or the editor's thread on its own block]
void clearFilterState(float* state) {
    switch (kernelClassOf(state)) {
        case kClassBiquadSerial:
        case kClassBiquadParallel:
        case kClassBiquadPhaser:
            zeroSlots(state, biquad::kStage1State, biquad::kStage2State + biquad::kStateCount - 1);
            break;
        case kClassSvf:
        case kClassResample:
            static_assert(svf::kStateLast == resample::kStateLast);
            zeroSlots(state, kStateFirst, svf::kStateLast);
            break;
        case kClassAm:
            zeroSlots(state, am::kPhase, am::kPhase);
            break;
        case kClassLadder:
        case kClassLadderSpare:
        case kClassAnalogLadder:
            zeroSlots(state, kStateFirst, ladder::kStateLast);
            break;
        case kClassResonator:
        case kClassComb2:
        case kClassCombMulti:
        case kClassFm:
        case kClassDelay:
            zeroSlots(state, kStateFirst, kLine + kLineLength - 1);
            break;
        case kClassDiffuse:
            zeroSlots(state, kStateFirst, kDiffuseLine + kLineLength - 1);
            break;
        default:
            break;
    }
}

// [audio thread]
int32_t filterLinePosition(const float* state) {
    switch (kernelClassOf(state)) {
        case kClassResonator:
        case kClassComb2:
        case kClassCombMulti:
        case kClassFm:
        case kClassDelay:
        case kClassDiffuse:
            static_assert(comb::kWriteIndex == fm::kWriteIndex && comb::kWriteIndex == diffuse::kWriteIndex);
            return truncToInt32(state[comb::kWriteIndex]);
        default:
            return 0;
    }
}

// The slots clearFilterState clears, except the delay lines, of which only
// the stretch the last run wrote is read: the kernels write at the position
// they start from on (the FM kernel one on), and every earlier stretch was
// checked when it was written. The analog ladder's noise filters carry too.
// [audio thread]
void scanFilterState(FiniteScan& scan, const float* state, int32_t from, int32_t n) {
    switch (kernelClassOf(state)) {
        case kClassBiquadSerial:
        case kClassBiquadParallel:
        case kClassBiquadPhaser:
            scanSlots(scan, state, biquad::kStage1State, biquad::kStage1State + biquad::kStateCount - 1);
            scanSlots(scan, state, biquad::kStage2State, biquad::kStage2State + biquad::kStateCount - 1);
            return;
        case kClassSvf:
        case kClassResample:
            scanSlots(scan, state, kStateFirst, svf::kStateLast);
            return;
        case kClassAm:
            scan(state[am::kPhase]);
            return;
        case kClassLadder:
        case kClassLadderSpare:
            scanSlots(scan, state, kStateFirst, ladder::kStateLast);
            return;
        case kClassAnalogLadder:
            scanSlots(scan, state, kStateFirst, ladder::kStateLast);
            scanSlots(scan, state, ladder::kNoise, ladder::kNoise + 2);
            return;
        case kClassResonator:
        case kClassComb2:
        case kClassCombMulti:
        case kClassDelay:
            scan(state[comb::kFadeCounter]);
            scanLine(scan, state, kLine, from, n + 1);
            return;
        case kClassFm:
            scanSlots(scan, state, fm::kPhase, fm::kPreviousDepth);
            scanSlots(scan, state, fm::kFeedLow, fm::kFeedHigh);
            scanLine(scan, state, kLine, from, n + 1);
            return;
        case kClassDiffuse:
            scan(state[diffuse::kDampState]);
            scanLine(scan, state, kDiffuseLine, from, n + 1);
            return;
        default:
            return;
    }
}

}  // namespace dsp

// The bypass kernel and the two routines that act on a block by its kernel class.
#include <algorithm>

#include "engine/dsp/filters/Filter.h"
#include "engine/dsp/filters/FilterLayout.h"

namespace dsp {
namespace {

using namespace filterslot;

void copySlots(const float* src, float* dst, int32_t first, int32_t last) {
    std::copy(src + first, src + last + 1, dst + first);
}

void zeroSlots(float* state, int32_t first, int32_t last) { std::fill(state + first, state + last + 1, 0.0f); }

}  // namespace

// [audio thread, or the editor's thread on its own block]
void calcNone(float*, int32_t, float*) {}

// Copies the header (slots 0-9) and the coefficient slots of src's class; the
// running state of dst (history, write index, lines) is left alone. Classes
// outside 0..15 copy the header only.
// [audio thread, or the editor's thread on its own blocks]
void copyFilterCoefs(const float* src, float* dst) {
    copySlots(src, dst, 0, 9);
    const int32_t c = kernelClassOf(src);
    switch (c) {
        case kClassBiquadSerial:
        case kClassBiquadParallel:
        case kClassBiquadPhaser:
            copySlots(src, dst, 10, 14);
            copySlots(src, dst, 20, 24);
            break;
        case kClassSvf:
        case kClassSvfSpare:
            copySlots(src, dst, 10, 14);
            break;
        case kClassResonator:
        case kClassComb2:
        case kClassCombMulti:
        case kClassFm:
        case kClassLadder:
        case kClassDelay:
        case kClassLadderSpare:
        case kClassAnalogLadder:
            copySlots(src, dst, 10, 17);
            break;
        case kClassAm:
        case kClassResample:
            copySlots(src, dst, 10, 11);
            break;
        case kClassDiffuse: {
            copySlots(src, dst, 10, 14);
            // The tap count is bounded by the tap table (slots 30..59), so a
            // corrupt count cannot copy past it.
            const int32_t taps = std::clamp(truncToInt32(src[12]), 0, kMaxTaps);
            if (taps > 0) copySlots(src, dst, kTapTable, kTapTable + taps - 1);
            break;
        }
        default:
            break;
    }
}

// Zeroes the running state of the block's class: biquads 30-42, state-variable
// and resampling 20-22, AM 20, ladders 20-33, delay-line kinds 20 through the
// end of line L (32807), diffuse delay 20 through the end of line R (36767).
// Coefficient slots (10-17) are never cleared, so the crossfade counter in 14
// survives. Classes above 14 or negative clear nothing.
// [audio thread, or the editor's thread on its own block]
void clearFilterState(float* state) {
    switch (kernelClassOf(state)) {
        case kClassBiquadSerial:
        case kClassBiquadParallel:
        case kClassBiquadPhaser:
            zeroSlots(state, 30, 42);
            break;
        case kClassSvf:
        case kClassResample:
            zeroSlots(state, 20, 22);
            break;
        case kClassAm:
            zeroSlots(state, 20, 20);
            break;
        case kClassLadder:
        case kClassLadderSpare:
        case kClassAnalogLadder:
            zeroSlots(state, 20, 33);
            break;
        case kClassResonator:
        case kClassComb2:
        case kClassCombMulti:
        case kClassFm:
        case kClassDelay:
            zeroSlots(state, 20, kLine + kLineLength - 1);
            break;
        case kClassDiffuse:
            zeroSlots(state, 20, kDiffuseLine + kLineLength - 1);
            break;
        default:
            break;
    }
}

}  // namespace dsp

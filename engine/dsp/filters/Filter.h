#pragma once
// The multi-mode filter's public face to the engine and the editor: the state
// block, the kernel type, the designer and the two state routines.
//
// A FilterState is one filter-channel instance: 65536 floats holding settings,
// coefficients, running state and delay memory at fixed slots. The designer
// writes a design into a block and returns the kernel that processes audio with
// it; integer quantities inside a block are floats read back by truncation.

#include <cstdint>

#include "engine/dsp/DcBlocker.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/Finite.h"

namespace dsp {

inline constexpr int32_t kFilterStateSize = 65536;

// One filter-channel block (the engine and the editor hold these as plain arrays).
using FilterState = float[kFilterStateSize];

// Processes buffer[0 .. n-1] in place with the design held in `state`.
using FilterKernel = void (*)(float* buffer, int32_t n, float* state);

// One kernel on `count` channels in one call: channel c processes
// buffers[c][0 .. n-1] in place with states[c], to the bit as the kernel
// does alone. Two or four channels run in lockstep, so that their chains of
// dependent operations overlap. No two channels may share a buffer or a block.
using FilterKernelChannels = void (*)(float* const* buffers, int32_t n, float* const* states, int32_t count);

// One kernel on two channels in lockstep behind the DC blocker: each sample
// of buffers[c] goes through feed (channel 0 its left side, 1 its right)
// just before the kernel takes it. Buffers and blocks as for the channels form.
using FilterKernelFed = void (*)(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);

// Which slots a block's kernel uses, stored as a float in slot 8. 13 and 15 are
// produced by no design; the state routines treat 13 like the ladders and 15
// like the state-variable class.
enum KernelClass : int32_t {
    kClassBiquadSerial = 0,  // calcFilterBiQuadSerial (and the parallel vowel designs)
    kClassBiquadParallel = 1,  // calcFilterBiQuadParallel
    kClassBiquadPhaser = 2,  // calcFilterBiQuadPhaser
    kClassSvf = 3,  // calcFilterSVF, calcFilterSVFanalog
    kClassResonator = 4,  // calcFilterResonator
    kClassComb2 = 5,  // calcFilterComb2Stage
    kClassCombMulti = 6,  // calcFilterComb3Stage, calcFilterComb5Stage
    kClassAm = 7,  // calcAM
    kClassFm = 8,  // calcFM
    kClassResample = 9,  // calcFilterResampling
    kClassLadder = 10,  // calcFilterMoog4Pole
    kClassDelay = 11,  // calcFilterDelay
    kClassDiffuse = 12,  // calcFilterDiffuseDelay
    kClassLadderSpare = 13,  // no kernel
    kClassAnalogLadder = 14,  // calcFilterAnalog2
    kClassSvfSpare = 15,  // no kernel
};

// The bypass kernel: leaves the buffer unchanged.
void calcNone(float* buffer, int32_t n, float* state);

// Designs filter `id` (an internal design number 0..83) at `sampleRate` Hz for a
// cutoff and resonance in 0..1 (clamped; NaN counts as 0) into `state` and
// returns its kernel; ids without a design return calcNone.
FilterKernel calcFilterCoefs(int32_t sampleRate, int32_t id, float cutoff, float resonance, float* state);

// Copies the design of src into dst, leaving dst's running state alone.
void copyFilterCoefs(const float* src, float* dst);

// Zeroes the running-state slots that the block's current kernel class uses.
void clearFilterState(float* state);

// The write position of the block's delay line (0 for a class without one).
int32_t filterLinePosition(const float* state);
// Adds to `scan` the running state of the block's class: its slots other
// than the delay line, and the n + 1 line samples from position `from` on,
// which a kernel run of n samples that started there has written.
void scanFilterState(FiniteScan& scan, const float* state, int32_t from, int32_t n);

// The internal design selected by a FilterList entry (the list index of the
// Filtertype parameter). Indices outside the table are bounded, see the definition.
int32_t filterIdForListIndex(int32_t listIndex);

// The many-channel form of a kernel the designer returns; nullptr for
// calcNone (nothing to run) and for calcFilterAnalog2, whose channels draw
// their noise from one generator in turn and so must run one after the other.
FilterKernelChannels channelsOf(FilterKernel kernel);
// The fed form of a kernel, or nullptr.
FilterKernelFed fedOf(FilterKernel kernel);

// The 32-bit phase of a fraction-of-turn product x * scale, for fastSin: the
// single-precision product truncated toward zero; a product of 2^31 or more
// (or NaN) gives -2^31, the phase of -pi, and is not reduced modulo 2^32.
inline int32_t filterPhase(float x, float scale) { return truncToInt32(x * scale); }

// The kernels the designer returns. All have the FilterKernel form; each reads
// the coefficient slots and keeps its running state in the slots of its class.
// Thread contract for every kernel: [audio thread] on the engine's blocks, or
// the editor's thread on the editor's own block; never two threads on one block.
void calcFilterBiQuadSerial(float* buffer, int32_t n, float* state);
void calcFilterBiQuadParallel(float* buffer, int32_t n, float* state);
void calcFilterBiQuadPhaser(float* buffer, int32_t n, float* state);
void calcFilterSVF(float* buffer, int32_t n, float* state);
void calcFilterSVFanalog(float* buffer, int32_t n, float* state);
void calcFilterMoog4Pole(float* buffer, int32_t n, float* state);
// Draws its noise from dsp::activeRandom().randseed (DspRandom.h): bind the
// owner's DspRandomState to the thread before calling it.
void calcFilterAnalog2(float* buffer, int32_t n, float* state);
void calcFilterResampling(float* buffer, int32_t n, float* state);
void calcAM(float* buffer, int32_t n, float* state);
void calcFilterDelay(float* buffer, int32_t n, float* state);
void calcFilterComb2Stage(float* buffer, int32_t n, float* state);
void calcFilterResonator(float* buffer, int32_t n, float* state);
void calcFilterComb3Stage(float* buffer, int32_t n, float* state);
void calcFilterComb5Stage(float* buffer, int32_t n, float* state);
void calcFilterDiffuseDelay(float* buffer, int32_t n, float* state);
void calcFM(float* buffer, int32_t n, float* state);

// Their many-channel forms (FilterKernelChannels), found through channelsOf.
void calcFilterBiQuadSerialChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterBiQuadParallelChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterBiQuadPhaserChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterSVFChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterSVFanalogChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterMoog4PoleChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterResamplingChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcAMChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterDelayChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterComb2StageChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterResonatorChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterComb3StageChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterComb5StageChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFilterDiffuseDelayChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);
void calcFMChannels(float* const* buffers, int32_t n, float* const* states, int32_t count);

// Their fed forms (FilterKernelFed), found through fedOf.
void calcFilterBiQuadSerialFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFilterBiQuadParallelFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFilterBiQuadPhaserFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFilterDelayFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFilterComb2StageFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFilterResonatorFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFilterComb3StageFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFilterComb5StageFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFMFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFilterSVFFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFilterSVFanalogFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFilterResamplingFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcAMFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);
void calcFilterMoog4PoleFed(float* const* buffers, int32_t n, float* const* states, DcFeed& feed);

}  // namespace dsp

// The oscillator bank's driver in the engine (instrument edition): which of
// the two oscillators play, from the LFO sections' sync, destination, shape,
// rate and send, into which input buffer.

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/ModulationDestinations.h"
#include "engine/VornAudio.h"
#include "engine/dsp/FastMath.h"

// [audio thread] Adds the bank into left/right [0 .. n-1].
void VornAudio::OSC(float* left, float* right, int32_t n) {
    oscillators.oscActive[0] = false;
    oscillators.oscActive[1] = false;
    struct Source {
        int32_t sync, dest, shape;
        const std::array<Destination, 18>& dests;
        float rate, send;
    };
    const Source sources[2] = {
        {kLfo1Sync, kLfo1Dest, kLfo1Shape, kLfo1Dests, modLfo1Rate, modLfo1Send},
        {kLfo2Sync, kLfo2Dest, kLfo2Shape, kLfo2Dests, modLfo2Rate, modLfo2Send},
    };
    for (int32_t o = 0; o < 2; ++o) {
        const Source& s = sources[o];
        if (dsp::listIndex(liveParams[s.sync], kListFactor5) != 0) continue;
        const Destination dest = destinationAt(s.dests, dsp::listIndex(liveParams[s.dest], kListFactor3));
        if (!isInputDestination(dest)) continue;
        const float pitch = pitchBendFactor * s.rate * 44100.0f / getSampleRate();
        const float c = 2.0f * (s.send - 0.5f);
        const float level = c * c * c;
        const int32_t shape = dsp::listIndex(liveParams[s.shape], kListFactor5);
        calcOSC12(dest == Destination::InputR ? right : left, n, o, shape, pitch, level);
        if (dest == Destination::InputLR) std::memcpy(right, left, sizeof(float) * static_cast<size_t>(n));
        oscillators.oscActive[o] = true;
    }
}

// [audio thread] Adds oscillator osc's voices in `shape` into buffer[0 .. n-1]
// at the current sample rate, drawing noise from the engine's generator.
void VornAudio::calcOSC12(float* buffer, int32_t n, int32_t osc, int32_t shape, float pitch, float level) {
    oscillators.calcOSC12(buffer, n, osc, shape, pitch, level, getSampleRate(), engineSeed);
}

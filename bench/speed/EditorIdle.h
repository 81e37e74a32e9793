#pragma once
// The cost of an open editor between the host's idle calls at 20 Hz (every
// 50 ms), in an X11 window on $DISPLAY: the CPU time and the wall time of one
// effEditIdle, with nothing to do (the engine renders nothing, so no value
// moves) and while playing (50 ms of audio rendered between two idles, so the
// editor's moving values change). A wall time well above the CPU time is time
// spent waiting, for example for the X server's answer to a round trip.

#include <cstdint>
#include <string>

namespace speed {

struct IdleCost {
    double quietCpu = 0.0;  // seconds per idle, medians
    double quietWall = 0.0;
    double playingCpu = 0.0;
    double playingWall = 0.0;
    std::string error;  // set when no display, plug-in or editor could be used
};

// `notes` sound while playing (an instrument); an effect processes noise.
IdleCost measureEditorIdle(const std::string& path, bool instrument, int32_t idles);

}  // namespace speed

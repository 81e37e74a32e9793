#include <cstring>

#include "engine/VornAudio.h"

void VornAudio::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
    if (sampleFrames <= 0) return;
    extraDryGain = 0.0f;
    mainloop(inputs, outputs, sampleFrames);
}

void VornAudio::process(float** inputs, float** outputs, int32_t sampleFrames) {
    if (sampleFrames <= 0) return;
    extraDryGain = kIsEffect ? 1.0f : 0.0f;
    mainloop(inputs, outputs, sampleFrames);
}

void VornAudio::mainloop(float** inputs, float** outputs, int32_t sampleCount) {
    (void)inputs;
    std::memset(outputs[0], 0, sizeof(float) * static_cast<size_t>(sampleCount));
    std::memset(outputs[1], 0, sizeof(float) * static_cast<size_t>(sampleCount));
}

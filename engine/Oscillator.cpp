#include "engine/VornAudio.h"

void VornAudio::OSC(float* left, float* right, int32_t n) {
    (void)left;
    (void)right;
    (void)n;
}

void VornAudio::calcOSC12(float* buffer, int32_t n, int32_t osc, int32_t shape, float pitch, float level) {
    (void)buffer;
    (void)n;
    (void)osc;
    (void)shape;
    (void)pitch;
    (void)level;
}

#include "engine/VornAudio.h"

void VornAudio::renderDSP(int32_t n, const float* inputLeft, const float* inputRight, float* outputLeft,
                          float* outputRight, int32_t offset) {
    (void)n;
    (void)inputLeft;
    (void)inputRight;
    (void)outputLeft;
    (void)outputRight;
    (void)offset;
}

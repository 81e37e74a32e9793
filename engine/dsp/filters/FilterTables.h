#pragma once
// Constant tables of the filter designer and the FM kernel.

#include <cstdint>

namespace dsp {

// Ladder pole K by table position 0..10 (positions follow the design frequency).
inline constexpr float MoogKTable[11] = {-0.997f, -0.683f, -0.375f, -0.082f, 0.182f, 0.422f,
                                         0.625f,  0.79f,   0.908f,  0.976f,  1.0f};

// Ladder resonance scale by the same table position.
inline constexpr float MoogQTable[11] = {480.0f, 355.0f, 280.0f, 225.0f, 187.0f, 162.0f,
                                         144.0f, 130.0f, 124.0f, 120.0f, 94.0f};

// Output mix of the ladder designs 42..54, in eighths: stage input, stage 1..4 outputs.
inline constexpr int8_t MoogMulParams[13][5] = {
    {0, 0, 0, 0, 8},  // 42 LP Moog24
    {0, 0, 11, 0, 0},  // 43
    {0, 10, 0, 0, 0},  // 44 LP Moog6
    {8, -8, 0, 0, 0},  // 45 HP Moog24
    {8, 0, 0, -8, 0},  // 46
    {8, 0, 0, 0, -8},  // 47
    {6, 6, 0, 0, 0},  // 48 Notc Moog
    {0, 0, -16, 0, 16},  // 49 BP Moog
    {0, -8, -8, 8, 8},  // 50
    {8, 0, 0, 0, 0},  // 51
    {8, -8, 0, -8, 0},  // 52
    {4, 0, -8, 4, 8},  // 53
    {5, 5, 0, 0, -15},  // 54 NoLP Moog
};

// FM feed low-pass coefficient by 3.999 x resonance.
inline constexpr float aliasFMtab[6] = {0.9f, 0.3f, 0.07f, 0.045f, 0.02f, 0.0f};

// Diffuse-delay tap positions in units of 1/32767 of the reverb size.
inline constexpr uint16_t diffuse_delay_times1[30] = {
    30533, 14966, 32253, 52528, 52513, 30133, 18693, 28450, 24943, 30376, 31899, 57666, 30042, 41226, 46658,
    16434, 45916, 26802, 12037, 35313, 26524, 46471, 25536, 41540, 21236, 17855, 23976, 32662, 46542, 33769};
inline constexpr uint16_t diffuse_delay_times2[30] = {
    7257,  29810, 54486, 56362, 24094, 48086, 32510, 12103, 27159, 7198,  58003, 14824, 47549, 15556, 37070,
    32003, 27161, 43716, 35520, 31794, 55081, 15579, 27157, 35389, 37784, 34930, 47347, 34342, 26462, 23033};
inline constexpr uint16_t diffuse_delay_times3[16] = {39993, 40953, 31772, 33589, 33853, 35200, 40274, 25607,
                                                      31336, 30890, 49003, 59559, 31282, 44724, 11722, 18164};
inline constexpr uint16_t diffuse_delay_times4[16] = {58505, 21304, 37894, 46082, 42279, 32242, 34626, 24771,
                                                      47919, 41220, 11523, 25580, 27521, 35728, 49798, 28416};
inline constexpr uint16_t diffuse_delay_times5[8] = {51771, 33338, 10705, 42521, 21343, 63976, 52905, 23654};
inline constexpr uint16_t diffuse_delay_times6[8] = {48517, 11738, 27379, 55313, 55952, 19550, 35201, 40912};

// The FM modulator waves (rows: sine, triangle, saw and two without a list
// entry), 16 positions per period.
inline constexpr float FMWaveTab[5][16] = {
    {0.0f, 0.383f, 0.707f, 0.924f, 1.0f, 0.924f, 0.707f, 0.383f, 0.0f, -0.383f, -0.707f, -0.924f, -1.0f, -0.924f,
     -0.707f, -0.383f},
    {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, -0.25f, -0.5f, -0.75f, -1.0f, -0.75f, -0.5f, -0.25f},
    {-0.4f, -0.5f, -0.6f, -0.7f, -0.8f, -0.9f, -1.0f, -0.7f, -0.1f, 0.2f, 0.1f, 0.0f, -0.1f, -0.2f, -0.3f, 0.0f},
    {0.2f, 0.5f, 0.8f, 0.8f, 0.8f, 0.8f, 0.5f, 0.2f, -0.4f, -0.7f, -1.0f, -1.0f, -1.0f, -1.0f, -0.7f, -0.4f},
    {-0.7f, -0.4f, -0.1f, 0.2f, -0.1f, -0.4f, -0.7f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f},
};

}  // namespace dsp

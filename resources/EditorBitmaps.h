#pragma once
// The editor's twelve bitmaps, resource numbers 128..139, as PNG files embedded
// in the binary at build time. They are drawn by resources/draw at build time
// (see resources/CMakeLists.txt) and looked up here by resource number, the way
// a bundle's image resources are found on the original platform.
//
// Every image is a PNG with 8-bit channels. Bitmaps that the editor shows with a
// transparent colour (129, 130: green (0, 255, 0); 135: black (0, 0, 0)) are
// opaque RGB images in which exactly the pixels outside the drawing have that
// colour. The knob handles 131 and 133 carry an alpha channel (a dot on a fully
// transparent square). All other bitmaps are opaque.

#include <cstddef>
#include <cstdint>

// One embedded bitmap: its resource number and its size in pixels.
struct EditorBitmapInfo {
    int32_t id;
    int32_t width;
    int32_t height;
};

inline constexpr int32_t kEditorBitmapFirstId = 128;
inline constexpr int32_t kEditorBitmapCount = 12;

// Image sizes. Strips of several images are stacked vertically, in the order of
// the control's value: the LED (129: off, on), the rocker (130, in the order of
// its value -1, 0, +1: upper key pressed, rest, lower key pressed), the step
// button (135: off, on) and the four kick buttons (136..139: released, pressed).
inline constexpr int32_t kPanelWidth = 600;
inline constexpr int32_t kPanelHeight = 372;
inline constexpr int32_t kLedWidth = 8;
inline constexpr int32_t kLedImageHeight = 11;
inline constexpr int32_t kRockerWidth = 13;
inline constexpr int32_t kRockerImageHeight = 28;
inline constexpr int32_t kBigHandleSize = 7;
inline constexpr int32_t kCreditsWidth = 360;
inline constexpr int32_t kCreditsHeight = 232;
inline constexpr int32_t kSmallHandleSize = 7;
inline constexpr int32_t kDisplayWidth = 134;
inline constexpr int32_t kDisplayHeight = 120;
inline constexpr int32_t kStepButtonWidth = 14;
inline constexpr int32_t kStepButtonImageHeight = 10;
inline constexpr int32_t kKickWidth = 33;
inline constexpr int32_t kKickImageHeight = 16;

inline constexpr EditorBitmapInfo kEditorBitmaps[kEditorBitmapCount] = {
    {128, kPanelWidth, kPanelHeight},  // window background
    {129, kLedWidth, 2 * kLedImageHeight},  // LED: off, on
    {130, kRockerWidth, 3 * kRockerImageHeight},  // rocker: upper pressed, rest, lower pressed
    {131, kBigHandleSize, kBigHandleSize},  // big-knob handle
    {132, kCreditsWidth, kCreditsHeight},  // credits picture
    {133, kSmallHandleSize, kSmallHandleSize},  // small-knob handle
    {134, kDisplayWidth, kDisplayHeight},  // display background
    {135, kStepButtonWidth, 2 * kStepButtonImageHeight},  // step button: off, on
    {136, kKickWidth, 2 * kKickImageHeight},  // random patch
    {137, kKickWidth, 2 * kKickImageHeight},  // default patch
    {138, kKickWidth, 2 * kKickImageHeight},  // paste
    {139, kKickWidth, 2 * kKickImageHeight},  // copy
};

// Finds the PNG data of a bitmap by resource number. Answers true and sets both
// outputs for 128..139; answers false and leaves the outputs alone for any other
// number or when an output pointer is null. The data is static and never freed.
// [any thread]
bool findEditorBitmap(int32_t resourceId, const unsigned char** pngData, size_t* pngSize);

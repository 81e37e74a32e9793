#pragma once
// The picture of the open editor, which this product's own host
// (cordane-host editor) asks for through the VST vendor-specific request:
// index kVendorCordane, value kVendorSaveEditorImage, ptr the path of a PNG
// file. The engine answers 1 when its editor wrote the picture there, 0 when
// it has no editor that draws one, the window is closed or the file cannot be
// written.

#include <cstdint>

inline constexpr int32_t kVendorCordane = ('C' << 24) | ('d' << 16) | ('n' << 8) | '3';
inline constexpr int32_t kVendorSaveEditorImage = ('P' << 24) | ('N' << 16) | ('G' << 8) | ' ';

// What an editor offers beside the VST editor calls: the picture of its window.
class EditorPicture {
public:
    // [main thread] Writes the open window's picture as a PNG file; false
    // when the window is closed or the file cannot be written.
    virtual bool saveImage(const char* pngPath) = 0;

protected:
    ~EditorPicture() = default;
};

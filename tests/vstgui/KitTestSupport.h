#pragma once
// Shared helpers of the GUI kit tests: pictures made on the fly as PNG bytes,
// and a listener that records every report.

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/vstgui/vstgui.h"

namespace kittest {

// PNG bytes of a w x h picture whose pixel (x, y) is colour(x, y).
inline std::vector<unsigned char> makePng(int w, int h, const std::function<CColor(int, int)>& colour) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const CColor c = colour(x, y);
            const uint32_t a = c.alpha;
            row[x] = (a << 24) | ((c.red * a / 255) << 16) | ((c.green * a / 255) << 8) | (c.blue * a / 255);
        }
    }
    cairo_surface_mark_dirty(s);
    std::vector<unsigned char> png;
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* bytes, unsigned int n) {
            auto* out = static_cast<std::vector<unsigned char>*>(closure);
            out->insert(out->end(), bytes, bytes + n);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(s);
    return png;
}

// A bitmap of n images stacked, each w x h and filled with colours[i].
inline CBitmap* makeStrip(int w, int h, const std::vector<CColor>& colours) {
    const int height = h * static_cast<int>(colours.size());
    const std::vector<unsigned char> png =
        makePng(w, height, [&](int, int y) { return colours[static_cast<size_t>(y / h)]; });
    return new CBitmap(png.data(), png.size());
}

struct Report {
    long tag;
    float value;
    long buttons;
};

// Records each valueChanged with the control's value and the mouse state.
class RecordingListener : public CControlListener {
public:
    void valueChanged(CDrawContext* context, CControl* control) override {
        const long buttons = context != nullptr ? context->getMouseButtons() : -1;
        reports.push_back({control->getTag(), control->getValue(), buttons});
    }
    std::vector<float> values() const {
        std::vector<float> v;
        for (const Report& r : reports) v.push_back(r.value);
        return v;
    }
    std::vector<Report> reports;
};

// An editor without a plug-in, for the knob mode and the edit gestures.
class TestEditor : public AEffGUIEditor {
public:
    TestEditor() : AEffGUIEditor(nullptr) {}
    void beginEdit(long index) override { gestures.push_back(index); }
    void endEdit(long index) override { gestures.push_back(-1 - index); }
    std::vector<long> gestures;  // index for begin, -1 - index for end
};

inline bool sameColour(const CColor& a, const CColor& b, int tolerance = 0) {
    auto near = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return near(a.red, b.red) && near(a.green, b.green) && near(a.blue, b.blue);
}

}  // namespace kittest

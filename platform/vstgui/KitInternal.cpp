/*
 * Reads single pixels from cairo image surfaces as plain colours, undoing cairo's premultiplied
 * alpha.
 */
#include "platform/vstgui/KitInternal.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace vstgui_detail {

CColor pixelAt(cairo_surface_t* surface, CCoord x, CCoord y) {
    if (surface == nullptr || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return CColor(0, 0, 0, 0);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return CColor(0, 0, 0, 0);
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) || y >= cairo_image_surface_get_height(surface))
        return CColor(0, 0, 0, 0);
    // Pending drawing must reach the image memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    // The top byte of an RGB24 pixel is undefined, so it counts as opaque.
    const unsigned a = format == CAIRO_FORMAT_RGB24 ? 255u : p >> 24;
    if (a == 0) return CColor(0, 0, 0, 0);
    // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 = 128. The cap
    // handles a component larger than its alpha.
    auto un = [a](unsigned c) { return static_cast<unsigned char>(std::min(255u, (c * 255 + a / 2) / a)); };
    return CColor(un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), static_cast<unsigned char>(a));
}

}  // namespace vstgui_detail

/*
 * Turns PNG bytes into a cairo surface and paints parts of it. A resource picture passes through
 * stages: the constructor keeps the byte pointer and the size from the header, ensureDecoded makes
 * the surface at first need, and getSurface derives a second, colour-keyed surface when a keyed
 * draw asks for it. The public draw methods differ only in the keying and alpha they hand to
 * paint. The bitmap owns both surfaces and keeps them until it is destroyed, the keyed one only
 * until the colour changes.
 */
#include "platform/vstgui/CBitmap.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/vstgui/CDrawContext.h"

namespace {

std::atomic<CBitmapResourceLoader> gResourceLoader{nullptr};

// A read position in borrowed PNG bytes; readPng advances it, and pos never passes size.
struct PngReader {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

cairo_status_t readPng(void* closure, unsigned char* out, unsigned int length) {
    auto* reader = static_cast<PngReader*>(closure);
    // Subtracting keeps the test from overflowing, which pos + length might do. A short read fails
    // outright, since cairo expects exactly length bytes.
    if (reader->size - reader->pos < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->pos, length);
    reader->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

// Reads the size from a PNG's signature and IHDR chunk; false when they are
// not there or give a size that an image surface cannot take.
bool readPngSize(const unsigned char* data, size_t size, CCoord* width, CCoord* height) {
    static const unsigned char kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                             0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // The signature and chunk head take 16 bytes, width and height four each, so 24 bytes must be
    // present before word reads up to index 23.
    if (size < 24 || std::memcmp(data, kStart, sizeof kStart) != 0) return false;
    // Builds a big-endian number byte by byte, so the machine's byte order does not matter: 00 00
    // 01 2C gives 256 + 44 = 300.
    auto word = [&](size_t at) {
        return (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) | (uint32_t{data[at + 2]} << 8) |
               uint32_t{data[at + 3]};
    };
    constexpr uint32_t kLargest = 32767;  // cairo's limit of an image surface's side
    const uint32_t w = word(16);
    const uint32_t h = word(20);
    if (w == 0 || h == 0 || w > kLargest || h > kLargest) return false;
    *width = static_cast<CCoord>(w);
    *height = static_cast<CCoord>(h);
    return true;
}

}  // namespace

CBitmap::CBitmap(long resourceID) : resourceID(resourceID) {
    const CBitmapResourceLoader loader = gResourceLoader.load();
    const unsigned char* data = nullptr;
    size_t size = 0;
    // The range is checked before the cast, since a long may be wider than the loader's 32-bit
    // number and would otherwise name another resource.
    if (loader != nullptr && resourceID >= INT32_MIN && resourceID <= INT32_MAX &&
        loader(static_cast<int32_t>(resourceID), &data, &size) && data != nullptr &&
        readPngSize(data, size, &width, &height)) {
        pendingData = data;
        pendingSize = size;
    }
}

CBitmap::CBitmap(const unsigned char* pngData, size_t pngSize) {
    if (pngData != nullptr) decode(pngData, pngSize);
}

CBitmap::~CBitmap() {
    if (keyedSurface != nullptr) cairo_surface_destroy(keyedSurface);
    if (surface != nullptr) cairo_surface_destroy(surface);
}

void CBitmap::setResourceLoader(CBitmapResourceLoader loader) { gResourceLoader.store(loader); }

bool CBitmap::ensureDecoded() {
    if (surface != nullptr) return true;
    if (pendingData == nullptr) return false;
    const unsigned char* data = pendingData;
    // Cleared before decoding, so that a picture that fails is tried once and not again at every
    // draw.
    pendingData = nullptr;
    const CCoord headerWidth = width;
    const CCoord headerHeight = height;
    // decode sets the size only on success, so zeroing it first leaves a failed picture empty.
    width = 0;
    height = 0;
    decode(data, pendingSize);
    // A picture that decodes to another size than its header said is broken.
    if (surface != nullptr && (width != headerWidth || height != headerHeight)) {
        cairo_surface_destroy(surface);
        surface = nullptr;
        width = 0;
        height = 0;
    }
    return surface != nullptr;
}

void CBitmap::decode(const unsigned char* pngData, size_t pngSize) {
    PngReader reader{pngData, pngSize, 0};
    cairo_surface_t* png = cairo_image_surface_create_from_png_stream(readPng, &reader);
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return;
    }
    const int w = cairo_image_surface_get_width(png);
    const int h = cairo_image_surface_get_height(png);
    // Always keep premultiplied ARGB32, so keying and alpha work alike for
    // pictures with and without an alpha channel.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    // SOURCE copies the pixels, alpha included, instead of blending them onto the new surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(png);
    if (cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(argb);
        return;
    }
    cairo_surface_flush(argb);
    surface = argb;
    width = w;
    height = h;
}

void CBitmap::setTransparentColor(const CColor color) {
    const CColor& old = transparentColor;
    if (color.red == old.red && color.green == old.green && color.blue == old.blue) return;
    transparentColor = color;
    // This copy was made with the old colour; getSurface builds a new one at the next keyed draw.
    if (keyedSurface != nullptr) {
        cairo_surface_destroy(keyedSurface);
        keyedSurface = nullptr;
    }
}

cairo_surface_t* CBitmap::getSurface(bool keyed) {
    if (!ensureDecoded() || !keyed) return surface;
    if (keyedSurface != nullptr) return keyedSurface;
    cairo_surface_t* copy =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
    if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(copy);
        return surface;
    }
    cairo_surface_flush(copy);
    const int srcStride = cairo_image_surface_get_stride(surface);
    const int dstStride = cairo_image_surface_get_stride(copy);
    const unsigned char* src = cairo_image_surface_get_data(surface);
    unsigned char* dst = cairo_image_surface_get_data(copy);
    const CColor& k = transparentColor;
    // Premultiplying leaves opaque pixels unchanged, so comparing whole words finds them: magenta
    // gives 0xFFFF00FF. A half-transparent magenta pixel holds other bits and stays.
    const uint32_t key = 0xFF000000u | (uint32_t{k.red} << 16) | (uint32_t{k.green} << 8) | uint32_t{k.blue};
    for (CCoord y = 0; y < height; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(src + y * srcStride);
        auto* d = reinterpret_cast<uint32_t*>(dst + y * dstStride);
        for (CCoord x = 0; x < width; ++x) d[x] = s[x] == key ? 0u : s[x];
    }
    cairo_surface_mark_dirty(copy);
    keyedSurface = copy;
    return keyedSurface;
}

void CBitmap::paint(CDrawContext* context, const CRect& rect, const CPoint& offset, bool keyed, unsigned char alpha) {
    if (context == nullptr || rect.isEmpty() || alpha == 0) return;
    cairo_surface_t* source = getSurface(keyed);
    if (source == nullptr) return;
    // The destination that maps onto the picture's pixels.
    CRect dest(rect.left - offset.h, rect.top - offset.v, rect.left - offset.h + width, rect.top - offset.v + height);
    // Cuts the picture's area down to rect. A 100 x 50 picture drawn to (10, 20, 60, 100) with
    // offset (0, 30) covers (10, -10, 110, 40), which leaves (10, 20, 60, 40): the picture's rows
    // 30 to 49.
    dest.bound(rect);
    if (dest.isEmpty()) return;
    cairo_t* cr = context->getCairo();
    cairo_save(cr);
    cairo_set_source_surface(cr, source, static_cast<double>(rect.left - offset.h),
                             static_cast<double>(rect.top - offset.v));
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, static_cast<double>(dest.left), static_cast<double>(dest.top),
                    static_cast<double>(dest.width()), static_cast<double>(dest.height()));
    cairo_clip(cr);
    if (alpha == 255)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha / 255.0);
    cairo_restore(cr);
}

void CBitmap::draw(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    paint(context, rect, offset, false, 255);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset) {
    paint(context, rect, offset, true, 255);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset, unsigned char alpha) {
    paint(context, rect, offset, true, alpha);
}

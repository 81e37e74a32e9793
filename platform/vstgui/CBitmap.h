#pragma once
// A picture decoded from PNG data, looked up by resource number through a
// loader that the product registers once. Drawn through a CDrawContext with
// its own alpha channel honoured; the "transparent" draws also key out one
// colour (the transparent colour, magenta (255, 0, 255) until set).
//
// A resource picture is decoded when it is first drawn: its construction
// reads only the size from the PNG header, so that an editor that is created
// with its plug-in and never opened (a host scanning its plug-ins) costs no
// decoding. A picture whose header reads well but whose pixels do not decode
// becomes empty (0 x 0, isLoaded false) at that first drawing.
//
// Reference counted: created with one reference; every view that shows the
// bitmap takes its own reference and drops it when it is deleted.
// [main thread] for everything, except setResourceLoader (any thread, before use).

#include <cstddef>
#include <cstdint>

#include "platform/vstgui/CGraphics.h"

typedef struct _cairo_surface cairo_surface_t;

class CDrawContext;

// Finds the PNG bytes of a resource number. The bytes must stay valid for the
// process's lifetime (they are read when the picture is first drawn).
using CBitmapResourceLoader = bool (*)(int32_t resourceId, const unsigned char** pngData, size_t* pngSize);

class CBitmap : public CReferenceCounter {
public:
    // The PNG of resourceID through the registered loader, decoded when first
    // needed. Without a loader, or when the loader fails or the bytes do not
    // start with a PNG header of a usable size, the bitmap is empty (0 x 0,
    // isLoaded false) and draws nothing.
    explicit CBitmap(long resourceID);
    // Decodes PNG bytes directly, at once (resource number -1).
    CBitmap(const unsigned char* pngData, size_t pngSize);
    ~CBitmap() override;

    // Registers the loader used by CBitmap(long) from now on (nullptr removes it).
    static void setResourceLoader(CBitmapResourceLoader loader);

    // Copies the part of the picture that starts at `offset` (in the bitmap)
    // and has the size of `rect` to `rect` in the context; parts beyond the
    // picture's edge draw nothing.
    void draw(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());
    // As draw, with pixels of the transparent colour left out.
    void drawTransparent(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint());
    // As drawTransparent, the whole picture faded by alpha (255 opaque).
    void drawAlphaBlend(CDrawContext* context, const CRect& rect, const CPoint& offset = CPoint(),
                        unsigned char alpha = 128);

    CCoord getWidth() const { return width; }
    CCoord getHeight() const { return height; }
    bool isLoaded() const { return width > 0; }
    // Whether the pixels have been decoded yet (kit use and tests).
    bool isDecoded() const { return surface != nullptr; }
    long getResourceID() const { return resourceID; }

    // Only red, green and blue matter; an exact match of an opaque pixel is keyed out.
    void setTransparentColor(const CColor color);
    CColor getTransparentColor() const { return transparentColor; }

    // The decoded picture (premultiplied ARGB32), or with keying the copy
    // without the transparent colour; nullptr when empty. Kit use.
    cairo_surface_t* getSurface(bool keyed);

private:
    void decode(const unsigned char* pngData, size_t pngSize);
    // Decodes the resource's pixels on first use; false when there are none.
    bool ensureDecoded();
    void paint(CDrawContext* context, const CRect& rect, const CPoint& offset, bool keyed, unsigned char alpha);

    long resourceID = -1;
    CCoord width = 0;
    CCoord height = 0;
    // The resource's PNG bytes until decoded (the loader keeps them alive).
    const unsigned char* pendingData = nullptr;
    size_t pendingSize = 0;
    cairo_surface_t* surface = nullptr;
    cairo_surface_t* keyedSurface = nullptr;
    CColor transparentColor = kMagentaCColor;
};

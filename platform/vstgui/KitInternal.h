#pragma once
// Kit-internal helpers shared by the drawing code and the frame.

#include "platform/vstgui/CGraphics.h"

typedef struct _cairo_surface cairo_surface_t;

namespace vstgui_detail {

// Sets gBundleRef to the bundle of the module holding the kit, once.
void findModuleBundle();

// The unpremultiplied colour of an image surface's pixel; transparent black
// outside the image or for a surface that is not an image.
CColor pixelAt(cairo_surface_t* surface, CCoord x, CCoord y);

}  // namespace vstgui_detail

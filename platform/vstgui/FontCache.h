#pragma once
// Kit-internal: the standard font table resolved through fontconfig into cairo
// font faces. One cache per frame (and per frameless offscreen context), so
// every face is released when the window closes.
// [main thread] only.

#include <string>

#include "platform/vstgui/CGraphics.h"

typedef struct _cairo_font_face cairo_font_face_t;

namespace vstgui_detail {

// The family name a standard font number asks fontconfig for.
const char* fontFamily(CFont font);
// The standard size of a font number, in points (= pixels).
long fontDefaultSize(CFont font);
// Text as UTF-8: valid UTF-8 is kept, anything else is read as Latin-1.
std::string toUtf8(const char* text);

// What fontconfig makes of a family with CTxtFace bits: the matched family
// and font file. False when fontconfig finds nothing.
bool resolveFont(const char* family, long style, std::string& matchedFamily, std::string& file);

class FontCache {
public:
    FontCache() = default;
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The face of a standard font with CTxtFace bits (bold, italic); never nullptr.
    cairo_font_face_t* face(CFont font, long style);

private:
    cairo_font_face_t* faces[kNumStandardFonts][4] = {};
};

}  // namespace vstgui_detail

/*
 * Resolves font numbers and style bits to cairo faces through fontconfig, and brings text into
 * UTF-8. face() fills its table on demand: a miss goes through matchPattern(), and a failed match
 * falls back to cairo's built-in font selection. The cache owns one reference on each face it
 * stores and drops it in the destructor. resolveFont() uses the same lookup but reports names
 * instead of a face.
 */
#include "platform/vstgui/FontCache.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

namespace vstgui_detail {

namespace {

constexpr long kDefaultSizes[kNumStandardFonts] = {12, 18, 14, 12, 10, 9, 8, 12};

// Numbers outside the table become kSystemFont; without this the array lookups below would read
// out of bounds.
CFont clampFont(CFont font) { return (font < 0 || font >= kNumStandardFonts) ? kSystemFont : font; }

// The fontconfig match for family + style; the caller destroys it.
FcPattern* matchPattern(const char* family, long style) {
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, (style & kBoldFace) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, (style & kItalicFace) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must run before FcFontMatch: the first applies configured rules such as
    // family aliases, the second fills in properties left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    // A pattern that arrives without a match result is freed here, so the caller owns something
    // only when the return is not nullptr.
    if (match != nullptr && result != FcResultMatch) {
        FcPatternDestroy(match);
        return nullptr;
    }
    return match;
}

}  // namespace

const char* fontFamily(CFont font) { return clampFont(font) == kSymbolFont ? "Symbol" : "Helvetica"; }

long fontDefaultSize(CFont font) { return kDefaultSizes[clampFont(font)]; }

std::string toUtf8(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    bool valid = true;
    // A sequence cut short by the terminator ends the scan there: the index is
    // only tested while every byte before it belonged to the text.
    for (size_t i = 0; valid && p[i] != 0;) {
        const unsigned char c = p[i];
        size_t extra = 0;
        // The lead byte sets how many continuation bytes must follow: 0xE2 asks for two. A stray
        // continuation byte such as 0x80, and 0xC0, 0xC1 or values above 0xF4, cannot start a
        // sequence.
        if (c < 0x80)
            extra = 0;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2)
            extra = 1;
        else if ((c & 0xF0) == 0xE0)
            extra = 2;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4)
            extra = 3;
        else
            valid = false;
        for (size_t k = 1; valid && k <= extra; ++k) valid = (p[i + k] & 0xC0) == 0x80;
        i += extra + 1;
    }
    if (valid) return std::string(text);
    // One bad sequence sends the whole text through here, so its well-formed multi-byte sequences
    // are also widened byte by byte.
    for (size_t i = 0; p[i] != 0; ++i) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Latin-1 0xE9 becomes 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9, the UTF-8 form of
            // U+00E9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

bool resolveFont(const char* family, long style, std::string& matchedFamily, std::string& file) {
    FcPattern* match = matchPattern(family, style);
    if (match == nullptr) return false;
    FcChar8* value = nullptr;
    matchedFamily.clear();
    file.clear();
    if (FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch)
        matchedFamily = reinterpret_cast<char*>(value);
    if (FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) file = reinterpret_cast<char*>(value);
    // The strings fetched above belong to the pattern, so they are copied before it is destroyed.
    FcPatternDestroy(match);
    return !file.empty();
}

FontCache::~FontCache() {
    for (auto& row : faces)
        for (cairo_font_face_t*& f : row)
            if (f != nullptr) cairo_font_face_destroy(f);
}

cairo_font_face_t* FontCache::face(CFont font, long style) {
    font = clampFont(font);
    // Other style bits are masked off, so styles that differ only in those share one face.
    const long variant = style & (kBoldFace | kItalicFace);
    cairo_font_face_t*& slot = faces[font][variant];
    if (slot != nullptr) return slot;
    if (FcPattern* match = matchPattern(fontFamily(font), style)) {
        slot = cairo_ft_font_face_create_for_pattern(match);
        FcPatternDestroy(match);
    }
    // cairo reports failure through an error object rather than nullptr, hence the status test;
    // such a face is released before its slot is reused.
    if (slot == nullptr || cairo_font_face_status(slot) != CAIRO_STATUS_SUCCESS) {
        if (slot != nullptr) cairo_font_face_destroy(slot);
        const cairo_font_slant_t slant = (style & kItalicFace) != 0 ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL;
        const cairo_font_weight_t weight = (style & kBoldFace) != 0 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL;
        slot = cairo_toy_font_face_create("sans-serif", slant, weight);
    }
    return slot;
}

}  // namespace vstgui_detail

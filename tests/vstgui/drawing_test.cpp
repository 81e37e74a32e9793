// Drawing: fonts resolved through fontconfig, text placement, line and
// rectangle pixels, bitmaps (keying, alpha, strips, the resource loader,
// reference counts), offscreen contexts and the PNG file of the frame.

#include <cairo.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "KitTestSupport.h"
#include "platform/vstgui/FontCache.h"
#include "platform/vstgui/vstgui.h"
#include "support/TempFolder.h"

namespace {

using kittest::sameColour;

// Ink bounds of everything not black in a context.
struct Ink {
    // The bounds start inverted, with left and top beyond any context drawn here and right and
    // bottom at -1, so the first lit pixel replaces all four through min and max. Right and bottom
    // are exclusive.
    CCoord left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    // A lit pixel sets right to x + 1, which is at least 1, so a negative value means no pixel was
    // found.
    bool empty() const { return right < 0; }
};

// Scans each pixel, so it only measures ink on a black background; any other background colour
// would count as ink over the whole context.
Ink inkOf(const COffscreenContext& c) {
    Ink ink;
    for (CCoord y = 0; y < c.getHeight(); ++y)
        for (CCoord x = 0; x < c.getWidth(); ++x) {
            const CColor p = c.getPixel(x, y);
            if (p.red + p.green + p.blue > 0) {
                ink.left = std::min(ink.left, x);
                // The + 1 makes the edge exclusive: a single lit pixel at x = 12 gives left 12 and
                // right 13, a width of 1.
                ink.right = std::max(ink.right, x + 1);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
        }
    return ink;
}

// The result depends on the fonts installed. Fontconfig may answer a request for Helvetica with
// Nimbus Sans, so both family names pass, but another substitute would upset the width and height
// checks below.
TEST(Fonts, HelveticaResolvesToARealFont) {
    std::string family, file, boldFamily, boldFile;
    ASSERT_TRUE(vstgui_detail::resolveFont(vstgui_detail::fontFamily(kNormalFontSmaller), kNormalFace, family, file));
    EXPECT_TRUE(family == "Nimbus Sans" || family == "Helvetica") << family << " (" << file << ")";
    EXPECT_EQ(access(file.c_str(), R_OK), 0) << file;
    ASSERT_TRUE(vstgui_detail::resolveFont("Helvetica", kBoldFace, boldFamily, boldFile));
    // A lookup that ignored the face would return the same file twice and draw bold text in the
    // normal weight.
    EXPECT_NE(boldFile, file);
    EXPECT_STREQ(vstgui_detail::fontFamily(kNormalFontBig), "Helvetica");
    EXPECT_EQ(vstgui_detail::fontDefaultSize(kNormalFontSmaller), 9);
}

TEST(Fonts, TextHasHelveticaMetrics) {
    COffscreenContext c(nullptr, 300, 60);
    // Helvetica's advance widths for "Helvetica" add up to 4.112 em.
    c.setFont(kNormalFontBig, 20);
    // 4.112 em at size 20 is 82.2 pixels; at size 9, further down, it is 37.0. The tolerances
    // leave room for hinting and rounding of the advances.
    EXPECT_NEAR(c.getStringWidth("Helvetica"), 82, 3);
    c.setFont(kNormalFontSmaller, 9);
    EXPECT_EQ(c.getFontSize(), 9);
    EXPECT_NEAR(c.getStringWidth("Helvetica"), 37, 2);
    EXPECT_LT(c.getStringWidth("iiii"), c.getStringWidth("WWWW"));
    EXPECT_EQ(c.getStringWidth(""), 0);
    // A null text measures like an empty one, so callers may pass it without a check of their own.
    EXPECT_EQ(c.getStringWidth(nullptr), 0);
    // Cap height 0.718 em.
    struct Case {
        CFont font;
        // Size 0 asks for the font's own default, 9 for kNormalFontSmaller: 0.718 * 9 is about
        // 6.5, against 14.4 at size 20.
        long size;
        CCoord capHeight;
    } const cases[] = {{kNormalFontBig, 20, 14}, {kNormalFontSmaller, 0, 7}};
    for (const Case& k : cases) {
        COffscreenContext t(nullptr, 100, 40);
        t.setFont(k.font, k.size);
        t.setFontColor(kWhiteCColor);
        t.drawString("H", CRect(0, 0, 100, 40));
        const Ink ink = inkOf(t);
        // An H has a flat top and foot and no descender, so the height of its ink is the cap
        // height. The bottom is exclusive, so the difference is already the number of rows.
        EXPECT_NEAR(ink.bottom - ink.top, k.capHeight, 1) << k.size;
    }
}

TEST(Text, AlignmentInTheRectangle) {
    // The rectangle keeps a margin to every side of the 200 by 30 context, so ink that strays
    // outside it lands on real pixels and is noticed.
    const CRect rect(10, 5, 190, 20);
    struct Case {
        CHoriTxtAlign align;
    } const cases[] = {{kLeftText}, {kCenterText}, {kRightText}};
    for (const Case& k : cases) {
        COffscreenContext c(nullptr, 200, 30);
        c.setFont(kNormalFontSmaller);
        c.setFontColor(CColor(210, 210, 210));
        c.drawString("Tip: You can read the", rect, false, k.align);
        const Ink ink = inkOf(c);
        // Stops here when nothing was drawn, because the start values of Ink would make the
        // comparisons below meaningless.
        ASSERT_FALSE(ink.empty());
        EXPECT_GE(ink.top, rect.top);
        EXPECT_LE(ink.bottom, rect.bottom);
        // Vertically centred.
        EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (rect.top + rect.bottom) / 2.0, 2.5);
        if (k.align == kLeftText) {
            EXPECT_GE(ink.left, rect.left);
            EXPECT_LE(ink.left, rect.left + 2);
        } else if (k.align == kCenterText) {
            // The middle of the rectangle is (10 + 190) / 2 = 100. The ink may sit up to 2 pixels
            // off it, since glyphs have side bearings that belong to the advance but carry no ink.
            EXPECT_NEAR((ink.left + ink.right) / 2.0, (rect.left + rect.right) / 2.0, 2.0);
        } else {
            EXPECT_LE(ink.right, rect.right);
            // The ink's right edge is exclusive, so it may equal rect.right; 188 to 190 is
            // accepted.
            EXPECT_GE(ink.right, rect.right - 2);
        }
    }
}

TEST(Text, ClippedToItsRectangleAndSafeWithAnyBytes) {
    COffscreenContext c(nullptr, 100, 30);
    c.setFont(kNormalFontBig, 20);
    c.setFontColor(kWhiteCColor);
    // At size 20 this text is far wider than the 30 pixels it is given, so the right edge holds
    // only if drawString clips.
    c.drawString("A long line of text", CRect(10, 5, 40, 25), false, kLeftText);
    Ink ink = inkOf(c);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 40);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 25);
    // Bytes that are not UTF-8 are read as Latin-1 and do not break the context.
    COffscreenContext d(nullptr, 100, 30);
    d.setFont(kNormalFontSmaller);
    d.setFontColor(kWhiteCColor);
    // 0xB0 and 0x80 are continuation bytes without a lead byte, and 0xFF never occurs in UTF-8.
    // Cairo puts a context into a lasting error state when it is handed invalid UTF-8, and later
    // drawing is then ignored, so the bytes must be converted first.
    d.drawString("50\xB0 \xFF\x80", CRect(0, 0, 100, 15), false, kLeftText);
    d.drawString("after", CRect(0, 15, 100, 30), false, kLeftText);
    ink = inkOf(d);
    // The first text is confined to the rows above 15, so ink below row 17 can only come from
    // "after" and shows that the context still draws.
    EXPECT_GT(ink.bottom, 17);
    EXPECT_EQ(vstgui_detail::toUtf8("a\xB0"), "a\xC2\xB0");
    // Text that is already valid UTF-8 passes through unchanged; converting it again would double
    // each accented letter into two characters.
    EXPECT_EQ(vstgui_detail::toUtf8("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");
}

// A text whose last bytes open a UTF-8 sequence that its end cuts short is
// read no further than its terminator (each in an exact heap block, so that
// the address sanitizer sees a read past it).
TEST(Text, ASequenceCutShortByTheEndIsReadAsLatin1) {
    // A cut sequence falls back to Latin-1 byte by byte. Each byte from 0x80 up becomes two: 0xE2
    // gives C3 A2 and 0x82 gives C2 82, while the ASCII letters before them stay as they are.
    const struct {
        const char* text;
        const char* utf8;
    } cases[] = {
        {"ab\xF0", "ab\xC3\xB0"},
        {"ab\xE2\x82", "ab\xC3\xA2\xC2\x82"},
        {"\xF0\x9F\x8E", "\xC3\xB0\xC2\x9F\xC2\x8E"},
        {"x\xC3", "x\xC3\x83"},
    };
    for (const auto& c : cases) {
        // The + 1 takes the terminator into the copy, which makes it the last byte of the block.
        const size_t size = std::strlen(c.text) + 1;
        std::unique_ptr<char[]> exact(new char[size]);
        std::memcpy(exact.get(), c.text, size);
        EXPECT_EQ(vstgui_detail::toUtf8(exact.get()), c.utf8);
    }
}

TEST(Lines, AxisAlignedLinesCoverTheSpanBetweenTheirEnds) {
    struct Case {
        // Length of the line in rows. 0 must light nothing, and 60 is longer than the context is
        // high.
        long height;
    } const cases[] = {{0}, {1}, {17}, {40}, {60}};
    for (const Case& k : cases) {
        COffscreenContext c(nullptr, 20, 40);
        c.setFrameColor(CColor(100, 100, 100));
        // Clamped to the top edge: 17 gives y = 23, while 60 would give -20 and becomes 0.
        const CCoord y = std::max<CCoord>(40 - k.height, 0);
        // The line starts at 40, one past the last row, and covers the half-open span from y to
        // 40. For 17 that is rows 23 to 39, exactly 17 pixels.
        c.moveTo(CPoint(5, 40));
        c.lineTo(CPoint(5, y));
        CPoint pen;
        c.getLoc(pen);
        // The pen moves to the end point even when the line has no length, so a following lineTo
        // continues from there.
        EXPECT_EQ(pen, CPoint(5, y));
        long lit = 0;
        for (CCoord row = 0; row < 40; ++row) lit += sameColour(c.getPixel(5, row), CColor(100, 100, 100)) ? 1 : 0;
        EXPECT_EQ(lit, std::min(k.height, 40L)) << k.height;
        // The columns on both sides stay black: the line is one pixel wide and is not spread over
        // two columns by antialiasing.
        EXPECT_TRUE(sameColour(c.getPixel(4, 39), kBlackCColor));
        EXPECT_TRUE(sameColour(c.getPixel(6, 39), kBlackCColor));
    }
    COffscreenContext c(nullptr, 20, 20);
    c.setFrameColor(kWhiteCColor);
    // Only the outline is drawn, inside the rectangle: (2, 2) and (9, 7) are its corners, (5, 5)
    // stays empty, and the right and bottom edges at 10 and 8 are exclusive.
    c.drawRect(CRect(2, 2, 10, 8));
    EXPECT_TRUE(sameColour(c.getPixel(2, 2), kWhiteCColor));
    EXPECT_TRUE(sameColour(c.getPixel(9, 7), kWhiteCColor));
    EXPECT_TRUE(sameColour(c.getPixel(5, 5), kBlackCColor));
    EXPECT_TRUE(sameColour(c.getPixel(10, 8), kBlackCColor));
    c.setFillColor(CColor(0, 0, 255));
    // Covers pixels 12 and 13 in each direction; 14 is already outside.
    c.fillRect(CRect(12, 12, 14, 14));
    EXPECT_TRUE(sameColour(c.getPixel(13, 13), CColor(0, 0, 255)));
    EXPECT_TRUE(sameColour(c.getPixel(14, 13), kBlackCColor));
}

TEST(Bitmaps, TransparentColourAndAlpha) {
    // Left half keyed green, right half red at half alpha.
    const std::vector<unsigned char> png =
        kittest::makePng(10, 4, [](int x, int) { return x < 5 ? CColor(0, 255, 0) : CColor(255, 0, 0, 128); });
    auto* bitmap = new CBitmap(png.data(), png.size());
    ASSERT_TRUE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 10);
    EXPECT_EQ(bitmap->getHeight(), 4);
    // The key colour is only stored here; which draw call is used decides whether it has an
    // effect.
    bitmap->setTransparentColor(CColor(0, 255, 0));
    COffscreenContext plain(nullptr, 10, 4, CColor(0, 0, 255));
    bitmap->draw(&plain, CRect(0, 0, 10, 4));
    // draw() ignores the key, so the green half is painted as it is.
    EXPECT_TRUE(sameColour(plain.getPixel(1, 1), CColor(0, 255, 0)));
    // Red at alpha 128 over blue: red 255 * 128 / 255 = 128, blue 255 * 127 / 255 = 127. The
    // tolerance of 2 absorbs rounding.
    EXPECT_TRUE(sameColour(plain.getPixel(8, 1), CColor(128, 0, 127), 2));
    COffscreenContext keyed(nullptr, 10, 4, CColor(0, 0, 255));
    bitmap->drawTransparent(&keyed, CRect(0, 0, 10, 4));
    // With drawTransparent the keyed pixels are skipped and the blue background shows through,
    // while the red half still blends by its own alpha.
    EXPECT_TRUE(sameColour(keyed.getPixel(1, 1), CColor(0, 0, 255)));
    EXPECT_TRUE(sameColour(keyed.getPixel(8, 1), CColor(128, 0, 127), 2));
    COffscreenContext faded(nullptr, 10, 4, CColor(0, 0, 0));
    bitmap->drawAlphaBlend(&faded, CRect(0, 0, 10, 4), CPoint(), 128);
    // The picture's alpha and the one passed in multiply: 128 * 128 / 255 is about 64 over black.
    EXPECT_TRUE(sameColour(faded.getPixel(8, 1), CColor(64, 0, 0), 2));
    bitmap->forget();
}

TEST(Bitmaps, OffsetSelectsPartOfAStripAndNothingBeyondTheEdge) {
    // Three cells of 6 by 5 stacked downwards, so the strip is 15 rows high and the offset (0, 10)
    // selects the blue one.
    CBitmap* strip = kittest::makeStrip(6, 5, {CColor(255, 0, 0), CColor(0, 255, 0), CColor(0, 0, 255)});
    COffscreenContext c(nullptr, 30, 10, CColor(9, 9, 9));
    strip->draw(&c, CRect(0, 0, 6, 5), CPoint(0, 10));
    EXPECT_TRUE(sameColour(c.getPixel(3, 2), CColor(0, 0, 255)));
    strip->draw(&c, CRect(10, 0, 16, 10), CPoint(0, 10));  // rows past the strip's end stay untouched
    // Row 4 of the target takes strip row 14, the last one. Row 5 would need strip row 15, so the
    // lower half keeps the background instead of repeating or stretching the picture.
    EXPECT_TRUE(sameColour(c.getPixel(12, 4), CColor(0, 0, 255)));
    EXPECT_TRUE(sameColour(c.getPixel(12, 6), CColor(9, 9, 9)));
    // The same rule sideways: from column 3 only three columns are left, so x = 20 to 22 are
    // painted and 23 to 29 are not.
    strip->draw(&c, CRect(20, 0, 30, 5), CPoint(3, 0));
    EXPECT_TRUE(sameColour(c.getPixel(22, 2), CColor(255, 0, 0)));
    EXPECT_TRUE(sameColour(c.getPixel(24, 2), CColor(9, 9, 9)));
    strip->forget();
}

std::vector<unsigned char>& registeredPng() {
    // Static, because the loaders hand out pointers into this buffer and a bitmap may decode from
    // it later, after the loader has returned.
    static std::vector<unsigned char> png = kittest::makePng(7, 3, [](int, int) { return CColor(1, 2, 3); });
    return png;
}

bool testLoader(int32_t id, const unsigned char** data, size_t* size) {
    // Just one id is known, so a request for any other shows what a refused lookup does.
    if (id != 128) return false;
    *data = registeredPng().data();
    *size = registeredPng().size();
    return true;
}

// Reports success but delivers seven bytes that begin like a PNG and are not one, so the bitmap
// itself has to turn them down.
bool brokenLoader(int32_t, const unsigned char** data, size_t* size) {
    static const unsigned char junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
    *data = junk;
    *size = sizeof junk;
    return true;
}

TEST(Bitmaps, ResourcesComeFromTheRegisteredLoader) {
    // The loader is state shared by all bitmaps. The test starts from none, and clears it at the
    // end so that no later test inherits it.
    CBitmap::setResourceLoader(nullptr);
    auto* none = new CBitmap(128);
    EXPECT_FALSE(none->isLoaded());
    EXPECT_EQ(none->getWidth(), 0);
    CBitmap::setResourceLoader(&testLoader);
    // The id that failed without a loader now loads: the failure is not remembered between
    // bitmaps.
    auto* found = new CBitmap(128);
    auto* missing = new CBitmap(999);
    EXPECT_TRUE(found->isLoaded());
    EXPECT_EQ(found->getResourceID(), 128);
    EXPECT_EQ(found->getWidth(), 7);
    EXPECT_EQ(found->getHeight(), 3);
    EXPECT_FALSE(missing->isLoaded());
    CBitmap::setResourceLoader(&brokenLoader);
    auto* broken = new CBitmap(128);
    EXPECT_FALSE(broken->isLoaded());
    COffscreenContext c(nullptr, 4, 4);
    broken->draw(&c, CRect(0, 0, 4, 4));  // an empty bitmap draws nothing
    CBitmap::setResourceLoader(nullptr);
    // A bitmap that failed to load is still a counted object and needs its forget() like the
    // others.
    for (CBitmap* b : {none, found, missing, broken}) b->forget();
}

// A resource picture whose header is whole but whose image data is cut off.
bool truncatedLoader(int32_t, const unsigned char** data, size_t* size) {
    // A PNG signature takes 8 bytes and the header chunk 25, so 40 bytes hold the size but end 7
    // bytes into the next chunk, before any image data is complete.
    static const std::vector<unsigned char> cut(registeredPng().begin(), registeredPng().begin() + 40);
    *data = cut.data();
    *size = cut.size();
    return true;
}

TEST(Bitmaps, ResourcePicturesAreDecodedWhenFirstDrawn) {
    CBitmap::setResourceLoader(&testLoader);
    auto* lazy = new CBitmap(128);
    // The size comes from the header; nothing is decoded yet.
    EXPECT_TRUE(lazy->isLoaded());
    EXPECT_FALSE(lazy->isDecoded());
    EXPECT_EQ(lazy->getWidth(), 7);
    EXPECT_EQ(lazy->getHeight(), 3);
    COffscreenContext c(nullptr, 8, 4);
    lazy->draw(&c, CRect(0, 0, 7, 3));
    EXPECT_TRUE(lazy->isDecoded());
    // (6, 2) is the last pixel of the 7 by 3 picture, so the decoded data reaches its far corner.
    EXPECT_EQ(c.getPixel(6, 2), CColor(1, 2, 3));

    // Cut-off pixel data: the header reads, the first drawing finds the
    // picture broken, and from then on it is empty and draws nothing.
    CBitmap::setResourceLoader(&truncatedLoader);
    auto* cut = new CBitmap(128);
    EXPECT_TRUE(cut->isLoaded());
    EXPECT_EQ(cut->getWidth(), 7);
    COffscreenContext d(nullptr, 8, 4);
    // A colour other than black, so that a broken picture painted as black pixels would show.
    d.setFillColor(CColor(9, 9, 9));
    d.fillRect(CRect(0, 0, 8, 4));
    // Goes through drawTransparent, where the other bitmap used draw(), so decoding on first use
    // is checked on both routes.
    cut->drawTransparent(&d, CRect(0, 0, 7, 3));
    EXPECT_FALSE(cut->isLoaded());
    EXPECT_FALSE(cut->isDecoded());
    // The size read from the header is dropped as well, so code that caches the width before the
    // first drawing can hold a stale value.
    EXPECT_EQ(cut->getWidth(), 0);
    EXPECT_EQ(d.getPixel(3, 1), CColor(9, 9, 9));
    CBitmap::setResourceLoader(nullptr);
    lazy->forget();
    cut->forget();
}

TEST(Bitmaps, ViewsHoldReferencesUntilTheFrameIsDeleted) {
    CBitmap* picture = kittest::makeStrip(20, 20, {CColor(255, 0, 0), CColor(0, 255, 0)});
    auto* frame = new CFrame(CRect(0, 0, 50, 50), nullptr, nullptr);
    frame->setBackground(picture);
    frame->addView(new COnOffButton(CRect(0, 0, 20, 20), nullptr, 1, picture));
    frame->addView(new CKnob(CRect(20, 20, 40, 40), nullptr, 2, picture, picture, CPoint(20, 20)));
    // One reference for the creator, one for the frame's background, one for the button and two
    // for the knob, which takes the picture in two roles and counts each.
    EXPECT_EQ(picture->getNbReference(), 5);
    delete frame;
    // Deleting the frame also deletes its views, and together they give back four references; the
    // creator's remains and is released last.
    EXPECT_EQ(picture->getNbReference(), 1);
    picture->forget();
}

TEST(Offscreen, CopyFromPutsThePictureAtTheDestination) {
    COffscreenContext source(nullptr, 10, 10, CColor(0, 0, 0));
    source.setFillColor(CColor(200, 0, 0));
    source.fillRect(CRect(5, 5, 10, 10));
    COffscreenContext dest(nullptr, 40, 40, CColor(0, 0, 90));
    // The destination's top left corner receives source (0, 0), so dest (27, 27) shows source (7,
    // 7), which lies in the red quarter.
    source.copyFrom(&dest, CRect(20, 20, 30, 30));
    EXPECT_TRUE(sameColour(dest.getPixel(21, 21), CColor(0, 0, 0)));
    EXPECT_TRUE(sameColour(dest.getPixel(27, 27), CColor(200, 0, 0)));
    EXPECT_TRUE(sameColour(dest.getPixel(31, 31), CColor(0, 0, 90)));
    // The offset is a position in the source: dest (2, 2) again takes source (7, 7).
    source.copyFrom(&dest, CRect(0, 0, 5, 5), CPoint(5, 5));
    EXPECT_TRUE(sameColour(dest.getPixel(2, 2), CColor(200, 0, 0)));
    // Reading outside the context returns a fully transparent zero rather than touching memory
    // beyond the pixels.
    EXPECT_EQ(dest.getPixel(-1, 0), CColor(0, 0, 0, 0));
}

TEST(Offscreen, FramePictureIsSavedAsPng) {
    auto* frame = new CFrame(CRect(0, 0, 64, 32), nullptr, nullptr);
    frame->setBackgroundColor(CColor(12, 34, 56));
    CBitmap* strip = kittest::makeStrip(10, 10, {CColor(250, 0, 0), CColor(0, 250, 0)});
    frame->addView(new COnOffButton(CRect(40, 10, 50, 20), nullptr, 1, strip));
    // The button holds its own reference, so the strip outlives this call and goes away with the
    // frame.
    strip->forget();
    frame->idle();
    EXPECT_FALSE(frame->isWindowed());
    testsupport::TempFolder folder("cordane-frame");
    const std::string path = folder.file("frame.png");
    ASSERT_TRUE(frame->savePng(path.c_str()));
    // A path that cannot be written is reported through the return value.
    EXPECT_FALSE(frame->savePng("/nonexistent-folder/x.png"));
    delete frame;
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 64);
    EXPECT_EQ(cairo_image_surface_get_height(png), 32);
    // Cairo requires a flush before the pixel memory of a surface is read directly.
    cairo_surface_flush(png);
    auto pixel = [&](int x, int y) {
        // The stride counts bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit pixels. The mask drops the top byte, which is alpha or unused depending on the
        // surface format.
        return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png) +
                                                 y * cairo_image_surface_get_stride(png))[x] &
               0xFFFFFFu;
    };
    // 12, 34, 56 in hexadecimal is 0C, 22, 38.
    EXPECT_EQ(pixel(5, 5), 0x0C2238u);
    // (45, 15) lies inside the button, which is off and therefore shows the first cell of the
    // strip, red 250 or FA.
    EXPECT_EQ(pixel(45, 15), 0xFA0000u);
    cairo_surface_destroy(png);
}

}  // namespace

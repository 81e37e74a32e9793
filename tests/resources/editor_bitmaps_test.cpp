// The embedded editor bitmaps: every resource number the editor loads is there
// and decodes, the sizes fit the window layout, the strips have the image heights
// the controls cut them by, the transparent colours are where the controls key
// them out, and the window background carries the faces of the invisible
// buttons and the bodies of the knobs that are drawn over it.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "resources/EditorBitmaps.h"
#include "resources/draw/PanelLayout.h"

namespace {

using paneldraw::ControlKind;
using paneldraw::kControls;

struct Rgba {
    uint8_t r, g, b, a;
    bool is(uint8_t rr, uint8_t gg, uint8_t bb) const { return a == 255 && r == rr && g == gg && b == bb; }
    int luminance() const { return (r * 299 + g * 587 + b * 114) / 1000; }
};

// A decoded bitmap with un-premultiplied pixel access.
class Picture {
public:
    explicit Picture(int32_t id) {
        const unsigned char* data = nullptr;
        size_t size = 0;
        if (!findEditorBitmap(id, &data, &size)) return;
        struct Reader {
            const unsigned char* data;
            size_t size;
            size_t pos;
        } reader{data, size, 0};
        auto read = [](void* closure, unsigned char* out, unsigned int length) -> cairo_status_t {
            auto* r = static_cast<Reader*>(closure);
            if (r->size - r->pos < length) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(out, r->data + r->pos, length);
            r->pos += length;
            return CAIRO_STATUS_SUCCESS;
        };
        surface_ = cairo_image_surface_create_from_png_stream(read, &reader);
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface_);
            surface_ = nullptr;
            return;
        }
        cairo_surface_flush(surface_);
    }
    ~Picture() {
        if (surface_ != nullptr) cairo_surface_destroy(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    bool hasAlpha() const { return cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_ARGB32; }

    Rgba at(int x, int y) const {
        const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
        uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
        uint32_t a = hasAlpha() ? p >> 24 : 255u;
        auto channel = [&](int shift) {
            uint32_t v = (p >> shift) & 0xffu;
            return static_cast<uint8_t>(a == 0 ? 0 : std::min(255u, (v * 255u + a / 2) / a));
        };
        return {channel(16), channel(8), channel(0), static_cast<uint8_t>(a)};
    }

    // Pixels of the key colour inside the rectangle.
    int countColour(int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) const {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) n += at(x, y).is(r, g, b) ? 1 : 0;
        return n;
    }
    // Brightest minus darkest luminance inside the rectangle.
    int contrast(int x0, int y0, int w, int h) const {
        int lo = 255;
        int hi = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                lo = std::min(lo, at(x, y).luminance());
                hi = std::max(hi, at(x, y).luminance());
            }
        return hi - lo;
    }
    // Mean luminance of the opaque pixels inside the rectangle.
    double meanLuminance(int x0, int y0, int w, int h) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                Rgba p = at(x, y);
                if (p.a == 255 && !p.is(0, 255, 0) && !p.is(0, 0, 0)) {
                    sum += p.luminance();
                    ++n;
                }
            }
        return n > 0 ? sum / n : 0.0;
    }

private:
    cairo_surface_t* surface_ = nullptr;
};

const EditorBitmapInfo& info(int32_t id) { return kEditorBitmaps[id - kEditorBitmapFirstId]; }

TEST(EditorBitmaps, EveryResourceDecodesAtItsListedSize) {
    for (int32_t id = 128; id <= 139; ++id) {
        const unsigned char* data = nullptr;
        size_t size = 0;
        ASSERT_TRUE(findEditorBitmap(id, &data, &size)) << id;
        ASSERT_NE(data, nullptr) << id;
        ASSERT_GT(size, 8u) << id;
        EXPECT_EQ(std::memcmp(data, "\x89PNG\r\n\x1a\n", 8), 0) << id;
        Picture picture(id);
        ASSERT_TRUE(picture.ok()) << id;
        EXPECT_EQ(info(id).id, id);
        EXPECT_EQ(picture.width(), info(id).width) << id;
        EXPECT_EQ(picture.height(), info(id).height) << id;
        // Only the two knob handles carry an alpha channel.
        EXPECT_EQ(picture.hasAlpha(), id == 131 || id == 133) << id;
    }
}

TEST(EditorBitmaps, OtherNumbersAndMissingOutputsAreRefused) {
    const unsigned char sentinel = 0;
    for (int32_t id : {0, 1, 127, 140, 141, 255, -1, -128, INT32_MIN, INT32_MAX}) {
        const unsigned char* data = &sentinel;
        size_t size = 12345;
        EXPECT_FALSE(findEditorBitmap(id, &data, &size)) << id;
        EXPECT_EQ(data, &sentinel) << id;
        EXPECT_EQ(size, 12345u) << id;
    }
    const unsigned char* data = nullptr;
    size_t size = 0;
    EXPECT_FALSE(findEditorBitmap(128, nullptr, &size));
    EXPECT_FALSE(findEditorBitmap(128, &data, nullptr));
}

// Every control rectangle of the window, the step rows included.
struct Rect {
    int x, y, w, h;
};
std::vector<Rect> allControlRects() {
    std::vector<Rect> rects;
    for (const auto& c : kControls) rects.push_back({c.x, c.y, c.w, c.h});
    for (int i = 0; i < paneldraw::kStepCount; ++i) {
        rects.push_back({paneldraw::stepButtonX(i), paneldraw::kStepButtonY, info(135).width, info(135).height / 2});
        rects.push_back({paneldraw::stepLedX(i), paneldraw::kStepLedY, info(129).width, 12});
    }
    return rects;
}

TEST(EditorBitmaps, WindowBackgroundHoldsEveryControl) {
    Picture panel(128);
    ASSERT_TRUE(panel.ok());
    EXPECT_GE(panel.width(), 580);
    EXPECT_GE(panel.height(), 372);
    // The step columns as the editor computes them.
    EXPECT_EQ(paneldraw::stepButtonX(15), 296);
    EXPECT_EQ(paneldraw::stepLedX(15), 299);
    // The rightmost and lowest controls of the layout: the delay menus end at
    // x = 590, the credits view at (580, 372).
    int right = 0;
    int bottom = 0;
    for (const Rect& r : allControlRects()) {
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        right = std::max(right, r.x + r.w);
        bottom = std::max(bottom, r.y + r.h);
    }
    EXPECT_EQ(right, 590);
    EXPECT_EQ(bottom, 372);
    EXPECT_LE(right, panel.width());
    EXPECT_LE(bottom, panel.height());
}

TEST(EditorBitmaps, DisplayBackgroundFitsAboveTheLfoRow) {
    Picture display(134);
    ASSERT_TRUE(display.ok());
    EXPECT_EQ(display.width(), 134);  // one column per response-curve column
    // The display sits at (280, 12) and must end above the LFO row's controls.
    int top = 12 + display.height();
    for (const auto& c : kControls) {
        bool overlapsColumns = c.x < 280 + display.width() && c.x + c.w > 280;
        if (c.kind != ControlKind::Display && overlapsColumns) {
            EXPECT_LE(top, c.y) << "tag " << c.tag;
        }
    }
    EXPECT_LE(top, 140);
    // Dark enough that the light display text (210, 210, 210) reads on it.
    EXPECT_LT(display.meanLuminance(0, 0, display.width(), display.height()), 60.0);
}

TEST(EditorBitmaps, StripsHaveTheImageHeightsTheControlsCut) {
    EXPECT_EQ(info(129).height, 22);  // two LED images of 11
    EXPECT_EQ(info(130).height % 3, 0);
    EXPECT_EQ(info(135).height % 2, 0);
    for (int32_t id = 136; id <= 139; ++id) EXPECT_EQ(info(id).height, 32) << id;  // two images of 16
    // The four kick buttons sit side by side at y = 321 without overlapping:
    // copy (139) at 333, paste (138) at 368, default (137) at 402, random (136) at 436.
    struct Place {
        int32_t id;
        int x;
    };
    const Place row[] = {{139, 333}, {138, 368}, {137, 402}, {136, 436}};
    for (size_t i = 0; i + 1 < std::size(row); ++i)
        EXPECT_LE(row[i].x + info(row[i].id).width, row[i + 1].x) << row[i].id;
    // The step buttons and the step LEDs do not overlap their neighbours; the
    // rockers stay clear of the menus to their right.
    for (int i = 0; i + 1 < paneldraw::kStepCount; ++i) {
        EXPECT_LE(paneldraw::stepButtonX(i) + info(135).width, paneldraw::stepButtonX(i + 1)) << i;
        EXPECT_LE(paneldraw::stepLedX(i) + info(129).width, paneldraw::stepLedX(i + 1)) << i;
    }
    const Rect rockers[] = {{83, 143, 0, 0}, {83, 201, 0, 0}, {333, 261, 0, 0}, {509, 203, 0, 0}, {50, 321, 0, 0}};
    for (const Rect& r : rockers) {
        for (const auto& c : kControls) {
            if (c.kind == ControlKind::Rocker) continue;
            bool overlap = r.x < c.x + c.w && c.x < r.x + info(130).width && r.y < c.y + c.h &&
                           c.y < r.y + info(130).height / 3;
            EXPECT_FALSE(overlap) << "rocker at " << r.x << "," << r.y << " and tag " << c.tag;
        }
    }
}

TEST(EditorBitmaps, KeyedStripsShowTheirTransparentColourAroundEachImage) {
    struct Strip {
        int32_t id;
        int images;
        uint8_t r, g, b;
    };
    const Strip strips[] = {{129, 2, 0, 255, 0}, {130, 3, 0, 255, 0}, {135, 2, 0, 0, 0}};
    for (const Strip& s : strips) {
        Picture p(s.id);
        ASSERT_TRUE(p.ok()) << s.id;
        const int h = p.height() / s.images;
        for (int i = 0; i < s.images; ++i) {
            const int top = i * h;
            // The corners are keyed out, the middle is drawn.
            EXPECT_TRUE(p.at(0, top).is(s.r, s.g, s.b)) << s.id << " image " << i;
            EXPECT_TRUE(p.at(p.width() - 1, top + h - 1).is(s.r, s.g, s.b)) << s.id << " image " << i;
            EXPECT_FALSE(p.at(p.width() / 2, top + h / 2).is(s.r, s.g, s.b)) << s.id << " image " << i;
            const int keyed = p.countColour(0, top, p.width(), h, s.r, s.g, s.b);
            EXPECT_GT(keyed, 0) << s.id << " image " << i;
            EXPECT_LT(keyed, p.width() * h / 4) << s.id << " image " << i;
        }
    }
    // The knob handles are dots on a transparent square.
    for (int32_t id : {131, 133}) {
        Picture p(id);
        ASSERT_TRUE(p.ok()) << id;
        EXPECT_EQ(p.at(0, 0).a, 0) << id;
        EXPECT_EQ(p.at(p.width() - 1, p.height() - 1).a, 0) << id;
        EXPECT_EQ(p.at(p.width() / 2, p.height() / 2).a, 255) << id;
    }
}

TEST(EditorBitmaps, NoBitmapHoldsTheKitsDefaultTransparentColour) {
    // Bitmaps drawn with transparency but without a colour of their own (the
    // window background behind the knobs and file buttons, the handles, the
    // credits picture) are keyed with magenta: none may contain it.
    for (int32_t id = 128; id <= 139; ++id) {
        Picture p(id);
        ASSERT_TRUE(p.ok()) << id;
        EXPECT_EQ(p.countColour(0, 0, p.width(), p.height(), 255, 0, 255), 0) << id;
    }
}

TEST(EditorBitmaps, StatesOfAControlLookDifferent) {
    // Lit LED and step button are brighter than unlit ones.
    for (int32_t id : {129, 135}) {
        Picture p(id);
        ASSERT_TRUE(p.ok()) << id;
        const int h = p.height() / 2;
        EXPECT_GT(p.meanLuminance(0, h, p.width(), h), p.meanLuminance(0, 0, p.width(), h) + 40) << id;
    }
    // The rocker's three images and each kick button's two images differ.
    auto differ = [](const Picture& p, int h, int a, int b) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < p.width(); ++x) {
                Rgba pa = p.at(x, a * h + y);
                Rgba pb = p.at(x, b * h + y);
                if (pa.r != pb.r || pa.g != pb.g || pa.b != pb.b) return true;
            }
        return false;
    };
    Picture rocker(130);
    ASSERT_TRUE(rocker.ok());
    const int third = rocker.height() / 3;
    EXPECT_TRUE(differ(rocker, third, 0, 1));
    EXPECT_TRUE(differ(rocker, third, 1, 2));
    EXPECT_TRUE(differ(rocker, third, 0, 2));
    for (int32_t id = 136; id <= 139; ++id) {
        Picture p(id);
        ASSERT_TRUE(p.ok()) << id;
        EXPECT_TRUE(differ(p, 16, 0, 1)) << id;
    }
}

TEST(EditorBitmaps, BackgroundCarriesWhatShowsThroughItsControls) {
    Picture panel(128);
    ASSERT_TRUE(panel.ok());
    // The invisible file buttons, the knobs (background plus handle) and the
    // credits view show the window background: their faces, bodies and the logo
    // must be drawn there, not left as plain panel.
    for (const auto& c : kControls) {
        if (c.kind != ControlKind::FileButton && c.kind != ControlKind::BigKnob && c.kind != ControlKind::SmallKnob &&
            c.kind != ControlKind::Credits)
            continue;
        EXPECT_GT(panel.contrast(c.x, c.y, c.w, c.h), 80) << "tag " << c.tag;
    }
    // Each file button has its label inside: light text on the button face.
    for (const auto& c : kControls) {
        if (c.kind != ControlKind::FileButton) continue;
        int light = 0;
        for (int y = c.y + 2; y < c.y + c.h - 2; ++y)
            for (int x = c.x + 4; x < c.x + c.w - 4; ++x) light += panel.at(x, y).luminance() > 170 ? 1 : 0;
        EXPECT_GT(light, 10) << "tag " << c.tag;
    }
}

}  // namespace

// The embedded editor bitmaps: every resource number the editor loads is there
// and decodes, the sizes fit the window layout (resources/EditorLayout.h), the
// strips have the image heights the controls cut them by, the transparent
// colours are where the controls key them out, and the window background
// carries each control's label where the control is, the faces of the
// invisible buttons and the bodies of the knobs that are drawn over it.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "resources/EditorBitmaps.h"
#include "resources/EditorLayout.h"

namespace {

using panel::ControlKind;
using panel::kControls;
using panel::LabelPlace;
using panel::PanelControl;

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
        const unsigned char* row =
            cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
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

// Every control of the window, the step rows included.
std::vector<PanelControl> allControls() {
    std::vector<PanelControl> all(kControls.begin(), kControls.end());
    for (int32_t i = 0; i < panel::kStepCount; ++i) {
        all.push_back(panel::stepButton(i));
        all.push_back(panel::stepLed(i));
    }
    return all;
}

TEST(EditorBitmaps, WindowBackgroundHoldsEveryControl) {
    Picture panel(128);
    ASSERT_TRUE(panel.ok());
    EXPECT_GE(panel.width(), 580);
    EXPECT_GE(panel.height(), 372);
    // The step columns as the editor computes them.
    EXPECT_EQ(panel::stepButtonX(15), 296);
    EXPECT_EQ(panel::stepLedX(15), 299);
    for (const PanelControl& c : allControls()) {
        EXPECT_GE(c.x, 0) << "tag " << c.tag;
        EXPECT_GE(c.y, 0) << "tag " << c.tag;
        EXPECT_LE(c.x + c.w, panel.width()) << "tag " << c.tag;
        EXPECT_LE(c.y + c.h, panel.height()) << "tag " << c.tag;
    }
}

TEST(EditorBitmaps, DisplayBackgroundFitsAboveTheLfoRow) {
    Picture display(134);
    ASSERT_TRUE(display.ok());
    EXPECT_EQ(display.width(), 134);  // one column per response-curve column
    // The display must end above the LFO row's controls.
    const PanelControl& place = panel::firstOf(ControlKind::Display);
    EXPECT_EQ(place.w, display.width());
    EXPECT_EQ(place.h, display.height());
    const int bottom = place.y + display.height();
    for (const auto& c : kControls) {
        bool overlapsColumns = c.x < place.x + display.width() && c.x + c.w > place.x;
        if (c.kind != ControlKind::Display && overlapsColumns) {
            EXPECT_LE(bottom, c.y) << "tag " << c.tag;
        }
    }
    EXPECT_LE(bottom, 140);
    // Dark enough that the light display text (210, 210, 210) reads on it.
    EXPECT_LT(display.meanLuminance(0, 0, display.width(), display.height()), 60.0);
}

TEST(EditorBitmaps, StripsHaveTheImageHeightsTheControlsCut) {
    EXPECT_EQ(info(129).height, 22);  // two LED images of 11
    EXPECT_EQ(info(130).height % 3, 0);
    EXPECT_EQ(info(135).height % 2, 0);
    for (int32_t id = 136; id <= 139; ++id) EXPECT_EQ(info(id).height, 32) << id;  // two images of 16
    // Each strip control of the layout is one image of its strip wide and high
    // (an LED's view is one pixel taller than its image).
    for (const PanelControl& c : allControls()) {
        SCOPED_TRACE("tag " + std::to_string(c.tag));
        switch (c.kind) {
            case ControlKind::Led:
                EXPECT_EQ(c.bitmap, 129);
                EXPECT_EQ(c.w, info(129).width);
                EXPECT_EQ(c.h, info(129).height / 2 + 1);
                break;
            case ControlKind::Rocker:
                EXPECT_EQ(c.bitmap, 130);
                EXPECT_EQ(c.w, info(130).width);
                EXPECT_EQ(c.h, info(130).height / 3);
                break;
            case ControlKind::StepButton:
                EXPECT_EQ(c.bitmap, 135);
                EXPECT_EQ(c.w, info(135).width);
                EXPECT_EQ(c.h, info(135).height / 2);
                break;
            case ControlKind::KickButton:
                EXPECT_GE(c.bitmap, 136);
                EXPECT_LE(c.bitmap, 139);
                EXPECT_EQ(c.w, info(c.bitmap).width);
                EXPECT_EQ(c.h, info(c.bitmap).height / 2);
                break;
            default:
                break;
        }
    }
}

// The label pixels of a control near where its label belongs: pixels of the
// label colour in a band above, below or left of the control, as its
// LabelPlace says. Reports their count and their horizontal extent.
struct LabelInk {
    int count = 0;
    int left = 1 << 30;
    int right = -1;
    double middle() const { return count > 0 ? (left + right + 1) / 2.0 : -1.0; }
};

LabelInk labelInk(const Picture& panel, int x0, int y0, int x1, int y1, Rgba colour) {
    LabelInk ink;
    for (int y = std::max(0, y0); y <= std::min(panel.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(panel.width() - 1, x1); ++x) {
            const Rgba p = panel.at(x, y);
            if (std::abs(p.r - colour.r) > 16 || std::abs(p.g - colour.g) > 16 || std::abs(p.b - colour.b) > 16)
                continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    return ink;
}

// A rocker that steps a menu sits just left of it; the menu's label is centred
// over both.
const PanelControl* rockerBeside(const PanelControl& menu) {
    for (const PanelControl& r : kControls) {
        if (r.kind != ControlKind::Rocker) continue;
        const bool beside = r.x + r.w <= menu.x && menu.x - (r.x + r.w) <= 16;
        const bool level = r.y < menu.y + menu.h && menu.y < r.y + r.h;
        if (beside && level) return &r;
    }
    return nullptr;
}

TEST(EditorBitmaps, EachLabelIsPaintedWhereItsControlIs) {
    Picture panel(128);
    ASSERT_TRUE(panel.ok());
    const Rgba plain{180, 186, 194, 255};  // control labels
    const Rgba heading{238, 168, 68, 255};  // section headings
    int labels = 0;
    for (const PanelControl& c : kControls) {
        if (c.place != LabelPlace::Above && c.place != LabelPlace::Below && c.place != LabelPlace::Left) continue;
        SCOPED_TRACE(std::string(c.label) + " of tag " + std::to_string(c.tag));
        ++labels;
        const Rgba colour = c.style == panel::LabelStyle::Heading ? heading : plain;
        const double middle = c.x + c.w / 2.0;
        if (c.place == LabelPlace::Left) {
            // Right-aligned a few pixels left of the control, level with it.
            const LabelInk ink = labelInk(panel, c.x - 80, c.y - 1, c.x - 1, c.y + c.h, colour);
            EXPECT_GE(ink.count, 10);
            EXPECT_GE(ink.right, c.x - 8);
            continue;
        }
        // Centred on the control (a menu with a rocker: on both), in a band
        // of 14 rows just above it or, for knobs, below the scale ring that
        // reaches 15.5 (small) or 24 (big) pixels from the knob's centre.
        const PanelControl* rocker = c.kind == ControlKind::Menu ? rockerBeside(c) : nullptr;
        const double centre = rocker != nullptr ? (rocker->x + c.x + c.w) / 2.0 : middle;
        int top = c.y - 14;
        if (c.place == LabelPlace::Below) {
            const double ring = c.kind == ControlKind::BigKnob ? 24.0 : c.kind == ControlKind::SmallKnob ? 15.5 : 0.0;
            top = static_cast<int>(c.y + c.h / 2.0 + ring) + 1;
        }
        const LabelInk ink =
            labelInk(panel, static_cast<int>(centre) - 24, top, static_cast<int>(centre) + 24, top + 13, colour);
        EXPECT_GE(ink.count, 6);
        EXPECT_NEAR(ink.middle(), centre, 2.0);
    }
    EXPECT_EQ(labels, 33);  // the 15 knobs, the 16 parameter menus and the 2 LFO LEDs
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

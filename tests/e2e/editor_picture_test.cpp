// cordane-host editor: each built shared object opens its editor offscreen
// through the dispatcher and saves the window's picture as a PNG; the picture
// has the window background's size and is not a single colour.

#include <cairo.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "resources/EditorBitmaps.h"
#include "support/TempFolder.h"

namespace {

using e2e::runHost;

class EditorPicture : public testing::TestWithParam<const char*> {};

TEST_P(EditorPicture, HostSavesTheWholeWindow) {
    testsupport::TempFolder folder("cordane-editor");
    ASSERT_TRUE(folder.ok());
    const std::string png = folder.file("editor.png");
    ASSERT_EQ(runHost({"editor", GetParam(), "--png", png, "--idles", "2"}), 0);

    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    EXPECT_EQ(width, kPanelWidth);
    EXPECT_EQ(height, kPanelHeight);

    cairo_surface_flush(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    std::set<uint32_t> colours;
    for (int y = 0; y < height; y += 3) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width; x += 3) colours.insert(row[x] & 0xFFFFFFu);
    }
    EXPECT_GT(colours.size(), 50u);
    cairo_surface_destroy(image);
}

TEST(EditorPictureUsage, BadArgumentsAreRefused) {
    EXPECT_EQ(runHost({"editor", CORDANE_INSTRUMENT_PLUGIN}), 2);
    EXPECT_EQ(runHost({"editor", "--png", "x.png"}), 2);
    EXPECT_EQ(runHost({"editor", CORDANE_INSTRUMENT_PLUGIN, "--png", "x.png", "--idles", "many"}), 2);
    testsupport::TempFolder folder("cordane-editor");
    EXPECT_EQ(runHost({"editor", "/nonexistent/plugin.so", "--png", folder.file("never.png")}), 1);
}

// Each case is named after its shared object (Cordane3, Cordane3FX).
INSTANTIATE_TEST_SUITE_P(BothEditions, EditorPicture, testing::Values(CORDANE_INSTRUMENT_PLUGIN, CORDANE_EFFECT_PLUGIN),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(name.find_last_of('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

}  // namespace

// cordane-draw-bitmaps: draws the editor's bitmaps 128..139 as PNG files, run by
// the build before they are embedded.
//
//   cordane-draw-bitmaps OUTDIR [--preview FILE [--zoom N]]
//
// writes OUTDIR/bitmap128.png .. OUTDIR/bitmap139.png and, when asked, a picture
// of the whole window assembled from them (enlarged N times for close looks).

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "resources/draw/Drawings.h"

namespace {

using paneldraw::Canvas;

int usage() {
    std::fprintf(stderr, "usage: cordane-draw-bitmaps OUTDIR [--preview FILE [--zoom N]]\n");
    return 2;
}

// The faces of the four kick buttons, by the resource number of their bitmap.
const char* kickFace(int32_t id) {
    switch (id) {
        case 136:
            return "rand";
        case 137:
            return "default";
        case 138:
            return "paste";
        default:
            return "copy";
    }
}

// Draws and writes everything; answers the exit status.
int run(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string outDir = argv[1];
    std::string previewPath;
    int zoom = 1;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--preview") == 0 && i + 1 < argc) {
            previewPath = argv[++i];
        } else if (std::strcmp(argv[i], "--zoom") == 0 && i + 1 < argc) {
            zoom = std::atoi(argv[++i]);
            if (zoom < 1 || zoom > 8) return usage();
        } else {
            return usage();
        }
    }

    std::unique_ptr<Canvas> images[kEditorBitmapCount];
    for (int32_t i = 0; i < kEditorBitmapCount; ++i) {
        const EditorBitmapInfo& info = kEditorBitmaps[i];
        const bool withAlpha = info.id == 131 || info.id == 133;
        images[i] = std::make_unique<Canvas>(info.width, info.height, withAlpha);
    }
    auto image = [&](int32_t id) -> Canvas& { return *images[id - kEditorBitmapFirstId]; };

    paneldraw::drawPanel(image(128));
    paneldraw::drawLed(image(129), image(128));
    paneldraw::drawRocker(image(130), image(128));
    paneldraw::drawKnobHandle(image(131), true);
    paneldraw::drawCredits(image(132));
    paneldraw::drawKnobHandle(image(133), false);
    paneldraw::drawDisplay(image(134));
    paneldraw::drawStepButton(image(135), image(128));
    for (const panel::PanelControl& c : panel::kControls) {
        if (c.kind == panel::ControlKind::KickButton)
            paneldraw::drawKickButton(image(c.bitmap), image(128), c, kickFace(c.bitmap));
    }

    for (int32_t i = 0; i < kEditorBitmapCount; ++i) {
        std::string path = outDir + "/bitmap" + std::to_string(kEditorBitmaps[i].id) + ".png";
        if (!images[i]->writePng(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }

    if (!previewPath.empty()) {
        const Canvas* all[kEditorBitmapCount];
        for (int32_t i = 0; i < kEditorBitmapCount; ++i) all[i] = images[i].get();
        Canvas window(kPanelWidth, kPanelHeight, false);
        paneldraw::drawPreview(window, all);
        Canvas zoomed(kPanelWidth * zoom, kPanelHeight * zoom, false);
        cairo_t* cr = zoomed.cr();
        cairo_scale(cr, zoom, zoom);
        cairo_set_source_surface(cr, window.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        if (!zoomed.writePng(previewPath)) {
            std::fprintf(stderr, "cannot write %s\n", previewPath.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int status = run(argc, argv);
    // Release the font and glyph caches, so that a leak checker sees a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}

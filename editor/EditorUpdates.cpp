// Engine to editor: the response curve drawn from the engine's filter settings.

#include "editor/CScope.h"
#include "editor/ResponseCurve.h"
#include "editor/VornEditor.h"
#include "engine/VornAudio.h"

// [main thread] The four modulated values are plain floats that the audio
// thread's control tick writes; a value one tick old only delays the curve by
// one idle. displayFilter and the buffers are the editor's alone, so the
// engine's own filter blocks are never touched.
void VornEditor::calcImpulseRespone() {
    VornAudio* e = engine();
    ResponseSettings settings;
    settings.cutoff1 = e->modCutoff1;
    settings.reso1 = e->modReso1;
    settings.cutoff2 = e->modCutoff2;
    settings.reso2 = e->modReso2;
    settings.filterType1 = e->getParameter(kFilterType);
    settings.filterType2 = e->getParameter(kFilterType2);
    settings.routing = e->getParameter(kRouting);

    long heights[kResponseColumns];
    int32_t kind = kResponseUnchanged;
    {
        dsp::ScopedRandomBinding bind(displayRandom);
        kind = calcResponseCurve(settings, impulseA, impulseB, displayFilter.get(), displayKernel, heights);
    }
    if (kind == kResponseUnchanged) return;
    if (editorOpen.load(std::memory_order_relaxed) && frame != nullptr && !creditsShown && display != nullptr)
        display->setShape(heights, static_cast<char>(kind));
}

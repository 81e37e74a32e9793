// Engine to editor: the idle routine and the response curve it draws from the
// engine's filter settings.

#include "editor/CScope.h"
#include "editor/ResponseCurve.h"
#include "editor/VornEditor.h"
#include "engine/VornAudio.h"
#include "platform/vstgui/COptionMenu.h"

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

// [main thread] Polls what the engine computes on the audio thread and cannot
// report by itself, in a fixed order: the curve is handed to the display
// before the display is redrawn, and every control value is set before the
// kit's idle draws the changed controls. While the credits cover the window
// nothing of the editor's own runs. Each engine field is read once as a plain
// value; one block old only delays the display by one idle. Nothing here
// allocates (program names are written only where they differ).
void VornEditor::idle() {
    if (editorOpen.load(std::memory_order_relaxed) && frame != nullptr && !creditsShown) {
        VornAudio* e = engine();
        calcImpulseRespone();
        if (display != nullptr) {
            display->limiter(e->limiterActive);
            display->redraw();
        }
        if (lfoLeds[0] != nullptr) lfoLeds[0]->setValue(e->lfo1Value);
        if (lfoLeds[1] != nullptr) lfoLeds[1]->setValue(e->lfo2Value);
        if (programMenu != nullptr) {
            refreshProgramNames();
            programMenu->setValue(static_cast<float>(e->getProgram()));
        }
        const int32_t step = e->currentStep;
        for (int32_t i = 0; i < kNumSteps; ++i)
            if (stepLeds[i] != nullptr) stepLeds[i]->setValue(i == step ? 0.0f : 1.0f);
    }
    AEffGUIEditor::idle();
}

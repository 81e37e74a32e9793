// Engine to editor while the window is open: a parameter write moves the one
// control that shows it (menus by (int)(v x 100 - 0.005), with values past a
// list leaving the menu alone), and idle brings in what only the audio thread
// knows (curve, limiter, LFO and step LEDs) and the program table, in that
// order, except while the credits cover the window.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "editions/EditionTraits.h"

namespace {

using editortest::currentEntry;
using editortest::EditorBench;

// Every control value of the open window, in view order.
std::vector<float> controlValues(EditorBench& bench) {
    std::vector<float> out;
    for (CView* v : bench.views())
        if (auto* c = dynamic_cast<CControl*>(v)) out.push_back(c->getValue());
    return out;
}

void hostSets(EditorBench& bench, int32_t index, float value) {
    AEffect* e = bench.engine->getAeffect();
    e->setParameter(e, index, value);
}

TEST(EditorUpdates, EachParameterMovesItsOwnControl) {
    struct Case {
        int32_t index;
        float value;
        float shown;  // the control's value afterwards (a menu's current entry)
    };
    const Case cases[] = {
        {1, 0.3f, 0.3f},  // big knob Cutoff
        {4, 0.9f, 0.9f},  // big knob Cutoff2
        {9, 0.25f, 0.25f},  // small knob Volume
        {29, 1.0f, 1.0f},  // small knob StepSend
        {31, 1.0f, 1.0f},  // step button 1
        {46, 1.0f, 1.0f},  // step button 16
        {0, 0.05f, 4.0f},  // filter-type menu: entry 4 "LP SVF"
        {0, 0.0f, 0.0f},  // 0 shows entry 0, like 0.01
        {6, 0.08f, 7.0f},  // routing menu, last entry
        {30, 0.21f, 20.0f},  // step destination, last of 21
        {28, 0.015f, 1.0f},  // between two entries: 1.5 - 0.005 truncates to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.index) + " = " + std::to_string(c.value));
        EditorBench bench;
        ASSERT_TRUE(bench.open());
        std::vector<float> before = controlValues(bench);
        hostSets(bench, c.index, c.value);
        CControl* control = bench.control(c.index);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getValue(), c.shown);
        // Nothing else moved.
        std::vector<float> after = controlValues(bench);
        size_t changed = 0;
        for (size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i] ? 1 : 0;
        EXPECT_LE(changed, 1u);
    }
}

TEST(EditorUpdates, IndicesWithoutAControlAndValuesPastAListChangeNothing) {
    struct Case {
        int32_t index;
        float value;
    };
    const Case cases[] = {
        {47, 1.0f},  // the reset trigger has no control
        {48, 0.5f},  // past the parameters
        {-1, 0.5f},  // before them
        {0, 1.0f},  // entry 99 of a 58-entry list
        {0, 0.59f},  // entry 58, one past the end
        {6, 0.09f},  // routing entry 8 of 8
        {26, -0.5f},  // a negative entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("parameter " + std::to_string(c.index) + " = " + std::to_string(c.value));
        EditorBench bench;
        ASSERT_TRUE(bench.open());
        const std::vector<float> before = controlValues(bench);
        hostSets(bench, c.index, c.value);
        EXPECT_EQ(controlValues(bench), before);
    }
}

TEST(EditorUpdates, IdleSetsTheStepLedsAroundTheCurrentStep) {
    // The LED of the current step is off (0), every other LED on (1).
    for (int32_t step : {0, 7, 15}) {
        SCOPED_TRACE("step " + std::to_string(step));
        EditorBench bench;
        ASSERT_TRUE(bench.open());
        bench.engine->currentStep = step;
        bench.idle();
        for (int32_t i = 0; i < kNumSteps; ++i)
            EXPECT_EQ(bench.editor()->stepLeds[i]->getValue(), i == step ? 0.0f : 1.0f) << "LED " << i;
    }
}

TEST(EditorUpdates, IdleShowsTheLfosAndTheLimiter) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    VornAudio& engine = *bench.engine;
    engine.lfo1Value = 0.25f;
    engine.lfo2Value = 0.875f;
    engine.limiterActive = true;
    bench.idle();
    EXPECT_EQ(bench.editor()->lfoLeds[0]->getValue(), 0.25f);
    EXPECT_EQ(bench.editor()->lfoLeds[1]->getValue(), 0.875f);
    EXPECT_TRUE(bench.editor()->display->limiterOn);
    engine.limiterActive = false;
    bench.idle();
    EXPECT_FALSE(bench.editor()->display->limiterOn);
}

TEST(EditorUpdates, ProgramsRenamedOrSelectedByTheHostShowAtTheNextIdle) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    auto* menu = dynamic_cast<COptionMenu*>(bench.control(kTagProgramMenu));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getNbEntries(), kNumPrograms);

    const int32_t last = kNumPrograms - 1;
    bench.dispatch(effSetProgram, 0, last);
    char name[] = "Renamed by the host";
    bench.dispatch(effSetProgramName, 0, 0, name);
    // Not before the idle...
    EXPECT_EQ(menu->getCurrent(), 0);
    EXPECT_NE(std::string(menu->getEntryText(last)), name);
    bench.idle();
    // ...and then both.
    EXPECT_EQ(menu->getCurrent(), last);
    EXPECT_EQ(std::string(menu->getEntryText(last)), name);
    EXPECT_EQ(currentEntry(menu), name);
}

TEST(EditorUpdates, WhileTheCreditsShowIdleLeavesEverythingAndCatchesUpAfter) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    VornEditor& editor = *bench.editor();
    hostSets(bench, kRouting, 0.01f);  // Bypass: the flat line
    bench.idle();
    ASSERT_EQ(editor.display->shape[0], kResponseFlatHeight);

    editor.creditsShown = true;
    VornAudio& engine = *bench.engine;
    bench.dispatch(effSetProgram, 0, 3);  // first: a program change resets the modulation
    hostSets(bench, kRouting, 0.02f);  // Filter 1 ...
    hostSets(bench, kFilterType, 0.01f);  // ... "Bypass": the untouched impulse at 55
    engine.limiterActive = true;
    engine.lfo1Value = 1.0f;
    engine.currentStep = 5;
    const std::vector<float> leds = [&] {
        std::vector<float> v;
        for (CMovieBitmap* led : editor.stepLeds) v.push_back(led->getValue());
        return v;
    }();
    bench.idle();
    EXPECT_EQ(editor.display->shape[0], kResponseFlatHeight);
    EXPECT_FALSE(editor.display->limiterOn);
    EXPECT_EQ(editor.lfoLeds[0]->getValue(), 0.0f);
    for (int32_t i = 0; i < kNumSteps; ++i) EXPECT_EQ(editor.stepLeds[i]->getValue(), leds[i]) << "LED " << i;
    EXPECT_EQ(editor.programMenu->getCurrent(), 0);

    editor.creditsShown = false;
    bench.idle();
    EXPECT_EQ(editor.display->shape[0], 55);
    EXPECT_EQ(editor.display->shapeKind, kResponseFilter1);
    EXPECT_TRUE(editor.display->limiterOn);
    EXPECT_EQ(editor.lfoLeds[0]->getValue(), 1.0f);
    EXPECT_EQ(editor.stepLeds[5]->getValue(), 0.0f);
    EXPECT_EQ(editor.programMenu->getCurrent(), 3);
}

TEST(EditorUpdates, IdleDrawsTheCurveAndAmKeepsThePreviousOne) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    CScope& display = *bench.editor()->display;
    hostSets(bench, kRouting, 0.01f);
    bench.idle();
    for (int32_t c = 0; c < kResponseColumns; ++c) ASSERT_EQ(display.shape[c], kResponseFlatHeight) << c;
    EXPECT_EQ(display.shapeKind, kResponseCombined);

    hostSets(bench, kRouting, 0.08f);  // "AM 1=L 2=R"
    hostSets(bench, kFilterType, 0.02f);
    bench.idle();
    for (int32_t c = 0; c < kResponseColumns; ++c) ASSERT_EQ(display.shape[c], kResponseFlatHeight) << c;
}

TEST(EditorUpdates, TheCurveIsTheSameAtEveryHostRate) {
    // Designed at 48000 Hz whatever the host runs at.
    auto curveAt = [](float rate) {
        EditorBench bench;
        AEffect* e = bench.engine->getAeffect();
        e->dispatcher(e, effSetSampleRate, 0, 0, nullptr, rate);
        bench.engine->modCutoff1 = 0.4f;
        bench.engine->modReso1 = 0.7f;
        hostSets(bench, kFilterType, 0.02f);
        hostSets(bench, kRouting, 0.02f);
        EXPECT_TRUE(bench.open());
        bench.idle();
        const CScope& d = *bench.editor()->display;
        return std::vector<int32_t>(d.shape, d.shape + kResponseColumns);
    };
    const std::vector<int32_t> at44 = curveAt(44100.0f);
    EXPECT_EQ(curveAt(96000.0f), at44);
    EXPECT_NE(at44, std::vector<int32_t>(kResponseColumns, 55));
}

}  // namespace

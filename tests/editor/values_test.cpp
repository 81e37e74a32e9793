// What the window shows: every control at the engine's value when it opens,
// controls following parameter writes while it is open, the same again after
// closing and reopening, and the step LEDs' random pattern from the editor's
// generator, which runs on from one opening to the next.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "editions/EditionTraits.h"
#include "engine/dsp/FastMath.h"

namespace {

using editortest::currentEntry;
using editortest::EditorBench;

// Checks the editor's controls against the engine behind them, with one EditorBench per test
// holding both. A control's tag is its parameter index for 0 to 46: the two lists here split 0 to
// 30 between knobs and menus, and the step buttons take 31 to 46. Writes enter through the
// engine's AEffect, as from a host, or go straight to the editor to test its own handling. LED
// expectations are recomputed from the generator's seed and step function, so they depend on how
// many draws each opening takes.
const long kKnobTags[] = {1, 4, 2, 5, 8, 9, 10, 11, 14, 16, 19, 21, 22, 24, 29};
const long kMenuTags[] = {0, 3, 6, 7, 12, 13, 15, 17, 18, 20, 23, 25, 26, 27, 28, 30};

// The buffer starts zeroed, so if the engine writes nothing the result is an empty string.
std::string displayText(VornAudio& engine, int32_t index) {
    char text[64] = {};
    engine.getParameterDisplay(index, text);
    return text;
}

// Every control shows what the engine holds now.
void expectControlsShowEngine(EditorBench& bench) {
    VornAudio& engine = *bench.engine;
    for (long tag : kKnobTags) {
        SCOPED_TRACE("knob " + std::to_string(tag));
        CControl* knob = bench.control(tag);
        // A null control fails here too, because dynamic_cast of a null pointer gives null. The
        // ASSERT leaves only this helper, so the calling test still runs its remaining lines.
        ASSERT_NE(dynamic_cast<CKnob*>(knob), nullptr);
        // Comparing bits asks for the identical float: 0.0 and -0.0 would differ here, though ==
        // takes them as equal.
        EXPECT_EQ(std::bit_cast<uint32_t>(knob->getValue()), std::bit_cast<uint32_t>(engine.getParameter(tag)));
    }
    for (long tag = 31; tag <= 46; ++tag) {
        SCOPED_TRACE("step " + std::to_string(tag));
        CControl* step = bench.control(tag);
        ASSERT_NE(dynamic_cast<COnOffButton*>(step), nullptr);
        EXPECT_EQ(step->getValue(), engine.getParameter(tag));
    }
    for (long tag : kMenuTags) {
        SCOPED_TRACE("menu " + std::to_string(tag));
        auto* menu = dynamic_cast<COptionMenu*>(bench.control(tag));
        ASSERT_NE(menu, nullptr);
        // The engine's own decoding of the value names the same entry.
        EXPECT_EQ(currentEntry(menu), displayText(engine, static_cast<int32_t>(tag)));
    }
}

// Collects the values in view order, so two results can be compared only while the same views
// exist in the same order.
std::vector<float> allValues(EditorBench& bench) {
    std::vector<float> out;
    for (CView* v : bench.views())
        if (auto* c = dynamic_cast<CControl*>(v)) out.push_back(c->getValue());
    return out;
}

// The editor's generator: the engine's step from its start value, value s x 2.33e-10.
std::vector<float> generatorValues(int n) {
    std::vector<float> out;
    uint32_t s = dsp::kLcgSeed;
    for (int i = 0; i < n; ++i) {
        // The state steps before it is used, so the seed itself is never a draw. The largest state
        // gives about 1.0007, so values can pass 1 slightly.
        s = dsp::lcgNext(s);
        out.push_back(static_cast<float>(s) * 2.33e-10f);
    }
    return out;
}

TEST(EditorValues, OpenShowsEveryParameterOfTheCurrentProgram) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    expectControlsShowEngine(bench);
    // These tags lie outside 0 to 46, so the comparison with the engine above does not reach them;
    // they are expected at 0 after opening.
    for (long tag : {102L, 103L, 104L, 105L, 110L, 47L, 106L, 107L, 108L, 111L, 112L, 113L, 114L, 152L})
        EXPECT_EQ(bench.control(tag)->getValue(), 0.0f) << "tag " << tag;
    for (CMovieBitmap* led : bench.editor()->lfoLeds) EXPECT_EQ(led->getValue(), 0.0f);
    EXPECT_TRUE(bench.editor()->editorOpen);
    EXPECT_FALSE(bench.editor()->creditsShown);
}

TEST(EditorValues, StepLedsTakeTheGeneratorsDrawsWhichRunOnBetweenOpenings) {
    EditorBench bench;
    // Two openings take 16 draws each: 0 to 15 for the first, 16 to 31 for the second.
    const std::vector<float> draws = generatorValues(32);
    ASSERT_TRUE(bench.open());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bench.editor()->stepLeds[i]->getValue(), draws[i]) << "LED " << i;
    bench.close();
    ASSERT_TRUE(bench.open());
    std::vector<long> first;
    std::vector<long> second;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(bench.editor()->stepLeds[i]->getValue(), draws[16 + i]) << "LED " << i;
        // The first opening's LEDs are gone by now, so its pattern is derived from its draws, with
        // 0.5 and above counting as image 1. The second pattern is read from the LEDs themselves.
        first.push_back(draws[i] >= 0.5f);
        second.push_back(bench.editor()->stepLeds[i]->imageIndex());
    }
    EXPECT_NE(first, second);
    // Exactly 32 steps from the seed: a further draw anywhere in opening or closing would change
    // this state.
    EXPECT_EQ(bench.editor()->randomState, [] {
        uint32_t s = dsp::kLcgSeed;
        for (int i = 0; i < 32; ++i) s = dsp::lcgNext(s);
        return s;
    }());
}

TEST(EditorValues, ParameterWritesMoveTheirControlWhileOpen) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    AEffect* e = bench.engine->getAeffect();
    e->setParameter(e, 9, 0.25f);
    EXPECT_EQ(bench.control(9)->getValue(), 0.25f);
    e->setParameter(e, 34, 1.0f);
    EXPECT_EQ(bench.control(34)->getValue(), 1.0f);
    // The expected entries in these tests fit trunc(value x 99.99): 0.04 gives 3.9996, hence entry
    // 3.
    e->setParameter(e, 7, 0.04f);
    EXPECT_EQ(dynamic_cast<COptionMenu*>(bench.control(7))->getCurrent(), 3);
    // The control changed, so the next idle draws it.
    EXPECT_TRUE(bench.control(9)->isDirty());
    bench.idle();
    EXPECT_FALSE(bench.control(9)->isDirty());
}

TEST(EditorValues, ReopeningRestoresEveryControlToTheEngineValues) {
    EditorBench bench;
    AEffect* e = bench.engine->getAeffect();
    ASSERT_TRUE(bench.open());
    bench.idle();
    bench.close();
    // Changes while the window is closed: one by one, then a whole program.
    e->setParameter(e, 1, 0.125f);
    e->setParameter(e, 40, 1.0f);
    e->setParameter(e, 25, 0.05f);
    ASSERT_TRUE(bench.open());
    // Literal values prove that the writes made while closed arrived; the comparison with the
    // engine alone would also pass if the engine had dropped them.
    EXPECT_EQ(bench.control(1)->getValue(), 0.125f);
    EXPECT_EQ(bench.control(40)->getValue(), 1.0f);
    EXPECT_EQ(dynamic_cast<COptionMenu*>(bench.control(25))->getCurrent(), 4);
    expectControlsShowEngine(bench);
    bench.close();
    bench.dispatch(effSetProgram, 0, 5);
    // Without this check the last comparison would pass even if the program had never changed.
    ASSERT_EQ(bench.engine->getProgram(), 5);
    ASSERT_TRUE(bench.open());
    expectControlsShowEngine(bench);
}

struct MenuCase {
    long tag;
    float value;
    long entry;  // -1: the menu keeps its previous entry
};

TEST(EditorValues, MenusSelectTheEntryOfTheValueAndKeepTheirEntryOutsideTheList) {
    // The value 0.58 gives 57.99 and 0.575 gives 57.49, both entry 57. For tag 6, 0.08 still
    // selects entry 7 while 0.09 would be entry 8, past the end of its list.
    const MenuCase cases[] = {
        {0, 0.0f, 0},  {0, 0.01f, 0},  {0, 0.02f, 1},   {0, 0.58f, 57},  {0, 1.0f, -1},   {0, -0.5f, -1},
        {6, 0.08f, 7}, {6, 0.09f, -1}, {12, 0.25f, 24}, {12, 0.26f, -1}, {30, 0.21f, 20}, {0, 0.575f, 57},
    };
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    AEffect* e = bench.engine->getAeffect();
    for (const MenuCase& c : cases) {
        SCOPED_TRACE("tag " + std::to_string(c.tag) + " value " + std::to_string(c.value));
        auto* menu = dynamic_cast<COptionMenu*>(bench.control(c.tag));
        ASSERT_NE(menu, nullptr);
        // Each case starts from entry 2 (0.03 gives 2.9997). No case expects entry 2 as its own
        // result, so a menu that moved and one that kept its entry can be told apart.
        e->setParameter(e, static_cast<int32_t>(c.tag), 0.03f);
        ASSERT_EQ(menu->getCurrent(), 2);
        e->setParameter(e, static_cast<int32_t>(c.tag), c.value);
        EXPECT_EQ(menu->getCurrent(), c.entry < 0 ? 2 : c.entry);
    }
}

TEST(EditorValues, IndicesWithoutAControlChangeNothing) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    const std::vector<float> before = allValues(bench);
    AEffect* e = bench.engine->getAeffect();
    e->setParameter(e, 47, 1.0f);  // the reset trigger has no control
    e->setParameter(e, 48, 0.7f);
    e->setParameter(e, -1, 0.7f);
    // Called on the editor directly, so its own handling of the index is tested whatever the
    // engine does with such a write first.
    for (int32_t index : {47, 48, -1, 109, 1 << 30, -(1 << 30)}) bench.editor()->setParameter(index, 0.7f);
    EXPECT_EQ(allValues(bench), before);
}

TEST(EditorValues, SetParameterReadsTheEngineValueNotItsArgument) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    const float stored = bench.engine->getParameter(9);
    // The argument is deliberately 0.3 off the stored value. Since the editor fetches the value
    // itself, the engine has to store a new value before it notifies the editor, or the control
    // would show the old one.
    bench.editor()->setParameter(9, stored + 0.3f);
    EXPECT_EQ(bench.control(9)->getValue(), stored);
}

}  // namespace

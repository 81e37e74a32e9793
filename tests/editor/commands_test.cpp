// The editor's commands, driven as a user drives them (mouse events through
// the frame's one event path) or, for the display rules, by reporting a
// control to the editor as the kit does: what each command does to the
// engine, what the host hears (automation, display refreshes), and what the
// display then shows.

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "EditorTestSupport.h"
#include "editions/EditionTraits.h"
#include "editor/MakersPage.h"
#include "platform/carbon/NavigationDialogs.h"
#include "support/FakeOpener.h"

namespace {

using editortest::EditorBench;
using Automation = testsupport::ScriptedHost::Automation;

// A mouse state with neither a button nor a modifier held; report() uses it unless a test passes a
// gesture.
constexpr long kNoButtons = 0;

// Works from the control's view rectangle at the time of the call, so the window must be open and
// the tag must have been found; a null control would be dereferenced.
CPoint centre(const CControl* c) {
    const CRect& r = c->getViewRect();
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void press(EditorBench& b, const CPoint& at, long buttons = kLButton) {
    b.frame()->injectMouse(kMouseDown, at, buttons);
}
// Clears only the button bits, since the button is no longer down at mouse-up, and keeps the
// modifiers. A click with kLButton | kShift | kControl is thus released with kShift | kControl
// still held.
void release(EditorBench& b, const CPoint& at, long buttons = kLButton) {
    b.frame()->injectMouse(kMouseUp, at, buttons & ~(kLButton | kMButton | kRButton));
}
void click(EditorBench& b, const CPoint& at, long buttons = kLButton) {
    press(b, at, buttons);
    release(b, at, buttons);
}
// A drag in linear knob mode: 200 pixels up or right cover the whole range.
void drag(EditorBench& b, const CPoint& from, int dx, int dy, long buttons = kLButton) {
    // The press must come first, so that the moves that follow go to the control under `from`.
    press(b, from, buttons);
    // Multiplying before dividing keeps the steps even: dy = -40 gives -10, -20, -30 and -40. The
    // last move already reaches the end point, so the release there adds no further distance.
    for (int i = 1; i <= 4; ++i)
        b.frame()->injectMouse(kMouseMoved, CPoint(from.h + dx * i / 4, from.v + dy * i / 4), buttons);
    release(b, CPoint(from.h + dx, from.v + dy), buttons);
}
// Opens a menu and chooses one of its entries.
void choose(EditorBench& b, long tag, long entry) {
    // The entry rectangles can be asked for only while the menu is open, so this click comes
    // before the lookup and the second click, on the entry, closes the choice.
    click(b, centre(b.control(tag)));
    CRect r;
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on to
    // its own checks. The macro is also why the function returns void.
    ASSERT_TRUE(b.frame()->getOpenMenuEntryRect(entry, r)) << "menu " << tag << " entry " << entry;
    click(b, CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

// Reports a control to the editor as the kit does, with this mouse state.
void report(EditorBench& b, CControl* control, long buttons = kNoButtons) {
    b.frame()->injectMouse(kMouseMoved, CPoint(-50, -50), buttons);  // no view there: only the state changes
    // valueChanged wants a drawing context, so one is made on the frame's own back buffer. The
    // window must therefore be open when report() is called.
    cairo_t* cr = cairo_create(b.frame()->backBuffer());
    {
        // The inner block ends the context's life before cairo_destroy() drops the cairo_t that it
        // was built on.
        CDrawContext context(b.frame(), cr);
        b.editor()->valueChanged(&context, control);
    }
    cairo_destroy(cr);
}

std::string line(EditorBench& b, int k) { return b.editor()->display->textLines[k]; }
std::string valueLine(EditorBench& b) { return b.editor()->display->valueLine; }

// Reads each value through getParameter(), as a host would, so two snapshots can be compared whole
// with == to show that a command wrote nothing or wrote everything.
std::array<float, kNumParams> parameters(VornAudio& engine) {
    std::array<float, kNumParams> p{};
    for (int32_t i = 0; i < kNumParams; ++i) p[static_cast<size_t>(i)] = engine.getParameter(i);
    return p;
}

std::string programName(VornAudio& engine) {
    char name[kProgramNameSize] = {};
    engine.getProgramName(name);
    return name;
}

// ---- parameter controls ----

TEST(EditorCommands, KnobDragWritesAutomatesAndShowsItsValue) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    CControl* knob = bench.control(kVolume);
    const float before = knob->getValue();
    // Any nonzero count would do: it makes the 0 checked at the end proof that the drag restarted
    // the counter.
    bench.editor()->display->frameCounter = 50;
    drag(bench, centre(knob), 0, -40);
    const float after = knob->getValue();
    // 40 of the 200 pixels that span the range make 0.2. The tolerance allows for rounding while
    // the value is built up from several moves; the comparisons after it are exact, because knob,
    // engine and host must hold the same float.
    EXPECT_NEAR(after, before + 0.2f, 1e-5f);
    EXPECT_EQ(bench.engine->getParameter(kVolume), after);
    ASSERT_FALSE(bench.host().automations.empty());
    // A drag may report several values on its way, so the number of automations is left open: each
    // must name this knob, and the last must carry the final value.
    for (const Automation& a : bench.host().automations) EXPECT_EQ(a.index, kVolume);
    EXPECT_EQ(bench.host().automations.back().value, after);
    EXPECT_EQ(line(bench, 0), "Volume controls the");
    char expected[64];
    std::snprintf(expected, sizeof expected, "Volume : %1.2f", static_cast<double>(after));
    EXPECT_EQ(valueLine(bench), expected);
    EXPECT_EQ(bench.editor()->display->frameCounter, 0);
}

TEST(EditorCommands, StepButtonClickTogglesTheStep) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    CControl* step = bench.control(kStep1 + 4);
    const float was = bench.engine->getParameter(kStep1 + 4);
    click(bench, centre(step));
    // A step counts as on from 0.5 upwards, and the click writes the opposite full value: 0.7
    // would become 0, and 0.2 would become 1.
    const float now = was >= 0.5f ? 0.0f : 1.0f;
    EXPECT_EQ(bench.engine->getParameter(kStep1 + 4), now);
    // Press and release together make one write. A second one on release would toggle the step
    // back.
    ASSERT_EQ(bench.host().automations.size(), 1u);
    EXPECT_EQ(bench.host().automations[0].index, kStep1 + 4);
    EXPECT_EQ(bench.host().automations[0].value, now);
    EXPECT_EQ(line(bench, 0), "You can use the step");
    EXPECT_EQ(valueLine(bench), "");
}

TEST(EditorCommands, MenuChoiceWritesTheEntryInTheListEncoding) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    choose(bench, kRouting, 3);
    // List parameters store entry n as (n + 1) x 0.01, so entry 3 becomes 0.04. Multiplying by 4
    // changes only the exponent, so 4.0f * 0.01f and 0.04f are the same float and both exact
    // checks agree.
    EXPECT_EQ(bench.engine->getParameter(kRouting), 4.0f * 0.01f);
    ASSERT_EQ(bench.host().automations.size(), 1u);
    EXPECT_EQ(bench.host().automations[0].index, kRouting);
    EXPECT_EQ(bench.host().automations[0].value, 0.04f);
    EXPECT_EQ(line(bench, 0), "Routing controls the order");
    EXPECT_EQ(valueLine(bench), "");
    // The control itself holds the plain entry index; only the engine and the host see the encoded
    // value.
    EXPECT_EQ(bench.control(kRouting)->getValue(), 3.0f);
}

TEST(EditorCommands, TheLearnGestureArmsLearningAndStillWrites) {
    constexpr long kGesture = kLButton | kShift | kControl;
    {
        SCOPED_TRACE("step button");
        EditorBench bench;
        ASSERT_TRUE(bench.open());
        click(bench, centre(bench.control(kStep1 + 15)), kGesture);
        // midiLearnParam holds the index of the parameter waiting for a controller, and -1 while
        // none is armed.
        EXPECT_EQ(bench.engine->midiLearnParam, kStep1 + 15);
        EXPECT_EQ(bench.host().automations.size(), 1u);
        EXPECT_EQ(line(bench, 0), "Midi learn enabled!");
        EXPECT_EQ(line(bench, 4), "Now move your controler...");
    }
    {
        SCOPED_TRACE("knob");
        EditorBench bench;
        ASSERT_TRUE(bench.open());
        const float before = bench.engine->getParameter(kCutoff2);
        // 20 pixels up is a tenth of the range, enough to tell a knob that still writes from one
        // that only arms learning.
        drag(bench, centre(bench.control(kCutoff2)), 0, -20, kGesture);
        EXPECT_EQ(bench.engine->midiLearnParam, kCutoff2);
        EXPECT_NE(bench.engine->getParameter(kCutoff2), before);
        EXPECT_EQ(line(bench, 0), "Midi learn enabled!");
    }
    {
        // Shift and Ctrl with another button, or with Alt as well, is no gesture.
        SCOPED_TRACE("other states");
        EditorBench bench;
        ASSERT_TRUE(bench.open());
        click(bench, centre(bench.control(kStep1)), kGesture | kAlt);
        EXPECT_EQ(bench.engine->midiLearnParam, -1);
        EXPECT_EQ(line(bench, 0), "You can use the step");
    }
    {
        SCOPED_TRACE("menu");
        EditorBench bench;
        ASSERT_TRUE(bench.open());
        // Marks the text so that either the learn message or the menu's usual tool text would be
        // noticed. Without the gesture this menu does replace the text, as the table in the next
        // test shows.
        bench.editor()->display->setText(0, "unchanged");
        auto* menu = dynamic_cast<COptionMenu*>(bench.control(kDelayType));
        menu->setCurrent(5);
        // Reported directly, without opening the menu. Entry 5 is still written as 0.06, but a
        // menu neither arms learning nor touches the text while the gesture is held.
        report(bench, menu, kGesture);
        EXPECT_EQ(bench.engine->getParameter(kDelayType), 0.06f);
        EXPECT_EQ(bench.engine->midiLearnParam, -1);
        EXPECT_EQ(line(bench, 0), "unchanged");
    }
}

// ---- display step ----

TEST(EditorCommands, ToolTextAndValueLineByTag) {
    // Each control reported at value v = 0.75 (menus at entry 2).
    struct Case {
        long tag;
        const char* toolLine0;  // nullptr: the text stays as it was
        const char* valueLine;  // nullptr: the value line stays as it was
    };
    // Most knobs show their value as it is, but the LFO, step and envelope sends are shown as (v -
    // 0.5) x 2, so 0.75 reads 0.50. The delay send is not centred and reads 0.75. Menus and
    // switches empty the value line, while the rows with nullptr leave both texts alone.
    const Case cases[] = {
        // 20000 x fastExp(-1.5); the engine's display text of 0.75 is "4511".
        {kCutoff, "The cutoff controls", "Cutoff in Hz : 4511.54"},
        {kCutoff2, "The cutoff controls", "Cutoff in Hz : 4511.54"},
        {kReso, "Resonance controls the", "Resonance : 0.75"},
        {kRouting, "Routing controls the order", ""},
        {kDistType, "Distortion adds harmonic", ""},
        {kDrive, "Distortion adds harmonic", "Drive : 0.75"},
        {kVolume, "Volume controls the", "Volume : 0.75"},
        {kDryWet, "Dry/wet controls how", "Dry/wet mix : 0.75"},
        {kLfo2f, "If LFO sync is switched", "OSC frequency : 0.75"},
        {kLfo1Sync, "LFO sync makes the LFOs", ""},
        {kStepSync, "LFO sync makes the LFOs", ""},
        {kLfo2Shape, "LFO shape controls the", ""},
        {kStepSend, "LFO send controls the", "Send level : 0.50"},
        {kLfo1Dest, "LFO dest assigns to", ""},
        {kEnvTime, "Envelope time controls", "Envelope follower time : 0.75"},
        {kEnvSend, "Env send controls the", "Send level : 0.50"},
        {kEnvDest, "Dest assigns to which", ""},
        {kDelaySend, "Delay send controls", "Send level : 0.75"},
        {kDelayType, "Delaytypes with a ->", ""},
        {kDelaySync, "Delay sync controls", ""},
        {kStep1 + 7, "You can use the step", ""},
        {kFilterType, nullptr, nullptr},
        {kFilterType2, nullptr, nullptr},
        {kTagRandom, nullptr, nullptr},
        {kTagCopy, nullptr, nullptr},
        {kTagDelaySyncStep, nullptr, nullptr},
        {kTagProgramMenu, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tag " + std::to_string(c.tag));
        EditorBench bench;
        ASSERT_TRUE(bench.open());
        CScope& display = *bench.editor()->display;
        // These marks give the nullptr rows something to keep: the text "before" and the value
        // line "before : 1.00", which the display builds from the label and the number.
        display.setText(0, "before");
        display.setDisplayValue("before", 1.0f);
        display.frameCounter = 80;
        CControl* control = bench.control(c.tag);
        ASSERT_NE(control, nullptr);
        // A menu takes an entry index where other controls take 0 to 1. Tags from kNumParams
        // upwards are commands with no parameter behind them, so their value is left as it is.
        if (auto* menu = dynamic_cast<COptionMenu*>(control))
            menu->setCurrent(c.tag == kTagProgramMenu ? 0 : 2);
        else if (c.tag < kNumParams)
            control->setValue(0.75f);
        report(bench, control);
        EXPECT_EQ(line(bench, 0), c.toolLine0 != nullptr ? c.toolLine0 : "before");
        EXPECT_EQ(valueLine(bench), c.valueLine != nullptr ? c.valueLine : "before : 1.00");
        // Holds for every row, including those that leave the text unchanged: the counter restarts
        // whichever of these controls was reported.
        EXPECT_EQ(display.frameCounter, 0);
    }
}

TEST(EditorCommands, SendKnobsAtZeroShowNoValueLine) {
    // (0 - 0.5) x 2 = -1, the value that empties the line.
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    CControl* send = bench.control(kLfo1Send);
    // Unlike a centred send at 0.5, which stands for zero, this is the lowest end of the knob.
    send->setValue(0.0f);
    report(bench, send);
    EXPECT_EQ(valueLine(bench), "");
    EXPECT_EQ(line(bench, 0), "LFO send controls the");
}

TEST(EditorCommands, ClosedWindowTakesNoCommand) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    CControl* knob = bench.control(kVolume);
    // Only the flag is turned off. The frame and its back buffer stay alive, which report() needs,
    // so the flag alone must be what stops the command.
    bench.editor()->editorOpen = false;
    knob->setValue(0.1f);
    report(bench, knob);
    EXPECT_NE(bench.engine->getParameter(kVolume), 0.1f);
    EXPECT_TRUE(bench.host().automations.empty());
    // Put back before the bench is destroyed, so that the flag matches the window, which is still
    // open.
    bench.editor()->editorOpen = true;
}

// ---- random and default patches ----

// The patch written from the generator state s (the state after the LED
// draws of opening), one draw just before each write that takes one.
std::array<float, kNumParams> expectedRandomPatch(uint32_t s, float keep47) {
    // The 32-bit state wraps on overflow by design of unsigned arithmetic, and each draw is the
    // whole state as a float, from 0 to about 4.29e9. The factors below scale that: 2.33e-10 gives
    // about 0 to 1, and 1.864e-10 about 0 to 0.8.
    auto u = [&s] {
        s = s * 196314165u + 907633515u;
        return static_cast<float>(s);
    };
    std::array<float, kNumParams> p{};
    p[0] = u() * 1.3514e-10f;
    p[1] = 0.2f + u() * 1.864e-10f;
    p[2] = u() * 1.864e-10f;
    p[3] = u() * 1.3514e-10f;
    p[4] = 0.2f + u() * 1.864e-10f;
    p[5] = u() * 1.864e-10f;
    p[6] = u() * 1.8640001e-11f;
    // The factor scales the draw to just under 6, so k runs from 0 to 5. The values 0, 1 and 2
    // each have their own entry, and 3, 4 and 5 all give 0.11, which therefore comes up about half
    // the time.
    const int k = static_cast<int>(u() * 1.39567e-9f);
    p[7] = k == 0 ? 0.02f : k == 1 ? 0.03f : k == 2 ? 0.04f : 0.11f;
    p[8] = 0.5f;
    p[9] = 0.5f;
    p[10] = 1.0f;
    p[11] = 1.0f;
    // This draw is used for nothing but still advances the state. Without it each later value
    // would be taken one draw too early.
    u();
    p[12] = 0.0f;
    p[13] = u() * 3.4949998e-11f;
    p[14] = 1.0f;
    p[15] = 0.155f;
    p[16] = u() * 2.33e-10f;
    p[17] = u() * 5.825e-11f;
    // The value above is drawn first even when this second draw, below 0.3 about three times in
    // ten, replaces it with 0. Both draws are needed to keep the sequence in step.
    if (u() * 2.33e-10f < 0.3f) p[17] = 0.0f;
    p[18] = u() * 3.4949998e-11f;
    p[19] = u() * 2.33e-10f;
    p[20] = u() * 4.194e-11f;
    p[21] = 0.5f;
    p[22] = 0.5f;
    p[23] = 0.0f;
    p[24] = u() * 2.33e-10f;
    p[25] = u() * 4.194e-11f;
    p[26] = u() * 2.796e-11f;
    p[27] = u() * 5.825e-11f;
    p[28] = u() * 4.6599998e-11f;
    p[29] = u() * 2.33e-10f;
    p[30] = u() * 4.893e-11f;
    for (int i = 0; i < kNumSteps; ++i) p[31 + i] = u() * 2.33e-10f > 0.5f ? 1.0f : 0.0f;
    // The last value is not drawn: the patch must leave the reset trigger as it was, so the caller
    // passes in what it read beforehand.
    p[47] = keep47;
    return p;
}

// Moves the state on by n draws with the same recurrence as the patch. The results chain: draws(s,
// 16 + 39) equals draws(draws(s, 16), 39).
uint32_t draws(uint32_t s, int n) {
    for (int i = 0; i < n; ++i) s = s * 196314165u + 907633515u;
    return s;
}

TEST(EditorCommands, RandomPatchWritesOnReleaseFromTheGeneratorThatTheLedsStarted) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    VornAudio& engine = *bench.engine;
    const float reset = engine.getParameter(kResetTrigger);
    const std::array<float, kNumParams> program = parameters(engine);
    const CPoint rand = centre(bench.control(kTagRandom));

    press(bench, rand);
    // The press refreshes the host's display but writes nothing; the patch arrives with the
    // release.
    EXPECT_EQ(parameters(engine), program);
    EXPECT_EQ(bench.host().updateDisplayCalls, 1);
    release(bench, rand);
    EXPECT_EQ(bench.host().updateDisplayCalls, 2);

    // 16 LED draws at opening, then 39 for the patch.
    const std::array<float, kNumParams> first = parameters(engine);
    const std::array<float, kNumParams> expected = expectedRandomPatch(draws(22222u, 16), reset);
    for (int32_t i = 0; i < kNumParams; ++i) EXPECT_EQ(first[i], expected[i]) << "parameter " << i;
    EXPECT_EQ(programName(engine), "Random");
    EXPECT_TRUE(bench.host().automations.empty());  // plain writes: the host is not told
    // The patch takes 23 draws for values 0 to 30, counting the unused one and the extra one for
    // value 17, and 16 for the steps. A change to that number would shift the next patch as well.
    EXPECT_EQ(bench.editor()->randomState, draws(22222u, 16 + 39));

    click(bench, rand);
    const std::array<float, kNumParams> second = parameters(engine);
    EXPECT_NE(second, first);
    // The second patch goes on from where the first stopped; the generator is not seeded again for
    // each click.
    EXPECT_EQ(second, expectedRandomPatch(draws(22222u, 16 + 39), reset));
    // The controls show the patch.
    EXPECT_EQ(bench.control(kCutoff)->getValue(), second[kCutoff]);
}

TEST(EditorCommands, DefaultPatchOfTheEdition) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    VornAudio& engine = *bench.engine;
    const CPoint button = centre(bench.control(kTagDefault));
    press(bench, button);
    EXPECT_NE(programName(engine), "Default");
    release(bench, button);
    EXPECT_EQ(programName(engine), "Default");
    const std::array<float, kNumParams> p = parameters(engine);
    for (int32_t i = 0; i < kNumParams; ++i) EXPECT_EQ(p[i], Traits::defaultPatch()[i]) << "parameter " << i;
    // The loop compares the engine with the edition's own table, so it would follow a change to
    // that table. These literals pin two of its values for each edition.
    if constexpr (kIsInstrument) {
        EXPECT_EQ(p[kCutoff], 0.75f);
        EXPECT_EQ(p[kLfo1Dest], 0.159999996f);
    } else {
        EXPECT_EQ(p[kCutoff], 0.716650844f);
        EXPECT_EQ(p[kLfo1Dest], 0.00999999978f);  // "off"
    }
    // Like the random patch and unlike a paste, the default patch is not automated; the host gets
    // only the two display refreshes, one for the press and one for the release.
    EXPECT_TRUE(bench.host().automations.empty());
    EXPECT_EQ(bench.host().updateDisplayCalls, 2);
}

// ---- copy and paste ----

TEST(EditorCommands, PasteBeforeAnyCopyChangesNothing) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    const std::array<float, kNumParams> before = parameters(*bench.engine);
    const std::string name = programName(*bench.engine);
    // With nothing copied yet, the paste must leave the values and the name alone rather than
    // write an empty clipboard over them.
    click(bench, centre(bench.control(kTagPaste)));
    EXPECT_EQ(parameters(*bench.engine), before);
    EXPECT_EQ(programName(*bench.engine), name);
    EXPECT_TRUE(bench.host().automations.empty());
}

TEST(EditorCommands, PasteWritesTheCopiedProgramIntoTheCurrentOne) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    VornAudio& engine = *bench.engine;
    bench.dispatch(effSetProgram, 0, 5);
    const std::array<float, kNumParams> copied = parameters(engine);
    const std::string copiedName = programName(engine);
    click(bench, centre(bench.control(kTagCopy)));

    bench.dispatch(effSetProgram, 0, 9);
    // Makes program 9 surely differ from the copy in a knob and in a step, so the paste has
    // something to change; the ASSERT below confirms it.
    engine.setParameter(kCutoff, 0.123f);
    engine.setParameter(kStep1 + 3, 1.0f - copied[kStep1 + 3]);
    ASSERT_NE(parameters(engine), copied);
    const std::string ninth = programName(engine);
    const CPoint paste = centre(bench.control(kTagPaste));
    press(bench, paste);
    // As with the patches, the press alone does nothing to the program, and the release does the
    // writing.
    EXPECT_EQ(programName(engine), ninth);
    release(bench, paste);

    // The paste goes into the program selected at that time, and does not return to program 5,
    // where the copy was taken.
    EXPECT_EQ(engine.getProgram(), 9);
    EXPECT_EQ(parameters(engine), copied);
    EXPECT_EQ(programName(engine), copiedName);
    // Stored in program 9 itself, and every value told to the host in order.
    EXPECT_EQ(std::memcmp(engine.programs[9].values, copied.data(), sizeof engine.programs[9].values), 0);
    ASSERT_EQ(bench.host().automations.size(), static_cast<size_t>(kNumParams));
    for (int32_t i = 0; i < kNumParams; ++i) {
        EXPECT_EQ(bench.host().automations[i].index, i);
        EXPECT_EQ(bench.host().automations[i].value, copied[i]);
    }
    // The clipboard outlives the window.
    bench.close();
    ASSERT_TRUE(bench.open());
    EXPECT_EQ(std::string(bench.editor()->clipboardName), copiedName);
}

// Values a host wrote that are not finite numbers are pasted as the values
// the sound path plays for them; the host is told numbers only.
TEST(EditorCommands, PasteTellsTheHostNumbersOnly) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    VornAudio& engine = *bench.engine;
    const float inf = std::numeric_limits<float>::infinity();
    // The copy is pasted over the program it came from, so the values read afterwards show what
    // the paste made of it: NaN and minus infinity become 0, and plus infinity becomes
    // kParamCeiling.
    engine.setParameter(kStepSend, std::numeric_limits<float>::quiet_NaN());
    engine.setParameter(kCutoff, inf);
    engine.setParameter(kReso, -inf);
    click(bench, centre(bench.control(kTagCopy)));
    click(bench, centre(bench.control(kTagPaste)));
    ASSERT_EQ(bench.host().automations.size(), static_cast<size_t>(kNumParams));
    for (const auto& a : bench.host().automations) EXPECT_TRUE(std::isfinite(a.value)) << a.index;
    EXPECT_EQ(engine.getParameter(kStepSend), 0.0f);
    EXPECT_EQ(engine.getParameter(kCutoff), kParamCeiling);
    EXPECT_EQ(engine.getParameter(kReso), 0.0f);
}

// ---- programs ----

TEST(EditorCommands, ProgramMenuSelectsTheProgram) {
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    choose(bench, kTagProgramMenu, 12);
    EXPECT_EQ(bench.engine->getProgram(), 12);
    EXPECT_GE(bench.host().updateDisplayCalls, 1);
}

TEST(EditorCommands, ProgramStepperStepsWithinTheProgramsAndIgnoresItsRelease) {
    const int32_t last = kNumPrograms - 1;
    struct Case {
        int32_t from;
        bool up;
        int32_t to;
    };
    // The ends hold and do not wrap: down from 0 stays at 0, and up from the last program stays
    // there. The step from last - 1 shows that the last one can still be reached.
    const Case cases[] = {{5, true, 6}, {5, false, 4}, {0, false, 0}, {last, true, last}, {last - 1, true, last}};
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + (c.up ? " up" : " down"));
        EditorBench bench;
        ASSERT_TRUE(bench.open());
        bench.dispatch(effSetProgram, 0, c.from);
        bench.idle();  // the menu shows the program
        CControl* rocker = bench.control(kTagProgramStep);
        const CRect& r = rocker->getViewRect();
        // Two pixels inside an edge is enough to choose the direction: the bottom of the rocker
        // goes to the next program, the top to the previous one.
        const CPoint at(centre(rocker).h, c.up ? r.bottom - 2 : r.top + 2);
        press(bench, at);
        EXPECT_EQ(bench.engine->getProgram(), c.to);
        EXPECT_EQ(bench.editor()->programMenu->getCurrent(), c.to);
        // Taken after the press, so that the comparison below sees only what the release adds.
        const int32_t refreshes = bench.host().updateDisplayCalls;
        release(bench, at);
        EXPECT_EQ(bench.engine->getProgram(), c.to);
        EXPECT_EQ(bench.host().updateDisplayCalls, refreshes);
    }
}

TEST(EditorCommands, SyncRockersStepTheirListWithinItsEntries) {
    struct Case {
        long tag;
        int32_t param;
        float start;
        bool up;
        float written;
    };
    // One step is 0.01, one entry of the list. A start past the end counts as the last entry, so
    // 0.5 in the list of 12 is taken as 0.12 and steps down to 0.11. The first two results are
    // written as sums because the check is exact and 0.05f + 0.01f need not equal 0.06f.
    const Case cases[] = {
        {kTagLfo1SyncStep, kLfo1Sync, 0.05f, true, 0.05f + 0.01f},
        {kTagLfo2SyncStep, kLfo2Sync, 0.05f, false, 0.05f - 0.01f},
        {kTagStepSyncStep, kStepSync, 0.25f, true, 0.25f},  // last of 25 entries
        {kTagDelaySyncStep, kDelaySync, 0.12f, true, 0.12f},  // last of 12
        {kTagDelaySyncStep, kDelaySync, 0.5f, false, 0.11f},  // past the list: from the last
        {kTagLfo1SyncStep, kLfo1Sync, 0.0f, true, 0.02f},  // 0 counts as the first entry
        {kTagLfo1SyncStep, kLfo1Sync, 0.01f, false, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tag " + std::to_string(c.tag) + " from " + std::to_string(c.start));
        EditorBench bench;
        ASSERT_TRUE(bench.open());
        bench.engine->setParameter(c.param, c.start);
        CControl* rocker = bench.control(c.tag);
        const CRect& r = rocker->getViewRect();
        const CPoint at(centre(rocker).h, c.up ? r.bottom - 2 : r.top + 2);
        press(bench, at);
        EXPECT_EQ(bench.engine->getParameter(c.param), c.written);
        release(bench, at);  // writes the value it finds back
        EXPECT_EQ(bench.engine->getParameter(c.param), c.written);
        // Press and release each tell the host once, even where the value stays put at an end of
        // the list. Setting the start value on the engine above is not counted among them.
        ASSERT_EQ(bench.host().automations.size(), 2u);
        EXPECT_EQ(bench.host().automations[0].index, c.param);
        EXPECT_EQ(bench.host().automations[1].value, c.written);
        // The delay-sync rocker shows no tool text; the others the sync text.
        EXPECT_EQ(line(bench, 0) == "LFO sync makes the LFOs", c.tag != kTagDelaySyncStep);
    }
}

// ---- files and credits ----

TEST(EditorCommands, LoadButtonsRefreshTheProgramNamesOnPressAndRelease) {
    for (long tag : {long{kTagLoadProgram}, long{kTagLoadBank}}) {
        SCOPED_TRACE("tag " + std::to_string(tag));
        ScriptedNavigationDialogs dialogs;  // the user cancels
        ScopedNavigationDialogs installed(dialogs);
        // With the dialog cancelled no file is read, so a new name in the menu can come only from
        // the refresh.
        dialogs.cancel();
        EditorBench bench;
        ASSERT_TRUE(bench.open());
        // Written straight into the engine's program, behind the editor's back; the menu keeps its
        // old entry until the button makes it read the names again.
        std::strcpy(bench.engine->programs[7].name, "Loaded");
        const CPoint at = centre(bench.control(tag));
        press(bench, at);
        EXPECT_STREQ(bench.editor()->programMenu->getEntryText(7), "Loaded");
        EXPECT_EQ(bench.host().updateDisplayCalls, 1);
        release(bench, at);
        EXPECT_EQ(bench.host().updateDisplayCalls, 2);
    }
}

TEST(EditorCommands, ClosingTheCreditsOpensTheMakersPageEachTime) {
    testsupport::FakeOpener opener;
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    const std::string page = std::string("1|") + kMakersWebAddress;
    for (size_t round = 1; round <= 2; ++round) {
        click(bench, centre(bench.control(kTagCredits)));
        EXPECT_TRUE(bench.editor()->creditsShown);
        // In the first round no call is expected yet, and in the second only the one left from
        // closing the credits the first time.
        EXPECT_EQ(opener.calls(0).size(), round - 1);  // opening opens nothing
        click(bench, CPoint(10, 10));  // any click closes them
        EXPECT_FALSE(bench.editor()->creditsShown);
        // The record adds up over the rounds, so after the second closing it must hold the same
        // page twice.
        EXPECT_EQ(opener.calls(round), std::vector<std::string>(round, page));
    }
}

TEST(EditorCommands, ClosingTheCreditsWithoutAnOpenerStillResumesTheDisplay) {
    testsupport::FakeOpener opener(testsupport::FakeOpener::Installed::No);
    EditorBench bench;
    ASSERT_TRUE(bench.open());
    click(bench, centre(bench.control(kTagCredits)));
    click(bench, CPoint(10, 10));
    // Failing to open the page must not keep the credits up: the click closes them whether or not
    // an opener is installed.
    EXPECT_FALSE(bench.editor()->creditsShown);
}

}  // namespace

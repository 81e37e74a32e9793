// The editor's commands: what each control does to the engine when the user
// changes it, and what the display then shows about it.
//
// Every command runs on the main thread, inside the frame's one event path
// (a mouse or wheel event dispatched by CFrame), the thread that open and
// close run on, so no command can meet a window being torn down. Parameter
// writes come back to the editor through VornEditor::setParameter on this
// same thread.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "editions/EditionTraits.h"
#include "editor/CScope.h"
#include "editor/MakersPage.h"
#include "editor/VornEditor.h"
#include "engine/VornAudio.h"
#include "engine/dsp/FastMath.h"
#include "platform/vstgui/CDrawContext.h"
#include "platform/vstgui/COptionMenu.h"

namespace {

// What the display shows for a control: a tool-text group and a value line.
enum class ValueLine : uint8_t {
    Unchanged,  // no tool text either
    Cleared,
    Plain,  // the control's value v
    Cutoff,  // 20000 x fastExp(6 (v - 1)), in Hz
    Send,  // (v - 0.5) x 2
};

struct DisplayRow {
    int32_t tag;
    int8_t group;  // tool-text group of the display view
    ValueLine line;
    const char* label;
};

constexpr int32_t kLastShownTag = kTagStepSyncStep;  // tags above show nothing

// The display step of every tag that shows something, but the step buttons.
constexpr DisplayRow kDisplayRows[] = {
    {kCutoff, 0, ValueLine::Cutoff, "Cutoff in Hz"},
    {kCutoff2, 0, ValueLine::Cutoff, "Cutoff in Hz"},
    {kReso, 1, ValueLine::Plain, "Resonance"},
    {kReso2, 1, ValueLine::Plain, "Resonance"},
    {kRouting, 5, ValueLine::Cleared, ""},
    {kDistType, 4, ValueLine::Cleared, ""},
    {kDrive, 4, ValueLine::Plain, "Drive"},
    {kVolume, 2, ValueLine::Plain, "Volume"},
    {kDryWet, 3, ValueLine::Plain, "Dry/wet mix"},
    {kLfo1f, 6, ValueLine::Plain, "OSC frequency"},
    {kLfo2f, 6, ValueLine::Plain, "OSC frequency"},
    {kLfo1Sync, 7, ValueLine::Cleared, ""},
    {kLfo2Sync, 7, ValueLine::Cleared, ""},
    {kStepSync, 7, ValueLine::Cleared, ""},
    {kTagLfo1SyncStep, 7, ValueLine::Cleared, ""},
    {kTagLfo2SyncStep, 7, ValueLine::Cleared, ""},
    {kTagStepSyncStep, 7, ValueLine::Cleared, ""},
    {kLfo1Shape, 8, ValueLine::Cleared, ""},
    {kLfo2Shape, 8, ValueLine::Cleared, ""},
    {kStepShape, 8, ValueLine::Cleared, ""},
    {kLfo1Send, 9, ValueLine::Send, "Send level"},
    {kLfo2Send, 9, ValueLine::Send, "Send level"},
    {kStepSend, 9, ValueLine::Send, "Send level"},
    {kLfo1Dest, 10, ValueLine::Cleared, ""},
    {kLfo2Dest, 10, ValueLine::Cleared, ""},
    {kStepDest, 10, ValueLine::Cleared, ""},
    {kEnvTime, 11, ValueLine::Plain, "Envelope follower time"},
    {kEnvSend, 13, ValueLine::Send, "Send level"},
    {kEnvDest, 12, ValueLine::Cleared, ""},
    {kDelaySend, 14, ValueLine::Plain, "Send level"},
    {kDelayType, 15, ValueLine::Cleared, ""},
    {kDelaySync, 16, ValueLine::Cleared, ""},
};
constexpr DisplayRow kStepRow = {kStep1, 17, ValueLine::Cleared, ""};
// Filter types, rand, the commands above 104 and any other tag.
constexpr DisplayRow kNoRow = {-1, -1, ValueLine::Unchanged, ""};

constexpr DisplayRow displayRowOf(int32_t tag) {
    if (tag >= kStep1 && tag < kStep1 + kNumSteps) return kStepRow;
    for (const DisplayRow& row : kDisplayRows)
        if (row.tag == tag) return row;
    return kNoRow;
}

// The sync menu a rocker steps and that menu's entry count.
struct SyncRocker {
    int32_t tag;
    int32_t param;
    size_t entries;
};

constexpr SyncRocker kSyncRockers[] = {
    {kTagLfo1SyncStep, kLfo1Sync, std::size(LFOSyncList)},
    {kTagLfo2SyncStep, kLfo2Sync, std::size(LFOSyncList)},
    {kTagStepSyncStep, kStepSync, std::size(StepSyncList)},
    {kTagDelaySyncStep, kDelaySync, std::size(DelaySyncList)},
};

constexpr SyncRocker syncRockerOf(int32_t tag) {
    for (const SyncRocker& r : kSyncRockers)
        if (r.tag == tag) return r;
    return {tag, -1, 0};
}

// The kind of the control with this tag in the window's layout table; the
// display's kind for a tag no control carries (it runs no command).
constexpr panel::ControlKind kindOfTag(int32_t tag) {
    if (tag >= panel::kStepTag0 && tag < panel::kStepTag0 + panel::kStepCount) return panel::ControlKind::StepButton;
    for (const panel::PanelControl& c : panel::kControls)
        if (c.tag == tag) return c.kind;
    return panel::ControlKind::Display;
}

// A parameter menu: every menu but the program menu.
constexpr bool isMenuParam(int32_t tag) { return kindOfTag(tag) == panel::ControlKind::Menu && tag != kTagProgramMenu; }

// A knob or a step button, whose value is the parameter's value.
constexpr bool isKnobOrStepParam(int32_t tag) {
    const panel::ControlKind kind = kindOfTag(tag);
    return kind == panel::ControlKind::BigKnob || kind == panel::ControlKind::SmallKnob ||
           kind == panel::ControlKind::StepButton;
}

static_assert(isMenuParam(kFilterType) && isMenuParam(kStepDest) && !isMenuParam(kTagProgramMenu));
static_assert(isKnobOrStepParam(kCutoff) && isKnobOrStepParam(kStepSend) && isKnobOrStepParam(kStep1 + 15));
static_assert(!isKnobOrStepParam(kTagRandom) && !isKnobOrStepParam(kTagCredits) && !isMenuParam(-1));

// The random patch: one draw of the editor's generator, u, scaled by a
// constant, each 2.33e-10 times a factor in single precision.
constexpr float kRand1 = 2.33e-10f;  // factor 1
constexpr float kRand080 = 1.864e-10f;  // 0.8
constexpr float kRand058 = 1.3514e-10f;  // 0.58
constexpr float kRand025 = 5.825e-11f;  // 0.25
constexpr float kRand021 = 4.893e-11f;  // 0.21
constexpr float kRand020 = 4.6599998e-11f;  // 0.2
constexpr float kRand018 = 4.194e-11f;  // 0.18
constexpr float kRand015 = 3.4949998e-11f;  // 0.15
constexpr float kRand012 = 2.796e-11f;  // 0.12
constexpr float kRand008 = 1.8640001e-11f;  // 0.08
constexpr float kRand599 = 1.39567e-9f;  // 5.99
// Disttype by (int)(u x kRand599): "Tube amp", "Hard clip", "Presence", then "Compressor".
constexpr float kRandomDistTypes[6] = {0.02f, 0.03f, 0.04f, 0.11f, 0.11f, 0.11f};
constexpr float kInputBoth = 0.155f;  // LFO1dest "Input L&R"

constexpr float kListStep = 0.01f;  // one list entry in the list encoding

}  // namespace

float VornEditor::randomDraw(float scale) {
    randomState = dsp::lcgNext(randomState);
    return static_cast<float>(randomState) * scale;
}

void VornEditor::randomPatch() {
    AudioEffect* fx = effect;
    auto set = [fx](int32_t index, float value) { fx->setParameter(index, value); };
    set(kFilterType, randomDraw(kRand058));
    set(kCutoff, 0.2f + randomDraw(kRand080));
    set(kReso, randomDraw(kRand080));
    set(kFilterType2, randomDraw(kRand058));
    set(kCutoff2, 0.2f + randomDraw(kRand080));
    set(kReso2, randomDraw(kRand080));
    set(kRouting, randomDraw(kRand008));
    set(kDistType, kRandomDistTypes[dsp::clampIndex(dsp::truncToInt32(randomDraw(kRand599)), 6)]);
    set(kDrive, 0.5f);
    set(kVolume, 0.5f);
    set(kDryWet, 1.0f);
    set(kLfo1f, 1.0f);
    randomDraw(kRand1);  // drawn and not used: LFO1 always runs free
    set(kLfo1Sync, 0.0f);
    set(kLfo1Shape, randomDraw(kRand015));
    set(kLfo1Send, 1.0f);
    set(kLfo1Dest, kInputBoth);
    set(kLfo2f, randomDraw(kRand1));
    set(kLfo2Sync, randomDraw(kRand025));
    if (randomDraw(kRand1) < 0.3f) set(kLfo2Sync, 0.0f);
    set(kLfo2Shape, randomDraw(kRand015));
    set(kLfo2Send, randomDraw(kRand1));
    set(kLfo2Dest, randomDraw(kRand018));
    set(kEnvTime, 0.5f);
    set(kEnvSend, 0.5f);
    set(kEnvDest, 0.0f);
    set(kDelaySend, randomDraw(kRand1));
    set(kDelayType, randomDraw(kRand018));
    set(kDelaySync, randomDraw(kRand012));
    set(kStepSync, randomDraw(kRand025));
    set(kStepShape, randomDraw(kRand020));
    set(kStepSend, randomDraw(kRand1));
    set(kStepDest, randomDraw(kRand021));
    for (int32_t i = 0; i < kNumSteps; ++i) set(kStep1 + i, randomDraw(kRand1) > 0.5f ? 1.0f : 0.0f);
}

void VornEditor::refreshProgramNames() {
    if (programMenu == nullptr) return;
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        char name[kProgramNameSize];
        std::memcpy(name, engine()->programs[p].name, kProgramNameSize);
        name[kProgramNameSize - 1] = 0;  // a name without terminator still ends here
        programMenu->setEntry(p, name);
    }
}

void VornEditor::valueChanged(CDrawContext* context, CControl* control) {
    if (!editorOpen.load(std::memory_order_relaxed) || frame == nullptr || control == nullptr) return;
    AudioEffectX* fx = static_cast<AudioEffectX*>(effect);
    const auto tag = static_cast<int32_t>(control->getTag());
    const float v = control->getValue();
    const bool learnGesture = context != nullptr && context->getMouseButtons() == kLearnGesture;
    const bool press = v >= 0.5f;

    if (isMenuParam(tag)) {
        const auto* menu = dynamic_cast<COptionMenu*>(control);
        const long entry = menu != nullptr ? menu->getCurrent() : dsp::truncToInt32(v);
        fx->setParameterAutomated(tag, static_cast<float>(entry + 1) * kListStep);
        control->setDirty(true);
    } else if (isKnobOrStepParam(tag)) {
        if (learnGesture) {
            engine()->midiLearn(tag);
            if (display != nullptr) display->toolText(18);
        }
        fx->setParameterAutomated(tag, v);
        control->setDirty(true);
        control->redraw();
    } else if (const SyncRocker rocker = syncRockerOf(tag); rocker.param >= 0) {
        const float low = kListStep;
        const float high = static_cast<float>(rocker.entries) * kListStep;
        // A value of 0 (or not a number) steps from the first entry.
        auto bound = [low, high](float x) { return std::min(!(x >= low) ? low : x, high); };
        const float c = bound(fx->getParameter(rocker.param));
        fx->setParameterAutomated(rocker.param, bound(c + v * kListStep));
        control->setDirty(true);
    } else {
        switch (tag) {
            case kTagRandom:
                if (!press) {
                    control->setDirty(true);
                    char name[] = "Random";
                    fx->setProgramName(name);
                    randomPatch();
                }
                fx->updateDisplay();
                break;
            case kTagDefault:
                if (!press) {
                    control->setDirty(true);
                    char name[] = "Default";
                    fx->setProgramName(name);
                    const float* patch = Traits::defaultPatch();
                    for (int32_t i = 0; i < kNumParams; ++i) fx->setParameter(i, patch[i]);
                }
                fx->updateDisplay();
                break;
            case kTagCopy:
                // A value that is not a finite number (a host may write one
                // and reads it back as written) is copied as the value the
                // sound path plays for it, so a paste tells the host numbers only.
                for (int32_t i = 0; i < kNumParams; ++i) {
                    const float v = fx->getParameter(i);
                    clipboardParams[i] = std::isfinite(v) ? v : soundValue(v);
                }
                fx->getProgramName(clipboardName);
                clipboardName[kProgramNameSize - 1] = 0;
                clipboardFilled = true;
                break;
            case kTagPaste:
                // Before the first copy the clipboard holds no program, and a
                // release changes nothing in the engine.
                if (!press) {
                    control->setDirty(true);
                    if (clipboardFilled) {
                        fx->setProgramName(clipboardName);
                        for (int32_t i = 0; i < kNumParams; ++i) fx->setParameterAutomated(i, clipboardParams[i]);
                        fx->setProgramName(clipboardName);
                    }
                }
                fx->updateDisplay();
                break;
            case kTagProgramMenu:
                fx->setProgram(dsp::truncToInt32(v));
                control->setDirty(true);
                fx->updateDisplay();
                break;
            case kTagProgramStep:
                if (v != 0.0f && programMenu != nullptr) {
                    const float sum = static_cast<float>(programMenu->getCurrent()) + v;
                    const int32_t n = std::clamp(dsp::truncToInt32(sum), 0, kNumPrograms - 1);
                    programMenu->setCurrent(n);
                    fx->setProgram(n);
                    control->setDirty(true);
                    fx->updateDisplay();
                }
                break;
            case kTagLoadProgram:
            case kTagLoadBank:
                if (press) fileCommand(tag);
                control->setDirty(true);
                refreshProgramNames();
                fx->updateDisplay();
                break;
            case kTagSaveProgram:
            case kTagSaveBank:
                if (press) fileCommand(tag);
                control->setDirty(true);
                break;
            case kTagCredits:
                if (press) {
                    creditsShown = true;
                } else {
                    openMakersPage();
                    creditsShown = false;
                }
                break;
            default:
                break;
        }
    }

    // The display: tool text and value line of the control (the learn
    // notice stays while the gesture is held), then its text timer restarts.
    if (display == nullptr) return;
    const DisplayRow row = displayRowOf(tag);
    if (!learnGesture && tag <= kLastShownTag && row.line != ValueLine::Unchanged) {
        display->toolText(static_cast<char>(row.group));
        switch (row.line) {
            case ValueLine::Cleared:
                display->setDisplayValue("", -1.0f);
                break;
            case ValueLine::Plain:
                display->setDisplayValue(row.label, v);
                break;
            case ValueLine::Cutoff:
                display->setDisplayValue(row.label, 20000.0f * static_cast<float>(dsp::fastExp(6.0f * (v - 1.0f))));
                break;
            case ValueLine::Send:
                display->setDisplayValue(row.label, (v - 0.5f) * 2.0f);
                break;
            case ValueLine::Unchanged:
                break;
        }
    }
    display->frameCounter = 0;
}

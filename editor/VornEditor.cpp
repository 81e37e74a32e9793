#include "editor/VornEditor.h"

#include <array>
#include <cstring>
#include <thread>

#include "editions/EditionTraits.h"
#include "editor/CScope.h"
#include "editor/EditorFactory.h"
#include "engine/VornAudio.h"
#include "engine/dsp/FastMath.h"
#include "platform/vstgui/CBitmap.h"
#include "platform/vstgui/CFrame.h"
#include "platform/vstgui/COptionMenu.h"
#include "resources/EditorBitmaps.h"

namespace {

// Parameters shown by the knobs, in the order of VornEditor::knobs.
constexpr std::array<int32_t, kNumKnobs> kKnobParams = {1, 4, 2, 5, 8, 9, 10, 11, 16, 14, 19, 21, 22, 24, 29};
// Parameters shown by the menus, in the order of VornEditor::menus.
constexpr std::array<int32_t, kNumMenus> kMenuParams = {25, 0, 7, 3, 6, 23, 15, 20, 13, 18, 12, 17, 26, 27, 28, 30};

template <size_t N>
constexpr int32_t slotOf(const std::array<int32_t, N>& params, int32_t param) {
    for (size_t i = 0; i < N; ++i)
        if (params[i] == param) return static_cast<int32_t>(i);
    return -1;
}

// The control that shows a parameter: which member array and which slot in it.
enum class ControlKind : uint8_t { None, Knob, Menu, Step };
struct ParamControl {
    ControlKind kind;
    int8_t slot;
};

constexpr int32_t kNumShownParams = kStep1 + kNumSteps;  // parameters 0..46 have a control

constexpr std::array<ParamControl, kNumShownParams> makeParamControls() {
    std::array<ParamControl, kNumShownParams> table{};
    for (int32_t p = 0; p < kNumShownParams; ++p) {
        if (p >= kStep1)
            table[p] = {ControlKind::Step, static_cast<int8_t>(p - kStep1)};
        else if (slotOf(kKnobParams, p) >= 0)
            table[p] = {ControlKind::Knob, static_cast<int8_t>(slotOf(kKnobParams, p))};
        else if (slotOf(kMenuParams, p) >= 0)
            table[p] = {ControlKind::Menu, static_cast<int8_t>(slotOf(kMenuParams, p))};
        else
            table[p] = {ControlKind::None, -1};
    }
    return table;
}
constexpr std::array<ParamControl, kNumShownParams> kParamControls = makeParamControls();
static_assert(
    [] {
        for (const ParamControl& c : kParamControls)
            if (c.kind == ControlKind::None) return false;
        return true;
    }(),
    "every parameter 0..46 has a control");

// The order of the command controls in their member arrays.
constexpr std::array<int32_t, kNumRockers> kRockerTags = {kTagLfo1SyncStep, kTagLfo2SyncStep, kTagStepSyncStep,
                                                          kTagDelaySyncStep, kTagProgramStep};
constexpr std::array<int32_t, kNumKickButtons> kKickTags = {kTagRandom, kTagDefault, kTagCopy, kTagPaste};
constexpr std::array<int32_t, kNumFileButtons> kFileTags = {kTagLoadProgram, kTagSaveProgram, kTagLoadBank,
                                                            kTagSaveBank};

constexpr float kLedRandomScale = 2.33e-10f;

CRect rectOf(const panel::PanelControl& c) { return CRect(c.x, c.y, c.x + c.w, c.y + c.h); }

CColor grey(uint8_t r, uint8_t g, uint8_t b) { return CColor(r, g, b, 255); }

}  // namespace

AEffEditor* makeVornEditor(VornAudio* engine) { return new VornEditor(engine); }

VornEditor::VornEditor(AudioEffect* effect) : AEffGUIEditor(effect), randomState(dsp::kLcgSeed) {
    CBitmap::setResourceLoader(&findEditorBitmap);
    backgroundBitmap = new CBitmap(128);
    ledBitmap = new CBitmap(129);
    rockerBitmap = new CBitmap(130);
    bigKnobBitmap = new CBitmap(131);
    creditsBitmap = new CBitmap(132);
    smallKnobBitmap = new CBitmap(133);
    displayBitmap = new CBitmap(134);
    stepBitmap = new CBitmap(135);
    randomBitmap = new CBitmap(136);
    defaultBitmap = new CBitmap(137);
    pasteBitmap = new CBitmap(138);
    copyBitmap = new CBitmap(139);

    rect.top = 0;
    rect.left = 0;
    rect.bottom = static_cast<int16_t>(backgroundBitmap->getHeight());
    rect.right = static_cast<int16_t>(backgroundBitmap->getWidth());
}

VornEditor::~VornEditor() {
    // The base deletes a frame that is still open; no update may be inside it then.
    shutUpdates();
    for (CBitmap** bitmap :
         {&backgroundBitmap, &ledBitmap, &rockerBitmap, &bigKnobBitmap, &creditsBitmap, &smallKnobBitmap,
          &displayBitmap, &stepBitmap, &randomBitmap, &defaultBitmap, &pasteBitmap, &copyBitmap}) {
        if (*bitmap != nullptr) (*bitmap)->forget();
        *bitmap = nullptr;
    }
}

VornAudio* VornEditor::engine() const { return static_cast<VornAudio*>(effect); }

// Window teardown against parameter updates from other threads, without a lock
// on their side: setParameter first counts itself in updatesInFlight, then
// reads editorOpen, and touches a control only when the window is open;
// shutUpdates first clears editorOpen, then waits until the count is zero.
// Both use sequentially consistent order, so either the update sees the
// cleared flag and leaves the controls alone, or shutUpdates sees the update
// counted and waits for it to finish; only then is the frame deleted. The
// updating thread never waits; the main thread waits at most for one control
// store. open sets the flag only after every control pointer is written.
//
// Every other path that touches a control runs on the main thread, the thread
// of open and close, so none can overlap a close: idle with the response
// curve and the LEDs, the commands of valueChanged (inside the frame's own
// event dispatch), and the parameter writes those commands make, which come
// back through the engine into setParameter on the same thread. The audio
// thread reaches the editor only through setParameter (learned controllers,
// program changes); there it makes one atomic count, one flag read and
// lock-free control stores, and never waits or locks.
void VornEditor::shutUpdates() {
    editorOpen.store(false, std::memory_order_seq_cst);
    while (updatesInFlight.load(std::memory_order_seq_cst) != 0) std::this_thread::yield();
}

void VornEditor::setParameter(int32_t index, float value) {
    (void)value;
    if (index < 0 || index >= kNumShownParams) return;
    updatesInFlight.fetch_add(1, std::memory_order_seq_cst);
    if (editorOpen.load(std::memory_order_seq_cst) && frame != nullptr) {
        const ParamControl control = kParamControls[static_cast<size_t>(index)];
        const float v = effect->getParameter(index);
        if (control.kind == ControlKind::Menu) {
            if (COptionMenu* menu = menus[control.slot]; menu != nullptr)
                menu->setCurrent(dsp::truncToInt32(v * 100.0f - 0.005f), true);
        } else if (control.kind == ControlKind::Knob) {
            if (CKnob* knob = knobs[control.slot]; knob != nullptr) knob->setValue(v);
        } else if (control.kind == ControlKind::Step) {
            if (COnOffButton* button = stepButtons[control.slot]; button != nullptr) button->setValue(v);
        }
    }
    updatesInFlight.fetch_sub(1, std::memory_order_seq_cst);
}

bool VornEditor::saveImage(const char* pngPath) {
    return frame != nullptr && pngPath != nullptr && frame->savePng(pngPath);
}

void VornEditor::addOnOffButton(int x, int y, COnOffButton*& ref, long tag, long value) {
    stepBitmap->setTransparentColor(CColor(0, 0, 0, 255));
    const CRect size(x, y, x + stepBitmap->getWidth(), y + stepBitmap->getHeight() / 2);
    ref = new COnOffButton(size, this, tag, stepBitmap, 0);
    ref->setTransparency(true);
    ref->setValue(static_cast<float>(value));
    frame->addView(ref);
}

void VornEditor::addSmallKnob(int x, int y, CKnob*& ref, int tag) {
    ref = new CKnob(CRect(x, y, x + panel::kSmallKnobSize, y + panel::kSmallKnobSize), this, tag, backgroundBitmap,
                    smallKnobBitmap, CPoint(x, y));
    ref->setTransparency(true);
    ref->setInsetValue(panel::kKnobInset);
    ref->setValue(effect->getParameter(tag));
    frame->addView(ref);
}

void VornEditor::addBigKnob(int x, int y, CKnob*& ref, int tag) {
    ref = new CKnob(CRect(x, y, x + panel::kBigKnobSize, y + panel::kBigKnobSize), this, tag, backgroundBitmap,
                    bigKnobBitmap, CPoint(x, y));
    ref->setTransparency(true);
    ref->setInsetValue(panel::kKnobInset);
    ref->setValue(effect->getParameter(tag));
    frame->addView(ref);
}

void VornEditor::addDiode(int x, int y, CMovieBitmap*& ref, long value) {
    ledBitmap->setTransparentColor(CColor(0, 255, 0, 255));
    const CRect size(x, y, x + ledBitmap->getWidth(), y + panel::kLedHeight);
    ref = new CMovieBitmap(size, this, 0, 2, kLedImageHeight, ledBitmap, CPoint(0, 0));
    ref->setTransparency(true);
    ref->setValue(static_cast<float>(value));
    frame->addView(ref);
}

void VornEditor::addRocker(int x, int y, CRockerSwitch*& ref, long tag) {
    rockerBitmap->setTransparentColor(CColor(0, 255, 0, 255));
    const CCoord third = rockerBitmap->getHeight() / 3;
    const CRect size(x, y, x + rockerBitmap->getWidth(), y + third);
    ref = new CRockerSwitch(size, this, tag, third, rockerBitmap, CPoint(0, 0), kVertical);
    ref->setTransparency(true);
    frame->addView(ref);
}

void VornEditor::addList(int x, int y, int width, int height, uint8_t red, uint8_t green, uint8_t blue,
                         const char names[][kListEntrySize], int count, COptionMenu*& ref, int tag) {
    const CColor colour = grey(red, green, blue);
    // Components wrap modulo 256: grey 114 gives 254, grey 55 gives 195.
    const CColor text =
        grey(static_cast<uint8_t>(red - 116), static_cast<uint8_t>(green - 116), static_cast<uint8_t>(blue - 116));
    const CColor half =
        grey(static_cast<uint8_t>(red / 2), static_cast<uint8_t>(green / 2), static_cast<uint8_t>(blue / 2));

    ref = new COptionMenu(CRect(x, y, x + width, y + height), this, tag, nullptr, nullptr, kCheckStyle | kShadowText);
    ref->setFont(kNormalFontSmaller);
    ref->setFontColor(text);
    ref->setShadowColor(half);
    ref->setBackColor(colour);
    ref->setFrameColor(colour);

    auto* scheme = new COptionMenuScheme;
    scheme->setColors(colour, half, text, kWhiteCColor, half);
    ref->setScheme(scheme);
    scheme->forget();

    ref->setNbItemsPerColumn(kMenuItemsPerColumn);
    for (int i = 0; i < count; ++i) {
        char entry[kListEntrySize + 1];
        std::memcpy(entry, names[i], kListEntrySize);
        entry[kListEntrySize] = 0;  // an entry without terminator still ends here
        ref->addEntry(entry);
    }

    const float v = effect->getParameter(tag);
    const float n = static_cast<float>(count);
    ref->setCurrent(dsp::truncToInt32(v * n - 0.5f / n), true);
    frame->addView(ref);
}

bool VornEditor::open(void* ptr) {
    // A second open without close first takes the old window down.
    if (frame != nullptr) close();
    // The response display's filter record (256 kB), made at the first open,
    // as the pictures are: an instance whose editor never opens needs none.
    if (displayFilter == nullptr) displayFilter = std::make_unique<float[]>(dsp::kFilterStateSize);

    // 1. The frame.
    const CRect bounds(0, 0, backgroundBitmap->getWidth(), backgroundBitmap->getHeight());
    frame = new CFrame(bounds, ptr, this);
    frame->setMouseEnabled(true);
    frame->setMouseableArea(bounds);
    AEffGUIEditor::open(ptr);
    frame->setBackground(backgroundBitmap);

    // 2. The display.
    constexpr const panel::PanelControl& displayPlace = panel::firstOf(panel::ControlKind::Display);
    display = new CScope(rectOf(displayPlace), displayBitmap);
    frame->addView(display);
    display->setMode(2);
    display->setText(1, "Version: v3.3 full");
    display->setText(0, "");

    // 3. The sync rockers.
    for (const panel::PanelControl& c : panel::kControls)
        if (c.kind == panel::ControlKind::Rocker && c.tag != kTagProgramStep)
            addRocker(c.x, c.y, rockers[slotOf(kRockerTags, c.tag)], c.tag);

    // 4. - 6. Step buttons, step LEDs, LFO LEDs.
    for (int i = 0; i < kNumSteps; ++i) {
        const panel::PanelControl c = panel::stepButton(i);
        addOnOffButton(c.x, c.y, stepButtons[i], c.tag, 0);
    }
    for (int i = 0; i < kNumSteps; ++i) {
        const panel::PanelControl c = panel::stepLed(i);
        addDiode(c.x, c.y, stepLeds[i], 1);
    }
    {
        int lfo = 0;
        for (const panel::PanelControl& c : panel::kControls)
            if (c.kind == panel::ControlKind::Led) addDiode(c.x, c.y, lfoLeds[lfo++], 0);
    }

    // 7. - 8. A random step pattern from the editor's generator; the LFO LEDs off.
    for (CMovieBitmap* led : stepLeds) {
        randomState = dsp::lcgNext(randomState);
        led->setValue(static_cast<float>(randomState) * kLedRandomScale);
    }
    for (CMovieBitmap* led : lfoLeds) led->setValue(0.0f);

    // 9. Knobs.
    for (const panel::PanelControl& c : panel::kControls)
        if (c.kind == panel::ControlKind::BigKnob) addBigKnob(c.x, c.y, knobs[slotOf(kKnobParams, c.tag)], c.tag);
    for (const panel::PanelControl& c : panel::kControls)
        if (c.kind == panel::ControlKind::SmallKnob) addSmallKnob(c.x, c.y, knobs[slotOf(kKnobParams, c.tag)], c.tag);

    // 10. Parameter menus.
    for (const panel::PanelControl& c : panel::kControls) {
        if (c.kind != panel::ControlKind::Menu || c.tag == kTagProgramMenu) continue;
        const ParameterList list = parameterList(c.tag);
        addList(c.x, c.y, c.w, c.h, c.menuColour.r, c.menuColour.g, c.menuColour.b, list.list, list.count,
                menus[slotOf(kMenuParams, c.tag)], c.tag);
    }

    // 11. Kick buttons.
    const auto kickBitmap = [this](int32_t id) {
        switch (id) {
            case 136:
                return randomBitmap;
            case 137:
                return defaultBitmap;
            case 138:
                return pasteBitmap;
            default:
                return copyBitmap;
        }
    };
    for (const panel::PanelControl& c : panel::kControls) {
        if (c.kind != panel::ControlKind::KickButton) continue;
        CBitmap* bitmap = kickBitmap(c.bitmap);
        const CRect size(c.x, c.y, c.x + bitmap->getWidth(), c.y + bitmap->getHeight() / 2);
        CKickButton*& button = kickButtons[slotOf(kKickTags, c.tag)];
        button = new CKickButton(size, this, c.tag, kKickImageHeight, bitmap, CPoint(0, 0));
        frame->addView(button);
    }

    // 12. Program menu and its rocker.
    {
        char names[kNumPrograms][kListEntrySize] = {};
        for (int32_t p = 0; p < kNumPrograms; ++p) {
            std::memcpy(names[p], engine()->programs[p].name, kProgramNameSize);
            names[p][kProgramNameSize - 1] = 0;
        }
        constexpr const panel::PanelControl& c = panel::controlByTag(kTagProgramMenu);
        addList(c.x, c.y, c.w, c.h, c.menuColour.r, c.menuColour.g, c.menuColour.b, names, kNumPrograms, programMenu,
                kTagProgramMenu);
    }
    constexpr const panel::PanelControl& programRocker = panel::controlByTag(kTagProgramStep);
    addRocker(programRocker.x, programRocker.y, rockers[slotOf(kRockerTags, kTagProgramStep)], kTagProgramStep);

    // 13. The invisible file buttons over their labels.
    for (const panel::PanelControl& c : panel::kControls) {
        if (c.kind != panel::ControlKind::FileButton) continue;
        CKickButton*& button = fileButtons[slotOf(kFileTags, c.tag)];
        button = new CKickButton(rectOf(c), this, c.tag, 0, backgroundBitmap, CPoint(c.x, c.y));
        button->setTransparency(true);
        frame->addView(button);
    }

    // 14. The credits view.
    constexpr const panel::PanelControl& creditsPlace = panel::firstOf(panel::ControlKind::Credits);
    credits = new CSplashScreen(rectOf(creditsPlace), this, kTagCredits, creditsBitmap,
                                CRect(0, 0, creditsBitmap->getWidth(), creditsBitmap->getHeight()), CPoint(0, 0));
    credits->setBitmapTransparency(255);
    frame->addView(credits);

    // 15. - 17. Open: every control to the engine's value, linear knobs.
    editorOpen.store(true, std::memory_order_seq_cst);
    creditsShown = false;
    for (int32_t i = 0; i < kNumParams; ++i) setParameter(i, effect->getParameter(i));
    setKnobMode(kLinearMode);
    return true;
}

void VornEditor::close() {
    if (frame == nullptr) return;
    shutUpdates();
    AEffGUIEditor::close();
}

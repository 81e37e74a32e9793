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
        if (p >= kStep1) table[p] = {ControlKind::Step, static_cast<int8_t>(p - kStep1)};
        else if (slotOf(kKnobParams, p) >= 0) table[p] = {ControlKind::Knob, static_cast<int8_t>(slotOf(kKnobParams, p))};
        else if (slotOf(kMenuParams, p) >= 0) table[p] = {ControlKind::Menu, static_cast<int8_t>(slotOf(kMenuParams, p))};
        else table[p] = {ControlKind::None, -1};
    }
    return table;
}
constexpr std::array<ParamControl, kNumShownParams> kParamControls = makeParamControls();
static_assert([] {
    for (const ParamControl& c : kParamControls)
        if (c.kind == ControlKind::None) return false;
    return true;
}(), "every parameter 0..46 has a control");

struct KnobPlace {
    int32_t tag;
    int x;
    int y;
};
// In the order open adds them: the big knobs, then the small ones.
constexpr KnobPlace kBigKnobs[] = {{1, 122, 11}, {4, 122, 76}};
constexpr KnobPlace kSmallKnobs[] = {{8, 463, 80},   {9, 556, 21},   {10, 556, 80},  {11, 46, 148}, {14, 236, 148},
                                     {16, 46, 207},  {19, 236, 207}, {21, 385, 148}, {22, 431, 148}, {24, 503, 148},
                                     {2, 189, 19},   {5, 189, 83},   {29, 492, 266}};

struct MenuPlace {
    int32_t tag;
    int x;
    int y;
    const char (*names)[kListEntrySize];
    int count;
    uint8_t grey[3];
};
// In the order open adds them.
constexpr int kMenuWidth = 53;
constexpr int kMenuHeight = 11;
const MenuPlace kMenus[kNumMenus] = {
    {0, 56, 29, FilterList, 58, {114, 114, 114}},     {3, 56, 92, FilterList, 58, {107, 107, 107}},
    {7, 446, 29, DistList, 12, {56, 56, 56}},         {6, 217, 59, RoutingList, 8, {100, 100, 100}},
    {25, 537, 156, DelayList, 18, {36, 36, 36}},      {23, 392, 218, EnvDestList, 17, {49, 49, 49}},
    {15, 275, 155, LFO1DestList, 18, {74, 75, 75}},   {20, 275, 213, LFO2DestList, 18, {64, 64, 64}},
    {13, 174, 155, LFOShapeList, 15, {92, 92, 92}},   {18, 174, 213, LFOShapeList, 15, {78, 78, 78}},
    {12, 110, 155, LFOSyncList, 25, {92, 92, 92}},    {17, 110, 213, LFOSyncList, 25, {78, 78, 78}},
    {26, 537, 213, DelaySyncList, 12, {33, 33, 33}},  {27, 362, 272, StepSyncList, 25, {46, 46, 46}},
    {30, 528, 272, LFOStepDestList, 21, {30, 30, 30}}, {28, 426, 272, StepShapeList, 20, {41, 41, 41}},
};

struct RockerPlace {
    int32_t tag;
    int x;
    int y;
};
constexpr RockerPlace kSyncRockers[] = {
    {kTagLfo1SyncStep, 83, 143}, {kTagLfo2SyncStep, 83, 201}, {kTagStepSyncStep, 333, 261}, {kTagDelaySyncStep, 509, 203}};
constexpr RockerPlace kProgramRocker = {kTagProgramStep, 50, 321};

constexpr int kKickY = 321;
constexpr int kKickButtonImageHeight = 16;
constexpr int kFileButtonWidth = 32;
constexpr int kFileButtonHeight = 12;
constexpr int kKnobInset = 6;
constexpr int kLedHeight = 12;
constexpr int kDiodeImageHeight = 11;
constexpr int kStepY = 275;
constexpr int kStepLedY = 259;
constexpr float kLedRandomScale = 2.33e-10f;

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

    displayFilter = std::make_unique<float[]>(dsp::kFilterStateSize);
}

VornEditor::~VornEditor() {
    // The base deletes a frame that is still open; no update may be inside it then.
    shutUpdates();
    for (CBitmap** bitmap : {&backgroundBitmap, &ledBitmap, &rockerBitmap, &bigKnobBitmap, &creditsBitmap,
                             &smallKnobBitmap, &displayBitmap, &stepBitmap, &randomBitmap, &defaultBitmap,
                             &pasteBitmap, &copyBitmap}) {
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

bool VornEditor::saveImage(const char* pngPath) { return frame != nullptr && pngPath != nullptr && frame->savePng(pngPath); }

void VornEditor::addOnOffButton(int x, int y, COnOffButton*& ref, long tag, long value) {
    stepBitmap->setTransparentColor(CColor(0, 0, 0, 255));
    const CRect size(x, y, x + stepBitmap->getWidth(), y + stepBitmap->getHeight() / 2);
    ref = new COnOffButton(size, this, tag, stepBitmap, 0);
    ref->setTransparency(true);
    ref->setValue(static_cast<float>(value));
    frame->addView(ref);
}

void VornEditor::addSmallKnob(int x, int y, CKnob*& ref, int tag) {
    ref = new CKnob(CRect(x, y, x + 26, y + 26), this, tag, backgroundBitmap, smallKnobBitmap, CPoint(x, y));
    ref->setTransparency(true);
    ref->setInsetValue(kKnobInset);
    ref->setValue(effect->getParameter(tag));
    frame->addView(ref);
}

void VornEditor::addBigKnob(int x, int y, CKnob*& ref, int tag) {
    ref = new CKnob(CRect(x, y, x + 40, y + 40), this, tag, backgroundBitmap, bigKnobBitmap, CPoint(x, y));
    ref->setTransparency(true);
    ref->setInsetValue(kKnobInset);
    ref->setValue(effect->getParameter(tag));
    frame->addView(ref);
}

void VornEditor::addDiode(int x, int y, CMovieBitmap*& ref, long value) {
    ledBitmap->setTransparentColor(CColor(0, 255, 0, 255));
    const CRect size(x, y, x + ledBitmap->getWidth(), y + kLedHeight);
    ref = new CMovieBitmap(size, this, 0, 2, kDiodeImageHeight, ledBitmap, CPoint(0, 0));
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
    const CColor text = grey(static_cast<uint8_t>(red - 116), static_cast<uint8_t>(green - 116),
                             static_cast<uint8_t>(blue - 116));
    const CColor half = grey(static_cast<uint8_t>(red / 2), static_cast<uint8_t>(green / 2),
                             static_cast<uint8_t>(blue / 2));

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

    // 1. The frame.
    const CRect bounds(0, 0, backgroundBitmap->getWidth(), backgroundBitmap->getHeight());
    frame = new CFrame(bounds, ptr, this);
    frame->setMouseEnabled(true);
    frame->setMouseableArea(bounds);
    AEffGUIEditor::open(ptr);
    frame->setBackground(backgroundBitmap);

    // 2. The display.
    display = new CScope(CRect(280, 12, 280 + displayBitmap->getWidth(), 12 + displayBitmap->getHeight()),
                         displayBitmap);
    frame->addView(display);
    display->setMode(2);
    display->setText(1, "Version: v3.3 full");
    display->setText(0, "");

    // 3. The sync rockers.
    for (int i = 0; i < 4; ++i) addRocker(kSyncRockers[i].x, kSyncRockers[i].y, rockers[i], kSyncRockers[i].tag);

    // 4. - 6. Step buttons, step LEDs, LFO LEDs.
    for (int i = 0; i < kNumSteps; ++i)
        addOnOffButton(59 + dsp::truncToInt32(static_cast<float>(i) * 15.85f), kStepY, stepButtons[i], kStep1 + i, 0);
    for (int i = 0; i < kNumSteps; ++i)
        addDiode(62 + dsp::truncToInt32(static_cast<float>(i) * 15.8f), kStepLedY, stepLeds[i], 1);
    addDiode(338, 155, lfoLeds[0], 0);
    addDiode(338, 214, lfoLeds[1], 0);

    // 7. - 8. A random step pattern from the editor's generator; the LFO LEDs off.
    for (CMovieBitmap* led : stepLeds) {
        randomState = dsp::lcgNext(randomState);
        led->setValue(static_cast<float>(randomState) * kLedRandomScale);
    }
    for (CMovieBitmap* led : lfoLeds) led->setValue(0.0f);

    // 9. Knobs.
    for (const KnobPlace& k : kBigKnobs) addBigKnob(k.x, k.y, knobs[slotOf(kKnobParams, k.tag)], k.tag);
    for (const KnobPlace& k : kSmallKnobs) addSmallKnob(k.x, k.y, knobs[slotOf(kKnobParams, k.tag)], k.tag);

    // 10. Parameter menus.
    for (const MenuPlace& m : kMenus)
        addList(m.x, m.y, kMenuWidth, kMenuHeight, m.grey[0], m.grey[1], m.grey[2], m.names, m.count,
                menus[slotOf(kMenuParams, m.tag)], m.tag);

    // 11. Kick buttons.
    struct Kick {
        int32_t tag;
        int x;
        CBitmap* bitmap;
    };
    const Kick kicks[kNumKickButtons] = {
        {kTagRandom, 436, randomBitmap}, {kTagDefault, 402, defaultBitmap}, {kTagCopy, 333, copyBitmap}, {kTagPaste, 368, pasteBitmap}};
    for (int i = 0; i < kNumKickButtons; ++i) {
        const Kick& k = kicks[i];
        const CRect size(k.x, kKickY, k.x + k.bitmap->getWidth(), kKickY + k.bitmap->getHeight() / 2);
        kickButtons[i] = new CKickButton(size, this, k.tag, kKickButtonImageHeight, k.bitmap, CPoint(0, 0));
        frame->addView(kickButtons[i]);
    }

    // 12. Program menu and its rocker.
    {
        char names[kNumPrograms][kListEntrySize] = {};
        for (int32_t p = 0; p < kNumPrograms; ++p) {
            std::memcpy(names[p], engine()->programs[p].name, kProgramNameSize);
            names[p][kProgramNameSize - 1] = 0;
        }
        addList(80, 331, 123, 13, 55, 55, 55, names, kNumPrograms, programMenu, kTagProgramMenu);
    }
    addRocker(kProgramRocker.x, kProgramRocker.y, rockers[4], kProgramRocker.tag);

    // 13. The invisible file buttons over their labels.
    struct FileButton {
        int32_t tag;
        int x;
        int y;
        int slot;
    };
    constexpr FileButton files[kNumFileButtons] = {
        {kTagLoadProgram, 264, 322, 0}, {kTagLoadBank, 264, 340, 2}, {kTagSaveProgram, 299, 322, 1}, {kTagSaveBank, 299, 340, 3}};
    for (const FileButton& f : files) {
        const CRect size(f.x, f.y, f.x + kFileButtonWidth, f.y + kFileButtonHeight);
        CKickButton* button = new CKickButton(size, this, f.tag, 0, backgroundBitmap, CPoint(f.x, f.y));
        button->setTransparency(true);
        fileButtons[f.slot] = button;
        frame->addView(button);
    }

    // 14. The credits view.
    credits = new CSplashScreen(CRect(520, 312, 580, 372), this, kTagCredits, creditsBitmap,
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

#pragma once
// VornEditor: the plug-in's editor, one object per engine, created by the
// engine's constructor and deleted with it. It owns the twelve bitmaps for its
// whole life and builds the window (a frame with every control and the display
// view CScope) on each open, tearing it down on each close. The object itself
// is the listener of every control.
//
// Window: bitmap 128's size (600 x 372 pixels). Control values are the
// engine's parameter values 0..1; menus show entry (int)(v x 100 - 0.005).
//
// Threads: the constructor, destructor, open, close, idle and valueChanged run
// on the host's main thread; setParameter on whichever thread wrote the
// engine's parameter (see the note at setParameter).
//
// The state is public, like the engine's, so that the tests read it directly.
// Control pointers are valid only while editorOpen is set.

#include <atomic>
#include <cstdint>
#include <memory>

#include "editor/ProgramFiles.h"
#include "editor/ResponseCurve.h"
#include "engine/EditorFiles.h"
#include "engine/EditorPicture.h"
#include "engine/EditorScript.h"
#include "engine/Parameters.h"
#include "engine/Programs.h"
#include "engine/dsp/DspRandom.h"
#include "engine/dsp/filters/Filter.h"
#include "platform/vstgui/AEffGUIEditor.h"
#include "platform/vstgui/CControls.h"
#include "resources/EditorLayout.h"

class CBitmap;
class CKnob;
class CMovieBitmap;
class COnOffButton;
class COptionMenu;
class CRockerSwitch;
class CKickButton;
class CSplashScreen;
class CScope;
class VornAudio;

// The mouse-button state that arms MIDI learn on a knob or step button: the
// primary button with Shift and Ctrl (the kit's kControl), nothing else.
inline constexpr long kLearnGesture = kLButton | kShift | kControl;
static_assert(kLearnGesture == 25);

inline constexpr int32_t kNumKnobs = 15;
inline constexpr int32_t kNumMenus = 16;
inline constexpr int32_t kNumRockers = 5;
inline constexpr int32_t kNumKickButtons = 4;
inline constexpr int32_t kNumFileButtons = 4;
inline constexpr int32_t kMenuItemsPerColumn = 24;

class VornEditor : public AEffGUIEditor,
                   public CControlListener,
                   public EditorPicture,
                   public EditorScript,
                   public EditorFiles {
public:
    // [main thread] Registers with the engine, loads the bitmaps, sets the
    // window rectangle to bitmap 128's size.
    explicit VornEditor(AudioEffect* effect);
    // [main thread] Releases the bitmaps; the base deletes a frame still open.
    ~VornEditor() override;

    // [main thread] Builds the window inside the host's parent window (an X11
    // window id; nullptr draws offscreen). Always true.
    bool open(void* ptr) override;
    // [main thread] Removes the window; nothing without one.
    void close() override;
    // [main thread] The kit's idle: window events, changed controls drawn.
    void idle() override;
    // [any thread] Moves the control that shows parameter `index` to the
    // engine's stored value (`value` is not used). Only stores into the control
    // (single atomic stores); the kit draws it at the next idle.
    void setParameter(int32_t index, float value) override;
    // [main thread] Listener of every control.
    void valueChanged(CDrawContext* context, CControl* control) override;
    // [main thread] Recomputes the filter-response curve from the engine's
    // current filter settings and hands it to the display view while the
    // window is open and the credits are not shown. Allocates nothing.
    void calcImpulseRespone();
    // [main thread] Writes the open window's picture as PNG; false when closed.
    bool saveImage(const char* pngPath) override;
    // [main thread] A scripted mouse event through the frame's event path.
    bool scriptMouse(const ScriptMouseEvent& event) override;
    // [main thread] The display's response-curve heights.
    bool scriptResponse(int32_t* heights) override;

    // ---- control builders (used by open) ----
    void addOnOffButton(int x, int y, COnOffButton*& ref, long tag, long value);
    void addSmallKnob(int x, int y, CKnob*& ref, int tag);
    void addBigKnob(int x, int y, CKnob*& ref, int tag);
    void addDiode(int x, int y, CMovieBitmap*& ref, long value);
    void addRocker(int x, int y, CRockerSwitch*& ref, long tag);
    // Colours are 8-bit components; names holds `count` terminated 32-byte entries.
    void addList(int x, int y, int width, int height, uint8_t red, uint8_t green, uint8_t blue,
                 const char names[][kListEntrySize], int count, COptionMenu*& ref, int tag);

    // The engine this editor belongs to.
    VornAudio* engine() const;

    // ---- program and bank files (ProgramFiles.cpp) [main thread] ----
    // Build the current program's chunk (248 bytes) or the bank of every
    // program (kBankSize bytes) in a zeroed buffer; *size is the file's size.
    void fxpSaveBytesToBuf(programfile::FileBuffer& buffer, int32_t* size);
    void fxbSaveBytesToBuf(programfile::FileBuffer& buffer, int32_t* size);
    // Take in a program file (as the current program) or a bank (into the
    // program table, then program 0 is selected) of `length` bytes: 1, or 0
    // when the magic or fx ID rejects it and nothing changed.
    int32_t fxpLoadBytesFromBuf(const uint8_t* buffer, size_t length);
    int32_t fxbLoadBytesFromBuf(const uint8_t* buffer, size_t length);
    // The file commands: ask for a file with the file dialogs, then load or
    // save it. False when no file was chosen.
    bool fxpLoad();
    bool fxpSave();
    bool fxbLoad();
    bool fxbSave();
    // The file half of the commands, for a path already chosen.
    programfile::FileResult loadFile(programfile::FileKind kind, const char* path);
    programfile::FileResult saveFile(programfile::FileKind kind, const char* path);
    // [main thread] The host's file requests (engine/EditorFiles.h).
    intptr_t fileRequest(int32_t request, const char* path) override;

    // ---- state, in object order ----
    // Knobs: parameters 1 and 4 (big), then 2, 5, 8, 9, 10, 11, 16, 14, 19, 21, 22, 24, 29.
    CKnob* knobs[kNumKnobs] = {};
    CMovieBitmap* stepLeds[kNumSteps] = {};
    CMovieBitmap* lfoLeds[2] = {};
    // Step buttons of parameters 31..46.
    COnOffButton* stepButtons[kNumSteps] = {};
    // Menus of parameters 25, 0, 7, 3, 6, 23, 15, 20, 13, 18, 12, 17, 26, 27, 28, 30.
    COptionMenu* menus[kNumMenus] = {};
    CSplashScreen* credits = nullptr;
    // kTagLfo1SyncStep, kTagLfo2SyncStep, kTagStepSyncStep, kTagDelaySyncStep, kTagProgramStep.
    CRockerSwitch* rockers[kNumRockers] = {};
    // kTagRandom, kTagDefault, kTagCopy, kTagPaste.
    CKickButton* kickButtons[kNumKickButtons] = {};
    COptionMenu* programMenu = nullptr;
    // kTagLoadProgram, kTagSaveProgram, kTagLoadBank, kTagSaveBank (invisible).
    CKickButton* fileButtons[kNumFileButtons] = {};
    CScope* display = nullptr;

    // Bitmaps, owned from construction to destruction.
    CBitmap* backgroundBitmap = nullptr;  // 128 window background
    CBitmap* ledBitmap = nullptr;  // 129 LED strip
    CBitmap* rockerBitmap = nullptr;  // 130 rocker
    CBitmap* bigKnobBitmap = nullptr;  // 131 big-knob handle
    CBitmap* creditsBitmap = nullptr;  // 132 credits picture
    CBitmap* smallKnobBitmap = nullptr;  // 133 small-knob handle
    CBitmap* displayBitmap = nullptr;  // 134 display background
    CBitmap* stepBitmap = nullptr;  // 135 step button
    CBitmap* randomBitmap = nullptr;  // 136 random-patch button
    CBitmap* defaultBitmap = nullptr;  // 137 default-patch button
    CBitmap* pasteBitmap = nullptr;  // 138 paste button
    CBitmap* copyBitmap = nullptr;  // 139 copy button

    // Set while a frame exists (atomic: setParameter reads it on any thread).
    std::atomic<bool> editorOpen{false};
    bool creditsShown = false;

    // The response display's impulse responses and its own filter record.
    float impulseA[kImpulseLength] = {};
    float impulseB[kImpulseLength] = {};
    std::unique_ptr<float[]> displayFilter;
    dsp::FilterKernel displayKernel = nullptr;
    // The response display's own generator state (the analog ladder's noise),
    // bound to the main thread while the curve is computed.
    dsp::DspRandomState displayRandom;

    // The program clipboard of the copy and paste buttons; empty until the
    // first copy.
    float clipboardParams[kNumParams] = {};
    char clipboardName[kProgramNameSize] = {};
    bool clipboardFilled = false;

    // The editor's random generator (step LEDs at opening, random patch).
    uint32_t randomState;

    // Parameter updates that are inside setParameter right now (see setParameter).
    std::atomic<int32_t> updatesInFlight{0};

private:
    // One draw of the editor's generator times `scale`.
    float randomDraw(float scale);
    // The random patch's 48 plain parameter writes (39 draws).
    void randomPatch();
    // Program-menu entries from the engine's program names.
    void refreshProgramNames();
    // The program and bank file command of a file button (on its press).
    void fileCommand(int32_t tag);

    // Clears editorOpen and waits until no update from another thread can
    // still be touching a control.
    void shutUpdates();
};

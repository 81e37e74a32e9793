// AEffGUIEditor: registration with the plug-in, the rectangle, the frame's
// life, and edit gestures reaching the host for parameter tags only.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "KitTestSupport.h"
#include "platform/vst/AudioEffectX.h"
#include "platform/vstgui/vstgui.h"

namespace {

// Global because the host callback is a plain function without a place for test state. It keeps
// growing across tests until one clears it.
std::vector<std::pair<int32_t, int32_t>> gHostCalls;  // (opcode, index)

intptr_t recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*, float) {
    gHostCalls.emplace_back(opcode, index);
    return 1;
}

class Plugin : public AudioEffectX {
public:
    // One program and 48 parameters, so the valid parameter indices are 0 to 47.
    Plugin() : AudioEffectX(&recordingHost, 1, 48) {}
    void processReplacing(float**, float**, int32_t) override {}
};

class Editor : public AEffGUIEditor {
public:
    explicit Editor(AudioEffect* effect) : AEffGUIEditor(effect) {
        // The size is set on construction because getRect must answer before any window is open.
        rect.right = 580;
        rect.bottom = 372;
    }
    bool open(void* parent) override {
        AEffGUIEditor::open(parent);
        frame = new CFrame(CRect(0, 0, rect.right, rect.bottom), parent, this);
        // Tag 31 is a parameter of the plug-in, while 152 on the kick button below is beyond the
        // 48 and belongs to the editor alone.
        button = new COnOffButton(CRect(10, 10, 20, 20), nullptr, 31, nullptr);
        frame->addView(button);
        frame->addView(new CKickButton(CRect(30, 10, 40, 20), nullptr, 152, 0, nullptr));
        return true;
    }
    // Belongs to the frame, so it may be used only while the editor is open; each open() points it
    // at a new button.
    COnOffButton* button = nullptr;
};

bool gestureCall(const std::pair<int32_t, int32_t>& call) {
    return call.first == audioMasterBeginEdit || call.first == audioMasterEndEdit;
}

TEST(GuiEditor, RegistersWithThePluginAndAnswersItsRectangle) {
    auto plugin = std::make_unique<Plugin>();
    EXPECT_EQ(plugin->getAeffect()->flags & effFlagsHasEditor, 0);
    // No delete follows: constructing the editor registers it with the plug-in, which then owns
    // it.
    auto* editor = new Editor(plugin.get());
    EXPECT_EQ(plugin->getEditor(), editor);
    EXPECT_NE(plugin->getAeffect()->flags & effFlagsHasEditor, 0);
    ERect* r = nullptr;
    ASSERT_TRUE(editor->getRect(&r));
    EXPECT_EQ(r->right, 580);
    EXPECT_EQ(r->bottom, 372);
    EXPECT_TRUE(editor->setKnobMode(kLinearMode));
    EXPECT_EQ(editor->getKnobMode(), kLinearMode);
    // The plug-in deletes its editor, open or not.
    ASSERT_TRUE(editor->open(nullptr));
    EXPECT_TRUE(editor->isOpen());
}

TEST(GuiEditor, EditGesturesReachTheHostForParameterTagsOnly) {
    auto plugin = std::make_unique<Plugin>();
    auto* editor = new Editor(plugin.get());
    ASSERT_TRUE(editor->open(nullptr));
    CFrame* frame = editor->getFrame();
    // Drops the calls made while the plug-in was constructed and the editor opened, so only those
    // caused by the clicks remain.
    gHostCalls.clear();
    frame->injectMouse(kMouseDown, CPoint(15, 15), kLButton);
    frame->injectMouse(kMouseUp, CPoint(15, 15), 0);
    frame->injectMouse(kMouseDown, CPoint(35, 15), kLButton);
    frame->injectMouse(kMouseUp, CPoint(35, 15), 0);
    // 48 is the first index past the last parameter and -1 lies before the first; neither may
    // reach the host.
    editor->beginEdit(48);
    editor->beginEdit(-1);
    std::vector<std::pair<int32_t, int32_t>> gestures;
    // The host may be called for other reasons during a click, so just the begin and end calls are
    // compared, in order.
    for (const auto& call : gHostCalls)
        if (gestureCall(call)) gestures.push_back(call);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{audioMasterBeginEdit, 31}, {audioMasterEndEdit, 31}};
    EXPECT_EQ(gestures, expected);
    EXPECT_EQ(editor->button->getValue(), 1.0f);

    editor->close();
    EXPECT_FALSE(editor->isOpen());
    EXPECT_EQ(editor->getFrame(), nullptr);
    editor->close();  // a second close does nothing
    // Reopening builds a new window.
    ASSERT_TRUE(editor->open(nullptr));
    // The old button stood at 1, so 0 shows that open() built a fresh one instead of reviving it.
    EXPECT_EQ(editor->button->getValue(), 0.0f);
    editor->idle();
}

TEST(GuiEditor, DeletingTheEditorUnregistersIt) {
    auto plugin = std::make_unique<Plugin>();
    auto* editor = new Editor(plugin.get());
    editor->open(nullptr);
    // Here the editor goes first. It must clear the plug-in's pointer, or the plug-in would delete
    // it a second time at the end of the test.
    delete editor;
    EXPECT_EQ(plugin->getEditor(), nullptr);
    EXPECT_EQ(plugin->getAeffect()->flags & effFlagsHasEditor, 0);
}

}  // namespace

// The four file buttons of the window, clicked through the frame's event
// path with scripted dialogs: each asks once, on its press; the load buttons
// refresh the program menu from the program table on press and on release,
// also when the dialog was cancelled; a loaded bank leaves program 0 selected.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "editor/FileTestSupport.h"
#include "platform/carbon/NavigationDialogs.h"
#include "resources/EditorLayout.h"
#include "support/TempFolder.h"

namespace {

using programfile::FileKind;

// One row for each button under test. The label names the test instance, the tag finds the control
// in the layout table, and save says both which dialog must be asked for and whether the menu has
// to stay as it was.
struct ButtonCase {
    const char* label;
    int32_t tag;
    bool save;
    const char* title;
};
// GoogleTest finds this by argument lookup and prints the label in messages instead of the raw
// bytes of the row.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.label; }

const ButtonCase kButtons[] = {
    {"LoadProgram", kTagLoadProgram, false, "Load Cordane3 preset"},
    {"SaveProgram", kTagSaveProgram, true, "Save Cordane3 preset"},
    {"LoadBank", kTagLoadBank, false, "Load Cordane3 bank"},
    {"SaveBank", kTagSaveBank, true, "Save Cordane3 bank"},
};

class FileButton : public testing::TestWithParam<ButtonCase> {
protected:
    // Clicks the centre of the control's rectangle. The number of requests is noted between press
    // and release, so a test can tell a dialog opened by the press from one opened by the release.
    void click(int32_t tag) {
        const panel::PanelControl& c = panel::controlByTag(tag);
        const CPoint at(c.x + c.w / 2, c.y + c.h / 2);
        bench.editor().getFrame()->injectMouse(kMouseDown, at, kLButton);
        pressed = dialogs.requests.size();
        bench.editor().getFrame()->injectMouse(kMouseUp, at, 0);
    }
    // A missing entry becomes an empty string, because building a std::string from a null pointer
    // is undefined.
    std::string menuEntry(int32_t program) {
        const char* text = bench.editor().programMenu->getEntryText(program);
        return text != nullptr ? text : "";
    }

    filetest::FileBench bench;
    ScriptedNavigationDialogs dialogs;
    // Must stay declared after dialogs: members are built in order and destroyed in reverse, so
    // the scripted dialogs exist for as long as they are installed.
    ScopedNavigationDialogs installed{dialogs};
    size_t pressed = 0;  // requests made by the press alone
};

TEST_P(FileButton, ACancelledDialogChangesNothingAndLoadsStillRefreshTheMenu) {
    const ButtonCase& c = GetParam();
    VornEditor& editor = bench.editor();
    ASSERT_TRUE(editor.open(nullptr));
    bench.engine->setProgram(4);
    // The table changes behind the menu's back.
    std::strcpy(bench.engine->programs[3].name, "Renamed meanwhile");
    // Copied after the renaming, so the new name belongs to the expected state and only changes
    // made by the click show up.
    const std::vector<ProgramRecord> before(bench.engine->programs.get(), bench.engine->programs.get() + kNumPrograms);
    // Taken after open() and setProgram(), so calls they may have caused are not counted against
    // the click.
    const int displays = bench.host.updateDisplayCalls;
    const std::string shownBefore = menuEntry(3);
    dialogs.cancel();

    click(c.tag);
    EXPECT_EQ(pressed, 1u) << "the dialog comes on the press";
    ASSERT_EQ(dialogs.requests.size(), 1u) << "and not again on the release";
    EXPECT_EQ(dialogs.requests[0].save, c.save);
    EXPECT_EQ(dialogs.requests[0].title, c.title);
    EXPECT_EQ(bench.engine->getProgram(), 4);
    for (int32_t p = 0; p < kNumPrograms; ++p)
        EXPECT_EQ(std::memcmp(&bench.engine->programs[p], &before[p], sizeof before[p]), 0) << p;
    // A load button shows the new name from the table even though nothing was loaded. A save
    // button leaves the menu with the old text.
    EXPECT_EQ(menuEntry(3), c.save ? shownBefore : "Renamed meanwhile");
    if (!c.save) {
        EXPECT_EQ(bench.host.updateDisplayCalls, displays + 2);  // press and release
    }
    editor.close();
}

INSTANTIATE_TEST_SUITE_P(Files, FileButton, testing::ValuesIn(kButtons),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.label; });

TEST(FileButtons, ABankLoadedByItsButtonSelectsProgramZeroAndNamesTheMenu) {
    filetest::FileBench writer;
    writer.fillPrograms();
    testsupport::TempFolder folder;
    const std::string bank = folder.file("bank.fxb");
    // A second bench writes the bank, so its names and values serve as the expected result,
    // independent of the bench that loads them.
    ASSERT_EQ(writer.editor().saveFile(FileKind::Bank, bank.c_str()), programfile::FileResult::Done);

    filetest::FileBench bench;
    ScriptedNavigationDialogs dialogs;
    ScopedNavigationDialogs installed(dialogs);
    ASSERT_TRUE(bench.editor().open(nullptr));
    // Starting from program 6 makes the later check for program 0 mean that the load really moved
    // the selection.
    bench.engine->setProgram(6);
    dialogs.choose(bank);
    const panel::PanelControl& c = panel::controlByTag(kTagLoadBank);
    const CPoint at(c.x + c.w / 2, c.y + c.h / 2);
    bench.editor().getFrame()->injectMouse(kMouseDown, at, kLButton);
    bench.editor().getFrame()->injectMouse(kMouseUp, at, 0);

    EXPECT_EQ(bench.engine->getProgram(), 0);
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        EXPECT_STREQ(bench.engine->programs[p].name, writer.engine->programs[p].name) << p;
        const char* entry = bench.editor().programMenu->getEntryText(p);
        EXPECT_STREQ(entry, writer.engine->programs[p].name) << p;
    }
    // Selecting program 0 also has to bring its stored values into the live parameters, not just
    // change the number.
    for (int32_t i = 0; i < kNumParams; ++i)
        EXPECT_EQ(bench.engine->getParameter(i), writer.engine->programs[0].values[i]);
    bench.editor().close();
}

}  // namespace

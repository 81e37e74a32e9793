// The file commands through the desktop's dialogs, all the way from the
// editor's routines through Navigation Services and the File Manager to a
// stand-in zenity script on PATH that answers as the real program does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/FileDialogs.h"
#include "editor/FileTestSupport.h"
#include "platform/carbon/NavigationDialogs.h"
#include "support/DialogStandIns.h"

namespace {

using filetest::exists;
using filetest::namesIn;
using filetest::readBytes;
using filetest::writeBytes;
using testsupport::TempFolder;

using dialogtest::argsOf;
using dialogtest::ScopedPath;
using dialogtest::standIn;

TEST(DesktopDialogCommands, ABankSavedAndLoadedThroughZenityReachesTheOddPathAsItIs) {
    TempFolder folder;
    const std::string target = folder.file("-it's \"odd\" bank .fxb");
    standIn(folder.path(), "zenity", target + "\n", 0);
    const ScopedPath path(folder.file("bin"));
    setNavigationDialogs(nullptr);  // the desktop's

    filetest::FileBench bench;
    bench.fillPrograms();
    EXPECT_TRUE(bench.editor().fxbSave());
    EXPECT_EQ(argsOf(folder.path(), "zenity"),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite", "--filename=user.fxb",
                                        "--title=Save Cordane3 bank"}));
    ASSERT_TRUE(exists(folder.file("-it's \"odd\" bank .fxb")));
    EXPECT_EQ(readBytes(folder.file("-it's \"odd\" bank .fxb")).size(), programfile::kBankSize);

    std::strcpy(bench.engine->programs[2].name, "Changed");
    EXPECT_TRUE(bench.editor().fxbLoad());
    EXPECT_STREQ(bench.engine->programs[2].name, "Program 2");

    // SimpleNavGetFile hands over the same path whole.
    char chosen[kNavPathSize] = {};
    EXPECT_EQ(SimpleNavGetFile(chosen, "Select", "Load"), 0);
    EXPECT_EQ(std::string(chosen), target);
}

}  // namespace

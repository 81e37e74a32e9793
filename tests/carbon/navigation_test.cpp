// Navigation Services over scripted dialogs, and the File Manager calls the
// file dialogs make: what a reply holds for each way a dialog ends, and that
// opening, creating and converting never change an item that exists.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "corefoundation/CFTestSupport.h"
#include "platform/carbon/Navigation.h"
#include "platform/carbon/NavigationDialogs.h"
#include "support/DialogStandIns.h"
#include "support/TempFolder.h"

namespace {

using cftest::Ref;
using testsupport::TempFolder;

// Goes from place to reference to path. A reference needs an existing item, so a missing one gives
// a bracketed text, which can never equal an absolute path and reads clearly in a failure message.
std::string pathOf(const FSSpec& place) {
    FSRef ref{};
    if (FSpMakeFSRef(&place, &ref) != noErr) return "<no item>";
    char path[4096];
    return FSRefMakePath(&ref, reinterpret_cast<UInt8*>(path), sizeof path) == noErr ? path : "<no path>";
}

// The name is a Pascal string: byte 0 holds the length, the characters start at byte 1, and no
// terminator can be relied on.
std::string nameOf(const FSSpec& place) {
    return std::string(reinterpret_cast<const char*>(place.name + 1), place.name[0]);
}

// A file that cannot be opened reads as an empty string, so compare with non-empty contents to
// prove that a file is still there.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// For a save, the selection holds the folder and the typed name holds the file:
// /music/banks/user.fxb gives the item "banks" and the name "user.fxb". For an open, the item is
// the file itself.
struct ReplyCase {
    const char* label;
    bool save;
    NavOutcome outcome;
    std::string chosen;
    OSStatus run;  // what NavDialogRun answers
    bool valid;  // the reply's validRecord
    long items;  // items in the selection
    std::string selected;  // the name of the selected item, when there is one
    std::string typed;  // a save dialog's typed name ("" for none)
};
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.label; }

std::vector<ReplyCase> replyCases() {
    // The last two cases keep a valid reply with no items: a relative path has no place, and a
    // name of 256 characters does not fit behind a one-byte length. In the root folder case the
    // selected folder is the root, whose name is empty.
    return {
        {"OpenChosen", false, NavOutcome::Chosen, "/music/lead.fxp", noErr, true, 1, "lead.fxp", ""},
        {"SaveChosen", true, NavOutcome::Chosen, "/music/banks/user.fxb", noErr, true, 1, "banks", "user.fxb"},
        {"SaveInTheRootFolder", true, NavOutcome::Chosen, "/user.fxb", noErr, true, 1, "", "user.fxb"},
        {"OpenCancelled", false, NavOutcome::Cancelled, "", noErr, false, 0, "", ""},
        {"SaveCancelled", true, NavOutcome::Cancelled, "", noErr, false, 0, "", ""},
        {"NoDialog", false, NavOutcome::Unavailable, "", kNavInvalidSystemConfigErr, false, 0, "", ""},
        {"RelativePath", false, NavOutcome::Chosen, "music/lead.fxp", noErr, true, 0, "", ""},
        {"NameLongerThanAnItemsName", false, NavOutcome::Chosen, "/music/" + std::string(256, 'n'), noErr, true, 0, "",
         ""},
    };
}

class NavigationReply : public testing::TestWithParam<ReplyCase> {};

TEST_P(NavigationReply, HoldsWhatTheDialogGave) {
    const ReplyCase& c = GetParam();
    ScriptedNavigationDialogs dialogs;
    // Declared after the dialogs it refers to, so it is destroyed before them.
    ScopedNavigationDialogs installed(dialogs);
    // The answer must be queued before NavDialogRun, which takes its outcome and path from here.
    dialogs.answers.push_back({c.outcome, c.chosen});

    NavDialogCreationOptions options;
    ASSERT_EQ(NavGetDefaultDialogCreationOptions(&options), noErr);
    EXPECT_EQ(options.modality, kWindowModalityAppModal);
    // These hold the strings until the end of the test, so they outlast the dialog, which is
    // disposed on the last line.
    const Ref<CFStringRef> message(cftest::str("Pick one")), title(cftest::str("Title")), name(cftest::str("user.fxb"));
    options.message = message;
    options.windowTitle = title;
    // Set for open dialogs too: the request check below expects their default name to be empty,
    // which shows that the choose dialog does not pass it on.
    options.saveFileName = name;
    NavDialogRef dialog = nullptr;
    if (c.save)
        ASSERT_EQ(NavCreatePutFileDialog(&options, 0, 0, nullptr, nullptr, &dialog), noErr);
    else
        ASSERT_EQ(NavCreateChooseFileDialog(&options, nullptr, nullptr, nullptr, nullptr, nullptr, &dialog), noErr);
    EXPECT_EQ(NavDialogRun(dialog), c.run);

    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].save, c.save);
    EXPECT_EQ(dialogs.requests[0].message, "Pick one");
    EXPECT_EQ(dialogs.requests[0].title, "Title");
    EXPECT_EQ(dialogs.requests[0].defaultName, c.save ? "user.fxb" : "");

    // Null for an open or a cancelled dialog. The table writes that as an empty string, so it is
    // mapped before the text is read.
    const CFStringRef typed = NavDialogGetSaveFileName(dialog);
    EXPECT_EQ(typed != nullptr ? cftest::text(typed) : "", c.typed);
    NavReplyRecord reply{};
    // Getting the reply succeeds even after a cancel or a failed run; validRecord and the item
    // count tell those endings apart.
    ASSERT_EQ(NavDialogGetReply(dialog, &reply), noErr);
    EXPECT_EQ(reply.validRecord != 0, c.valid);
    // Starts at -1, so an expected count of 0 has to have been written by the call.
    long items = -1;
    ASSERT_EQ(AECountItems(&reply.selection, &items), noErr);
    EXPECT_EQ(items, c.items);
    FSSpec place{};
    Size size = 0;
    // List items are counted from 1. In the cases without items, even the first index must answer
    // that nothing was found.
    const OSErr read = AEGetNthPtr(&reply.selection, 1, typeFSS, nullptr, nullptr, &place, sizeof place, &size);
    EXPECT_EQ(read, c.items > 0 ? noErr : errAEDescNotFound);
    if (read == noErr) {
        EXPECT_EQ(size, static_cast<Size>(sizeof place));
        EXPECT_EQ(nameOf(place), c.selected);
        // The item exists, but a file place cannot be turned into this type, so the error is about
        // the coercion and not about a missing item.
        EXPECT_EQ(AEGetNthPtr(&reply.selection, 1, typeNull, nullptr, nullptr, &place, sizeof place, &size),
                  errAECoercionFail);
        EXPECT_EQ(AEGetNthPtr(&reply.selection, 2, typeFSS, nullptr, nullptr, &place, sizeof place, &size),
                  errAEDescNotFound);
    }
    EXPECT_EQ(NavDisposeReply(&reply), noErr);
    NavDialogDispose(dialog);
}

INSTANTIATE_TEST_SUITE_P(Navigation, NavigationReply, testing::ValuesIn(replyCases()),
                         [](const testing::TestParamInfo<ReplyCase>& info) { return info.param.label; });

TEST(FileManager, NamesItemsThatDoNotExistAndNeverChangesOnesThatDo) {
    TempFolder folder;
    dialogtest::writeText(folder.file("kept.fxb"), "contents");
    ASSERT_EQ(mkdir(folder.file("sub").c_str(), 0755), 0);
    // Nothing ever opens the writing end, so an ordinary blocking open for reading would hang the
    // test here.
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0644), 0);

    FSSpec kept{}, sub{}, fresh{}, fifo{}, missing{};
    ASSERT_TRUE(carbon_detail::placeOfPath(folder.file("kept.fxb").c_str(), &kept));
    ASSERT_TRUE(carbon_detail::placeOfPath(folder.file("sub").c_str(), &sub));
    ASSERT_TRUE(carbon_detail::placeOfPath(folder.file("fresh.fxb").c_str(), &fresh));
    ASSERT_TRUE(carbon_detail::placeOfPath(folder.file("fifo").c_str(), &fifo));
    // A place can be made even when the folder above the item does not exist; the failure comes
    // later, when the place is used.
    ASSERT_TRUE(carbon_detail::placeOfPath(folder.file("no/such.fxb").c_str(), &missing));
    EXPECT_FALSE(carbon_detail::placeOfPath("relative.fxb", &missing));
    // A path ending in a slash leaves no item name after it, so it is refused although the folder
    // exists.
    EXPECT_FALSE(carbon_detail::placeOfPath(folder.file("sub/").c_str(), &missing));

    // Opening reads only; a folder is not a file; a fifo does not block.
    FSIORefNum ref = -1;
    ASSERT_EQ(FSpOpenDF(&kept, fsCurPerm, &ref), noErr);
    EXPECT_EQ(FSClose(ref), noErr);
    EXPECT_EQ(FSpOpenDF(&sub, fsCurPerm, &ref), notAFileErr);
    ASSERT_EQ(FSpOpenDF(&fifo, fsCurPerm, &ref), noErr);
    EXPECT_EQ(FSClose(ref), noErr);
    EXPECT_EQ(FSpOpenDF(&fresh, fsCurPerm, &ref), fnfErr);

    // Creating never truncates or replaces what is there.
    EXPECT_EQ(FSpCreate(&kept, 0, 0, smSystemScript), dupFNErr);
    EXPECT_EQ(FSpCreate(&sub, 0, 0, smSystemScript), dupFNErr);
    // The parent folder is missing, and creating a file does not create folders along the way.
    EXPECT_EQ(FSpCreate(&missing, 0, 0, smSystemScript), fnfErr);
    EXPECT_EQ(contents(folder.file("kept.fxb")), "contents");

    // References exist only for existing items; paths are whole or not written.
    FSRef made{};
    EXPECT_EQ(FSpMakeFSRef(&fresh, &made), fnfErr);
    ASSERT_EQ(FSpMakeFSRef(&kept, &made), noErr);
    const std::string keptPath = folder.file("kept.fxb");
    char path[600];
    // The filler shows whether a refused call wrote anything into the buffer.
    std::memset(path, '#', sizeof path);
    // One byte short: the characters fit, but the terminating zero does not. For a path of 20
    // characters, 20 bytes are refused and the 21 given below are enough.
    EXPECT_EQ(FSRefMakePath(&made, reinterpret_cast<UInt8*>(path), static_cast<UInt32>(keptPath.size())),
              kFSPathTooLongErr);
    EXPECT_EQ(path[0], '#');
    ASSERT_EQ(FSRefMakePath(&made, reinterpret_cast<UInt8*>(path), static_cast<UInt32>(keptPath.size() + 1)), noErr);
    EXPECT_EQ(std::string(path), keptPath);

    // A created file can be deleted again.
    ASSERT_EQ(FSpCreate(&fresh, 0, 0, smSystemScript), noErr);
    // The same place gave fnfErr above; now that the file exists, it resolves to its path without
    // being made again.
    EXPECT_EQ(pathOf(fresh), folder.file("fresh.fxb"));
    EXPECT_EQ(FSpDelete(&fresh), noErr);
    // Asks the file system directly, so the deletion is not judged by the File Manager's own
    // answer.
    EXPECT_EQ(access(folder.file("fresh.fxb").c_str(), F_OK), -1);

    FSSpec root{};
    // The root has no parent and no name of its own, yet it must still give a place that leads
    // back to "/".
    ASSERT_TRUE(carbon_detail::placeOfPath("/", &root));
    EXPECT_EQ(pathOf(root), "/");
}

}  // namespace

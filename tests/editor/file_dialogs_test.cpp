// The file dialogs' routines over scripted dialogs: the paths they hand over,
// the results when there is none, buffers left alone unless a whole path
// fits, and the probe file of a conversion that never touches existing items.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "editor/FileDialogs.h"
#include "editor/FileTestSupport.h"
#include "platform/carbon/NavigationDialogs.h"

namespace {

using filetest::exists;
using filetest::namesIn;
using filetest::readBytes;
using filetest::writeBytes;
using testsupport::TempFolder;

// Fill byte for path buffers before a call. The absolute paths handed over start with a slash, so
// a path written from the front replaces it.
constexpr char kUntouched = '#';

// Looks at the first and the last byte: a copied path would change the first, clearing the whole
// buffer would change both. Taking the array by reference keeps its size in the type, so a shorter
// buffer or a bare pointer does not compile.
bool untouched(const char (&path)[kNavPathSize]) {
    return path[0] == kUntouched && path[kNavPathSize - 1] == kUntouched;
}

// One scripted answer and what the routine must make of it. The default for asGiven lets the rows
// leave it out, so that chosen is taken as a name below the temporary folder.
struct DialogCase {
    const char* label;
    bool save;
    NavOutcome outcome;
    std::string chosen;  // below the test's folder (as given when asGiven)
    int result;  // 0, -1, or anything else (1 here)
    std::string path;  // on 0, below the test's folder
    bool asGiven = false;
};
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.label; }

// Opening and saving differ for a missing folder: the open routine reports an error, while the
// save routine still returns 0 with the whole path. A file that is gone but whose folder exists is
// no error for either.
const DialogCase kDialogCases[] = {
    {"OpenAFile", false, NavOutcome::Chosen, "sound.fxp", 0, "sound.fxp"},
    {"OpenAFileWithAnOddName", false, NavOutcome::Chosen, "-a 'b' \"c\" .fxp", 0, "-a 'b' \"c\" .fxp"},
    {"OpenCancelled", false, NavOutcome::Cancelled, "", -1, ""},
    {"OpenWithoutADialog", false, NavOutcome::Unavailable, "", -1, ""},
    {"OpenAFileThatVanished", false, NavOutcome::Chosen, "gone.fxp", 0, "gone.fxp"},
    {"OpenInAMissingFolder", false, NavOutcome::Chosen, "no/such.fxp", 1, ""},
    {"OpenARelativePath", false, NavOutcome::Chosen, "relative.fxp", 1, "", true},
    {"SaveUnderTheDefaultName", true, NavOutcome::Chosen, "user.fxp", 0, "user.fxp"},
    {"SaveUnderAnExistingName", true, NavOutcome::Chosen, "sound.fxp", 0, "sound.fxp"},
    {"SaveInAFolderOfItsOwn", true, NavOutcome::Chosen, "sub/user.fxb", 0, "sub/user.fxb"},
    // No dialog offers a missing folder; the path is whole, and opening it will fail.
    {"SaveInAMissingFolder", true, NavOutcome::Chosen, "no/such.fxb", 0, "no/such.fxb"},
    {"SaveCancelled", true, NavOutcome::Cancelled, "", -1, ""},
    {"SaveWithoutADialog", true, NavOutcome::Unavailable, "", -1, ""},
};

class FileDialog : public testing::TestWithParam<DialogCase> {};

TEST_P(FileDialog, HandsOverAWholePathOrNone) {
    const DialogCase& c = GetParam();
    TempFolder folder;
    // Known contents, compared again at the end, so that asking to save under this existing name
    // is seen not to truncate or rewrite it.
    writeBytes(folder.file("sound.fxp"), filetest::Bytes{1, 2, 3});
    ASSERT_EQ(mkdir(folder.file("sub").c_str(), 0755), 0);
    // Listed after the file and the subfolder are made, so the later comparison shows just what
    // the routine itself added or removed.
    const std::vector<std::string> before = namesIn(folder.path());

    ScriptedNavigationDialogs dialogs;
    ScopedNavigationDialogs installed(dialogs);
    const std::string chosen = c.asGiven ? c.chosen : folder.file(c.chosen);
    // Exactly one answer is queued, whatever the outcome, which fits the single request checked at
    // the end.
    dialogs.answers.push_back({c.outcome, chosen});

    char path[kNavPathSize];
    std::memset(path, kUntouched, sizeof path);
    const int result =
        c.save ? SimpleNavSetFile(path, "Save it", "Save", "user.fxp") : SimpleNavGetFile(path, "Load it", "Load");
    // 0 for success and -1 for no choice are compared exactly. For other failures the number is
    // left open, so the 1 in the table stands for every value except those two.
    if (c.result == 0 || c.result == -1)
        EXPECT_EQ(result, c.result);
    else
        EXPECT_TRUE(result != 0 && result != -1) << result;
    // Decided by the actual result, so the buffer has to agree with what the routine returned: a
    // whole path with 0, nothing written with anything else.
    if (result == 0)
        EXPECT_EQ(std::string(path), folder.file(c.path));
    else
        EXPECT_TRUE(untouched(path));
    // Nothing is made, changed or left behind by asking.
    EXPECT_EQ(namesIn(folder.path()), before);
    EXPECT_EQ(readBytes(folder.file("sound.fxp")), (filetest::Bytes{1, 2, 3}));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    // Only the save dialog is given a suggested name; the request of an open dialog carries an
    // empty one.
    EXPECT_EQ(dialogs.requests[0].defaultName, c.save ? "user.fxp" : "");
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileDialog, testing::ValuesIn(kDialogCases),
                         [](const testing::TestParamInfo<DialogCase>& info) { return info.param.label; });

// A folder path that leaves `room` bytes of a 512-byte buffer for what follows it.
std::string folderLeaving(const TempFolder& folder, size_t room) {
    // With a 20-character temporary path and room 10, four steps of 101 give 424 characters. The
    // last name is then 512 - 10 - 424 - 1 = 77 long, and the folder path ends at 502, which
    // leaves exactly 10 bytes.
    std::string path = folder.path();
    std::string step = "/" + std::string(100, 'd');
    // The 1 keeps space for the slash of the closing folder. When the loop has run, the remaining
    // name is 1 to 101 characters long, so the unsigned subtraction below cannot wrap and the name
    // stays within usual file name limits.
    while (path.size() + step.size() + room + 1 < kNavPathSize) {
        path += step;
        mkdir(path.c_str(), 0755);
    }
    const size_t last = kNavPathSize - room - path.size() - 1;  // one more folder of the exact length
    path += "/" + std::string(last, 'e');
    // The result of mkdir is not looked at, because a later call with the same room walks through
    // folders that are already there.
    mkdir(path.c_str(), 0755);
    return path;
}

TEST(FileDialogLimits, APathOfMoreThan511BytesIsRefusedWhole) {
    TempFolder folder;
    ScriptedNavigationDialogs dialogs;
    ScopedNavigationDialogs installed(dialogs);
    char path[kNavPathSize];

    const struct {
        const char* label;
        bool save;
        // The sum 1 + 8 + 1 in the rows is the slash, an eight-character name and the terminator.
        // The nine-character names therefore make a path of 512 characters, which would need 513
        // bytes.
        size_t room;  // bytes the folder leaves for "/" and the name, terminator included
        std::string name;
        int result;
    } cases[] = {
        {"open: 511 bytes", false, 1 + 8 + 1, "open.fxp", 0},
        {"open: 512 bytes", false, 1 + 8 + 1, "open.fxpx", 1},
        {"save: 511 bytes", true, 1 + 8 + 1, "save.fxb", 0},
        {"save: 512 bytes", true, 1 + 8 + 1, "save.fxbx", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string dir = folderLeaving(folder, c.room);
        const std::string file = dir + "/" + c.name;
        // The open cases get a real, empty file to choose. The save cases name a file that does
        // not exist yet.
        if (!c.save) {
            FILE* f = std::fopen(file.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        dialogs.choose(file);
        // Refilled for each case, since a successful one leaves its path in the shared buffer.
        std::memset(path, kUntouched, sizeof path);
        const int result = c.save ? SimpleNavSetFile(path, "m", "t", "user.fxb") : SimpleNavGetFile(path, "m", "t");
        if (c.result == 0) {
            ASSERT_EQ(result, 0);
            EXPECT_EQ(std::string(path), file);
            // The longest path that fits: 511 characters, with the terminator in the last byte.
            EXPECT_EQ(std::strlen(path), kNavPathSize - 1);
        } else {
            EXPECT_TRUE(result != 0 && result != -1) << result;
            EXPECT_TRUE(untouched(path));
        }
    }
}

TEST(FileDialogConversion, AProbeFileIsMadeOnlyForAnItemThatDoesNotExistAndRemoved) {
    TempFolder folder;
    writeBytes(folder.file("kept.fxp"), filetest::Bytes{9, 8, 7});
    ASSERT_EQ(mkdir(folder.file("sub").c_str(), 0755), 0);
    struct stat before {};
    // Size and modification time are noted up front, so that even a write which restored the same
    // bytes would be noticed.
    ASSERT_EQ(stat(folder.file("kept.fxp").c_str(), &before), 0);

    const struct {
        const char* label;
        std::string item;
        // The conversion only fails where no probe file could be created, that is for a new item
        // whose folder is missing.
        bool converted;
    } cases[] = {
        {"existing file", "kept.fxp", true},
        {"existing folder", "sub", true},
        {"new file", "new.fxp", true},
        {"new file in a missing folder", "no/new.fxp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FSSpec place{};
        // Describing the place has to succeed for every row, also for the missing folder; the
        // failure is expected from the conversion alone.
        ASSERT_TRUE(carbon_detail::placeOfPath(folder.file(c.item).c_str(), &place));
        char path[kNavPathSize];
        std::memset(path, kUntouched, sizeof path);
        EXPECT_EQ(convertFSSpecToPath(path, kNavPathSize, &place), c.converted);
        if (c.converted)
            EXPECT_EQ(std::string(path), folder.file(c.item));
        else
            EXPECT_TRUE(untouched(path));
        EXPECT_EQ(namesIn(folder.path()).size(), 2u) << "only kept.fxp and sub";

        // One byte short: not converted, buffer untouched, no probe left either.
        const unsigned long whole = folder.file(c.item).size() + 1;
        std::memset(path, kUntouched, sizeof path);
        // The full size counts the terminator, so one less has room for the characters but not for
        // the zero after them.
        EXPECT_FALSE(convertFSSpecToPath(path, whole - 1, &place));
        EXPECT_TRUE(untouched(path));
        EXPECT_EQ(namesIn(folder.path()).size(), 2u);
    }
    struct stat after {};
    ASSERT_EQ(stat(folder.file("kept.fxp").c_str(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    // The times are compared down to the nanosecond, because the whole test normally runs within
    // one second.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(readBytes(folder.file("kept.fxp")), (filetest::Bytes{9, 8, 7}));
}

}  // namespace

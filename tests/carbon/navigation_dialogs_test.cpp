// The desktop's navigation dialogs, with stand-in zenity and kdialog scripts
// on PATH that record their arguments and answer as the real programs do: the
// chosen path on standard output and status 0, or status 1 for a cancel.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/carbon/DesktopNavigationDialogs.h"
#include "platform/carbon/NavigationDialogs.h"
#include "support/DialogStandIns.h"
#include "support/TempFolder.h"

namespace {

using testsupport::TempFolder;

using dialogtest::argsOf;
using dialogtest::ScopedPath;
using dialogtest::standIn;

// Sets neither save nor defaultName; the expected open commands below accordingly carry no save
// option and no file name.
NavRequest openRequest(const char* title) {
    NavRequest r;
    r.message = "Select and load";
    r.title = title;
    return r;
}
NavRequest saveRequest(const char* title, const char* name) {
    NavRequest r;
    r.save = true;
    r.message = "Save";
    r.title = title;
    r.defaultName = name;
    return r;
}

// One fake dialog program: the text it prints, including the final newline a real one writes, and
// its exit status.
struct StandIn {
    const char* name;
    std::string answer;
    int status;
};

// One request run against a set of installed programs. An empty path goes with every outcome but
// Chosen, where the caller's string must stay as it was.
struct DesktopCase {
    const char* label;
    std::vector<StandIn> programs;  // put on PATH
    NavRequest request;
    NavOutcome outcome;
    std::string path;  // when Chosen
    const char* ran;  // the program that must have run (nullptr: none)
    std::vector<std::string> args;  // its arguments
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case, not
// the raw bytes of the struct.
void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.label; }

// Holds double spaces, both kinds of quotes, a file name starting with a dash and a trailing
// space. It survives only if the reader strips just the final newline and neither trims nor
// splits.
const std::string kOddPath = "/tmp/my folder/-it's \"odd\"  .fxb ";

std::vector<DesktopCase> desktopCases() {
    const NavRequest open = openRequest("Load Cordane3 preset");
    const NavRequest save = saveRequest("Save Cordane3 bank", "user.fxb");
    const std::vector<std::string> zenityOpen = {"--file-selection", "--title=Load Cordane3 preset"};
    const std::vector<std::string> zenitySave = {"--file-selection", "--save", "--confirm-overwrite",
                                                 "--filename=user.fxb", "--title=Save Cordane3 bank"};
    // Status 0 with text means Chosen, status 0 without text or status 1 means Cancelled, and
    // status 5 means Unavailable. ZenityBeforeKdialog installs kdialog first, so its result shows
    // a fixed preference for zenity, not the order of installation.
    return {
        {"ZenityOpen",
         {{"zenity", "/music/lead.fxp\n", 0}},
         open,
         NavOutcome::Chosen,
         "/music/lead.fxp",
         "zenity",
         zenityOpen},
        {"ZenitySave",
         {{"zenity", "/music/user.fxb\n", 0}},
         save,
         NavOutcome::Chosen,
         "/music/user.fxb",
         "zenity",
         zenitySave},
        {"ZenityCancel", {{"zenity", "", 1}}, open, NavOutcome::Cancelled, "", "zenity", zenityOpen},
        {"ZenityError", {{"zenity", "", 5}}, open, NavOutcome::Unavailable, "", "zenity", zenityOpen},
        {"ZenityAnswersNothing", {{"zenity", "", 0}}, open, NavOutcome::Cancelled, "", "zenity", zenityOpen},
        {"OddPathKeptAsItIs",
         {{"zenity", kOddPath + "\n", 0}},
         save,
         NavOutcome::Chosen,
         kOddPath,
         "zenity",
         zenitySave},
        {"KdialogOpen",
         {{"kdialog", "/music/lead.fxp\n", 0}},
         open,
         NavOutcome::Chosen,
         "/music/lead.fxp",
         "kdialog",
         {"--title", "Load Cordane3 preset", "--getopenfilename"}},
        {"KdialogSave",
         {{"kdialog", "/music/user.fxb\n", 0}},
         save,
         NavOutcome::Chosen,
         "/music/user.fxb",
         "kdialog",
         {"--title", "Save Cordane3 bank", "--getsavefilename", "user.fxb"}},
        {"KdialogCancel",
         {{"kdialog", "", 1}},
         save,
         NavOutcome::Cancelled,
         "",
         "kdialog",
         {"--title", "Save Cordane3 bank", "--getsavefilename", "user.fxb"}},
        {"ZenityBeforeKdialog",
         {{"kdialog", "/k.fxp\n", 0}, {"zenity", "/z.fxp\n", 0}},
         open,
         NavOutcome::Chosen,
         "/z.fxp",
         "zenity",
         zenityOpen},
        {"NoDialogProgram", {}, open, NavOutcome::Unavailable, "", nullptr, {}},
    };
}

class DesktopDialog : public testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopDialog, RunsTheProgramWithAnArgumentVectorAndReadsItsAnswer) {
    const DesktopCase& c = GetParam();
    TempFolder folder;
    mkdir(folder.file("bin").c_str(), 0755);
    for (const StandIn& p : c.programs) standIn(folder.path(), p.name, p.answer, p.status);
    // NoDialogProgram can expect Unavailable only if no real zenity or kdialog of the machine is
    // reachable through the path.
    const ScopedPath path(folder.file("bin"));

    DesktopNavigationDialogs dialogs;
    // A marker value, so that the check below can tell a string left alone from one that was
    // cleared.
    std::string chosen = "untouched";
    EXPECT_EQ(dialogs.run(c.request, &chosen), c.outcome);
    EXPECT_EQ(chosen, c.outcome == NavOutcome::Chosen ? c.path : "untouched");
    // Both programs are checked in every case: the expected one by its exact arguments, the other
    // by having no record at all, which differs from a record with no arguments.
    for (const char* name : {"zenity", "kdialog"}) {
        if (c.ran != nullptr && std::string(name) == c.ran)
            EXPECT_EQ(argsOf(folder.path(), name), c.args) << name;
        else
            EXPECT_EQ(argsOf(folder.path(), name), std::nullopt) << name << " must not run";
    }
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Dialogs, DesktopDialog, testing::ValuesIn(desktopCases()),
                         [](const testing::TestParamInfo<DesktopCase>& info) { return info.param.label; });

TEST(DesktopDialogLookup, TakesOnlyExecutableFilesFromAbsoluteEntries) {
    TempFolder folder;
    for (const char* dir : {"bin", "plain", "relative"}) mkdir(folder.file(dir).c_str(), 0755);
    // The one valid program is a kdialog. Since zenity is preferred, wrongly accepting any of the
    // zenity entries below would change the command found.
    standIn(folder.path(), "kdialog", "", 0);
    // A zenity that is not executable, one in a folder named relatively, and a folder named zenity.
    dialogtest::writeText(folder.file("plain/zenity"), "#!");
    chmod(folder.file("plain/zenity").c_str(), 0644);
    dialogtest::writeText(folder.file("relative/zenity"), "#!");
    chmod(folder.file("relative/zenity").c_str(), 0755);
    // Directories usually carry the execute bit too, so a check of permissions alone would take
    // this folder for a program.
    mkdir(folder.file("zenity").c_str(), 0755);
    // Makes the relative and the empty entry of the search path point at real folders, so they are
    // skipped for not being absolute and not for leading nowhere.
    ASSERT_EQ(chdir(folder.path().c_str()), 0);

    const std::string search = "relative::" + folder.file("plain") + ":" + folder.path() + ":" + folder.file("bin");
    const std::vector<std::string> argv = DesktopNavigationDialogs::commandFor(openRequest("T"), search.c_str());
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(argv[0], folder.file("bin") + "/kdialog");
    // The bin folder does hold an executable kdialog, so the empty command comes from the relative
    // entry alone. A null search path below gives an empty command as well.
    EXPECT_TRUE(DesktopNavigationDialogs::commandFor(openRequest("T"), "relative:bin").empty());
    EXPECT_TRUE(DesktopNavigationDialogs::commandFor(openRequest("T"), nullptr).empty());
}

TEST(DesktopDialogWait, PumpsTheCallersWindowsWhileTheProgramRuns) {
    TempFolder folder;
    standIn(folder.path(), "zenity", "/music/slow.fxp\n", 0, 0.4);
    const ScopedPath path(folder.file("bin"));
    int pumps = 0;
    // The hook has no captures and gets the counter through its data pointer. The scope object
    // must live across the run call for the pumps to be counted.
    const ModalWaitScope scope([](void* count) { ++*static_cast<int*>(count); }, &pumps);

    DesktopNavigationDialogs dialogs;
    std::string chosen;
    EXPECT_EQ(dialogs.run(openRequest("T"), &chosen), NavOutcome::Chosen);
    EXPECT_EQ(chosen, "/music/slow.fxp");
    // About one pump per 20 ms of the 400 ms wait; a blocking wait gives none or one.
    EXPECT_GE(pumps, 8);
}

TEST(DesktopDialogWait, AnswersAlsoWhenTheHostReapsItsChildren) {
    TempFolder folder;
    standIn(folder.path(), "zenity", "/music/reaped.fxp\n", 0, 0.05);
    const ScopedPath path(folder.file("bin"));
    struct sigaction ignore {
    }, previous{};
    // With SIGCHLD ignored, the system reaps children itself and a later wait fails with ECHILD.
    // The exit status is then lost, and the result has to come from the text the program printed.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGCHLD, &ignore, &previous);
    DesktopNavigationDialogs dialogs;
    std::string chosen;
    const NavOutcome outcome = dialogs.run(openRequest("T"), &chosen);
    // Signal dispositions belong to the whole process, so the old one is put back before the
    // results are checked and before any other test starts a child.
    sigaction(SIGCHLD, &previous, nullptr);
    EXPECT_EQ(outcome, NavOutcome::Chosen);
    EXPECT_EQ(chosen, "/music/reaped.fxp");
}

}  // namespace

// The command line of cordane-host's render commands, read by the parser that
// render and au render share: what it refuses and the words it says it with,
// the hint that points to each command's help, and the command's own options
// taken beside the shared ones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostOptions.h"

namespace {

using namespace hostoptions;

// Arguments the parser must turn down and the message it must give. HINT in the message stands for
// the help text of the command being parsed; messages without it are expected to carry no hint at
// all.
struct Refusal {
    std::vector<std::string> args;
    std::string error;
};

// Runs each refusal once for every hint, because the parser serves several commands and must point
// to the help of the one in use.
TEST(RenderOptions, RefusalsSayWhatIsWrongAndPointToTheCommandsHelp) {
    // Many values sit just outside their range: 7999 under 8000, 65537 over 65536, 3601 over 3600.
    // "nan" is there because it reads as a number yet lies in no range. The conflict with
    // --no-time-info is listed with that switch first and last, since the order on the command
    // line must not matter.
    const std::vector<Refusal> refusals = {
        {{"--frob", "1"}, "unknown option --frob HINT"},
        {{"--program"}, "--program needs a value HINT"},
        {{"--stopped", "--tempo"}, "--tempo needs a value HINT"},
        {{"--program", "x"}, "--program needs a program number"},
        {{"--program", "2.5"}, "--program needs a program number"},
        {{"--param", "Cutoff"}, "--param needs NAME=VALUE with a value 0..1, not 'Cutoff'"},
        {{"--param", "Cutoff=1.5"}, "--param needs NAME=VALUE with a value 0..1, not 'Cutoff=1.5'"},
        {{"--note", "60:100:0"}, "--note needs NOTE:VELOCITY:START:LENGTH, not '60:100:0'"},
        {{"--note", "60:0:0:1"}, "--note needs NOTE:VELOCITY:START:LENGTH, not '60:0:0:1'"},
        {{"--cc", "0:128:1"}, "--cc needs TIME:CONTROLLER:VALUE, not '0:128:1'"},
        {{"--program-change", "-1:3"}, "--program-change needs TIME:PROGRAM, not '-1:3'"},
        {{"--rate", "7999"}, "--rate needs a sample rate 8000..384000"},
        {{"--block", "65537"}, "--block needs a block size 1..65536"},
        {{"--tempo", "1000"}, "--tempo needs a tempo 1..999"},
        {{"--position", "nan"}, "--position needs a song position in quarter notes, -1e7..1e7"},
        {{"--length", "3601"}, "--length needs a length in seconds, above 0 and at most 3600"},
        {{"--no-time-info", "--stopped"}, "--no-time-info reports no tempo, position or transport state HINT"},
        {{"--tempo", "90", "--no-time-info"}, "--no-time-info reports no tempo, position or transport state HINT"},
        {{"--no-time-info", "--position", "0"}, "--no-time-info reports no tempo, position or transport state HINT"},
        {{"--own", "bad"}, "own refused bad"},
    };
    // Stands in for a command's own option. No leaves the argument to the shared parser, which is
    // how --frob still ends as an unknown option; Refused stops the parsing, and the text set here
    // is reported unchanged.
    const auto ownOption = [](const std::string& a, const std::string& v, std::string* error) {
        if (a != "--own") return Taken::No;
        *error = "own refused " + v;
        return Taken::Refused;
    };
    for (const std::string hint : {"(see --help)", "(see au --help)"}) {
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(r.args.front() + " " + r.args.back() + " " + hint);
            std::vector<std::string> args = {"plugin.so", "out.wav"};
            args.insert(args.end(), r.args.begin(), r.args.end());
            // New for each case, so that an option taken before one refusal, such as --stopped,
            // cannot influence the next.
            RenderOptions o;
            std::vector<std::string> positional;
            std::string error;
            // The null argument is the handler for the command's own switches; a command without
            // any may leave it out.
            EXPECT_FALSE(parseRenderArguments(args, hint, nullptr, ownOption, &o, &positional, &error));
            std::string expected = r.error;
            // Messages without the placeholder are compared as they stand.
            if (const size_t at = expected.find("HINT"); at != std::string::npos) expected.replace(at, 4, hint);
            EXPECT_EQ(error, expected);
        }
    }
}

// Mixes files, shared options and the command's own ones on a single line, so each argument has to
// be taken by the right reader without shifting those after it.
TEST(RenderOptions, TakesTheSharedOptionsAndTheCommandsOwn) {
    bool view = false;
    std::string state;
    // A switch has no value: accepting --view uses up that one argument, and --program right
    // behind it must still be read as an option.
    const auto ownSwitch = [&](const std::string& a) {
        if (a != "--view") return false;
        view = true;
        return true;
    };
    // Gets the option together with its value, so "s.plist" must end up here and not among the
    // positional arguments.
    const auto ownOption = [&](const std::string& a, const std::string& v, std::string*) {
        if (a != "--state-in") return Taken::No;
        state = v;
        return Taken::Yes;
    };
    const std::vector<std::string> args = {"plugin.so", "--view",    "--program",    "7",    "--param",  "Cutoff=0.25",
                                           "out.wav",   "--note",    "60:100:0.5:1", "--cc", "1:74:64",  "--state-in",
                                           "s.plist",   "--stopped", "--tempo",      "96",   "--length", "3"};
    RenderOptions o;
    std::vector<std::string> positional;
    std::string error;
    ASSERT_TRUE(parseRenderArguments(args, "(see --help)", ownSwitch, ownOption, &o, &positional, &error)) << error;
    // Only the two files remain, in the order given, although options stand between them.
    EXPECT_EQ(positional, (std::vector<std::string>{"plugin.so", "out.wav"}));
    EXPECT_TRUE(view);
    EXPECT_EQ(state, "s.plist");
    EXPECT_EQ(o.program, 7);
    EXPECT_TRUE(o.programGiven);
    ASSERT_EQ(o.params.size(), 1u);
    EXPECT_EQ(o.params[0].first, "Cutoff");
    // 0.25 is exact in binary, so plain equality is enough.
    EXPECT_EQ(o.params[0].second, 0.25);
    ASSERT_EQ(o.notes.size(), 1u);
    EXPECT_EQ(o.notes[0].note, 60);
    EXPECT_EQ(o.notes[0].start, 0.5);
    ASSERT_EQ(o.events.size(), 1u);
    // The argument is TIME:CONTROLLER:VALUE, so controller 74 of "1:74:64" becomes the first data
    // byte.
    EXPECT_EQ(o.events[0].second.data1, 74);
    EXPECT_FALSE(o.playing);
    EXPECT_TRUE(o.tempoGiven);
    EXPECT_EQ(o.tempo, 96.0);
    EXPECT_EQ(o.length, 3.0);
}

}  // namespace

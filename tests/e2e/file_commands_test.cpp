// cordane-host program|bank save|load through the built plug-ins: files saved
// by one edition load in the other, what the plug-in then holds (as the host
// prints it) matches this test's own reading of the file value for value, and
// failures give an exit status.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "HostProcess.h"
#include "support/TempFolder.h"

namespace {

using e2e::runHost;
using Bytes = std::vector<uint8_t>;

// What the tests need to know of one built plug-in. The program count gives the expected size of a
// bank file and the number of programs a load must print; the id is the four characters the
// edition writes into its files.
struct Edition {
    const char* label;
    const char* plugin;
    int32_t programs;
    const char* id;
};
const Edition kInstrument = {"Instrument", CORDANE_INSTRUMENT_PLUGIN, 159, "KVDX"};
const Edition kEffect = {"Effect", CORDANE_EFFECT_PLUGIN, 158, "KVDQ"};

// Values are held as bits so that comparing two programs is exact: as floats, 0.0 and -0.0 would
// count as equal and a NaN would differ from itself.
struct Program {
    std::string name;
    std::vector<uint32_t> bits;  // the 48 values as their bit patterns
};

// Reads four bytes with the highest first, so 00 00 00 30 gives 48. The at() calls throw on a file
// that is too short, which fails the test instead of reading past the end.
uint32_t be32(const Bytes& b, size_t at) {
    return (static_cast<uint32_t>(b.at(at)) << 24) | (static_cast<uint32_t>(b.at(at + 1)) << 16) |
           (static_cast<uint32_t>(b.at(at + 2)) << 8) | b.at(at + 3);
}

// This test's own reading of a program chunk at `at`.
Program chunkAt(const Bytes& b, size_t at) {
    // Offsets within a chunk: the number of values at 24, the name in the 28 bytes from 28 on, the
    // values from 56. With 48 values that makes 56 + 4 * 48 = 248 bytes, the size of a whole
    // program file. A name that fills its field has no closing zero, hence the limit of 28.
    Program p;
    for (size_t i = 0; i < 28 && b.at(at + 28 + i) != 0; ++i) p.name.push_back(static_cast<char>(b.at(at + 28 + i)));
    const uint32_t n = be32(b, at + 24);
    for (uint32_t i = 0; i < n; ++i) p.bits.push_back(be32(b, at + 56 + 4 * i));
    return p;
}

// The program count is at byte 24, and the chunks follow one another from byte 156 in steps of
// 248, so program 2 starts at 156 + 496 = 652.
std::vector<Program> bankOf(const Bytes& b) {
    std::vector<Program> out;
    const uint32_t n = be32(b, 24);
    for (uint32_t p = 0; p < n; ++p) out.push_back(chunkAt(b, 156 + 248 * static_cast<size_t>(p)));
    return out;
}

// Turns printed text back into the exact float: nine significant digits are enough to identify any
// 32-bit value. "0.3125" gives 0x3EA00000.
uint32_t bitsOf(const std::string& text) { return std::bit_cast<uint32_t>(std::strtof(text.c_str(), nullptr)); }

// The text between the first and the last double quote of a line, and what follows.
bool quoted(const std::string& line, std::string* text, std::string* rest) {
    // Searching from both ends keeps a quote inside a program's name as part of the name.
    const size_t open = line.find('"');
    const size_t close = line.rfind('"');
    // Covers both a line without quotes, where the two searches return npos, and a line with a
    // single quote, where they meet. The outputs are left untouched then.
    if (open == std::string::npos || close == open) return false;
    *text = line.substr(open + 1, close - open - 1);
    *rest = line.substr(close + 1);
    return true;
}

// What `program load` printed: the program's name and its 48 values. A
// parameter line is "  %2d %-12s %.9g  display".
Program printedProgram(const std::string& out) {
    // Takes the name from the line that starts with "program " and the values in the order of the
    // parameter lines. Their number is not checked here; the comparison with the written program
    // does that.
    Program p;
    std::istringstream lines(out);
    std::string line;
    // Indent, index, space, padded name, space: the value starts at column 18. Going by column
    // rather than by word lets a parameter's name contain spaces, but a name over 12 characters
    // would push the value to the right.
    constexpr size_t kValueColumn = 2 + 2 + 1 + 12 + 1;
    while (std::getline(lines, line)) {
        std::string rest;
        // rfind with position 0 tests only the start of the line, so "program " further along does
        // not count.
        if (line.rfind("program ", 0) == 0)
            quoted(line, &p.name, &rest);
        else if (line.rfind("  ", 0) == 0 && line.size() > kValueColumn)
            p.bits.push_back(bitsOf(line.substr(kValueColumn, line.find(' ', kValueColumn) - kValueColumn)));
    }
    return p;
}

// What `bank load` printed: one line per program, `%3d "name" v0 ... v47`.
std::vector<Program> printedBank(const std::string& out) {
    // Lines that do not fit the pattern are skipped without an error, so a badly printed program
    // shows up as a bank that is too short, which the caller asserts against.
    std::vector<Program> bank;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        Program p;
        std::string rest;
        // The index is padded to three characters, so column 3 must be a space. The length is
        // tested first to keep line[3] in range.
        if (line.size() < 4 || line[3] != ' ' || !quoted(line, &p.name, &rest)) continue;
        std::istringstream values(rest);
        std::string v;
        while (values >> v) p.bits.push_back(bitsOf(v));
        // Exactly 48 values are required, which also drops other output that happens to contain
        // quotes.
        if (p.bits.size() == 48) bank.push_back(p);
    }
    return bank;
}

// A file that cannot be opened gives an empty vector rather than an error; callers notice it by
// the size or by the throwing reads in be32().
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileCommands : public testing::Test {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so no test writes files without
    // a folder.
    void SetUp() override { ASSERT_TRUE(folder.ok()); }
    std::string file(const std::string& name) const { return folder.file(name); }
    // Belongs to the fixture, and GoogleTest builds a new fixture for each test, so tests share no
    // files.
    testsupport::TempFolder folder{"cordane-file-commands"};
};

// A file's way from the edition that saves it to the one that loads it. Same-edition pairs are
// included, so a failure only in the mixed pairs points to the differences between editions.
struct Crossing {
    const char* label;
    Edition writer;
    Edition reader;
};
// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const Crossing& c, std::ostream* os) { *os << c.label; }
const Crossing kCrossings[] = {
    {"InstrumentToEffect", kInstrument, kEffect},
    {"EffectToInstrument", kEffect, kInstrument},
    {"InstrumentToInstrument", kInstrument, kInstrument},
    {"EffectToEffect", kEffect, kEffect},
};

class FileCrossing : public FileCommands, public testing::WithParamInterface<Crossing> {};

// Saves with one edition, reads the file with chunkAt(), then loads it with the other edition and
// compares the printed values. The middle step matters: a mistake that saving and loading share
// would cancel out in a plain round trip.
TEST_P(FileCrossing, AProgramFileLoadsAsWritten) {
    const Crossing& c = GetParam();
    const std::string fxp = file("sound.fxp");
    ASSERT_EQ(runHost({"program", "save", c.writer.plugin, fxp, "--program", "3", "--param", "Cutoff=0.3125"}), 0);
    const Bytes bytes = readFile(fxp);
    ASSERT_EQ(bytes.size(), 248u);
    EXPECT_EQ(std::string(bytes.begin() + 16, bytes.begin() + 20), c.writer.id);
    const Program written = chunkAt(bytes, 0);
    ASSERT_EQ(written.bits.size(), 48u);
    // Index 1 is Cutoff, and 0.3125 is exact in binary, so the bits must match with no tolerance.
    EXPECT_EQ(written.bits[1], std::bit_cast<uint32_t>(0.3125f));

    std::string out;
    ASSERT_EQ(runHost({"program", "load", c.reader.plugin, fxp}, &out), 0);
    const Program loaded = printedProgram(out);
    EXPECT_EQ(loaded.name, written.name);
    EXPECT_EQ(loaded.bits, written.bits);
}

// The editions differ by one program, and both directions are covered. An instrument bank has one
// program more than the effect can take, and an effect bank leaves the instrument's last program
// as it was.
TEST_P(FileCrossing, ABankFileLoadsAsWrittenUpToTheReadersPrograms) {
    const Crossing& c = GetParam();
    const std::string fxb = file("sounds.fxb");
    // Program 2 edited, so that the bank differs from the factory's.
    ASSERT_EQ(runHost({"bank", "save", c.writer.plugin, fxb, "--program", "2", "--param", "Cutoff=0.3125"}), 0);
    const Bytes bytes = readFile(fxb);
    // 156 + 248 * 159 = 39588 bytes for the instrument, 39340 for the effect with its 158
    // programs.
    ASSERT_EQ(bytes.size(), 156u + 248u * static_cast<size_t>(c.writer.programs));
    const std::vector<Program> written = bankOf(bytes);
    ASSERT_EQ(written.size(), static_cast<size_t>(c.writer.programs));
    EXPECT_EQ(written[2].bits.at(1), std::bit_cast<uint32_t>(0.3125f));

    // What the reader holds without the file, for the programs the file does not reach.
    const std::string own = file("own.fxb");
    ASSERT_EQ(runHost({"bank", "save", c.reader.plugin, own}), 0);
    const std::vector<Program> before = bankOf(readFile(own));

    std::string out;
    ASSERT_EQ(runHost({"bank", "load", c.reader.plugin, fxb}, &out), 0);
    const std::vector<Program> loaded = printedBank(out);
    ASSERT_EQ(loaded.size(), static_cast<size_t>(c.reader.programs));
    for (int32_t p = 0; p < c.reader.programs; ++p) {
        // Only effect to instrument reaches the second branch, at p = 157 + 1 = 158. In the other
        // direction the loop ends at 157 and the file's last program is never compared.
        const Program& expected = p < c.writer.programs ? written[p] : before[p];
        EXPECT_EQ(loaded[p].name, expected.name) << p;
        EXPECT_EQ(loaded[p].bits, expected.bits) << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, FileCrossing, testing::ValuesIn(kCrossings),
                         [](const testing::TestParamInfo<Crossing>& info) { return info.param.label; });

// Status 2 stands for a command line that cannot be understood, 1 for a well-formed command that
// then fails. A program number out of range and an unknown parameter count as the second kind
// here.
TEST_F(FileCommands, FailuresEndWithAnExitStatus) {
    const std::string text = file("notes.txt");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // host opens the file.
    std::ofstream(text) << "not a program file\n";
    const std::string fxp = file("good.fxp");
    // Must come before the cases: several failing saves aim at this file, and its size is checked
    // after them.
    ASSERT_EQ(runHost({"program", "save", CORDANE_EFFECT_PLUGIN, fxp}), 0);
    const struct {
        const char* label;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"missing file", {"program", "load", CORDANE_INSTRUMENT_PLUGIN, file("missing.fxp")}, 1},
        {"not a Cordane3 file", {"bank", "load", CORDANE_INSTRUMENT_PLUGIN, text}, 1},
        {"no such folder", {"bank", "save", CORDANE_INSTRUMENT_PLUGIN, file("no/such.fxb")}, 1},
        {"program out of range", {"program", "save", CORDANE_EFFECT_PLUGIN, fxp, "--program", "158"}, 1},
        {"unknown parameter", {"program", "save", CORDANE_EFFECT_PLUGIN, fxp, "--param", "Nothing=0.5"}, 1},
        {"no plug-in", {"program", "load", "/nonexistent/plugin.so", fxp}, 1},
        {"unknown action", {"program", "show", CORDANE_EFFECT_PLUGIN, fxp}, 2},
        {"missing file argument", {"bank", "save", CORDANE_EFFECT_PLUGIN}, 2},
        {"option without value", {"program", "save", CORDANE_EFFECT_PLUGIN, fxp, "--program"}, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(runHost(c.args), c.status) << c.label;
    // The failed saves above left the good file as it was.
    EXPECT_EQ(readFile(fxp).size(), 248u);
}

}  // namespace

// Program and bank files: what the writers lay out, round trips, the readers
// on short, long, foreign and hostile files, and the file commands through
// scripted dialogs.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "editor/FileDialogs.h"
#include "editor/FileTestSupport.h"
#include "platform/carbon/NavigationDialogs.h"

namespace {

using namespace filetest;
using programfile::FileBuffer;
using programfile::FileKind;
using programfile::FileResult;
using testsupport::TempFolder;

// The size is 156 header bytes plus 248 bytes per program: 156 + 159 * 248 = 39588, and 156 + 158
// * 248 = 39340. The totals are written out so that a change of kNumPrograms or of the layout
// fails the bank test instead of moving the expectation along with it.
constexpr size_t kExpectedBankSize = kIsInstrument ? 39588 : 39340;

// Runs the writer for the given kind and returns only the bytes it reports through `size`, so
// comparisons never see the unused rest of the buffer. The buffer lives on the heap for the length
// of the call.
Bytes saved(VornEditor& editor, FileKind kind) {
    auto buffer = std::make_unique<FileBuffer>();
    int32_t size = 0;
    if (kind == FileKind::Program)
        editor.fxpSaveBytesToBuf(*buffer, &size);
    else
        editor.fxbSaveBytesToBuf(*buffer, &size);
    return Bytes(buffer->begin(), buffer->begin() + size);
}

// Takes four bytes by count, because the codes in the file have no terminator.
std::string text4(const uint8_t* at) { return std::string(reinterpret_cast<const char*>(at), 4); }

// The fixed fields of a chunk or bank header: (offset, code) and (offset, number).
void expectHeader(const uint8_t* at, const char* fxMagic, uint32_t byteSize, uint32_t count) {
    EXPECT_EQ(text4(at + 0), "CcnK");
    // The size field leaves out the first code and itself, eight bytes in all: a 248-byte chunk
    // says 240.
    EXPECT_EQ(be32(at + 4), byteSize);
    EXPECT_EQ(text4(at + 8), fxMagic);
    EXPECT_EQ(be32(at + 12), 1u);
    EXPECT_EQ(text4(at + 16), kOwnId);
    EXPECT_EQ(be32(at + 20), 1u);
    EXPECT_EQ(be32(at + 24), count);
}

// The 28-byte name field holds exactly `name` and zeros.
void expectNameField(const uint8_t* at, const std::string& name) {
    // The name sits behind the 28-byte header, at bytes 28 to 55. A name of 23 characters needs
    // bytes 23 to 27 of the field to be zero, so leftovers of an earlier, longer name fail here.
    for (size_t i = 0; i < 28; ++i)
        EXPECT_EQ(at[28 + i], i < name.size() ? static_cast<uint8_t>(name[i]) : 0) << "name byte " << i;
}

TEST(ProgramFileWriter, LaysOutTheCurrentProgramIn248Bytes) {
    FileBench bench;
    // The program is selected first, because the name and the parameters that follow are set on
    // the current program.
    bench.engine->setProgram(3);
    char name[] = "Lead of twenty-three ch";  // 23 characters, the most a name keeps
    bench.engine->setProgramName(name);
    for (int32_t i = 0; i < kNumParams; ++i) bench.engine->setParameter(i, FileBench::marker(3, i));

    const Bytes file = saved(bench.editor(), FileKind::Program);
    ASSERT_EQ(file.size(), 248u);
    expectHeader(file.data(), "FxCk", 240, 48);
    expectNameField(file.data(), name);
    // Values start at 28 header bytes + 28 name bytes = 56, and the last one ends at 56 + 4 * 48 =
    // 248. Comparing the big-endian words with the bits of the floats catches a swapped byte order
    // as well as rounding.
    for (int32_t i = 0; i < kNumParams; ++i)
        EXPECT_EQ(be32(file.data() + 56 + 4 * i), std::bit_cast<uint32_t>(bench.engine->getParameter(i))) << i;
}

TEST(BankFileWriter, LaysOutEveryProgramOfTheTable) {
    FileBench bench;
    // The table alone changes: the bank must show it, not the live values.
    bench.fillPrograms();
    // The writer has to end this name by itself: program 1 is expected below as 23 letters
    // followed by zeros.
    std::memset(bench.engine->programs[1].name, 'x', kProgramNameSize);  // no terminator

    const Bytes file = saved(bench.editor(), FileKind::Bank);
    ASSERT_EQ(file.size(), kExpectedBankSize);
    // Ties the written-out total to the length of the program table.
    ASSERT_EQ(file.size(), 156 + static_cast<size_t>(kNumPrograms) * 248);
    expectHeader(file.data(), "FxBk", static_cast<uint32_t>(kExpectedBankSize - 8), kNumPrograms);
    // These 128 bytes lie between the 28-byte header and the first chunk, which therefore starts
    // at 156.
    for (size_t i = 28; i < 156; ++i) EXPECT_EQ(file[i], 0) << "reserved byte " << i;

    for (int32_t p = 0; p < kNumPrograms; ++p) {
        SCOPED_TRACE("program " + std::to_string(p));
        // Chunks follow each other without gaps: program 2 starts at 156 + 2 * 248 = 652.
        const uint8_t* chunk = file.data() + 156 + 248 * p;
        expectHeader(chunk, "FxCk", 240, 48);
        expectNameField(chunk, p == 1 ? std::string(23, 'x') : "Program " + std::to_string(p));
        for (int32_t i = 0; i < kNumParams; ++i)
            ASSERT_EQ(be32(chunk + 56 + 4 * i), std::bit_cast<uint32_t>(FileBench::marker(p, i))) << i;
    }
}

TEST(ProgramFiles, RoundTripRestoresNamesAndValuesBitForBit) {
    for (FileKind kind : {FileKind::Program, FileKind::Bank}) {
        SCOPED_TRACE(kind == FileKind::Program ? "program" : "bank");
        FileBench bench;
        bench.fillPrograms();
        bench.engine->setProgram(2);
        char name[] = "Round trip";
        bench.engine->setProgramName(name);
        // Values a decimal text would not keep: the smallest subnormal and values above 1.
        bench.engine->setParameter(7, std::bit_cast<float>(1u));
        bench.engine->setParameter(16, 1.0007f);
        // Both the table and the live values are kept, because the program case is checked against
        // the live values and the bank case against the table.
        std::vector<ProgramRecord> before(bench.engine->programs.get(), bench.engine->programs.get() + kNumPrograms);
        std::vector<float> live(bench.engine->liveParams, bench.engine->liveParams + kNumParams);
        const Bytes file = saved(bench.editor(), kind);

        // Table, live values and name are all wiped before the load, so a reader that reports
        // success without storing anything cannot pass.
        for (int32_t p = 0; p < kNumPrograms; ++p) bench.engine->programs[p] = ProgramRecord{};
        for (int32_t i = 0; i < kNumParams; ++i) bench.engine->setParameter(i, 0.0f);
        char other[] = "Other";
        bench.engine->setProgramName(other);

        const int32_t result = kind == FileKind::Program ? bench.editor().fxpLoadBytesFromBuf(file.data(), file.size())
                                                         : bench.editor().fxbLoadBytesFromBuf(file.data(), file.size());
        ASSERT_EQ(result, 1);
        // A program file goes into the program that is current, here still number 2, so the live
        // state is enough to judge it.
        if (kind == FileKind::Program) {
            EXPECT_EQ(bench.programName(), "Round trip");
            for (int32_t i = 0; i < kNumParams; ++i)
                EXPECT_EQ(std::bit_cast<uint32_t>(bench.engine->getParameter(i)), std::bit_cast<uint32_t>(live[i]))
                    << i;
        } else {
            EXPECT_EQ(bench.engine->getProgram(), 0);
            for (int32_t p = 0; p < kNumPrograms; ++p) {
                // The names are compared as text, up to the terminator; the values are compared as
                // raw bytes, so that even the smallest subnormal must come back unchanged.
                EXPECT_STREQ(bench.engine->programs[p].name, before[p].name) << p;
                EXPECT_EQ(std::memcmp(bench.engine->programs[p].values, before[p].values, sizeof before[p].values), 0)
                    << p;
            }
        }
    }
}

// ---- the program reader ----

struct ProgramCase {
    const char* label;
    Bytes file;
    // 1 when the file is taken in, 0 when it is rejected. The test also adds it to a counter, so
    // no other value will do.
    int32_t result;
    std::string name;  // the current program's name afterwards
    int32_t fromFile;  // values 0 .. fromFile-1 come from the file (ramp from 0.25)
};

// GoogleTest finds this by argument-dependent lookup and prints the label; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.label; }

std::vector<ProgramCase> programCases() {
    const std::string long28 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ12";
    // The count field and the number of values really written are separate arguments, so a case
    // can claim more values than it holds.
    auto chunk = [](const char* id, uint32_t count, const std::string& name, size_t values) {
        return FileBuilder().chunk(id, count, name, ramp(values, 0.25f));
    };
    // This chunk must be accepted although its size says 7, its second code is XXXX and its
    // version fields hold 99 and 42: the reader must not depend on them.
    FileBuilder foreignFields;
    foreignFields.code("CcnK").u32(7).code("XXXX").u32(99).code("KVD!").u32(42).u32(48).name("Foreign");
    for (float v : ramp(48, 0.25f)) foreignFields.f32(v);
    // One changed letter in the opening code, CcnJ for CcnK, must be enough for a rejection.
    Bytes wrongMagic = chunk(kOwnId, 48, "Magic", 48).bytes;
    wrongMagic[3] = 'J';
    // The count is only a claim: the values taken are the smallest of the count, the 48 of the
    // table and the whole values present. ValueCutByTheEnd keeps 56 + 20 - 2 = 74 bytes, which
    // leaves four whole values and half of a fifth. NameCutByTheEnd keeps 35 bytes, of which seven
    // are the name "Partial". A file is accepted as soon as its id is complete: 22 bytes pass,
    // with an empty name and no values, while 18 bytes end inside the id and change nothing.
    return {
        {"AllValues", chunk(kOwnId, 48, "Full", 48).bytes, 1, "Full", 48},
        {"OtherEdition", chunk(kOtherId, 48, "Other edition", 48).bytes, 1, "Other edition", 48},
        {"UncheckedFields", foreignFields.bytes, 1, "Foreign", 48},
        {"FewerValues", chunk(kOwnId, 10, "Ten", 10).bytes, 1, "Ten", 10},
        {"MoreValuesThanTheTable", chunk(kOwnId, 60, "Sixty", 60).bytes, 1, "Sixty", 48},
        {"CountBeyondTheData", chunk(kOwnId, 48, "Short", 20).bytes, 1, "Short", 20},
        {"HugeCount", chunk(kOwnId, 0xFFFFFFFFu, "Huge", 48).bytes, 1, "Huge", 48},
        {"ValueCutByTheEnd", chunk(kOwnId, 48, "Cut", 5).cut(56 + 4 * 5 - 2).bytes, 1, "Cut", 4},
        {"HeaderOnly", chunk(kOwnId, 48, "Header", 0).bytes, 1, "Header", 0},
        {"NameCutByTheEnd", chunk(kOwnId, 48, "Partial name", 0).cut(28 + 7).bytes, 1, "Partial", 0},
        {"EndsBeforeTheCount", chunk(kOwnId, 48, "Gone", 48).cut(22).bytes, 1, "", 0},
        {"NameWithoutTerminator", chunk(kOwnId, 48, long28, 48).bytes, 1, long28.substr(0, 23), 48},
        {"WrongMagic", wrongMagic, 0, "Before", 0},
        {"WrongIdPrefix", chunk("KVEX", 48, "Id", 48).bytes, 0, "Before", 0},
        {"EndsInsideTheId", chunk(kOwnId, 48, "Id", 48).cut(18).bytes, 0, "Before", 0},
        {"Zeros", Bytes(248, 0), 0, "Before", 0},
        {"Empty", Bytes(), 0, "Before", 0},
    };
}

class ProgramReader : public testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramReader, ReadsUpToTheTableAndTheData) {
    const ProgramCase& c = GetParam();
    FileBench bench;
    bench.engine->setProgram(4);
    char before[] = "Before";
    bench.engine->setProgramName(before);
    // 0.75 marks the values the file did not reach; they must still hold it after the load.
    for (int32_t i = 0; i < kNumParams; ++i) bench.engine->setParameter(i, 0.75f);
    // The record right behind the current one would be the first to suffer if too many values were
    // written.
    const ProgramRecord otherRecord = bench.engine->programs[5];
    // A copy of the host's counters, taken after the set-up calls, so the checks at the end
    // measure the load alone.
    const testsupport::ScriptedHost host = bench.host;

    ASSERT_EQ(bench.editor().fxpLoadBytesFromBuf(c.file.data(), c.file.size()), c.result);
    EXPECT_EQ(bench.programName(), c.name);
    EXPECT_EQ(bench.engine->getProgram(), 4);
    const std::vector<float> values = ramp(48, 0.25f);
    for (int32_t i = 0; i < kNumParams; ++i) {
        // With FewerValues, for example, values 0 to 9 come from the ramp and 10 to 47 keep 0.75.
        EXPECT_EQ(bench.engine->getParameter(i), i < c.fromFile ? values[i] : 0.75f) << i;
        // The live values and the current program's record must agree after the load, whether the
        // file was accepted or rejected.
        EXPECT_EQ(bench.engine->programs[4].values[i], bench.engine->getParameter(i)) << i;
    }
    EXPECT_EQ(std::memcmp(&bench.engine->programs[5], &otherRecord, sizeof otherRecord), 0);
    // Plain writes: the host hears of none of them, only of the display refresh.
    EXPECT_EQ(bench.host.automateCalls, host.automateCalls);
    // An accepted file causes exactly one refresh of the host's display, a rejected one none.
    EXPECT_EQ(bench.host.updateDisplayCalls, host.updateDisplayCalls + c.result);
}

// The label becomes the last part of the test's name, so labels must be unique and made of letters
// and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Files, ProgramReader, testing::ValuesIn(programCases()),
                         [](const testing::TestParamInfo<ProgramCase>& info) { return info.param.label; });

// ---- the bank reader ----

// A bank of `chunks` chunks under a header claiming `count` programs; chunk p
// is named "Bank p" (or a 28-byte name without terminator) and holds `values`
// values bankValue(p, i), with `values` in its count field.
float bankValue(int32_t p, size_t i) {
    // Each pair (p, i) gets its own value while i stays below 256: program 2, value 3 gives 0.25 +
    // 2/256 + 3/65536 = 0.2578582763671875. The divisors are powers of two, so the sums are exact
    // in a float and can be compared with ==.
    return 0.25f + static_cast<float>(p) / 256.0f + static_cast<float>(i) / 65536.0f;
}
std::string bankName(int32_t p, bool unterminated) {
    std::string name = "Bank " + std::to_string(p);
    // Fills the whole name field: "Bank 3" gets 22 '#' characters behind it and leaves no room for
    // a zero.
    if (unterminated) name.resize(28, '#');
    return name;
}
Bytes bank(const char* id, uint32_t count, int32_t chunks, size_t values, bool unterminated = false) {
    FileBuilder b;
    b.bankHeader(id, count);
    // The loop follows `chunks`, not `count`, so the header may promise more programs than the
    // data holds.
    for (int32_t p = 0; p < chunks; ++p) {
        std::vector<float> v;
        for (size_t i = 0; i < values; ++i) v.push_back(bankValue(p, i));
        b.chunk(id, static_cast<uint32_t>(values), bankName(p, unterminated), v);
    }
    return b.bytes;
}

struct BankCase {
    const char* label;
    Bytes file;
    int32_t result;
    int32_t stored;  // programs 0 .. stored-1 come from the file
    int32_t values;  // with values 0 .. values-1 each
    bool unterminated = false;
};

void PrintTo(const BankCase& c, std::ostream* os) { *os << c.label; }

std::vector<BankCase> bankCases() {
    // The opening code differs only in the case of one letter, so the comparison must be exact.
    Bytes wrongMagic = bank(kOwnId, kNumPrograms, kNumPrograms, 48);
    wrongMagic[0] = 'c';
    // Chunks are not always 248 bytes long: ten values make 56 + 40 = 96 bytes and sixty make 56 +
    // 240 = 296, so a reader stepping by 248 would lose its place at the second chunk. The other
    // edition's table may be longer or shorter than this one, hence the minimum. A header without
    // chunks is still a valid bank that stores nothing.
    return {
        {"WholeBank", bank(kOwnId, kNumPrograms, kNumPrograms, 48), 1, kNumPrograms, 48},
        {"OtherEditionsWholeBank", bank(kOtherId, kOtherPrograms, kOtherPrograms, 48), 1,
         std::min(kOtherPrograms, kNumPrograms), 48},
        {"FewerPrograms", bank(kOwnId, 3, 3, 48), 1, 3, 48},
        {"MoreProgramsThanTheTable", bank(kOwnId, 200, 200, 48), 1, kNumPrograms, 48},
        {"HugeCount", bank(kOwnId, 0xFFFFFFFFu, kNumPrograms + 2, 48), 1, kNumPrograms, 48},
        {"FewerValuesEach", bank(kOwnId, kNumPrograms, kNumPrograms, 10), 1, kNumPrograms, 10},
        {"MoreValuesEach", bank(kOwnId, kNumPrograms, kNumPrograms, 60), 1, kNumPrograms, 48},
        {"CountBeyondTheData", bank(kOwnId, kNumPrograms, 4, 48), 1, 4, 48},
        {"HeaderOnly", bank(kOwnId, kNumPrograms, 0, 48), 1, 0, 0},
        {"NamesWithoutTerminator", bank(kOwnId, 5, 5, 48, true), 1, 5, 48, true},
        {"WrongMagic", wrongMagic, 0, 0, 0},
        {"WrongIdPrefix", bank("KXDX", kNumPrograms, kNumPrograms, 48), 0, 0, 0},
        {"Empty", Bytes(), 0, 0, 0},
    };
}

class BankReader : public testing::TestWithParam<BankCase> {};

TEST_P(BankReader, StoresUpToTheTableAndTheDataThenSelectsProgramZero) {
    const BankCase& c = GetParam();
    FileBench bench;
    // Gives every program a known name and known values, so that programs and values the file does
    // not cover can be shown to be untouched.
    bench.fillPrograms();
    bench.engine->setProgram(5);
    const testsupport::ScriptedHost host = bench.host;

    ASSERT_EQ(bench.editor().fxbLoadBytesFromBuf(c.file.data(), c.file.size()), c.result);
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        const ProgramRecord& r = bench.engine->programs[p];
        const bool fromFile = p < c.stored;
        EXPECT_EQ(std::string(r.name),
                  fromFile ? bankName(p, c.unterminated).substr(0, 23) : "Program " + std::to_string(p))
            << p;
        // ASSERT stops at the first wrong value; EXPECT could print thousands of lines for a
        // single misplaced chunk.
        for (int32_t i = 0; i < kNumParams; ++i)
            ASSERT_EQ(r.values[i],
                      fromFile && i < c.values ? bankValue(p, static_cast<size_t>(i)) : FileBench::marker(p, i))
                << "program " << p << " value " << i;
    }
    // Program 0 is selected after every bank taken in; a rejected one leaves program 5.
    EXPECT_EQ(bench.engine->getProgram(), c.result == 1 ? 0 : 5);
    // The live values must match the selected record in both outcomes: program 0 as just loaded,
    // or program 5 as it was.
    const ProgramRecord& current = bench.engine->programs[bench.engine->getProgram()];
    for (int32_t i = 0; i < kNumParams; ++i) EXPECT_EQ(bench.engine->getParameter(i), current.values[i]) << i;
    EXPECT_EQ(bench.host.automateCalls, host.automateCalls);
    EXPECT_EQ(bench.host.updateDisplayCalls, host.updateDisplayCalls + c.result);
}

INSTANTIATE_TEST_SUITE_P(Files, BankReader, testing::ValuesIn(bankCases()),
                         [](const testing::TestParamInfo<BankCase>& info) { return info.param.label; });

TEST(BankReaderLimits, DataEndingInsideAChunkStoresWhatItHolds) {
    FileBench bench;
    bench.fillPrograms();
    // Three whole chunks, then a fourth cut two bytes into its eighth value.
    Bytes file = bank(kOwnId, 10, 4, 48);
    // The cut falls at 986 bytes: the fourth chunk starts at 156 + 3 * 248 = 900, its values at
    // 956, seven whole values reach 984, and two bytes of the eighth are left.
    file.resize(156 + 3 * 248 + 56 + 4 * 7 + 2);
    ASSERT_EQ(bench.editor().fxbLoadBytesFromBuf(file.data(), file.size()), 1);
    for (int32_t p = 0; p < 5; ++p) {
        const ProgramRecord& r = bench.engine->programs[p];
        // Program 3 gets its full name and seven values and keeps its old values from the eighth
        // on; program 4 has no data and stays as it was.
        const int32_t fromFile = p < 3 ? 48 : (p == 3 ? 7 : 0);
        EXPECT_EQ(std::string(r.name), p <= 3 ? bankName(p, false) : "Program " + std::to_string(p)) << p;
        for (int32_t i = 0; i < kNumParams; ++i)
            EXPECT_EQ(r.values[i], i < fromFile ? bankValue(p, static_cast<size_t>(i)) : FileBench::marker(p, i))
                << "program " << p << " value " << i;
    }
}

// ---- the commands, through scripted dialogs ----

struct CommandCase {
    const char* label;
    // A pointer to the member function lets one test body run all four commands.
    bool (VornEditor::*command)();
    bool save;
    const char* message;
    const char* title;
    const char* defaultName;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.label; }

const CommandCase kCommands[] = {
    {"fxpLoad", &VornEditor::fxpLoad, false, "Select and load a Cordane3 preset (.fxp file)", "Load Cordane3 preset",
     ""},
    {"fxpSave", &VornEditor::fxpSave, true, "Save a Cordane3 preset (.fxp file)", "Save Cordane3 preset", "user.fxp"},
    {"fxbLoad", &VornEditor::fxbLoad, false, "Select and load a Cordane3 bank (.fxb file)", "Load Cordane3 bank", ""},
    {"fxbSave", &VornEditor::fxbSave, true, "Save a Cordane3 bank (.fxb file)", "Save Cordane3 bank", "user.fxb"},
};

class FileCommand : public testing::TestWithParam<CommandCase> {};

TEST_P(FileCommand, AsksWithItsTextsAndACancelChangesNothing) {
    const CommandCase& c = GetParam();
    FileBench bench;
    bench.fillPrograms();
    bench.engine->setProgram(6);
    // Whole records are copied, so the check after the cancel covers the names as well as the
    // values.
    const std::vector<ProgramRecord> before(bench.engine->programs.get(), bench.engine->programs.get() + kNumPrograms);
    TempFolder folder;
    ScriptedNavigationDialogs dialogs;
    // Declared after `dialogs`, so it is destroyed first and does not outlive the script it was
    // given.
    ScopedNavigationDialogs installed(dialogs);
    dialogs.cancel();

    // The parentheses around the member access are needed, because a call binds tighter than `.*`.
    EXPECT_FALSE((bench.editor().*c.command)());
    // This has to be an ASSERT: the lines below read request 0, which must exist.
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].save, c.save);
    EXPECT_EQ(dialogs.requests[0].message, c.message);
    EXPECT_EQ(dialogs.requests[0].title, c.title);
    EXPECT_EQ(dialogs.requests[0].defaultName, c.defaultName);
    EXPECT_EQ(bench.engine->getProgram(), 6);
    for (int32_t p = 0; p < kNumPrograms; ++p)
        EXPECT_EQ(std::memcmp(&bench.engine->programs[p], &before[p], sizeof before[p]), 0) << p;

    // No dialog at all (script used up) is a cancel too.
    EXPECT_FALSE((bench.editor().*c.command)());
}

INSTANTIATE_TEST_SUITE_P(Files, FileCommand, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<CommandCase>& info) { return info.param.label; });

TEST(FileCommands, SaveWritesTheBufferAndLoadTakesItBack) {
    for (FileKind kind : {FileKind::Program, FileKind::Bank}) {
        SCOPED_TRACE(kind == FileKind::Program ? "program" : "bank");
        FileBench bench;
        bench.fillPrograms();
        bench.engine->setProgram(1);
        TempFolder folder;
        ScriptedNavigationDialogs dialogs;
        ScopedNavigationDialogs installed(dialogs);
        // A name with spaces, quotes and a leading dash reaches the file as it is.
        const std::string name = kind == FileKind::Program ? "-my \"odd\" 'sound'.fxp" : "-my \"odd\" 'bank'.fxb";
        dialogs.choose(folder.file(name));
        const bool program = kind == FileKind::Program;
        EXPECT_TRUE(program ? bench.editor().fxpSave() : bench.editor().fxbSave());
        // The writer runs a second time into a fresh buffer, and the file must hold exactly those
        // bytes.
        EXPECT_EQ(readBytes(folder.file(name)), saved(bench.editor(), kind));
        // The folder may hold nothing but the chosen name: no temporary file, and no second file
        // under an altered name.
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{name});

        const std::vector<ProgramRecord> before(bench.engine->programs.get(),
                                                bench.engine->programs.get() + kNumPrograms);
        for (int32_t p = 0; p < kNumPrograms; ++p) bench.engine->programs[p] = ProgramRecord{};
        // A program file loads into the current program, so program 1 is selected before the load.
        bench.engine->setProgram(1);
        dialogs.choose(folder.file(name));
        EXPECT_TRUE(program ? bench.editor().fxpLoad() : bench.editor().fxbLoad());
        // A program file restores program 1 only, since the other records stay wiped; a bank is
        // compared over the whole table.
        const int32_t from = program ? 1 : 0;
        const int32_t to = program ? 2 : kNumPrograms;
        for (int32_t p = from; p < to; ++p) {
            EXPECT_STREQ(bench.engine->programs[p].name, before[p].name) << p;
            EXPECT_EQ(std::memcmp(bench.engine->programs[p].values, before[p].values, sizeof before[p].values), 0) << p;
        }
    }
}

TEST(FileCommands, FilesThatCannotBeReadChangeNothing) {
    TempFolder folder;
    FileBench writer;
    const Bytes good = saved(writer.editor(), FileKind::Bank);
    // Both files are a valid bank padded with zeros, so size alone decides: one byte over the
    // limit is refused, while a file exactly at the limit loads and its padding is ignored.
    Bytes tooLarge = good;
    tooLarge.resize(programfile::kMaxFileSize + 1);
    Bytes largest = good;
    largest.resize(programfile::kMaxFileSize);
    writeBytes(folder.file("large.fxb"), tooLarge);
    writeBytes(folder.file("largest.fxb"), largest);
    // On POSIX a plain read-only open() of a folder succeeds, so refusing it takes more than a
    // look at the result of the open.
    ASSERT_EQ(mkdir(folder.file("folder.fxb").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(folder.file("fifo.fxb").c_str(), 0644), 0);

    const struct {
        const char* name;
        FileResult result;
    } cases[] = {
        {"missing.fxb", FileResult::CannotOpen}, {"folder.fxb", FileResult::CannotOpen},
        {"fifo.fxb", FileResult::CannotOpen},  // would block a read for ever
        {"large.fxb", FileResult::TooLarge},     {"largest.fxb", FileResult::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileBench bench;
        bench.fillPrograms();
        bench.engine->setProgram(3);
        // loadFile is called directly because it tells the reasons apart, which the command's bool
        // does not.
        EXPECT_EQ(bench.editor().loadFile(FileKind::Bank, folder.file(c.name).c_str()), c.result);
        const bool changed = c.result == FileResult::Done;
        EXPECT_EQ(bench.engine->getProgram(), changed ? 0 : 3);
        // Program 0's name shows whether the table was replaced: it is the writer's name after a
        // load and "Program 0" otherwise.
        EXPECT_EQ(std::string(bench.engine->programs[0].name), changed ? writer.engine->programs[0].name : "Program 0");

        // The command reports a chosen file as handled all the same.
        ScriptedNavigationDialogs dialogs;
        ScopedNavigationDialogs installed(dialogs);
        dialogs.choose(folder.file(c.name));
        EXPECT_TRUE(bench.editor().fxbLoad());
    }
}

TEST(FileCommands, SavingWhereNoFileCanBeMadeIsHarmless) {
    TempFolder folder;
    FileBench bench;
    // The folders on the way to this file do not exist, and saving must not create them.
    EXPECT_EQ(bench.editor().saveFile(FileKind::Program, folder.file("no/such/folder.fxp").c_str()),
              FileResult::CannotOpen);
    ASSERT_EQ(mkdir(folder.file("taken.fxb").c_str(), 0755), 0);
    EXPECT_EQ(bench.editor().saveFile(FileKind::Bank, folder.file("taken.fxb").c_str()), FileResult::CannotOpen);
    // Only the folder made by the test may remain: neither attempt leaves a partial file behind.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"taken.fxb"});
}

// A path of more than 511 bytes whose first 511 bytes name a file: opening
// the cut path would write or read that file.
std::string overlongPathOver(const TempFolder& folder, std::string* cut) {
    // Each "./" lengthens the path by two bytes without changing the file it names. The folder's
    // own path must be at most 500 bytes, or the resize below would cut into it.
    std::string prefix = folder.path() + "/";
    while (prefix.size() + std::string("victim.fxp").size() < kNavPathSize - 1) prefix += "./";
    prefix.resize(kNavPathSize - 1 - std::string("victim.fxp").size());
    // The loop ends with a prefix of 501 or 502 bytes, depending on the folder's length. Cutting
    // 502 to 501 leaves a final "."; turning it into "/" gives a double slash, which still names
    // the same folder.
    if (prefix.back() != '/') prefix.back() = '/';
    *cut = prefix + "victim.fxp";
    // Nine more bytes make 520 in all, and the first 511 are exactly the path of victim.fxp.
    return *cut + "/and/more";
}

TEST(FileCommands, APathThatDoesNotFitIsNeverOpenedCut) {
    TempFolder folder;
    std::string cut;
    const std::string overlong = overlongPathOver(folder, &cut);
    ASSERT_EQ(cut.size(), kNavPathSize - 1);
    ASSERT_GT(overlong.size(), kNavPathSize - 1);

    FileBench bench;
    ScriptedNavigationDialogs dialogs;
    ScopedNavigationDialogs installed(dialogs);
    dialogs.choose(overlong);
    // A path that does not fit makes the command return false like a cancel, whereas a chosen file
    // that cannot be read still returns true.
    EXPECT_FALSE(bench.editor().fxpSave());
    EXPECT_TRUE(namesIn(folder.path()).empty());

    // A file at the cut path is not read either.
    FileBench writer;
    char name[] = "Victim";
    writer.engine->setProgramName(name);
    // Written under its short path, this is the same file that the cut path reaches.
    writeBytes(folder.file("victim.fxp"), saved(writer.editor(), FileKind::Program));
    dialogs.choose(overlong);
    EXPECT_FALSE(bench.editor().fxpLoad());
    EXPECT_NE(bench.programName(), "Victim");

    // The path of exactly 511 bytes fits and is used.
    dialogs.choose(cut);
    // This also proves the checks above: the cut path really leads to victim.fxp, so the earlier
    // refusal came from the length alone.
    EXPECT_TRUE(bench.editor().fxpLoad());
    EXPECT_EQ(bench.programName(), "Victim");
}

}  // namespace

// The MIDI-learn file cordane.cfg in a private settings folder: read at
// construction, written at destruction.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "RoadTestSupport.h"

namespace {

using enginetest::makeEngine;
using roadtest::ScopedSettingsFolder;

// The tests run real engines against a private settings folder and compare the learn file's bytes
// with the map in memory, in both directions. Byte 0 of the file is the pitch-bend target and byte
// 1 + c the parameter of controller c, with 0xFF for none. The engine's lifetime sets the order of
// each test: the folder is prepared first, since construction reads the file, and the written file
// is examined only after the engine is destroyed. Expected maps are spelled out as numbers, so a
// change to the file layout or to the parameter order shows up here.
std::vector<int32_t> mapOf(const VornAudio& engine) { return {engine.ccMap, engine.ccMap + kNumControllers}; }

// The 129 bytes of the default map.
std::vector<uint8_t> defaultMapBytes() {
    // Controllers without an entry stay at 0xFF. The three loops below number the parameters in
    // one unbroken run: controllers 14..31 give 0..17, 85..95 give 18..28 and 102..120 give
    // 29..47.
    std::vector<uint8_t> bytes(129, 0xFF);
    bytes[0] = 1;
    bytes[1 + 0] = 2;
    bytes[1 + 7] = 9;
    bytes[1 + 71] = 2;
    bytes[1 + 74] = 1;
    for (int c = 14; c <= 31; ++c) bytes[static_cast<size_t>(1 + c)] = static_cast<uint8_t>(c - 14);
    for (int c = 85; c <= 95; ++c) bytes[static_cast<size_t>(1 + c)] = static_cast<uint8_t>(c - 67);
    for (int c = 102; c <= 120; ++c) bytes[static_cast<size_t>(1 + c)] = static_cast<uint8_t>(c - 73);
    return bytes;
}

struct FileCase {
    const char* name;
    std::vector<uint8_t> contents;
    // -1 when the file has no byte for it, 255 when the byte is 0xFF; both are written back as
    // 0xFF.
    int32_t pitchBendTarget;
    std::vector<int32_t> map;  // expected ccMap
    std::vector<uint8_t> writtenBack;  // the file after destruction
};

std::vector<int32_t> noMap() { return std::vector<int32_t>(kNumControllers, -1); }

std::vector<FileCase> fileCases() {
    std::vector<FileCase> cases;
    // Empty: the file opens, so no controller drives anything (the default is only for a missing file).
    cases.push_back({"Empty", {}, -1, noMap(), std::vector<uint8_t>(129, 0xFF)});
    // Ten bytes: the target and controllers 0..8 from the file, the rest none.
    {
        // Byte 0 makes 5 the target, bytes 1..8 give controllers 0..7 their own numbers, and the
        // last byte gives controller 8 the value 200.
        std::vector<uint8_t> ten = {5, 0, 1, 2, 3, 4, 5, 6, 7, 200};
        std::vector<int32_t> map = noMap();
        for (int c = 0; c < 8; ++c) map[static_cast<size_t>(c)] = c;
        map[8] = 200;  // read as it stands; values past 47 map to nothing when played
        // The file grows from 10 to 129 bytes when written back, padded with 0xFF for the
        // controllers it did not cover.
        std::vector<uint8_t> back(129, 0xFF);
        for (size_t i = 0; i < ten.size(); ++i) back[i] = ten[i];
        cases.push_back({"Short", ten, 5, map, back});
    }
    // All 0xFF: nothing maps, and writing it back gives the same bytes.
    cases.push_back({"AllFF", std::vector<uint8_t>(129, 0xFF), 255, std::vector<int32_t>(kNumControllers, 255),
                     std::vector<uint8_t>(129, 0xFF)});
    // A longer file: its first 129 bytes count.
    {
        std::vector<uint8_t> longer(300, 3);
        longer[0] = 10;
        // Exactly 129 bytes are expected afterwards, so the old tail of 171 bytes must be gone and
        // not merely ignored.
        std::vector<uint8_t> back(longer.begin(), longer.begin() + 129);
        cases.push_back({"Longer", longer, 10, std::vector<int32_t>(kNumControllers, 3), back});
    }
    return cases;
}

// googletest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class LearnFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(LearnFile, IsReadAtConstructionAndWrittenBackAtDestruction) {
    const FileCase& c = GetParam();
    ScopedSettingsFolder settings;
    settings.writeFile(c.contents);
    auto engine = makeEngine();
    EXPECT_EQ(engine->pitchBendTarget, c.pitchBendTarget);
    EXPECT_EQ(mapOf(*engine), c.map);
    // Destroying the engine is what writes the file, so this has to come before the read.
    engine.reset();
    EXPECT_EQ(settings.readFile(), c.writtenBack);
}

INSTANTIATE_TEST_SUITE_P(MidiLearnFile, LearnFile, ::testing::ValuesIn(fileCases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

TEST(MidiLearnFile, MissingFileGivesTheDefaultMapAndIsCreatedWithItsFolder) {
    ScopedSettingsFolder settings;
    auto engine = makeEngine();
    EXPECT_EQ(engine->pitchBendTarget, 1);
    EXPECT_EQ(engine->ccMap[74], kCutoff);
    // Starts as true so that the false below can only come from readFile().
    bool exists = true;
    settings.readFile(&exists);
    EXPECT_FALSE(exists);  // nothing is written before destruction
    engine.reset();
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat info {};
    ASSERT_EQ(stat(settings.folder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(settings.readFile(), defaultMapBytes());
}

TEST(MidiLearnFile, ALearnedMapSurvivesToTheNextEngine) {
    ScopedSettingsFolder settings;
    {
        // The inner scope destroys the first engine, and so writes the file, before the next
        // engine reads it.
        auto engine = makeEngine();
        engine->midiLearn(kDrive);
        roadtest::send(*engine, 0xB0, 1, 10);
        engine->midiLearn(kDryWet);
        roadtest::send(*engine, 0xB0, 74, 10);
        if constexpr (kIsEffect) {
            engine->midiLearn(kVolume);
            roadtest::send(*engine, 0xE0, 0, 64);
        }
    }
    auto next = makeEngine();
    EXPECT_EQ(next->ccMap[1], kDrive);
    EXPECT_EQ(next->ccMap[74], kDryWet);
    EXPECT_EQ(next->ccMap[0], kReso);
    // The instrument learned no pitch bend above, so its target is still the default.
    EXPECT_EQ(next->pitchBendTarget, kIsEffect ? kVolume : kCutoff);
}

TEST(MidiLearnFile, ALearnOutsideTheParametersIsStoredAsNone) {
    // 300 drives nothing; its low byte, 44, would be a parameter after a restart.
    ScopedSettingsFolder settings;
    {
        auto engine = makeEngine();
        engine->midiLearn(300);
        roadtest::send(*engine, 0xB0, 1, 10);
        EXPECT_EQ(engine->ccMap[1], 300);
        // Written directly, past any learn, to put a negative value through the same conversion;
        // its low byte alone would be 249.
        engine->pitchBendTarget = -7;
    }
    const std::vector<uint8_t> bytes = settings.readFile();
    ASSERT_EQ(bytes.size(), 129u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1 + 1], 0xFF);
    auto next = makeEngine();
    EXPECT_EQ(next->ccMap[1], 255);
    EXPECT_EQ(next->pitchBendTarget, 255);
}

TEST(MidiLearnFile, AFolderThatCannotBeWrittenLosesOnlyTheMap) {
    ScopedSettingsFolder settings;
    // The settings folder's place is taken by a plain file: no folder, no learn file.
    {
        std::FILE* blocker = std::fopen(settings.folder().c_str(), "wb");
        ASSERT_NE(blocker, nullptr);
        std::fclose(blocker);
    }
    {
        auto engine = makeEngine();
        EXPECT_EQ(engine->ccMap[74], kCutoff);
        engine->midiLearn(kDrive);
        roadtest::send(*engine, 0xB0, 1, 10);
        // Learning still works in memory: value 10 arrives as 10/128.
        EXPECT_EQ(engine->liveParams[kDrive], 10.0f / 128.0f);
    }
    struct stat info {};
    ASSERT_EQ(stat(settings.folder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 0);
}

TEST(MidiLearnFile, AFolderWhoseParentIsMissingIsNotCreated) {
    ScopedSettingsFolder settings;
    const std::string missing = settings.root() + "/not-there";
    // The settings folder would now lie inside a folder that does not exist; only a single missing
    // level may be created.
    setenv("XDG_CONFIG_HOME", missing.c_str(), 1);
    { auto engine = makeEngine(); }
    struct stat info {};
    EXPECT_NE(stat(missing.c_str(), &info), 0);
}

TEST(MidiLearnFile, ALearnFileThatIsAFolderCountsAsUnreadable) {
    ScopedSettingsFolder settings;
    mkdir(settings.folder().c_str(), 0755);
    mkdir(settings.file().c_str(), 0755);
    auto engine = makeEngine();
    // The default map is expected here, not the all-none map that an empty file gives.
    EXPECT_EQ(engine->pitchBendTarget, 1);
    EXPECT_EQ(engine->ccMap[74], kCutoff);
    engine.reset();  // writing fails silently
    struct stat info {};
    ASSERT_EQ(stat(settings.file().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

TEST(MidiLearnFile, WithoutASettingsFolderTheDefaultMapIsUsed) {
    ScopedSettingsFolder settings;
    const char* home = std::getenv("HOME");
    // Copied because the pointer from getenv may not outlive the unsetenv below.
    const std::string savedHome = home != nullptr ? home : "";
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    auto engine = makeEngine();
    // HOME is back before the path is queried, so the empty path below must have been settled
    // during construction.
    if (home != nullptr) setenv("HOME", savedHome.c_str(), 1);
    char path[kPluginPathSize];
    engine->getPluginPath(path);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(engine->pitchBendTarget, 1);
    EXPECT_EQ(engine->ccMap[7], kVolume);
    engine.reset();  // nothing to write to, nothing reported
}

}  // namespace

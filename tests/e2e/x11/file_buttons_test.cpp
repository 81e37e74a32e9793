// The file buttons of each built shared object's editor in a host's window
// under Xvfb, clicked with real pointer input (XTest through xdotool), with a
// stand-in zenity on PATH that answers the file chosen: bank save writes a
// bank that matches, byte for byte, every program's name and values as the
// host reads them through the plug-in's interface; bank load, after the file
// was changed, brings the change in.

// gtest and the host before Xlib (through the X11 fixture), whose macros clash with them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PluginHost.h"
#include "engine/Parameters.h"
#include "resources/EditorLayout.h"
#include "support/DialogStandIns.h"
#include "support/HostedEditorTest.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t be32(const Bytes& b, size_t at) {
    return (static_cast<uint32_t>(b.at(at)) << 24) | (static_cast<uint32_t>(b.at(at + 1)) << 16) |
           (static_cast<uint32_t>(b.at(at + 2)) << 8) | b.at(at + 3);
}
Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (24 - 8 * i));
}

class FileButtons : public xvfb::HostedEditorTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.ok());
        HostedEditorTest::SetUp();
    }
    bool click(int32_t tag) {
        const panel::PanelControl& c = panel::controlByTag(tag);
        return xdotool({"mousemove", "--window", child, std::to_string(c.x + c.w / 2), std::to_string(c.y + c.h / 2),
                        "click", "1"});
    }
    // The zenity the editor finds answers `path` from now on.
    void answer(const std::string& path) { dialogtest::standIn(folder.path(), "zenity", path + "\n", 0); }

    testsupport::TempFolder folder{"cordane-file-buttons"};
};

TEST_P(FileButtons, BankSaveWritesWhatTheHostReadsAndBankLoadBringsAChangeIn) {
    if (!opened || !xdotoolInstalled()) return;
    PluginHost& p = *plugin;
    const int32_t programs = p.effect()->numPrograms;
    const std::string bank = folder.file("my bank.fxb");
    answer(bank);
    // The editor's dialogs find the stand-in first; xdotool stays reachable.
    const char* path = std::getenv("PATH");
    const dialogtest::ScopedPath scoped(folder.file("bin") + ":" + (path != nullptr ? path : "/usr/bin:/bin"));

    // Program 2 edited by the host, so that the bank differs from the factory's.
    p.dispatch(effSetProgram, 0, 2);
    p.setParameter(kCutoff, 0.3125f);

    const size_t size = 156 + 248 * static_cast<size_t>(programs);
    ASSERT_TRUE(click(kTagSaveBank));
    ASSERT_TRUE(until([&] { return readBytes(bank).size() == size; }));
    EXPECT_EQ(dialogtest::argsOf(folder.path(), "zenity"),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite", "--filename=user.fxb",
                                        "--title=Save Cordane3 bank"}));

    // The host's own reading of every program, against the file's bytes.
    const Bytes file = readBytes(bank);
    ASSERT_EQ(be32(file, 24), static_cast<uint32_t>(programs));
    for (int32_t prog = 0; prog < programs; ++prog) {
        SCOPED_TRACE("program " + std::to_string(prog));
        const size_t chunk = 156 + 248 * static_cast<size_t>(prog);
        bool ok = false;
        const std::string name = p.programNameIndexed(prog, &ok);
        ASSERT_TRUE(ok);
        Bytes field(28, 0);
        std::memcpy(field.data(), name.data(), name.size());
        EXPECT_EQ(Bytes(file.begin() + static_cast<long>(chunk) + 28, file.begin() + static_cast<long>(chunk) + 56),
                  field);
        p.dispatch(effSetProgram, 0, prog);
        for (int32_t i = 0; i < kNumParams; ++i)
            ASSERT_EQ(be32(file, chunk + 56 + 4 * static_cast<size_t>(i)), std::bit_cast<uint32_t>(p.getParameter(i)))
                << "value " << i;
    }
    EXPECT_EQ(be32(file, 156 + 2 * 248 + 56 + 4 * kCutoff), std::bit_cast<uint32_t>(0.3125f));

    // The file changed outside: program 5 renamed, a value of program 7 changed.
    Bytes changed = file;
    const size_t five = 156 + 5 * 248;
    const std::string renamed = "Changed by hand";
    for (size_t i = 0; i < 28; ++i)
        changed.at(five + 28 + i) = i < renamed.size() ? static_cast<uint8_t>(renamed[i]) : 0;
    put32(changed, 156 + 7 * 248 + 56 + 4 * kReso, std::bit_cast<uint32_t>(0.625f));
    writeBytes(bank, changed);
    p.dispatch(effSetProgram, 0, 9);

    ASSERT_TRUE(click(kTagLoadBank));
    ASSERT_TRUE(until([&] { return p.programNameIndexed(5) == "Changed by hand"; }));
    EXPECT_EQ(p.dispatch(effGetProgram), 0);  // a loaded bank selects program 0
    p.dispatch(effSetProgram, 0, 7);
    EXPECT_EQ(p.getParameter(kReso), 0.625f);
    EXPECT_EQ(dialogtest::argsOf(folder.path(), "zenity"),
              (std::vector<std::string>{"--file-selection", "--title=Load Cordane3 bank"}));
}

INSTANTIATE_TEST_SUITE_P(Editions, FileButtons, testing::Values(CORDANE_INSTRUMENT_PLUGIN, CORDANE_EFFECT_PLUGIN),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.index == 0 ? "Instrument" : "Effect");
                         });

}  // namespace

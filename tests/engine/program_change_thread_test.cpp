// A program change asked on another thread than the one rendering: its values
// act at once, its start of the sound path (voices, state, echo gate) is made
// by the renderer at its next block, so that a reset never meets a render nor
// a suspend on the host's audio thread.

#include <gtest/gtest.h>

#include <thread>

#include "engine/RoadTestSupport.h"

namespace {

using roadtest::Block;

TEST(ProgramChangeOnAnotherThread, StartsTheSoundPathAtTheRenderersNextBlock) {
    roadtest::ScopedSettingsFolder settings;
    auto engine = enginetest::makeEngine();
    VornAudio& e = *engine;
    Block in(64), out(64);
    const auto renderOnAnotherThread = [&] {
        std::thread audio([&] { e.processReplacing(in.data(), out.data(), 64); });
        audio.join();
    };
    renderOnAnotherThread();
    e.echo.delayLine[0][123] = 0.5f;
    e.delayInputGate = 1.0f;

    e.setProgram(3);
    EXPECT_EQ(e.getProgram(), 3);
    EXPECT_EQ(e.getParameter(kCutoff), e.programs[3].values[kCutoff]);
    EXPECT_EQ(e.echo.delayLine[0][123], 0.5f);  // the sound path is the renderer's
    EXPECT_TRUE(e.programStartPending.load());

    renderOnAnotherThread();
    EXPECT_FALSE(e.programStartPending.load());
    EXPECT_EQ(e.echo.delayLine[0][123], 0.0f);

    // A suspend makes a start still pending; one asked for after it waits
    // for the next block, which may start on any thread.
    e.setProgram(4);
    e.echo.delayLine[0][123] = 0.5f;
    e.suspend();
    EXPECT_FALSE(e.programStartPending.load());
    EXPECT_EQ(e.echo.delayLine[0][123], 0.0f);
    e.echo.delayLine[0][123] = 0.5f;
    e.setProgram(5);
    EXPECT_TRUE(e.programStartPending.load());
    EXPECT_EQ(e.echo.delayLine[0][123], 0.5f);
    renderOnAnotherThread();
    EXPECT_EQ(e.echo.delayLine[0][123], 0.0f);

    // On the rendering thread itself the change is made at once.
    std::thread audio([&] {
        e.processReplacing(in.data(), out.data(), 64);
        e.echo.delayLine[0][123] = 0.5f;
        e.setProgram(6);
        EXPECT_FALSE(e.programStartPending.load());
        EXPECT_EQ(e.echo.delayLine[0][123], 0.0f);
    });
    audio.join();
}

}  // namespace

// The editor and the sound path side by side, as a host runs them: an audio
// thread renders blocks and hands over MIDI (notes, learned controllers,
// program changes); an automation thread writes parameters; the main thread
// opens the window, idles it, clicks and drags its controls, selects
// programs and learns controllers, and closes it again. Every sample stays
// finite; the thread-sanitizer build (preset tsan) runs this suite to show
// that no access the two sides share is a data race.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "editor/EditorTestSupport.h"
#include "support/MidiList.h"

namespace {

using editortest::EditorBench;

constexpr int32_t kBlock = 128;

struct Sides {
    EditorBench bench;
    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0};
    std::atomic<bool> nonFinite{false};

    // [audio thread]
    void audio() {
        AEffect* e = bench.engine->getAeffect();
        std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        for (long b = 0; !stop.load(); ++b) {
            testsupport::MidiList midi;
            midi.add(0x90, static_cast<uint8_t>(48 + b % 24), 100)
                .add(0x80, static_cast<uint8_t>(48 + (b + 12) % 24), 0);
            midi.add(0xB0, 74, static_cast<uint8_t>(b % 128)).add(0xB0, 7, 100);
            if (b % 40 == 39) midi.add(0xC0, static_cast<uint8_t>(b % 7), 0);
            e->dispatcher(e, effProcessEvents, 0, 0, midi.events(), 0.0f);
            for (int32_t i = 0; i < kBlock; ++i) {
                inL[static_cast<size_t>(i)] = 0.4f * std::sin(0.03f * static_cast<float>(b * kBlock + i));
                inR[static_cast<size_t>(i)] = -inL[static_cast<size_t>(i)];
            }
            e->processReplacing(e, in, out, kBlock);
            for (int32_t i = 0; i < kBlock; ++i)
                if (!std::isfinite(outL[static_cast<size_t>(i)]) || !std::isfinite(outR[static_cast<size_t>(i)]))
                    nonFinite.store(true);
            blocks.fetch_add(1);
        }
    }

    // [automation thread]
    void automation() {
        AEffect* e = bench.engine->getAeffect();
        float v = 0.0f;
        while (!stop.load()) {
            for (int32_t i = 1; i < 12; ++i) e->setParameter(e, i, v);
            v = v >= 1.0f ? 0.0f : v + 0.013f;
            std::this_thread::yield();
        }
    }
};

void click(CFrame* frame, CPoint at, long buttons = kLButton) {
    frame->injectMouse(kMouseDown, at, buttons);
    frame->injectMouse(kMouseUp, at, 0);
}

TEST(EditorAndAudio, TheWindowAndTheSoundPathRunSideBySide) {
    Sides sides;
    EditorBench& bench = sides.bench;
    std::thread audio([&] { sides.audio(); });
    std::thread automation([&] { sides.automation(); });
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(bench.open());
        for (int i = 0; i < 6; ++i) {
            bench.idle();
            CFrame* f = bench.frame();
            // A drag of the Cutoff knob, a step button, the random patch, the program rocker.
            f->injectMouse(kMouseDown, CPoint(142, 31), kLButton);
            f->injectMouse(kMouseMoved, CPoint(150, 20 + i), kLButton);
            f->injectMouse(kMouseUp, CPoint(150, 20 + i), 0);
            click(f, CPoint(62 + 16 * i, 279));
            if (i == 2) click(f, CPoint(440, 325));
            if (i == 4) click(f, CPoint(56, round % 2 == 0 ? 323 : 333));
        }
        bench.dispatch(effSetProgram, 0, round % 5);
        bench.engine->midiLearn(kReso);
        bench.idle();
        bench.close();
    }
    while (sides.blocks.load() < 50) std::this_thread::yield();
    sides.stop.store(true);
    audio.join();
    automation.join();
    EXPECT_FALSE(sides.nonFinite.load());
}

}  // namespace

/*
 * Measures what one effEditIdle costs an open editor, in CPU and wall time. The plug-in is loaded
 * and its editor opened inside a host window, then two phases of paced idle calls run on that same
 * editor, first with audio rendered between the calls and then without. Each phase discards its
 * first calls and reports medians of the rest; a setup step that fails returns early with the
 * error set.
 */
#include "EditorIdle.h"

#include <time.h>

#include <vector>

#include "HostWindow.h"
#include "SpeedHost.h"

namespace speed {

namespace {

constexpr double kIdlePeriod = 0.05;  // 20 Hz
constexpr int32_t kSettleIdles = 10;  // first drawing and the window's exposure

// Returns at once when the deadline has passed. A remainder of 0.05 s becomes 0 seconds and about
// 50,000,000 ns.
void sleepUntil(double wall) {
    const double left = wall - wallSeconds();
    if (left <= 0.0) return;
    timespec t{};
    t.tv_sec = static_cast<time_t>(left);
    t.tv_nsec = static_cast<long>((left - static_cast<double>(t.tv_sec)) * 1e9);
    nanosleep(&t, nullptr);
}

}  // namespace

IdleCost measureEditorIdle(const std::string& path, bool instrument, int32_t idles) {
    IdleCost cost;
    auto host = PluginHost::load(path, &cost.error);
    if (!host) return cost;
    host->open(kRate, kBlock);
    ERect* rect = nullptr;
    // The flag is tested first, so the rectangle is requested only from a plug-in that declares an
    // editor.
    if ((host->effect()->flags & effFlagsHasEditor) == 0 || host->dispatch(effEditGetRect, 0, 0, &rect) == 0 ||
        rect == nullptr) {
        cost.error = "the plug-in has no editor";
        return cost;
    }
    HostWindow parent("cordane-speed editor");
    if (!parent.create(rect->right - rect->left, rect->bottom - rect->top)) {
        cost.error = "no X display (set DISPLAY, or run under xvfb-run)";
        return cost;
    }
    if (host->dispatch(effEditOpen, 0, 0, parent.parent()) == 0) {
        cost.error = "the editor did not open";
        return cost;
    }

    const Noise noise(kIdlePeriod * 2.0);
    std::vector<float> silence(kBlock, 0.0f), outLeft(kBlock), outRight(kBlock);
    float* outputs[2] = {outLeft.data(), outRight.data()};
    // 0.05 s at 44100 Hz is 2205 frames; the last block is cut to what remains.
    const auto periodFrames = static_cast<int32_t>(kIdlePeriod * kRate);
    auto play = [&] {
        for (int32_t at = 0; at < periodFrames; at += kBlock) {
            const int32_t n = std::min(kBlock, periodFrames - at);
            float* inputs[2] = {silence.data(), silence.data()};
            if (!instrument) {
                inputs[0] = const_cast<float*>(noise.left(at));
                inputs[1] = const_cast<float*>(noise.right(at));
            }
            host->processBlock(inputs, outputs, n);
        }
    };

    // One phase: `idles` calls 50 ms apart; `playing` renders between them.
    auto phase = [&](bool playing, double* cpuMedian, double* wallMedian) {
        std::vector<double> cpu, wall;
        double next = wallSeconds();
        for (int32_t i = 0; i < kSettleIdles + idles; ++i) {
            // Deadlines step from the phase's start, so rendering and event handling use up part
            // of the 50 ms instead of lengthening it.
            next += kIdlePeriod;
            if (playing) play();
            parent.pump();
            sleepUntil(next);
            const double w0 = wallSeconds();
            const double c0 = threadCpuSeconds();
            host->dispatch(effEditIdle);
            const double c1 = threadCpuSeconds();
            const double w1 = wallSeconds();
            // With 20 idles asked for, 30 calls are made and the last 20 are kept.
            if (i < kSettleIdles) continue;
            cpu.push_back(c1 - c0);
            wall.push_back(w1 - w0);
        }
        *cpuMedian = median(cpu);
        *wallMedian = median(wall);
    };

    if (instrument) host->sendMidi({{0x90, 48, 100}, {0x90, 55, 100}, {0x90, 60, 100}, {0x90, 64, 100}});
    phase(true, &cost.playingCpu, &cost.playingWall);
    if (instrument) host->sendMidi({{0x80, 48, 0}, {0x80, 55, 0}, {0x80, 60, 0}, {0x80, 64, 0}});
    phase(false, &cost.quietCpu, &cost.quietWall);
    // The editor closes while its parent window still exists; the window is destroyed on return,
    // before the host declared ahead of it.
    host->dispatch(effEditClose);
    return cost;
}

}  // namespace speed

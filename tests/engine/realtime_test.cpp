// The audio thread allocates nothing: every processing entry, MIDI event and
// program change made while audio runs is counted against the global
// allocator of this test program.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "EngineTestSupport.h"
#include "support/MidiList.h"

namespace {

// Counting is switched on only around the measured stretch, so allocations made by the setup and
// the test framework do not add to the total.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

void* countedAllocation(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for a size of 0, while operator new must return a usable pointer or
    // throw, so an empty request asks for one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

// These replace the global operators for the whole test program. Memory now comes from malloc, so
// each delete form, sized or not, has to end in free.
void* operator new(std::size_t size) { return countedAllocation(size); }
void* operator new[](std::size_t size) { return countedAllocation(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using enginetest::makeEngine;
using enginetest::ScopedHost;

TEST(RealTime, ProcessingEventsAndProgramChangesAllocateNothing) {
    ScopedHost scoped;
    scoped.host.setTempo(128.0, 3.0, true);
    auto engine = makeEngine();
    // Heavy settings: both filters on delay-line designs, distortion, echo,
    // every modulation source routed.
    const float settings[][2] = {
        {kFilterType, 0.49f}, {kFilterType2, 0.58f}, {kRouting, 0.04f},   {kDistType, 0.02f},
        {kDelaySend, 0.8f},   {kDelayType, 0.08f},   {kLfo1Dest, 0.02f},  {kLfo2Dest, 0.10f},
        {kStepDest, 0.13f},   {kEnvDest, 0.04f},     {kLfo1Shape, 0.08f}, {kStepShape, 0.17f},
    };
    // The index travels as a float beside its value; small whole numbers are exact in a float, so
    // the cast back loses nothing.
    for (const auto& s : settings) engine->setParameter(static_cast<int32_t>(s[0]), s[1]);

    testsupport::MidiList midi;
    midi.add(0x90, 60, 100).add(0x90, 64, 90).add(0xB0, 74, 40).add(0xE0, 0, 100).add(0xC0, 3, 0);
    // Controller 200 lies above the MIDI data limit of 127, so the list includes malformed input
    // too.
    midi.add(0x80, 60, 0).add(0xB0, 127, 0).add(0xB0, 200, 5).add(0x90, 67, 127);
    VstEvents* events = midi.events();  // built before the count starts

    std::vector<float> inL(4096, 0.3f), inR(4096, -0.2f), outL(4096), outR(4096);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    engine->midiLearn(kDrive);

    allocations = 0;
    counting = true;
    for (int block = 0; block < 200; ++block) {
        if (block % 50 == 0) engine->processEvents(events);
        // Every seventh block uses the full 4096 samples and the others 1 to 700, for example 38
        // for block 1, so the size keeps changing but never exceeds the buffers.
        const int32_t size = (block % 7 == 0) ? 4096 : 1 + (block * 37) % 700;
        engine->setParameter(kCutoff, static_cast<float>(block % 10) / 10.0f);
        if (block % 2 == 0)
            engine->processReplacing(inputs, outputs, size);
        else
            engine->process(inputs, outputs, size);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);

    // The counter itself sees an allocation.
    counting = true;
    // Without this a zero above could also mean that the replaced operators were never reached.
    delete new int(1);
    counting = false;
    EXPECT_EQ(allocations.load(), 1);
}

}  // namespace

// libFuzzer target of the MIDI-learn file reader: any bytes as the file
// "cordane.cfg" in the settings folder; the map read from it then drives every
// controller and a pitch bend, a block is rendered, and what the engine writes
// back reads in as the same map.

#include <cstdio>
#include <vector>

#include "EngineFuzz.h"

namespace {

// A map entry as the file stores it (-1, none, is the byte 0xFF).
int32_t stored(int32_t value) { return value >= 0 && value <= 255 ? value : 255; }

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) enginefuzz::fail();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) enginefuzz::fail();
    std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::Bench& bench = enginefuzz::Bench::get();
    bench.restore();
    VornAudio& engine = bench.engine();
    writeFile(bench.learnFile(), data, size);
    engine.loadMidiLearnFile();
    bench.check();

    // Every controller, and a pitch bend, through the map just read.
    std::vector<VstMidiEvent> events(kNumControllers + 1);
    std::vector<VstEvent*> pointers;
    for (int32_t c = 0; c <= kNumControllers; ++c) {
        VstMidiEvent& e = events[static_cast<size_t>(c)];
        e.type = kVstMidiType;
        e.byteSize = sizeof(VstMidiEvent);
        const bool bend = c == kNumControllers;
        e.midiData[0] = static_cast<char>(bend ? 0xE0 : 0xB0);
        e.midiData[1] = static_cast<char>(bend ? 0 : c);
        e.midiData[2] = static_cast<char>(size > 0 ? data[static_cast<size_t>(c) % size] & 0x7F : 64);
        pointers.push_back(reinterpret_cast<VstEvent*>(&e));
    }
    std::vector<char> list(sizeof(VstEvents) + pointers.size() * sizeof(VstEvent*));
    auto* header = reinterpret_cast<VstEvents*>(list.data());
    header->numEvents = static_cast<int32_t>(pointers.size());
    // The list's array is declared with two entries and runs on past them.
    VstEvent** slots = header->events;
    for (size_t i = 0; i < pointers.size(); ++i) slots[i] = pointers[i];
    engine.processEvents(header);
    bench.check();
    bench.render(64);

    // What the engine writes back is the map it read.
    int32_t map[kNumControllers];
    for (int32_t c = 0; c < kNumControllers; ++c) map[c] = engine.ccMap[c];
    const int32_t bendTarget = engine.pitchBendTarget;
    engine.saveMidiLearnFile();
    engine.loadMidiLearnFile();
    if (stored(engine.pitchBendTarget) != stored(bendTarget)) enginefuzz::fail();
    for (int32_t c = 0; c < kNumControllers; ++c)
        if (stored(engine.ccMap[c]) != stored(map[c])) enginefuzz::fail();
    return 0;
}

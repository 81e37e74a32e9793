// libFuzzer target of the VST event lists a host hands to effProcessEvents:
// the bytes are read as a list of records, each an event (MIDI or another
// type, any byte size, offset and flags, any data bytes) or a null entry, or
// between lists a MIDI-learn request as the editor makes it or a rendered
// block. Every list goes through the plug-in's dispatcher as a host sends it.

#include <cstring>
#include <vector>

#include "EngineFuzz.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int32_t word() {
        uint32_t w = 0;
        for (int32_t i = 0; i < 4; ++i) w = (w << 8) | byte();
        return static_cast<int32_t>(w);
    }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

constexpr size_t kMaxEvents = 512;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enginefuzz::Bench& bench = enginefuzz::Bench::get();
    bench.restore();
    VornAudio& engine = bench.engine();
    AEffect* effect = engine.getAeffect();
    Reader in(data, size);

    std::vector<VstMidiEvent> events;
    std::vector<VstEvent*> pointers;
    const auto send = [&] {
        std::vector<char> list(sizeof(VstEvents) + pointers.size() * sizeof(VstEvent*));
        auto* header = reinterpret_cast<VstEvents*>(list.data());
        header->numEvents = static_cast<int32_t>(pointers.size());
        // The list's array is declared with two entries and runs on past them.
        VstEvent** slots = header->events;
        for (size_t i = 0; i < pointers.size(); ++i) slots[i] = pointers[i];
        effect->dispatcher(effect, effProcessEvents, 0, 0, header, 0.0f);
        pointers.clear();
        events.clear();
        bench.check();
    };
    events.reserve(kMaxEvents);
    while (in.more()) {
        const uint8_t kind = in.byte();
        if (kind == 0xFF) {
            // The editor learns a parameter that has a control (0..46).
            send();
            engine.midiLearn(in.byte() % 47);
        } else if (kind == 0xFE) {
            send();
            bench.render(1 + in.byte() * 4);
        } else if (kind % 8 == 0) {
            pointers.push_back(nullptr);
        } else if (events.size() < kMaxEvents) {
            VstMidiEvent e{};
            switch ((kind >> 3) & 3) {
                case 1:
                    e.type = kVstSysExType;
                    break;
                case 2:
                    e.type = in.word();
                    break;
                default:
                    e.type = kVstMidiType;
                    break;
            }
            e.byteSize = (kind & 0x40) != 0 ? in.word() : static_cast<int32_t>(sizeof(VstMidiEvent));
            e.deltaFrames = static_cast<int16_t>((in.byte() << 8) | in.byte());
            e.flags = (kind & 0x80) != 0 ? in.word() : 0;
            for (char& b : e.midiData) b = static_cast<char>(in.byte());
            events.push_back(e);
            pointers.push_back(reinterpret_cast<VstEvent*>(&events.back()));
        }
        if (pointers.size() >= kMaxEvents) send();
    }
    send();
    bench.render(64);
    return 0;
}

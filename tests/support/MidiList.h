#pragma once
// An event list of MIDI messages as a host passes it to effProcessEvents, for
// tests and benchmarks. It lives as long as the object; events() builds the
// list (it allocates: call it before a section that must not).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/vst/VstAbi.h"

namespace testsupport {

class MidiList {
public:
    MidiList& add(uint8_t status, uint8_t data1, uint8_t data2) {
        VstMidiEvent e{};
        e.type = kVstMidiType;
        e.byteSize = sizeof(VstMidiEvent);
        e.midiData[0] = static_cast<char>(status);
        e.midiData[1] = static_cast<char>(data1);
        e.midiData[2] = static_cast<char>(data2);
        events_.push_back(e);
        return *this;
    }
    // A non-MIDI event, a null entry: a plug-in skips both.
    MidiList& addSysEx() {
        VstMidiEvent e{};
        e.type = kVstSysExType;
        e.midiData[0] = static_cast<char>(0xB0);
        e.midiData[1] = 74;
        e.midiData[2] = 0;
        events_.push_back(e);
        return *this;
    }
    MidiList& addNull() {
        nullAt_.push_back(events_.size());
        return *this;
    }
    VstEvents* events() {
        const size_t count = events_.size() + nullAt_.size();
        storage_.assign(sizeof(VstEvents) + count * sizeof(VstEvent*), 0);
        auto* list = reinterpret_cast<VstEvents*>(storage_.data());
        list->numEvents = static_cast<int32_t>(count);
        VstEvent** slots = list->events;
        size_t e = 0, n = 0;
        for (size_t slot = 0; slot < count; ++slot) {
            if (n < nullAt_.size() && nullAt_[n] == e) {
                slots[slot] = nullptr;
                ++n;
            } else {
                slots[slot] = reinterpret_cast<VstEvent*>(&events_[e++]);
            }
        }
        return list;
    }
    // Sends the list to anything with processEvents (an engine); its answer.
    template <class Plugin>
    int32_t sendTo(Plugin& plugin) {
        return plugin.processEvents(events());
    }

private:
    std::vector<VstMidiEvent> events_;
    std::vector<size_t> nullAt_;
    std::vector<char> storage_;
};

// Sends one message.
template <class Plugin>
int32_t send(Plugin& plugin, uint8_t status, uint8_t data1, uint8_t data2) {
    return MidiList().add(status, data1, data2).sendTo(plugin);
}

}  // namespace testsupport

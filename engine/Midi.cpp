// MIDI input: VST MIDI events act, in list order, before the next rendered
// block (sample offsets and channels are not used). Controllers drive
// parameters through ccMap; a pending learn takes the next controller (and in
// the effect edition the next pitch bend). The instrument plays notes and
// bends the oscillator bank; the effect's pitch bend drives pitchBendTarget.

#include <cmath>
#include <cstdint>

#include "engine/VornAudio.h"
#include "engine/dsp/FastMath.h"

namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kController = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPitchBend = 0xE0;
constexpr uint8_t kAllNotesOffController = 127;

bool isParameter(int32_t index) { return index >= 0 && index < kNumParams; }

// A tempo-synced LFO (any LFOSyncList entry but "none") starts its cycle again;
// its held shape value and host position stay. (Only the instrument's note
// handling calls it.)
[[maybe_unused]] void restartIfSynced(dsp::LfoState& lfo, float syncValue) {
    if (dsp::listIndex(syncValue, kListFactor5) > 0) {
        lfo.beatPos = 0.0f;
        lfo.prevPhase = 0.0f;
        lfo.phase = 0.0f;
    }
}

}  // namespace

// [audio thread] Always returns 1. Data bytes are read as unsigned 0..255;
// note and controller numbers of 128 or more are ignored.
int32_t VornAudio::processEvents(VstEvents* events) {
    if (events == nullptr) return 1;
    takeRenderer();  // a program start pending comes before the notes sent after it
    VstEvent* const* list = events->events;
    for (int32_t e = 0; e < events->numEvents; ++e) {
        const VstEvent* event = list[e];
        if (event == nullptr || event->type != kVstMidiType) continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
        const auto status = static_cast<uint8_t>(midi->midiData[0]);
        const auto data1 = static_cast<uint8_t>(midi->midiData[1]);
        const auto data2 = static_cast<uint8_t>(midi->midiData[2]);
        const uint8_t kind = status & 0xF0;
        const bool inRange = data1 < kNumControllers;

        // A pending learn is completed or dropped by every MIDI event.
        if (midiLearnParam != -1) {
            if (kind == kController && inRange) ccMap[data1] = midiLearnParam;
            if constexpr (kIsEffect) {
                if (kind == kPitchBend) pitchBendTarget = midiLearnParam;
            }
            midiLearnParam = -1;
        }

        switch (kind) {
            case kController:
                if (!inRange) break;
                if (isParameter(ccMap[data1])) setParameter(ccMap[data1], static_cast<float>(data2) / 128.0f);
                if constexpr (kIsInstrument) {
                    if (data1 == kAllNotesOffController) clearVoices();
                }
                break;
            case kProgramChange:
                setProgram(data1 < 128 ? data1 : 0);
                updateDisplay();
                break;
            case kPitchBend:
                if constexpr (kIsInstrument) {
                    const int32_t x = static_cast<int32_t>(data2) - 64;
                    const float b = x <= 0 ? static_cast<float>(x) / 64.0f : static_cast<float>(x) * 0.0158730149f;
                    pitchBendFactor = std::exp(0.118f * b);
                } else {
                    if (isParameter(pitchBendTarget)) setParameter(pitchBendTarget, static_cast<float>(data2) / 128.0f);
                }
                break;
            case kNoteOn:
            case kNoteOff:
                if constexpr (kIsInstrument) {
                    if (!inRange) break;
                    if (kind == kNoteOn && data2 > 0) {
                        asleep = false;
                        delayInputGate = 1.0f;
                        oscillators.noteLevel[data1] = static_cast<float>(data2) / 2048.0f;
                        lastVelocity = static_cast<float>(data2) / 128.0f;
                        // Synced sources restart with the note.
                        stepSeq.beatPos = 0.0f;
                        restartIfSynced(lfo1, soundParam(kLfo1Sync));
                        restartIfSynced(lfo2, soundParam(kLfo2Sync));
                    } else {
                        lastVelocity = 0.0f;
                        oscillators.noteLevel[data1] = 0.0f;
                        asleep = false;
                    }
                }
                break;
            default:
                break;
        }
    }
    return 1;
}

// [main thread] The next MIDI event completes or drops the learn.
void VornAudio::midiLearn(int32_t parameter) { midiLearnParam = parameter; }

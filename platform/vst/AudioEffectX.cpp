#include "platform/vst/AudioEffectX.h"

#include <limits>

void AudioEffectX::resume() {
    char receiveMidi[] = "receiveVstMidiEvent";
    if ((cEffect.flags & effFlagsIsSynth) != 0 || canDo(receiveMidi) == 1) wantEvents();
}

VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter) {
    return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

bool AudioEffectX::updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }

bool AudioEffectX::beginEdit(int32_t index) { return callHost(audioMasterBeginEdit, index) != 0; }

bool AudioEffectX::endEdit(int32_t index) { return callHost(audioMasterEndEdit, index) != 0; }

void AudioEffectX::wantEvents(int32_t filter) { callHost(audioMasterWantMidi, 0, filter); }

int32_t AudioEffectX::canHostDo(char* text) { return static_cast<int32_t>(callHost(audioMasterCanDo, 0, 0, text)); }

bool AudioEffectX::sizeWindow(int32_t width, int32_t height) {
    return callHost(audioMasterSizeWindow, width, height) != 0;
}

double AudioEffectX::updateSampleRate() {
    const intptr_t rate = callHost(audioMasterGetSampleRate);
    return rate > 0 ? static_cast<double>(rate) : static_cast<double>(sampleRate);
}

int32_t AudioEffectX::updateBlockSize() {
    const intptr_t size = callHost(audioMasterGetBlockSize);
    return size > 0 && size <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(size) : blockSize;
}

int32_t AudioEffectX::getOutputLatency() {
    const intptr_t latency = callHost(audioMasterGetOutputLatency);
    return latency >= 0 && latency <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(latency) : 0;
}

intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
        case effProcessEvents:
            return ptr != nullptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
        case effCanBeAutomated:
            return canParameterBeAutomated(index) ? 1 : 0;
        case effGetProgramNameIndexed: {
            if (text == nullptr) return 0;
            const bool inRange =
                value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
            return getProgramNameIndexed(inRange ? static_cast<int32_t>(value) : -1, index, text) ? 1 : 0;
        }
        case effGetPlugCategory:
            return getPlugCategory();
        case effGetEffectName:
            return text != nullptr && getEffectName(text) ? 1 : 0;
        case effGetVendorString:
            return text != nullptr && getVendorString(text) ? 1 : 0;
        case effGetProductString:
            return text != nullptr && getProductString(text) ? 1 : 0;
        case effGetVendorVersion:
            return getVendorVersion();
        case effCanDo:
            return text != nullptr ? canDo(text) : 0;
        case effGetVstVersion:
            return getVstVersion();
        case effSetBypass:
            return setBypass(value != 0) ? 1 : 0;
        case effSetEditKnobMode:
            if (editor != nullptr)
                return editor->setKnobMode(value >= 0 && value <= 2 ? static_cast<int32_t>(value) : 0) ? 1 : 0;
            return 0;
        case effGetTailSize:
            return getGetTailSize();
        case effVendorSpecific:
            return vendorSpecific(index, value, ptr, opt);
        default:
            return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

// The MIDI-learn map file "cordane.cfg" in the settings folder (pluginPath):
// 129 bytes: pitchBendTarget, then the ccMap entry of each controller 0..127,
// one byte each (0xFF for none). Read once at
// construction and written once at destruction, on the main thread only.

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>

#include "engine/VornAudio.h"

namespace {

constexpr char kLearnFileName[] = "cordane.cfg";
constexpr size_t kLearnFileSize = 1 + kNumControllers;

// Full path of the file in `folder`; false when there is no folder or the path does not fit.
bool learnFilePath(const char* folder, char* path, size_t size) {
    if (folder[0] == 0) return false;
    const int written = std::snprintf(path, size, "%s%s", folder, kLearnFileName);
    return written > 0 && static_cast<size_t>(written) < size;
}

// The byte stored for a map value. Bytes read from a file (0..255) go back
// unchanged; any other value drives nothing and is stored as 0xFF ("none"),
// so a value such as 300 is never written as its low byte 44, a parameter.
uint8_t storedByte(int32_t value) { return value >= 0 && value <= 0xFF ? static_cast<uint8_t>(value) : 0xFFu; }

}  // namespace

// [main thread] The map used when no file can be read.
void VornAudio::setDefaultMidiMap() {
    pitchBendTarget = kCutoff;
    for (int32_t& entry : ccMap) entry = -1;
    ccMap[0] = kReso;
    ccMap[7] = kVolume;
    ccMap[71] = kReso;
    ccMap[74] = kCutoff;
    for (int32_t c = 14; c <= 31; ++c) ccMap[c] = c - 14;  // Filtertype .. LFO2sync
    for (int32_t c = 85; c <= 95; ++c) ccMap[c] = c - 85 + 18;  // LFO2shape .. StepShape
    for (int32_t c = 102; c <= 120; ++c) ccMap[c] = c - 102 + 29;  // StepSend .. the reset trigger
}

// [main thread] A file that opens gives its bytes (an empty or short file
// leaves the missing entries at -1); one that cannot be opened or read gives
// the default map.
void VornAudio::loadMidiLearnFile() {
    char path[kPluginPathSize + sizeof kLearnFileName];
    std::FILE* file = learnFilePath(pluginPath, path, sizeof path) ? std::fopen(path, "rb") : nullptr;
    if (file == nullptr) {
        setDefaultMidiMap();
        return;
    }
    uint8_t bytes[kLearnFileSize];
    const size_t count = std::fread(bytes, 1, sizeof bytes, file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        setDefaultMidiMap();
        return;
    }
    pitchBendTarget = count > 0 ? bytes[0] : -1;
    for (int32_t c = 0; c < kNumControllers; ++c) ccMap[c] = static_cast<size_t>(c) + 1 < count ? bytes[c + 1] : -1;
}

// [main thread] Creates the settings folder (one level) when it is missing and
// writes the map; a folder or file that cannot be written loses only the map.
void VornAudio::saveMidiLearnFile() const {
    char path[kPluginPathSize + sizeof kLearnFileName];
    if (!learnFilePath(pluginPath, path, sizeof path)) return;
    ::mkdir(pluginPath, 0755);  // fails harmlessly when it exists or its parent does not
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return;
    uint8_t bytes[kLearnFileSize];
    bytes[0] = storedByte(pitchBendTarget);
    for (int32_t c = 0; c < kNumControllers; ++c) bytes[c + 1] = storedByte(ccMap[c]);
    std::fwrite(bytes, 1, sizeof bytes, file);
    std::fclose(file);
}

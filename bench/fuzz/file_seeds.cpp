// Writes the seed corpora of the fuzz targets that read saved data, with the
// product's own save routines, into the folder given: in files/ a few program
// files and the whole bank of a fresh engine of this edition (the editor's),
// in au_state/ the class-info states of a unit of this edition as its
// property gives them, fresh and after a host has changed a parameter and
// the preset name (two shape bytes of 0, then the "data" blob).
//   cordane_fuzz_seeds_<edition> FOLDER

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AuBench.h"
#include "FuzzBench.h"

namespace {

constexpr const char* kEditionName = kIsInstrument ? "instrument" : "effect";

bool write(const std::string& path, const void* bytes, size_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

bool write(const std::string& path, const programfile::FileBuffer& buffer, int32_t size) {
    return write(path, buffer.data(), static_cast<size_t>(size));
}

// The unit's class-info state as a fuzz input: the shape bytes of a state as
// the unit writes it, then its blob.
bool writeState(const std::string& path, const aufuzz::Unit& unit) {
    CFPropertyListRef state = unit.save();
    std::vector<UInt8> input = aufuzz::blobOf(state);
    CFRelease(state);
    if (input.empty()) return false;
    input.insert(input.begin(), {0, 0});
    return write(path, input.data(), input.size());
}

// The program and bank files, as the editor saves them.
bool writeFiles(const std::string& folder) {
    VornAudio engine(&fuzzbench::host, makeVornEditor);
    VornEditor& editor = *static_cast<VornEditor*>(engine.getEditor());
    auto buffer = std::make_unique<programfile::FileBuffer>();
    int32_t size = 0;
    bool ok = true;
    for (int32_t program : {0, 1, kNumPrograms - 1}) {
        engine.setProgram(program);
        buffer->fill(0);
        editor.fxpSaveBytesToBuf(*buffer, &size);
        ok = write(folder + "/" + kEditionName + "-program-" + std::to_string(program) + ".fxp", *buffer, size) && ok;
    }
    buffer->fill(0);
    editor.fxbSaveBytesToBuf(*buffer, &size);
    return write(folder + "/" + kEditionName + "-bank.fxb", *buffer, size) && ok;
}

// The unit's states, as its class-info property gives them.
bool writeStates(const std::string& folder) {
    aufuzz::Unit unit;
    bool ok = writeState(folder + "/" + kEditionName + "-fresh", unit);
    const AUPreset verse{-1, CFSTR("Verse")};
    ok = AudioUnitSetParameter(unit.unit(), 5, kAudioUnitScope_Global, 0, 0.75f, 0) == noErr && ok;
    ok = AudioUnitSetProperty(unit.unit(), kAudioUnitProperty_PresentPreset, kAudioUnitScope_Global, 0, &verse,
                              sizeof verse) == noErr &&
         ok;
    return writeState(folder + "/" + kEditionName + "-changed", unit) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string files = folder + "/files";
    const std::string states = folder + "/au_state";
    ::mkdir(files.c_str(), 0755);
    ::mkdir(states.c_str(), 0755);
    const bool wroteFiles = writeFiles(files);
    const bool ok = writeStates(states) && wroteFiles;
    if (!ok) std::fprintf(stderr, "%s: cannot write the seeds into %s\n", argv[0], folder.c_str());
    return ok ? 0 : 1;
}

// Writes the seed corpus of the file-reader fuzz targets with the editor's own
// save routines: a few program files and the whole bank of a fresh engine of
// this edition, into the folder given.
//   cordane_fuzz_seeds_<edition> FOLDER

#include <cstdio>
#include <string>

#include "FuzzBench.h"

namespace {

constexpr const char* kEditionName = kIsInstrument ? "instrument" : "effect";

bool write(const std::string& path, const programfile::FileBuffer& buffer, int32_t size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(buffer.data(), 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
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
    ok = write(folder + "/" + kEditionName + "-bank.fxb", *buffer, size) && ok;
    if (!ok) std::fprintf(stderr, "%s: cannot write the seeds into %s\n", argv[0], folder.c_str());
    return ok ? 0 : 1;
}

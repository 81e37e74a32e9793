#pragma once
// What the file-reader fuzz targets share: one engine with its editor for the
// whole run (made once, as the editor decodes its bitmaps on construction),
// the program table and current program put back before every input, and the
// checks every input must pass besides the sanitizers': each program name
// stays terminated in its record, the current program stays in the table and
// its values are the live ones, and what a reader took in is saved and read
// back unchanged.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "FuzzCommon.h"
#include "editor/EditorFactory.h"
#include "editor/VornEditor.h"
#include "engine/VornAudio.h"

namespace fuzzbench {

using fuzzcommon::fail;
using fuzzcommon::host;

class Bench {
public:
    static Bench& get() {
        static Bench* bench = new Bench;  // lives for the whole process
        return *bench;
    }

    VornEditor& editor() { return *static_cast<VornEditor*>(engine->getEditor()); }

    // Every input starts from the state the run started with.
    void restore() {
        std::memcpy(engine->programs.get(), pristine.get(), sizeof(ProgramRecord) * kNumPrograms);
        engine->setProgram(pristineProgram);
    }

    void check() {
        for (int32_t p = 0; p < kNumPrograms; ++p)
            if (std::memchr(engine->programs[p].name, 0, kProgramNameSize) == nullptr) fail();
        const int32_t current = engine->getProgram();
        if (current < 0 || current >= kNumPrograms) fail();
        if (std::memcmp(engine->liveParams, engine->programs[current].values, sizeof engine->liveParams) != 0) fail();
    }

    // Saves with `save`, reads that back with `load` and saves again: both
    // files must be the same bytes.
    template <typename Save, typename Load>
    void checkRoundTrip(Save save, Load load) {
        int32_t size = 0;
        save(*first, &size);
        if (load(first->data(), static_cast<size_t>(size)) != 1) fail();
        check();
        int32_t again = 0;
        second->fill(0);
        save(*second, &again);
        if (again != size || std::memcmp(first->data(), second->data(), static_cast<size_t>(size)) != 0) fail();
        first->fill(0);
    }

private:
    Bench() : engine(std::make_unique<VornAudio>(&host, makeVornEditor)) {
        // A table whose programs differ, so that a record written in the wrong place shows.
        for (int32_t p = 0; p < kNumPrograms; ++p)
            for (int32_t i = 0; i < kNumParams; ++i)
                engine->programs[p].values[i] = static_cast<float>(p * kNumParams + i) / 16384.0f;
        pristineProgram = 3;
        engine->setProgram(pristineProgram);
        pristine = std::make_unique<ProgramRecord[]>(kNumPrograms);
        std::memcpy(pristine.get(), engine->programs.get(), sizeof(ProgramRecord) * kNumPrograms);
    }

    std::unique_ptr<VornAudio> engine;
    std::unique_ptr<ProgramRecord[]> pristine;
    int32_t pristineProgram = 0;
    std::unique_ptr<programfile::FileBuffer> first = std::make_unique<programfile::FileBuffer>();
    std::unique_ptr<programfile::FileBuffer> second = std::make_unique<programfile::FileBuffer>();
};

}  // namespace fuzzbench

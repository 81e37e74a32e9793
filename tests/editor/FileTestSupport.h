#pragma once
// Pieces of the program-file tests: an engine with its editor on the scripted
// host (which counts what the plug-in asks of it), a builder of program and
// bank files written independently of the editor's writers, and files in the
// tests' temporary folders.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "editor/EditorFactory.h"
#include "editor/VornEditor.h"
#include "engine/VornAudio.h"
#include "support/ScriptedHost.h"
#include "support/TempFolder.h"

namespace filetest {

using Bytes = std::vector<uint8_t>;

// This edition's fx ID and the other edition's, with its program count.
inline constexpr const char* kOwnId = kIsInstrument ? "KVDX" : "KVDQ";
inline constexpr const char* kOtherId = kIsInstrument ? "KVDQ" : "KVDX";
inline constexpr int32_t kOtherPrograms = kIsInstrument ? 158 : 159;

// An engine made as the product makes it, with its editor, on the scripted host.
struct FileBench {
    testsupport::ScopedHost scripted;
    testsupport::ScriptedHost& host = scripted.host;
    std::unique_ptr<VornAudio> engine =
        std::make_unique<VornAudio>(&testsupport::ScriptedHost::callback, makeVornEditor);

    VornEditor& editor() const { return *static_cast<VornEditor*>(engine->getEditor()); }
    std::string programName() const {
        char name[kVstMaxProgNameLen + 1] = {};
        engine->getProgramName(name);
        return name;
    }
    // Gives every program a distinct name and values (v(p, i) below).
    void fillPrograms() const {
        for (int32_t p = 0; p < kNumPrograms; ++p) {
            ProgramRecord& r = engine->programs[p];
            for (int32_t i = 0; i < kNumParams; ++i) r.values[i] = marker(p, i);
            std::snprintf(r.name, sizeof r.name, "Program %d", p);
        }
    }
    static float marker(int32_t program, int32_t index) {
        return static_cast<float>(program * kNumParams + index) / 65536.0f + 0.125f;
    }
};

// Program and bank files, byte by byte, as the published format lays them out.
class FileBuilder {
public:
    FileBuilder& u32(uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
        return *this;
    }
    // A four-character code (the first four characters of c).
    FileBuilder& code(const char* c) {
        bytes.insert(bytes.end(), c, c + 4);
        return *this;
    }
    FileBuilder& f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }
    FileBuilder& raw(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    FileBuilder& zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    // The 28-byte name field: the text, then zeros (or cut at 28 bytes).
    FileBuilder& name(const std::string& text) {
        for (size_t i = 0; i < 28; ++i) bytes.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        return *this;
    }
    // A program chunk with `count` in its count field and the given values.
    FileBuilder& chunk(const char* fxId, uint32_t count, const std::string& nameText,
                       const std::vector<float>& values) {
        code("CcnK")
            .u32(static_cast<uint32_t>(48 + 4 * values.size()))
            .code("FxCk")
            .u32(1)
            .code(fxId)
            .u32(1)
            .u32(count);
        name(nameText);
        for (float v : values) f32(v);
        return *this;
    }
    FileBuilder& bankHeader(const char* fxId, uint32_t programs) {
        code("CcnK").u32(0).code("FxBk").u32(1).code(fxId).u32(1).u32(programs);
        return zeros(128);
    }
    // Cuts the file to n bytes.
    FileBuilder& cut(size_t n) {
        if (n < bytes.size()) bytes.resize(n);
        return *this;
    }
    Bytes bytes;
};

// `n` values v0 + i / 1024.
inline std::vector<float> ramp(size_t n, float v0) {
    std::vector<float> out;
    for (size_t i = 0; i < n; ++i) out.push_back(v0 + static_cast<float>(i) / 1024.0f);
    return out;
}

inline uint32_t be32(const uint8_t* at) {
    return (static_cast<uint32_t>(at[0]) << 24) | (static_cast<uint32_t>(at[1]) << 16) |
           (static_cast<uint32_t>(at[2]) << 8) | at[3];
}

// Files in the tests' temporary folders (support/TempFolder.h).
inline void writeBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
inline Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline bool exists(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}
// The names in a folder, sorted.
inline std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) out.push_back(e->d_name);
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace filetest

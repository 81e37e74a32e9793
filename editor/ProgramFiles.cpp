// Program and bank files: the four buffer routines, the four file commands and
// the file reader and writer they share.
//
// Reading stays inside both the data and the tables whatever a file claims:
// every field is read as if the data were followed by zero bytes, without
// reading past it (a count missing from a short file is 0, a name cut by the
// end of the data ends there); at most kNumParams values per program and
// kNumPrograms programs are stored, and a name keeps at most 23 characters.
// A bank whose data ends before its count of programs leaves the remaining
// records as they were; a program whose values end early sets only those.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

#include "editor/FileDialogs.h"
#include "editor/VornEditor.h"
#include "engine/EditorFiles.h"
#include "engine/VornAudio.h"
#include "platform/carbon/NavigationDialogs.h"
#include "platform/vstgui/CFrame.h"

namespace programfile {
namespace {

constexpr int32_t kProgramMagic = fourCharCode("CcnK");
constexpr int32_t kProgramFxMagic = fourCharCode("FxCk");
constexpr int32_t kBankFxMagic = fourCharCode("FxBk");
constexpr int32_t kFormatVersion = 1;
constexpr int32_t kFxVersion = 1;
// What the readers accept in bytes 16 to 18, the fx ID without its last byte.
constexpr uint8_t kAcceptedIdPrefix[3] = {'K', 'V', 'D'};

void put32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}
void put32(uint8_t* at, int32_t value) { put32(at, static_cast<uint32_t>(value)); }
void putFloat(uint8_t* at, float value) { put32(at, std::bit_cast<uint32_t>(value)); }

// Bytes read from a file: every access is bounded by the data, and what lies
// past the end reads as zero.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t length) : data(data), length(data != nullptr ? length : 0) {}

    uint8_t at(uint64_t offset) const { return offset < length ? data[offset] : 0; }
    uint32_t u32(uint64_t offset) const {
        return (static_cast<uint32_t>(at(offset)) << 24) | (static_cast<uint32_t>(at(offset + 1)) << 16) |
               (static_cast<uint32_t>(at(offset + 2)) << 8) | static_cast<uint32_t>(at(offset + 3));
    }
    float value(uint64_t offset) const { return std::bit_cast<float>(u32(offset)); }
    // Whether the four bytes at offset are all inside the data.
    bool has32(uint64_t offset) const { return offset <= length && length - offset >= 4; }
    bool contains(uint64_t offset) const { return offset < length; }

    // The magic and the fx ID prefix; both must lie inside the data.
    bool accepted() const {
        if (!has32(kMagicOffset) || !contains(kFxIdOffset + 2)) return false;
        if (static_cast<int32_t>(u32(kMagicOffset)) != kProgramMagic) return false;
        for (size_t i = 0; i < sizeof kAcceptedIdPrefix; ++i)
            if (at(kFxIdOffset + i) != kAcceptedIdPrefix[i]) return false;
        return true;
    }

    // The name field of the chunk at `chunk`: up to its first zero byte, at
    // most kProgramNameSize - 1 characters, terminated.
    void name(uint64_t chunk, char (&out)[kProgramNameSize]) const {
        size_t n = 0;
        for (; n < kProgramNameSize - 1; ++n) {
            const uint8_t c = at(chunk + kNameOffset + n);
            if (c == 0) break;
            out[n] = static_cast<char>(c);
        }
        std::memset(out + n, 0, kProgramNameSize - n);
    }

private:
    const uint8_t* data;
    size_t length;
};

// One program chunk at `at`: header, the name (cut to 23 characters, the
// rest of the 28 bytes zero) and 48 values.
void writeChunk(uint8_t* at, const char* name, const float* values) {
    put32(at + kMagicOffset, kProgramMagic);
    put32(at + kByteSizeOffset, static_cast<int32_t>(kProgramChunkSize - 8));
    put32(at + kFxMagicOffset, kProgramFxMagic);
    put32(at + kFormatVersionOffset, kFormatVersion);
    put32(at + kFxIdOffset, Traits::kUniqueId);
    put32(at + kFxVersionOffset, kFxVersion);
    put32(at + kCountOffset, static_cast<int32_t>(kNumParams));
    std::memset(at + kNameOffset, 0, kNameFieldSize);
    std::memcpy(at + kNameOffset, name, strnlen(name, kProgramNameSize - 1));
    for (int32_t i = 0; i < kNumParams; ++i) putFloat(at + kChunkHeaderSize + 4 * static_cast<size_t>(i), values[i]);
}

}  // namespace

FileResult readWholeFile(const char* path, size_t limit, std::vector<uint8_t>* out) {
    out->clear();
    if (path == nullptr) return FileResult::CannotOpen;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return FileResult::CannotOpen;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    // Only regular files: a fifo or device could block or never end (the
    // open itself does not wait, for O_NONBLOCK).
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return FileResult::CannotOpen;
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > limit) return FileResult::TooLarge;

    // One byte of room beyond the limit tells a file that grew since fstat.
    out->resize(static_cast<size_t>(info.st_size) + 1);
    size_t got = 0;
    while (got < out->size()) {
        const ssize_t n = ::read(fd, out->data() + got, out->size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out->clear();
            return FileResult::ReadFailed;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got > limit) {
            out->clear();
            return FileResult::TooLarge;
        }
        if (got == out->size()) out->resize(std::min(out->size() * 2, limit + 1));
    }
    out->resize(got);
    return FileResult::Done;
}

FileResult writeWholeFile(const char* path, const uint8_t* data, size_t size) {
    if (path == nullptr) return FileResult::CannotOpen;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return FileResult::CannotOpen;
    size_t done = 0;
    bool failed = false;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = true;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0) failed = true;
    return failed ? FileResult::WriteFailed : FileResult::Done;
}

}  // namespace programfile

using namespace programfile;

void VornEditor::fxpSaveBytesToBuf(FileBuffer& buffer, int32_t* size) {
    char name[kVstMaxProgNameLen + 1] = {};
    effect->getProgramName(name);
    float values[kNumParams];
    for (int32_t i = 0; i < kNumParams; ++i) values[i] = effect->getParameter(i);
    writeChunk(buffer.data(), name, values);
    *size = static_cast<int32_t>(kProgramChunkSize);
}

void VornEditor::fxbSaveBytesToBuf(FileBuffer& buffer, int32_t* size) {
    uint8_t* bank = buffer.data();
    put32(bank + kMagicOffset, kProgramMagic);
    put32(bank + kByteSizeOffset, static_cast<int32_t>(kBankSize - 8));
    put32(bank + kFxMagicOffset, kBankFxMagic);
    put32(bank + kFormatVersionOffset, kFormatVersion);
    put32(bank + kFxIdOffset, Traits::kUniqueId);
    put32(bank + kFxVersionOffset, kFxVersion);
    put32(bank + kCountOffset, kNumPrograms);
    std::memset(bank + kNameOffset, 0, kBankHeaderSize - kNameOffset);
    VornAudio* audio = engine();
    for (int32_t p = 0; p < kNumPrograms; ++p) {
        char name[kVstMaxProgNameLen + 1] = {};
        audio->getProgramNameIndexed(0, p, name);
        writeChunk(bank + kBankHeaderSize + static_cast<size_t>(p) * kProgramChunkSize, name,
                   audio->programs[p].values);
    }
    *size = static_cast<int32_t>(kBankSize);
}

int32_t VornEditor::fxpLoadBytesFromBuf(const uint8_t* buffer, size_t length) {
    const Bytes file(buffer, length);
    if (!file.accepted()) return 0;
    const uint32_t count = file.u32(kCountOffset);

    char name[kProgramNameSize];
    file.name(0, name);
    effect->setProgramName(name);
    for (uint32_t i = 0; i < count && i < static_cast<uint32_t>(kNumParams); ++i) {
        const uint64_t offset = kChunkHeaderSize + 4 * static_cast<uint64_t>(i);
        if (!file.has32(offset)) break;
        effect->setParameter(static_cast<int32_t>(i), file.value(offset));
    }
    engine()->updateDisplay();
    return 1;
}

int32_t VornEditor::fxbLoadBytesFromBuf(const uint8_t* buffer, size_t length) {
    const Bytes file(buffer, length);
    if (!file.accepted()) return 0;
    const uint32_t count = file.u32(kCountOffset);

    VornAudio* audio = engine();
    uint64_t position = kBankHeaderSize;
    for (uint32_t p = 0; p < count && p < static_cast<uint32_t>(kNumPrograms); ++p) {
        if (!file.contains(position)) break;  // the data ends before this chunk
        ProgramRecord& record = audio->programs[p];
        const uint32_t values = file.u32(position + kCountOffset);
        file.name(position, record.name);
        for (uint32_t i = 0; i < values && i < static_cast<uint32_t>(kNumParams); ++i) {
            const uint64_t offset = position + kChunkHeaderSize + 4 * static_cast<uint64_t>(i);
            if (!file.has32(offset)) break;
            record.values[i] = file.value(offset);
        }
        // The next chunk follows this chunk's own values, however many it has.
        position += kChunkHeaderSize + 4 * static_cast<uint64_t>(values);
    }
    audio->setProgram(0);
    audio->updateDisplay();
    return 1;
}

namespace {

struct FileTexts {
    const char* loadMessage;
    const char* loadTitle;
    const char* saveMessage;
    const char* saveTitle;
    const char* defaultName;
};

constexpr FileTexts kProgramTexts = {"Select and load a Cordane3 preset (.fxp file)", "Load Cordane3 preset",
                                     "Save a Cordane3 preset (.fxp file)", "Save Cordane3 preset", "user.fxp"};
constexpr FileTexts kBankTexts = {"Select and load a Cordane3 bank (.fxb file)", "Load Cordane3 bank",
                                  "Save a Cordane3 bank (.fxb file)", "Save Cordane3 bank", "user.fxb"};

const FileTexts& textsOf(FileKind kind) { return kind == FileKind::Program ? kProgramTexts : kBankTexts; }

}  // namespace

FileResult VornEditor::loadFile(FileKind kind, const char* path) {
    std::vector<uint8_t> data;
    const FileResult read = readWholeFile(path, kMaxFileSize, &data);
    if (read != FileResult::Done) return read;
    const int32_t taken = kind == FileKind::Program ? fxpLoadBytesFromBuf(data.data(), data.size())
                                                    : fxbLoadBytesFromBuf(data.data(), data.size());
    return taken == 1 ? FileResult::Done : FileResult::Rejected;
}

FileResult VornEditor::saveFile(FileKind kind, const char* path) {
    auto buffer = std::make_unique<FileBuffer>();  // value-initialised: all zero
    int32_t size = 0;
    if (kind == FileKind::Program)
        fxpSaveBytesToBuf(*buffer, &size);
    else
        fxbSaveBytesToBuf(*buffer, &size);
    return writeWholeFile(path, buffer->data(), static_cast<size_t>(size));
}

// The commands: only a path the dialog wrote whole (result 0) is opened; a
// cancelled dialog (-1) or a selection that could not be read leaves
// everything as it was. What the file routine then does is seen in the
// window, so its result is not reported further.
//
// The dialogs are modal and the command waits for them on the main thread, so
// no host idle reaches the editor meanwhile: the window is kept drawn by the
// wait pump, without taking pointer input.
namespace {

void keepWindowDrawn(void* context) {
    auto* editor = static_cast<VornEditor*>(context);
    if (CFrame* frame = editor->getFrame(); frame != nullptr && editor->editorOpen.load()) frame->idleWhileModal();
}

bool loadCommand(VornEditor& editor, FileKind kind) {
    const FileTexts& texts = textsOf(kind);
    const ModalWaitScope pump(&keepWindowDrawn, &editor);
    char path[kNavPathSize] = {};
    if (SimpleNavGetFile(path, texts.loadMessage, texts.loadTitle) != 0) return false;
    editor.loadFile(kind, path);
    return true;
}

bool saveCommand(VornEditor& editor, FileKind kind) {
    const FileTexts& texts = textsOf(kind);
    const ModalWaitScope pump(&keepWindowDrawn, &editor);
    char path[kNavPathSize] = {};
    if (SimpleNavSetFile(path, texts.saveMessage, texts.saveTitle, texts.defaultName) != 0) return false;
    editor.saveFile(kind, path);
    return true;
}

}  // namespace

// The one place where the file buttons reach these commands, on a press; the
// commands' results are not used (what they did shows in the window).
void VornEditor::fileCommand(int32_t tag) {
    switch (tag) {
        case kTagLoadProgram:
            fxpLoad();
            break;
        case kTagSaveProgram:
            fxpSave();
            break;
        case kTagLoadBank:
            fxbLoad();
            break;
        case kTagSaveBank:
            fxbSave();
            break;
        default:
            break;
    }
}

bool VornEditor::fxpLoad() { return loadCommand(*this, FileKind::Program); }
bool VornEditor::fxpSave() { return saveCommand(*this, FileKind::Program); }
bool VornEditor::fxbLoad() { return loadCommand(*this, FileKind::Bank); }
bool VornEditor::fxbSave() { return saveCommand(*this, FileKind::Bank); }

intptr_t VornEditor::fileRequest(int32_t request, const char* path) {
    FileResult result = FileResult::NotChosen;
    switch (request) {
        case kVendorLoadProgramFile:
            result = loadFile(FileKind::Program, path);
            break;
        case kVendorSaveProgramFile:
            result = saveFile(FileKind::Program, path);
            break;
        case kVendorLoadBankFile:
            result = loadFile(FileKind::Bank, path);
            break;
        case kVendorSaveBankFile:
            result = saveFile(FileKind::Bank, path);
            break;
        default:
            return 0;
    }
    return static_cast<intptr_t>(result);
}

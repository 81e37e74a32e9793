#pragma once
// VST 2 program (.fxp) and bank (.fxb) files: the chunk layout, the sizes of
// this edition's files, the results of the file routines and the one bounded
// whole-file reader. The routines that turn files into programs are
// VornEditor's (editor/ProgramFiles.cpp).
//
// Layout (all integers 32-bit big-endian, values IEEE floats big-endian,
// four-character codes in reading order):
//   program chunk, 248 bytes: "CcnK", byte size 240, "FxCk", version 1,
//     fx ID, fx version 1, value count 48, name (28 bytes, zero-filled),
//     48 values;
//   bank: "CcnK", byte size, "FxBk", version 1, fx ID, fx version 1,
//     program count, 128 reserved zero bytes, then one program chunk per
//     program.
// The readers check only "CcnK" and the first three fx ID bytes "KVD", so
// each edition reads the other's files.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "editions/EditionTraits.h"
#include "engine/EditorFiles.h"

namespace programfile {

inline constexpr size_t kChunkHeaderSize = 56;  // up to the first value
inline constexpr size_t kProgramChunkSize = kChunkHeaderSize + 4 * kNumParams;  // 248
inline constexpr size_t kBankHeaderSize = 156;
inline constexpr size_t kBankSize = kBankHeaderSize + kNumPrograms * kProgramChunkSize;  // 39588 / 39340
inline constexpr size_t kNameFieldSize = 28;

// Field offsets shared by the program chunk and the bank header.
inline constexpr size_t kMagicOffset = 0;
inline constexpr size_t kByteSizeOffset = 4;
inline constexpr size_t kFxMagicOffset = 8;
inline constexpr size_t kFormatVersionOffset = 12;
inline constexpr size_t kFxIdOffset = 16;
inline constexpr size_t kFxVersionOffset = 20;
inline constexpr size_t kCountOffset = 24;  // values of a program, programs of a bank
inline constexpr size_t kNameOffset = 28;

// The save routines build a file in a zeroed buffer of this size.
inline constexpr size_t kFileBufferSize = 65536;
using FileBuffer = std::array<uint8_t, kFileBufferSize>;
static_assert(kBankSize <= kFileBufferSize);

// The largest file the load routines read: the largest bank either edition
// writes (39588 bytes) with room to spare for files that carry more than they
// need. Anything larger is refused before it is read.
inline constexpr size_t kMaxFileSize = kFileBufferSize;

enum class FileKind : int32_t { Program, Bank };

// Reads the whole regular file at `path` into *out if it holds at most
// `limit` bytes: the size is checked on the open file before anything is
// read, and reading stops past `limit` bytes should the file grow meanwhile.
// *out holds exactly the bytes read. Done, CannotOpen, TooLarge or ReadFailed.
FileResult readWholeFile(const char* path, size_t limit, std::vector<uint8_t>* out);

// Writes `size` bytes of `data` to `path`, created or truncated ("wb").
// Done or CannotOpen or WriteFailed.
FileResult writeWholeFile(const char* path, const uint8_t* data, size_t size);

}  // namespace programfile

#pragma once
// The File Manager's FSSpec records and the calls on them that the file
// dialogs use. An FSSpec names an item by its folder and its name,
// whether or not the item exists yet: the folder is a directory ID that
// stands for an absolute folder path (IDs are handed out per process as
// folders are named), the name is a Pascal string. The item's path is the
// folder's path, "/" and the name.
//
// Differences from the Mac's records: a name holds up to 255 bytes (a Linux
// file name's limit; the Mac's held 63), so FSSpec has 262 bytes, not 70; an
// FSRef holds the canonical path of an existing item.
//
// [main thread] for everything.

#include "platform/corefoundation/MacTypes.h"

using Str255 = unsigned char[256];  // length byte, then up to 255 bytes
using ConstStr255Param = const unsigned char*;
using ScriptCode = SInt16;
using FSIORefNum = SInt16;

inline constexpr SInt16 kFSVolumeRefNum = -100;  // the one volume: the root file system
inline constexpr SInt32 fsRtParID = 1;  // the folder that holds the root folder
inline constexpr SInt8 fsCurPerm = 0;
inline constexpr SInt8 fsRdPerm = 1;
inline constexpr ScriptCode smSystemScript = -1;

inline constexpr OSErr ioErr = -36;
inline constexpr OSErr bdNamErr = -37;  // a name that cannot be one (empty, too long, or with '/')
inline constexpr OSErr fnfErr = -43;  // no such file or folder
inline constexpr OSErr dupFNErr = -48;  // an item of that name exists already
inline constexpr OSErr permErr = -54;  // not allowed
inline constexpr OSErr dirNFErr = -120;  // no such directory ID
inline constexpr OSErr notAFileErr = -1302;  // a folder where a file was wanted
inline constexpr OSStatus kFSPathTooLongErr = -2110;  // the path does not fit the caller's buffer

#pragma pack(push, 2)
struct FSSpec {
    SInt16 vRefNum;
    SInt32 parID;  // the folder's directory ID
    Str255 name;
};
#pragma pack(pop)
static_assert(sizeof(FSSpec) == 262);

// An existing item, by its canonical absolute path.
struct FSRef {
    char path[4096];
};

// Opens the file's data for reading (any permission asked for is read);
// refuses folders with notAFileErr. Never creates or changes anything.
OSErr FSpOpenDF(const FSSpec* place, SInt8 permission, FSIORefNum* refNum);
OSErr FSClose(FSIORefNum refNum);
// Creates an empty file; dupFNErr when anything of that name exists (an
// existing file is never truncated). Creator, type and script are kept by
// nobody here.
OSErr FSpCreate(const FSSpec* place, OSType creator, OSType fileType, ScriptCode scriptTag);
// Deletes the file (or empty folder) the FSSpec names.
OSErr FSpDelete(const FSSpec* place);
// The reference of an existing item; fnfErr when there is none.
OSErr FSpMakeFSRef(const FSSpec* source, FSRef* newRef);
// The item's POSIX path with its terminator, when it fits in maxPathSize
// bytes; otherwise kFSPathTooLongErr and the buffer is left as it was.
OSStatus FSRefMakePath(const FSRef* ref, UInt8* path, UInt32 maxPathSize);

namespace carbon_detail {

// The FSSpec of an absolute POSIX path (its folder must be named by
// the path, not necessarily exist); false for a relative path, a path that
// ends in "/" other than "/" itself, or a name longer than 255 bytes.
bool placeOfPath(const char* path, FSSpec* place);

}  // namespace carbon_detail

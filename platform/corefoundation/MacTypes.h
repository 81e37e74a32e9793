#pragma once
// The plain scalar types and result codes shared by the Mac platform
// stand-ins (CoreFoundation, Carbon, Core Audio). Fixed-width, so records
// built from them keep one layout in every module of a process.

#include <cstdint>

using UInt8 = uint8_t;
using SInt8 = int8_t;
using UInt16 = uint16_t;
using SInt16 = int16_t;
using UInt32 = uint32_t;
using SInt32 = int32_t;
using UInt64 = uint64_t;
using SInt64 = int64_t;
using Float32 = float;
using Float64 = double;
using Boolean = unsigned char;

using OSStatus = SInt32;  // 32-bit result of most calls; 0 is success
using OSErr = SInt16;  // 16-bit result of older calls
using FourCharCode = UInt32;
using OSType = FourCharCode;
using ResType = FourCharCode;

inline constexpr OSStatus noErr = 0;
inline constexpr OSErr paramErr = -50;  // a parameter is missing or out of range
inline constexpr OSErr memFullErr = -108;  // an allocation failed

// The 32-bit code whose bytes, most significant first, spell `text`.
constexpr FourCharCode MakeFourCharCode(const char (&text)[5]) {
    return (static_cast<FourCharCode>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<FourCharCode>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<FourCharCode>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<FourCharCode>(static_cast<unsigned char>(text[3]));
}

#pragma once
// The build-time choice between the two products built from this tree. Each
// product target defines CORDANE_EDITION_EFFECT; everything else asks kEdition.

#include <cstdint>

enum class Edition { Instrument, Effect };

#if defined(CORDANE_EDITION_EFFECT) && CORDANE_EDITION_EFFECT
inline constexpr Edition kEdition = Edition::Effect;
#else
inline constexpr Edition kEdition = Edition::Instrument;
#endif

inline constexpr bool kIsInstrument = kEdition == Edition::Instrument;
inline constexpr bool kIsEffect = kEdition == Edition::Effect;

constexpr int32_t fourCharCode(const char (&code)[5]) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(code[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(code[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(code[2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(code[3])));
}

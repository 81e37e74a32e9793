#pragma once
// What each entry of the four destination lists moves: the one table that the
// control tick routes by, that the oscillator bank asks which input an LFO
// plays, and that the echo's slow update asks whether a source injects into
// the input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "engine/Parameters.h"

enum class Destination : uint8_t {
    None,
    Cutoff1,
    Cutoff2,
    Cutoff12,
    Cutoff1Up2Down,
    Reso1,
    Reso2,
    Reso12,
    Reso1Up2Down,
    Volume,
    Drive,
    DelayTime,
    Pan,
    InputL,
    InputR,
    InputLR,
    Lfo1Rate,
    Lfo2Rate,
    Lfo1Send,
    Lfo2Send,
    InputVolume,
};

// Entries 0..15, the same in the two LFO lists and the sequencer's.
inline constexpr Destination kCommonDests[16] = {
    Destination::None,  // 0 off
    Destination::Cutoff1, Destination::Cutoff2, Destination::Cutoff12,  Destination::Cutoff1Up2Down,  // 1..4
    Destination::Reso1,   Destination::Reso2,   Destination::Reso12,    Destination::Reso1Up2Down,  // 5..8
    Destination::Volume,  Destination::Drive,   Destination::DelayTime, Destination::Pan,  // 9..12
    Destination::InputL,  Destination::InputR,  Destination::InputLR,  // 13..15
};

// A list that starts with the common entries and goes on with `tail`.
template <size_t T>
constexpr std::array<Destination, 16 + T> commonDestsThen(const Destination (&tail)[T]) {
    std::array<Destination, 16 + T> list{};
    for (size_t i = 0; i < 16; ++i) list[i] = kCommonDests[i];
    for (size_t i = 0; i < T; ++i) list[16 + i] = tail[i];
    return list;
}

// The destination lists, entry by entry (LFO1DestList, LFO2DestList,
// LFOStepDestList, EnvDestList).
inline constexpr auto kLfo1Dests = commonDestsThen({Destination::Lfo2Rate, Destination::Lfo2Send});
inline constexpr auto kLfo2Dests = commonDestsThen({Destination::Lfo1Rate, Destination::Lfo1Send});
inline constexpr auto kStepDests = commonDestsThen({Destination::Lfo1Rate, Destination::Lfo1Send, Destination::Lfo2Rate,
                                                    Destination::Lfo2Send, Destination::InputVolume});
inline constexpr std::array<Destination, 17> kEnvDests = {
    Destination::None,  // 0 off
    Destination::Cutoff1,  Destination::Cutoff2,   Destination::Cutoff12, Destination::Cutoff1Up2Down,  // 1..4
    Destination::Reso1,    Destination::Reso2,     Destination::Reso12,   Destination::Reso1Up2Down,  // 5..8
    Destination::None,  // 9 (empty)
    Destination::Drive,    Destination::DelayTime, Destination::Pan,  // 10..12
    Destination::Lfo1Rate, Destination::Lfo2Rate,  Destination::Lfo1Send, Destination::Lfo2Send,  // 13..16
};

// Each table has an entry for every name of its list.
static_assert(std::size(kLfo1Dests) == std::size(LFO1DestList));
static_assert(std::size(kLfo2Dests) == std::size(LFO2DestList));
static_assert(std::size(kStepDests) == std::size(LFOStepDestList));
static_assert(std::size(kEnvDests) == std::size(EnvDestList));

// The destination of a list entry; an entry outside its list routes nowhere.
template <size_t N>
constexpr Destination destinationAt(const std::array<Destination, N>& list, int32_t entry) {
    return entry >= 0 && entry < static_cast<int32_t>(N) ? list[entry] : Destination::None;
}

// "Input L", "Input R" and "Input L&R": the source is injected into the input
// (and, for a free-running LFO of the instrument, plays the oscillator bank).
constexpr bool isInputDestination(Destination dest) {
    return dest == Destination::InputL || dest == Destination::InputR || dest == Destination::InputLR;
}

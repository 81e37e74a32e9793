#pragma once
// Everything that differs between the two products as data: counts, identity,
// I/O, factory tables and the default patch. Code that differs uses
// `if constexpr (kIsInstrument)` on the edition of editions/Edition.h.

#include <array>
#include <cstdint>

#include "editions/DefaultPatches.h"
#include "editions/Edition.h"
#include "editions/PresetRecord.h"

extern const std::array<FactoryPresetRecord, 159> instrumentFactoryPresets;
extern const std::array<FactoryPresetRecord, 158> effectFactoryPresets;

template <Edition E>
struct EditionTraits;

template <>
struct EditionTraits<Edition::Instrument> {
    static constexpr int32_t kNumPrograms = 159;
    static constexpr int32_t kUniqueId = fourCharCode("KVDX");
    static constexpr int32_t kNumInputs = 0;
    static constexpr int32_t kNumOutputs = 2;
    static constexpr bool kIsSynth = true;
    static constexpr const FactoryPresetRecord* factoryPresets() { return instrumentFactoryPresets.data(); }
    static constexpr const float* defaultPatch() { return resetpatchVSTI; }
    // The Audio Unit face: a music device, with its Carbon view.
    static constexpr int32_t kAudioUnitType = fourCharCode("aumu");
    static constexpr int32_t kViewSubtype = fourCharCode("KVDW");
};

template <>
struct EditionTraits<Edition::Effect> {
    static constexpr int32_t kNumPrograms = 158;
    static constexpr int32_t kUniqueId = fourCharCode("KVDQ");
    static constexpr int32_t kNumInputs = 2;
    static constexpr int32_t kNumOutputs = 2;
    static constexpr bool kIsSynth = false;
    static constexpr const FactoryPresetRecord* factoryPresets() { return effectFactoryPresets.data(); }
    static constexpr const float* defaultPatch() { return resetpatchFX; }
    // The Audio Unit face: an effect that takes MIDI, with its Carbon view.
    static constexpr int32_t kAudioUnitType = fourCharCode("aufx");
    static constexpr int32_t kViewSubtype = fourCharCode("KVDR");
};

using Traits = EditionTraits<kEdition>;
inline constexpr int32_t kNumPrograms = Traits::kNumPrograms;

// The Audio Unit components of both editions: the unit's subtype is the
// edition's unique ID; the maker's code and the components' version (3.3.0).
inline constexpr int32_t kAudioUnitManufacturer = fourCharCode("Pvlr");
inline constexpr int32_t kAudioUnitVersion = 0x00030300;

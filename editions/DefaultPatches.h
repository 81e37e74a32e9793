/*
 * Holds two sets of kNumParams start values, one for each edition, as inline constexpr arrays, so
 * the source files that include them share one object. EditionTraits hands the matching set out
 * through defaultPatch() as a bare pointer without a length, so a reader has to stop at kNumParams
 * itself.
 */
#pragma once
// The default patches the editor's Default button loads, one per edition.

#include "editions/PresetRecord.h"

// Values are placed by parameter index, seven to a row, so index 14 opens the third row. The
// effect's array differs from this one at indices 1, 11, 14 and 15. A list that is too short still
// compiles, with zeros at its end, so a dropped value silently shifts those after it.
inline constexpr float resetpatchVSTI[kNumParams] = {
    0.0199999996f,  0.75f,        0.361461639f,   0.0f,          0.0f,          0.0f,          0.0199999996f,
    0.00999999978f, 0.843430758f, 0.497190565f,   1.0f,          1.0f,          0.0f,          0.0299999993f,
    1.0f,           0.159999996f, 0.0f,           0.0399999991f, 0.0f,          0.5f,          0.00999999978f,
    0.0f,           0.527058363f, 0.0f,           0.0f,          0.0999999866f, 0.0799999982f, 0.0700000003f,
    0.109999999f,   0.5f,         0.00999999978f, 0.0f,          0.0f,          0.0f,          0.0f,
    0.0f,           0.0f,         0.0f,           0.0f,          0.0f,          0.0f,          0.0f,
    0.0f,           0.0f,         0.0f,           0.0f,          0.0f,          0.0f,
};

// As the instrument's, with its own Cutoff, LFO1f, LFO1send and LFO1dest ("off").
inline constexpr float resetpatchFX[kNumParams] = {
    0.0199999996f,  0.716650844f,   0.361461639f,   0.0f,          0.0f,          0.0f,          0.0199999996f,
    0.00999999978f, 0.843430758f,   0.497190565f,   1.0f,          0.805809557f,  0.0f,          0.0299999993f,
    0.5f,           0.00999999978f, 0.0f,           0.0399999991f, 0.0f,          0.5f,          0.00999999978f,
    0.0f,           0.527058363f,   0.0f,           0.0f,          0.0999999866f, 0.0799999982f, 0.0700000003f,
    0.109999999f,   0.5f,           0.00999999978f, 0.0f,          0.0f,          0.0f,          0.0f,
    0.0f,           0.0f,           0.0f,           0.0f,          0.0f,          0.0f,          0.0f,
    0.0f,           0.0f,           0.0f,           0.0f,          0.0f,          0.0f,
};

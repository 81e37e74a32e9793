/*
 * Defines effectFactoryPresets, the effect's bank of 158 records, by passing the names, the values
 * of program 0 and resetpatchFX to makeFactoryTable. constinit demands constant initialization, so
 * the bank can be read even while other globals are still being constructed. The extern
 * declaration in EditionTraits.h gives the const array external linkage; without that include it
 * would be private to this source file. EditionTraits<Edition::Effect>::factoryPresets() hands out
 * a plain pointer to the first record, so a reader has to take the length from kNumPrograms. The
 * names and program 0 sit in an unnamed namespace, which lets the instrument's bank use the same
 * identifiers.
 */
#include <array>

#include "editions/EditionTraits.h"
#include "editions/DefaultPatches.h"
#include "editions/FactoryTable.h"

// Program names of the effect's factory bank, in program order.
namespace {
// The position in this list is the program number, so inserting or removing a name renumbers those
// after it. The count 158 has to agree here, in the array type below, in the extern declaration
// and in kNumPrograms. A list that is too short would end in null pointers, and makeFactoryTable
// reads through each pointer without testing it. It copies at most 23 characters per name into a
// zeroed record: "FIL Comb" at index 9 fills name[0] to name[7], the copy stops at its terminator,
// and name[8] to name[23] stay zero.
constexpr const char* kNames[158] = {
    "FIL Lowpass",  // 0
    "FIL Highpass",  // 1
    "FIL 7th reso",  // 2
    "FIL Fat LP",  // 3
    "FIL Tube OCT",  // 4
    "FIL BP dist",  // 5
    "FIL HP Fat",  // 6
    "FIL BP Para",  // 7
    "FIL Notch",  // 8
    "FIL Comb",  // 9
    "FIL Comb Echo",  // 10
    "FIL Phaser",  // 11
    "FIL A",  // 12
    "FIL E",  // 13
    "FIL O",  // 14
    "FIl Vocals",  // 15
    "FIL analogue",  // 16
    "FIL lowpass 60dB",  // 17
    "FIL filterbeat",  // 18
    "ECHO chillout",  // 19
    "ECHO formants",  // 20
    "ECHO formants 2",  // 21
    "ECHO AM",  // 22
    "ECHO FM1",  // 23
    "ECHO FM2",  // 24
    "ECHO endless",  // 25
    "ECHO endless 2",  // 26
    "ECHO endless 3",  // 27
    "ECHO endless 4",  // 28
    "ECHO endless 5",  // 29
    "ECHO endless 6",  // 30
    "ECHO damp",  // 31
    "ECHO AM2",  // 32
    "ECHO time",  // 33
    "EFF chorus",  // 34
    "EFF ensemble3",  // 35
    "EFF ensemble",  // 36
    "EFF dub delay",  // 37
    "EFF stereo flanger",  // 38
    "EFF stereo phaser",  // 39
    "EFF phaser",  // 40
    "EFF rotor",  // 41
    "EFF vibrato",  // 42
    "EFF tremolo",  // 43
    "EFF panning",  // 44
    "EFF pitchshift up",  // 45
    "EFF pitchshift wild",  // 46
    "EFF pitchshift down",  // 47
    "EFF harmonizer",  // 48
    "EFF loudness",  // 49
    "EFF resample",  // 50
    "EFF bitcrush",  // 51
    "EFF digital loFi",  // 52
    "EFF loFi",  // 53
    "EFF resonator rand",  // 54
    "EFF stereo resonator",  // 55
    "EFF robotize",  // 56
    "EFF GATE trance soft",  // 57
    "EFF GATE trance exp",  // 58
    "EFF GATE trance med",  // 59
    "EFF GATE trance saw",  // 60
    "EFF GATE echo 1",  // 61
    "EFF GATE echo 2",  // 62
    "EFF GATE echo 3",  // 63
    "EFF GATE reverb",  // 64
    "EFF GATE verb 2",  // 65
    "EFF GATE melody echo",  // 66
    "EFF GATE echo 4",  // 67
    "EFF DIST echo1",  // 68
    "EFF DIST",  // 69
    "EFF DIST echo 2",  // 70
    "EFF DIST waveshaper",  // 71
    "EFF VOICE devil2",  // 72
    "EFF VOICE devil1",  // 73
    "EFF VOICE devil3",  // 74
    "EFF VOICE witch",  // 75
    "EFF VOICE pitchverb",  // 76
    "EFF VOICE pitchverb2",  // 77
    "EFF VOICE devil4",  // 78
    "REVERB 3",  // 79
    "REVERB 4",  // 80
    "REVERB spring",  // 81
    "REVERB huge",  // 82
    "REVERB big",  // 83
    "REVERB med",  // 84
    "REVERB small",  // 85
    "REVERB morph",  // 86
    "REVERB damped",  // 87
    "REVERB glass",  // 88
    "TIME 1",  // 89
    "TIME 2",  // 90
    "TIME 3",  // 91
    "TIME shuffle",  // 92
    "TIME shuffle2",  // 93
    "DIST Glitched",  // 94
    "DIST HeavyPresence",  // 95
    "DIST LowClean",  // 96
    "DIST Modulated",  // 97
    "DRUMS 80sEnhancer",  // 98
    "DRUMS AlienDuck",  // 99
    "DRUMS BothSides",  // 100
    "DRUMS Combienator",  // 101
    "DRUMS EnJ010101Y",  // 102
    "DRUMS FouronFour",  // 103
    "DRUMS FreqSwing",  // 104
    "DRUMS Grinder",  // 105
    "DRUMS Grinder-II",  // 106
    "DRUMS Highs",  // 107
    "DRUMS SweeperVerb",  // 108
    "DRUMS KickSnare2",  // 109
    "DRUMS KickSnare",  // 110
    "DRUMS Lowquality",  // 111
    "DRUMS MovingNotch",  // 112
    "DRUMS Phase2Phase",  // 113
    "DRUMS PumpPhaser",  // 114
    "DRUMS ReSampled",  // 115
    "DRUMS Resonator",  // 116
    "DRUMS RollinGlitch",  // 117
    "DRUMS ScratchRoll",  // 118
    "DRUMS StaticAttack",  // 119
    "DRUMS Chatter",  // 120
    "FX AModulator",  // 121
    "FX BitReduct",  // 122
    "FX CompressorFast",  // 123
    "FX CompressorSlow",  // 124
    "FX DeepComb",  // 125
    "FX DistModulator",  // 126
    "FX LightVerb",  // 127
    "FX LowPhaser",  // 128
    "FX MetalicPhaser",  // 129
    "FX ModulatorVocode",  // 130
    "FX MoreBass",  // 131
    "FX Phaser2",  // 132
    "FX Phaser3",  // 133
    "FX Phaser",  // 134
    "FX VacuumVerb",  // 135
    "GATE Classic-1",  // 136
    "GATE Classic-2",  // 137
    "GATE Classic-3",  // 138
    "GATE Classic-4",  // 139
    "GATE DeepFast",  // 140
    "GATE ResRain",  // 141
    "GATE Runnin2",  // 142
    "GATE SimpleHP",  // 143
    "GATE Trance-1",  // 144
    "GATE Trance-2",  // 145
    "GATE Trance-3",  // 146
    "GATE Trance-4",  // 147
    "PAD LeftRight Swell",  // 148
    "PAD MoonDive",  // 149
    "PAD Mountain",  // 150
    "PAD Multiswells",  // 151
    "PAD RhythmicPanned",  // 152
    "PAD Shutter-Gate",  // 153
    "PAD Vocal Four",  // 154
    "PAD Vocal Three",  // 155
    "PAD Vocal Two",  // 156
    "PAD Vocal",  // 157
};

// Program 0, "FIL Lowpass".
constexpr float kProgram0[kNumParams] = {
    0.0299999993f, 0.271650851f, 0.75646162f, 0.0f, 0.0f, 0.0f,
    0.0199999996f, 0.00999999978f, 0.843430758f, 0.686415374f, 1.0f, 0.805809557f,
    0.0500000007f, 0.00999999978f, 0.944999933f, 0.0199999996f, 0.0f, 0.0399999991f,
    0.0f, 0.5f, 0.00999999978f, 0.0f, 0.527058363f, 0.0f,
    0.75999999f, 0.0199999996f, 0.0799999982f, 0.0700000003f, 0.109999999f, 0.5f,
    0.00999999978f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
};
}  // namespace

// Programs 1 and up start from the default patch.
constinit const std::array<FactoryPresetRecord, 158> effectFactoryPresets =
    makeFactoryTable(kNames, kProgram0, resetpatchFX);

/*
 * Defines instrumentFactoryPresets, the instrument's bank of 159 records, one more than the effect
 * has. makeFactoryTable receives the names, the values of program 0 and resetpatchVSTI, and joins
 * a name to its values by index alone. The result is a constinit constant, so no start-up code
 * runs to fill it and no order of initialization between source files matters. Readers reach it
 * through EditionTraits<Edition::Instrument>::factoryPresets(), which returns a pointer without a
 * length; kNumPrograms of the same traits is the bound. EditionTraits.h must stay included, as its
 * extern declaration makes the const array visible to other source files.
 */
#include <array>

#include "editions/EditionTraits.h"
#include "editions/DefaultPatches.h"
#include "editions/FactoryTable.h"

// Program names of the instrument's factory bank, in program order; names
// repeat ("SEQ Trance", "ATM neurons") and programs are told apart by number.
namespace {
// Equal names are kept as separate programs: "SEQ Trance" stands at 72 and at 88, "ATM neurons" at
// 128 and at 141, so a lookup by name could not tell them apart. The numbers after the entries are
// plain comments that the compiler does not check, and they need renumbering by hand when the list
// changes. A name may use 23 characters before makeFactoryTable cuts it; "ATM science fiction"
// takes 19. An extra entry is a compile error until the 159 here is raised, and then the array
// type, the extern declaration and kNumPrograms must follow.
constexpr const char* kNames[159] = {
    "SYN sunrise",  // 0
    "SYN vibratin",  // 1
    "SYN FM",  // 2
    "SYN impulse",  // 3
    "SYN spacesaw",  // 4
    "SYN Combrise",  // 5
    "SYN detroid_bass",  // 6
    "SYN Synthbrass",  // 7
    "SYN Fat",  // 8
    "SYN Yeahh",  // 9
    "SYN Attackmode",  // 10
    "SYN Combie",  // 11
    "SYN DistPaths",  // 12
    "SYN X-rays",  // 13
    "SYN Gremlins",  // 14
    "SYN LaunchPod",  // 15
    "SYN Metrox",  // 16
    "SYN NeedleTrashers",  // 17
    "SYN Play wiz Phaz",  // 18
    "SYN RingBass",  // 19
    "SYN TheNumba3",  // 20
    "SYN Analogue",  // 21
    "SYN churches_fi",  // 22
    "SYN warp5",  // 23
    "SYN eaum",  // 24
    "SYN flanged",  // 25
    "SYN inside",  // 26
    "SYN intro",  // 27
    "SYN synthman",  // 28
    "SYN bassbrass",  // 29
    "SYN toybox",  // 30
    "SYN great",  // 31
    "SYN juicybass",  // 32
    "SYN orchestral",  // 33
    "SYN wasps",  // 34
    "SYN synthkid",  // 35
    "SYN timeandspac",  // 36
    "SYN vocalman2",  // 37
    "SYN voices",  // 38
    "SYN wahmoah",  // 39
    "SYN Vintage",  // 40
    "SYN PhaserStrings",  // 41
    "SYN space squares",  // 42
    "SYN Waeuw",  // 43
    "SYN FilterStrings",  // 44
    "SYN StringsAhh",  // 45
    "SYN StringVocals",  // 46
    "SYN VocalMan",  // 47
    "SYN FormantStrings",  // 48
    "SYN Theremin",  // 49
    "SYN Pulses",  // 50
    "SYN Flute",  // 51
    "SYN Churchorgan",  // 52
    "SYN FatPhaser",  // 53
    "SYN fatsaw",  // 54
    "SYN eguitar",  // 55
    "SYN thc",  // 56
    "LD DirtFlute",  // 57
    "LD Fr3akingSw33T",  // 58
    "LD HidPhreaks",  // 59
    "LD PrettyNova",  // 60
    "LD Solid",  // 61
    "LD Timesup",  // 62
    "LD Midnight",  // 63
    "PAD SeeSawSeen",  // 64
    "PAD Sensei",  // 65
    "PAD Tear up",  // 66
    "PAD Whales",  // 67
    "PAD YaY-YaY",  // 68
    "SEQ FM climax",  // 69
    "SEQ Laserphaser",  // 70
    "SEQ fatbass",  // 71
    "SEQ Trance",  // 72
    "SEQ Hoofer",  // 73
    "SEQ Analogue 2",  // 74
    "SEQ FilterStrings",  // 75
    "SEQ RandomBeat",  // 76
    "SEQ squelch",  // 77
    "SEQ Ai bass",  // 78
    "SEQ pebble bass",  // 79
    "SEQ chiptune",  // 80
    "SEQ mad",  // 81
    "SEQ tekkno",  // 82
    "SEQ Beat FM",  // 83
    "SEQ Electrode",  // 84
    "SEQ Swingtail",  // 85
    "SEQ Cowhand",  // 86
    "SEQ Groove dwarf",  // 87
    "SEQ Trance",  // 88
    "SEQ arp",  // 89
    "SEQ notches",  // 90
    "SEQ electrovoice",  // 91
    "SEQ Tekkno2",  // 92
    "SEQ electro3",  // 93
    "SEQ alert",  // 94
    "SEQ indians",  // 95
    "SEQ Alien tekkno",  // 96
    "SEQ hollow",  // 97
    "SEQ sick",  // 98
    "SEQ sick 2",  // 99
    "SEQ funky",  // 100
    "SEQ the others",  // 101
    "SEQ aborigine",  // 102
    "SEQ a_a_o_u",  // 103
    "SEQ electro2",  // 104
    "SEQ computervoice",  // 105
    "SEQ altert2",  // 106
    "SEQ laserZ",  // 107
    "SEQ blaster",  // 108
    "SEQ Kestrel",  // 109
    "SEQ Randoms",  // 110
    "SEQ Trellis",  // 111
    "DRUM Analogue base",  // 112
    "DRUM claps",  // 113
    "DRUM classic base",  // 114
    "DRUM woodblocks",  // 115
    "DRUM OpenSpace",  // 116
    "DRUM shaker",  // 117
    "ATM Data Highway",  // 118
    "ATM Zipper",  // 119
    "ATM Windish",  // 120
    "ATM Storm",  // 121
    "ATM Lab Theory",  // 122
    "ATM Haunted House",  // 123
    "ATM rollerballs",  // 124
    "ATM harmonic dirt",  // 125
    "ATM brainwash",  // 126
    "ATM screamer",  // 127
    "ATM neurons",  // 128
    "ATM Drone",  // 129
    "ATM brainfly",  // 130
    "ATM science fiction",  // 131
    "ATM flyhigh",  // 132
    "ATM birds",  // 133
    "ATM Ghosts",  // 134
    "ATM Beep robot",  // 135
    "ATM membib",  // 136
    "ATM calling_out",  // 137
    "ATM lucky harmonics",  // 138
    "ATM drrrr",  // 139
    "ATM random",  // 140
    "ATM neurons",  // 141
    "ATM earthquake",  // 142
    "FX Timestretch",  // 143
    "FX Scratch",  // 144
    "FX Star Pilot",  // 145
    "FX gamefx",  // 146
    "FX laserdrone",  // 147
    "FX laserfix2",  // 148
    "FX laserfix",  // 149
    "FX steamtrain",  // 150
    "FX noisedown",  // 151
    "FX echolot",  // 152
    "FX Evacuate now",  // 153
    "FX Signal freaqs",  // 154
    "FX SimpleSiren",  // 155
    "FX SteamEngine",  // 156
    "FX Wild FM",  // 157
    "FX FM Evil",  // 158
};

// Program 0, "SYN sunrise".
constexpr float kProgram0[kNumParams] = {
    0.0799999982f, 0.415452451f, 0.600333512f, 0.0799999982f, 0.455533236f, 0.598704159f,
    0.0700000003f, 0.00999999978f, 0.664999962f, 0.564999998f, 1.0f, 1.0f,
    0.0f, 0.119999997f, 0.860391676f, 0.159999996f, 0.504160345f, 0.00999999978f,
    0.140000001f, 1.0f, 0.159999996f, 0.0f, 0.574999988f, 0.0399999991f,
    0.880940795f, 0.109999999f, 0.0700000003f, 0.00999999978f, 0.199999988f, 0.889254034f,
    0.0399999991f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
};
}  // namespace

// Programs 1 and up start from the default patch.
constinit const std::array<FactoryPresetRecord, 159> instrumentFactoryPresets =
    makeFactoryTable(kNames, kProgram0, resetpatchVSTI);

/*
 * Holds the texts shown for the parameters and turns raw parameter values into list entries and
 * display strings. A value written through setParameter is kept as received for reading back, and
 * in a limited copy for the sound path. The display functions start from the kept value and ask
 * parameterList whether the parameter selects from a name list; if not, the index decides between
 * a frequency, a plain number, a percentage and On/Off. The same parameterList table serves
 * decodeListEntry, so display and decoding share one factor per parameter.
 */
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/VornAudio.h"
#include "engine/dsp/FastMath.h"
#include "engine/dsp/Lfo.h"

// Indexed by ParameterIndex, so the order must follow the enum. The last name, at index 47
// (kResetTrigger), is empty.
const char ParameterNameTab[kNumParams][kParamTextSize] = {
    "Filtertype", "Cutoff",    "Reso",      "Filtertype2", "Cutoff2",   "Reso2",     "Routing",  "Disttype",
    "Drive",      "Volume",    "DryWet",    "LFO1f",       "LFO1sync",  "LFO1shape", "LFO1send", "LFO1dest",
    "LFO2f",      "LFO2sync",  "LFO2shape", "LFO2send",    "LFO2dest",  "Envtime",   "Envsend",  "Envdest",
    "Delaysend",  "Delaytype", "Delaysync", "StepSync",    "StepShape", "StepSend",  "StepDest", "Step1",
    "Step2",      "Step3",     "Step4",     "Step5",       "Step6",     "Step7",     "Step8",    "Step9",
    "Step10",     "Step11",    "Step12",    "Step13",      "Step14",    "Step15",    "Step16",   "",
};

// Only the first eight labels are spelled out; the language fills the remaining forty with zeros,
// so they read as empty strings.
const char ParameterLabelTab[kNumParams][kParamTextSize] = {
    "", "Hz", "Q", "", "Hz", "Q", "", "type",
};

// An entry's position is what a stored value encodes, so moving a name makes existing values show
// a different text. The fixed dimension rejects surplus names at compile time, but a missing one
// would silently leave a blank entry at the end.
const char FilterList[58][kListEntrySize] = {
    "Bypass",      "LP 30dB",     "LP Moog24",   "LP Moog6",      "LP SVF",        "LP Silk",   "LP Fat",
    "LP Fat 7",    "LP oct",      "LP Ellipt",   "LP like",       "HP 30dB",       "HP Moog24", "HP SVF",
    "HP Fat",      "HP Ellipt",   "HP like",     "BP 15dB",       "BP Moog",       "BP SVF",    "BP Para",
    "Notch",       "Notc Moog",   "NoLP Moog",   "Equalizer",     "Lo shelf",      "Hi shelf",  "PEQ+wide",
    "PEQ+tight",   "Comb1",       "Comb2",       "Phaser",        "Vocals",        "Vocal A",   "Vocal U",
    "Vocal E",     "Vocal I",     "Vocal O",     "PEQ+wider",     "M-Shape",       "Resonator", "Resample",
    "AM",          "FM Sine",     "FM Tri",      "FM Saw",        "Delay",         "Allpass",   "Reverb big1",
    "Reverb big2", "Reverb med1", "Reverb med2", "Reverb small1", "Reverb small2", "Allpass2",  "EQ Block",
    "Vocals2",     "Comb5",
};

// The positions match the routing numbers that renderDSP switches on, from 0 for the unfiltered
// input to 7 for the product of both filters.
const char RoutingList[8][kListEntrySize] = {
    "Bypass", "Filter 1", "Filter 2", "Filter 1->2", "Filter 1+2", "Filter 1-2", "1=L 2=R", "AM 1=L 2=R",
};

const char DistList[12][kListEntrySize] = {
    "Bypass",   "Tube amp", "Hard clip", "Presence", "Wavewrap",   "Waveshape",
    "Bitcrush", "Volume",   "Square",    "Cubic",    "Compressor", "Warble",
};

// The order is not by size: 64 and 128 come after 1/32, at entries 23 and 24. A stored 0.24 gives
// 0.24 * 99.999 = 23.9998, hence entry 23, "64".
const char LFOSyncList[25][kListEntrySize] = {
    "none", "32",  "24",  "16",  "12",  "8",   "6",    "4",    "3",    "2",    "3/2", "4/3", "1",
    "2/3",  "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32", "64",  "128",
};

const char LFOShapeList[15][kListEntrySize] = {
    "Tri",       "Tri 90",  "Saw Up", "Saw Down", "Sin",   "Cos",     "Square", "Random",
    "Rand Sine", "Impulse", "Noise",  "PWM",      "Layer", "Strings", "Organ",
};

// Sixteen entries, 0 to 15, that must stay first and in this order in each list using them, so
// that a destination number means the same there. The additions of each list start at 16.
#define CORDANE_COMMON_DESTS                                                                                         \
    "off", "f Filter 1", "f Filter 2", "f Filter 1&2", "f Filter 1+&2-", "Q Filter 1", "Q Filter 2", "Q Filter 1&2", \
        "Q Filter 1+&2-", "Volume", "Drive", "Delaytime", "Panning", "Input L", "Input R", "Input L&R"

const char LFO1DestList[18][kListEntrySize] = {CORDANE_COMMON_DESTS, "Lfo 2 f", "Lfo 2 send"};
const char LFO2DestList[18][kListEntrySize] = {CORDANE_COMMON_DESTS, "Lfo 1 f", "Lfo 1 send"};
const char LFOStepDestList[21][kListEntrySize] = {
    CORDANE_COMMON_DESTS, "Lfo 1 f", "Lfo 1 send", "Lfo 2 f", "Lfo 2 send", "Input volume",
};

#undef CORDANE_COMMON_DESTS

// Written out because it departs from the common destinations: entry 9 is blank where they have
// Volume, and from 13 on it names LFO targets instead of inputs. Numbers above 12 therefore cannot
// be carried over from the other destination lists.
const char EnvDestList[17][kListEntrySize] = {
    "off",          "f Filter 1",     "f Filter 2", "f Filter 1&2", "f Filter 1+&2-", "Q Filter 1", "Q Filter 2",
    "Q Filter 1&2", "Q Filter 1+&2-", "",           "Drive",        "Delaytime",      "Panning",    "Lfo 1 f",
    "Lfo 2 f",      "Lfo 1 send",     "Lfo 2 send",
};

// Entries 0 to 8 are the "fb" variants and 9 to 17 the same names without it, in the same order,
// so entry i pairs with i + 9.
const char DelayList[18][kListEntrySize] = {
    "Simple fb",   "Left-Right fb", "L-M-R fb",  "Rear fb",  "Rear-Front fb", "360 fb",
    "360 Rear fb", "Resonator fb",  "Spring fb", "Simple",   "Left-Right",    "L-M-R",
    "Rear",        "Rear-Front",    "360",       "360 Rear", "Resonator",     "Spring",
};

const char DelaySyncList[12][kListEntrySize] = {
    "BPM x16",  "BPM x8", "BPM x4",    "BPM x3",   "BPM x2",    "BPM x1.66",
    "BPM x1.5", "BPM x1", "BPM x0.66", "BPM x0.5", "BPM x0.33", "BPM x0.25",
};

// Unlike LFOSyncList this has no "none" entry and its own order, so equal numbers mean different
// texts: "1" is entry 6 here and 12 there.
const char StepSyncList[25][kListEntrySize] = {
    "8",    "6",    "4",    "3",    "2",  "4/3", "1",  "2/3", "1/2", "1/3", "1/4", "1/6", "1/8",
    "1/12", "1/16", "1/24", "1/32", "12", "16",  "24", "32",  "48",  "64",  "96",  "128",
};

const char StepShapeList[20][kListEntrySize] = {
    "Sharpest",  "Sharp",   "Soft",     "Softer",     "Softest",     "Exp fastet", "Exp faster",
    "Exp fast",  "Exp med", "Exp slow", "Exp slower", "Exp slowest", "Triangle",   "Ramp up",
    "Ramp down", "Pulse",   "Random",   "Downfade 1", "Downfade 2",  "Downfade 3",
};

// The shape lists name the shapes of the LFO, oscillator and sequencer code, entry for entry.
static_assert(std::size(LFOShapeList) == dsp::kNumLfoShapes);
// Like the check above, this compares only the array dimension with the count; a wrong order of
// names still compiles.
static_assert(std::size(StepShapeList) == dsp::kNumStepShapes);

namespace {

// N is deduced from the array, so the count cannot drift from the list's dimension. The result
// points at the static table and owns nothing.
template <int32_t N>
constexpr ParameterList listOf(const char (&list)[N][kListEntrySize], float factor) {
    return ParameterList{list, N, factor};
}

// Display texts never exceed this many bytes with the terminator, whatever the
// value ("f Filter 1+&2-" is the longest text of a stored value).
constexpr size_t kDisplayTextSize = 16;

bool isLevel(int32_t index) {
    switch (index) {
        case kDrive:
        case kVolume:
        case kDryWet:
        case kLfo1f:
        case kLfo1Send:
        case kLfo2f:
        case kLfo2Send:
        case kEnvTime:
        case kEnvSend:
        case kDelaySend:
        case kStepSend:
            return true;
        default:
            return false;
    }
}

bool validIndex(int32_t index) { return index >= 0 && index < kNumParams; }

}  // namespace

// The factor given here must equal the one the sound path uses for the same parameter, as
// renderDSP does with kListFactor3 for the routing; otherwise the text and the sound could
// disagree.
ParameterList parameterList(int32_t index) {
    switch (index) {
        case kFilterType:
        case kFilterType2:
            return listOf(FilterList, kListFactor4);
        case kRouting:
            return listOf(RoutingList, kListFactor3);
        case kDistType:
            return listOf(DistList, kListFactor4);
        case kLfo1Sync:
        case kLfo2Sync:
            return listOf(LFOSyncList, kListFactor5);
        case kLfo1Shape:
        case kLfo2Shape:
            return listOf(LFOShapeList, kListFactor5);
        case kLfo1Dest:
            return listOf(LFO1DestList, kListFactor3);
        case kLfo2Dest:
            return listOf(LFO2DestList, kListFactor3);
        case kEnvDest:
            return listOf(EnvDestList, kListFactor3);
        case kDelayType:
            return listOf(DelayList, kListFactor5);
        case kDelaySync:
            return listOf(DelaySyncList, kListFactor5);
        case kStepSync:
            return listOf(StepSyncList, kListFactor5);
        case kStepShape:
            return listOf(StepShapeList, kListFactor5);
        case kStepDest:
            return listOf(LFOStepDestList, kListFactor3);
        default:
            return ParameterList{nullptr, 0, 0.0f};
    }
}

// The result is not limited to the list: a routing value of 1.0 gives 99, though the list ends at
// 7. Callers must check the range; a parameter without a list gives 0.
int32_t decodeListEntry(int32_t index, float value) {
    const ParameterList list = parameterList(index);
    return list.list != nullptr ? dsp::listIndex(value, list.factor) : 0;
}

void VornAudio::setParameter(int32_t index, float value) {
    if (validIndex(index)) {
        sharedStore(programs[curProgram].values[index], value);
        sharedStore(liveParams[index], value);
        // Only this copy is limited; the two above keep the value as written, so getParameter
        // returns exactly what was set.
        sharedStore(soundParams[index], soundValue(value));
    }
    if (editor != nullptr) editor->setParameter(index, value);
}

float VornAudio::getParameter(int32_t index) { return validIndex(index) ? sharedLoad(liveParams[index]) : 0.0f; }

void VornAudio::getParameterName(int32_t index, char* text) {
    std::strcpy(text, validIndex(index) ? ParameterNameTab[index] : "?");
}

void VornAudio::getParameterLabel(int32_t index, char* label) {
    std::strcpy(label, validIndex(index) ? ParameterLabelTab[index] : "?");
}

void VornAudio::getParameterDisplay(int32_t index, char* text) {
    if (validIndex(index))
        getParameterDisplayValue(index, text, sharedLoad(liveParams[index]));
    else
        std::strcpy(text, "Error");
}

void VornAudio::getParameterDisplayValue(int32_t index, char* text, float value) {
    text[0] = 0;
    // The last index let through is 31 + 15 = 46, so the reset trigger at 47 leaves the text
    // empty.
    if (index < 0 || index > kStep1 + kNumSteps - 1) return;

    if (const ParameterList list = parameterList(index); list.list != nullptr) {
        const int32_t entry = dsp::listIndex(value, list.factor);
        // An entry outside the list shows as "-" rather than reading past the table.
        std::snprintf(text, kDisplayTextSize, "%s", entry >= 0 && entry < list.count ? list.list[entry] : "-");
    } else if (index == kCutoff || index == kCutoff2) {
        // Exponential curve: value 1 gives 20000, 0.5 about 995 and 0 about 49, since exp(-6) is
        // near 0.0025.
        const float curve = static_cast<float>(dsp::fastExp(6.0f * (value - 1.0f)));
        std::snprintf(text, kDisplayTextSize, "%d", dsp::truncToInt32(20000.0f * curve));
    } else if (index == kReso || index == kReso2) {
        std::snprintf(text, kDisplayTextSize, "%.2f", static_cast<double>(value));
    } else if (isLevel(index)) {
        std::snprintf(text, kDisplayTextSize, "%d %%", dsp::truncToInt32(value * 100.0f));
    } else {
        // Only the sixteen step switches get here, as the branches above take every index from 0
        // to 30. The threshold 0.5 itself counts as On.
        std::strcpy(text, value >= 0.5f ? "On" : "Off");
    }
}

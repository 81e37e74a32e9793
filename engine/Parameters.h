#pragma once
// The engine's 48 parameters: their indices, names, labels, the 13 name lists
// that list parameters select from, and the list encoding.
//
// List encoding: entry i of a list is stored as the value (i + 1) / 100; the
// engine decodes it as trunc(value * F) with the parameter's factor F just
// below 100 (99.9, 99.99 or 99.999), so a stored value and 0 both decode safely.

#include <atomic>
#include <cstdint>

#include "editions/PresetRecord.h"

enum ParameterIndex : int32_t {
    kFilterType = 0,
    kCutoff,
    kReso,
    kFilterType2,
    kCutoff2,
    kReso2,
    kRouting,
    kDistType,
    kDrive,
    kVolume,
    kDryWet,
    kLfo1f,
    kLfo1Sync,
    kLfo1Shape,
    kLfo1Send,
    kLfo1Dest,
    kLfo2f,
    kLfo2Sync,
    kLfo2Shape,
    kLfo2Send,
    kLfo2Dest,
    kEnvTime,
    kEnvSend,
    kEnvDest,
    kDelaySend,
    kDelayType,
    kDelaySync,
    kStepSync,
    kStepShape,
    kStepSend,
    kStepDest,
    kStep1,  // kStep1 .. kStep1 + 15 are the sixteen step switches
    kResetTrigger = 47,
};
static_assert(kResetTrigger == kNumParams - 1, "the reset trigger is the last parameter");

inline constexpr int32_t kNumSteps = 16;

// Parameter values are written on any thread (host, editor, MIDI on the audio
// thread) and read on the others as plain values, a change acting from the
// next read: relaxed atomic loads and stores, which compile to plain moves.
inline float sharedLoad(const float& value) {
    return std::atomic_ref<float>(const_cast<float&>(value)).load(std::memory_order_relaxed);
}
inline void sharedStore(float& value, float v) { std::atomic_ref<float>(value).store(v, std::memory_order_relaxed); }

// The largest value the system writes into a parameter itself: the editor's
// random patch, a 32-bit draw times 2.33e-10 (about 1.0007).
inline constexpr float kParamCeiling = 4294967296.0f * 2.33e-10f;

// A parameter value as the sound path uses it: hosts may write any float, and
// read it back as written, but the sound path takes it limited to
// 0 .. kParamCeiling, which holds every value the system writes, with NaN as 0.
// Values in that range pass unchanged.
inline float soundValue(float value) {
    if (value >= 0.0f && value <= kParamCeiling) return value;
    return value > kParamCeiling ? kParamCeiling : 0.0f;
}
inline constexpr int32_t kParamTextSize = 48;  // name and label fields
inline constexpr int32_t kListEntrySize = 32;  // name-list entries

// Engine decoding factors of the list parameters.
inline constexpr float kListFactor3 = 99.9f;  // Routing, LFO/Step/Env destinations
inline constexpr float kListFactor4 = 99.99f;  // Filtertype, Filtertype2, Disttype
inline constexpr float kListFactor5 = 99.999f;  // sync, shape, delay lists

extern const char ParameterNameTab[kNumParams][kParamTextSize];
extern const char ParameterLabelTab[kNumParams][kParamTextSize];

using NameList = const char (*)[kListEntrySize];

extern const char FilterList[58][kListEntrySize];
extern const char RoutingList[8][kListEntrySize];
extern const char DistList[12][kListEntrySize];
extern const char LFOSyncList[25][kListEntrySize];
extern const char LFOShapeList[15][kListEntrySize];
extern const char LFO1DestList[18][kListEntrySize];
extern const char LFO2DestList[18][kListEntrySize];
extern const char EnvDestList[17][kListEntrySize];
extern const char DelayList[18][kListEntrySize];
extern const char DelaySyncList[12][kListEntrySize];
extern const char StepSyncList[25][kListEntrySize];
extern const char StepShapeList[20][kListEntrySize];
extern const char LFOStepDestList[21][kListEntrySize];

// The list a parameter selects from, its entry count and engine factor; a
// parameter that is not a list gives list == nullptr.
struct ParameterList {
    NameList list;
    int32_t count;
    float factor;
};
ParameterList parameterList(int32_t index);

// The parameter's list entry as the engine decodes it (may lie outside the list).
int32_t decodeListEntry(int32_t index, float value);

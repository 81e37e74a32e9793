/*
 * Host and plug-in meet in these plain records and numbered requests. The host calls the plug-in
 * through the function pointers of an AEffect and passes that AEffect as the first argument, while
 * the plug-in asks the host through an audioMasterCallback, whose signature equals the
 * dispatcher's. The opcode decides what index, value, ptr and opt mean, so both sides must agree
 * on the numbers. The assertions at the end stop a build in which the size of a checked record has
 * drifted.
 */
#pragma once
// The VST 2.4 binary interface between a host and a plug-in: the descriptor a
// plug-in hands out, the dispatcher and host-callback opcodes, events, time
// information and the editor rectangle. Written from the interface's public
// layout; every record here must keep its exact size and field order, since
// hosts compiled elsewhere read them.

#include <cstdint>

// Declared ahead because the function types below take an AEffect pointer and the struct itself
// holds pointers of those types.
struct AEffect;

// Host callback: the one road from plug-in to host.
using audioMasterCallback = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                         float opt);

using AEffectDispatcherProc = intptr_t (*)(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                           float opt);
using AEffectProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t sampleFrames);
using AEffectProcessDoubleProc = void (*)(AEffect* effect, double** inputs, double** outputs, int32_t sampleFrames);
using AEffectSetParameterProc = void (*)(AEffect* effect, int32_t index, float parameter);
using AEffectGetParameterProc = float (*)(AEffect* effect, int32_t index);

// Packs the first character into the highest byte, which gives 0x56737450. The shifts fix the
// value, whereas a multi-character literal would leave it to the compiler.
inline constexpr int32_t kEffectMagic = ('V' << 24) | ('s' << 16) | ('t' << 8) | 'P';
// VST 2.4 as a whole number, the version times 1000.
inline constexpr int32_t kVstVersion = 2400;

// The descriptor. `object` points back at the plug-in's C++ instance.
struct AEffect {
    // On 64-bit targets four bytes of padding follow, which put dispatcher at offset 8.
    int32_t magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process;  // accumulating entry of old hosts
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;
    // Pointer-sized, so on 64-bit targets it starts at offset 64, after four bytes of padding
    // behind flags.
    intptr_t resvd1;
    intptr_t resvd2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object;
    void* user;
    int32_t uniqueID;
    int32_t version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    // Fills up the record: on 64-bit targets it starts at offset 136, and 136 + 56 gives the
    // asserted 192.
    char future[56];
};

// Single bits, combined with OR in AEffect::flags: an editor, replacing output and a synth
// together give 1 + 16 + 256 = 273.
enum VstAEffectFlags : int32_t {
    effFlagsHasEditor = 1 << 0,
    effFlagsCanReplacing = 1 << 4,
    effFlagsProgramChunks = 1 << 5,
    effFlagsIsSynth = 1 << 8,
    effFlagsNoSoundInStop = 1 << 9,
    effFlagsCanDoubleReplacing = 1 << 12,
};

// Host -> plug-in requests through AEffect::dispatcher.
enum AEffectOpcodes : int32_t {
    // Only this opcode has an explicit number and the rest count up from it, so inserting,
    // removing or moving a name renumbers what follows. The numbers in the line comments are
    // points to check against.
    effOpen = 0,
    effClose,
    effSetProgram,
    effGetProgram,
    effSetProgramName,
    effGetProgramName,
    effGetParamLabel,
    effGetParamDisplay,
    effGetParamName,
    effGetVu,
    effSetSampleRate,
    effSetBlockSize,
    effMainsChanged,
    effEditGetRect,
    effEditOpen,
    effEditClose,
    effEditDraw,
    effEditMouse,
    effEditKey,
    effEditIdle,
    effEditTop,
    effEditSleep,
    effIdentify,
    effGetChunk,
    effSetChunk,
    effProcessEvents,  // 25
    effCanBeAutomated,
    effString2Parameter,
    effGetNumProgramCategories,
    effGetProgramNameIndexed,
    effCopyProgram,
    effConnectInput,
    effConnectOutput,
    effGetInputProperties,
    effGetOutputProperties,
    effGetPlugCategory,  // 35
    effGetCurrentPosition,
    effGetDestinationBuffer,
    effOfflineNotify,
    effOfflinePrepare,
    effOfflineRun,
    effProcessVarIo,
    effSetSpeakerArrangement,
    effSetBlockSizeAndSampleRate,
    effSetBypass,
    effGetEffectName,  // 45
    effGetErrorText,
    effGetVendorString,
    effGetProductString,
    effGetVendorVersion,
    effVendorSpecific,
    effCanDo,  // 51
    effGetTailSize,
    effIdle,
    effGetIcon,
    effSetViewPosition,
    effGetParameterProperties,
    effKeysRequired,
    effGetVstVersion,  // 58
    effEditKeyDown,
    effEditKeyUp,
    effSetEditKnobMode,
    effGetMidiProgramName,
    effGetCurrentMidiProgram,
    effGetMidiProgramCategory,
    effHasMidiProgramsChanged,
    effGetMidiKeyName,
    effBeginSetProgram,
    effEndSetProgram,
    effGetSpeakerArrangement,
    effShellGetNextPlugin,
    effStartProcess,
    effStopProcess,
    effSetTotalSampleToProcess,
    effSetPanLaw,
    effBeginLoadBank,
    effBeginLoadProgram,
    effSetProcessPrecision,
    effGetNumMidiInputChannels,
    // Counting on from effGetVstVersion at 58, this one is 79.
    effGetNumMidiOutputChannels,
};

// Plug-in -> host requests through the audioMaster callback.
enum AudioMasterOpcodes : int32_t {
    audioMasterAutomate = 0,
    audioMasterVersion,
    audioMasterCurrentId,
    audioMasterIdle,
    audioMasterPinConnected,
    // The explicit 6 leaves 5 unassigned. Without it this opcode and the later ones would be one
    // too low, and the host would take a request for a different one.
    audioMasterWantMidi = 6,
    audioMasterGetTime,
    audioMasterProcessEvents,
    audioMasterSetTime,
    audioMasterTempoAt,
    audioMasterGetNumAutomatableParameters,
    audioMasterGetParameterQuantization,
    audioMasterIOChanged,
    audioMasterNeedIdle,
    audioMasterSizeWindow,
    audioMasterGetSampleRate,
    audioMasterGetBlockSize,
    audioMasterGetInputLatency,
    audioMasterGetOutputLatency,
    audioMasterGetPreviousPlug,
    audioMasterGetNextPlug,
    audioMasterWillReplaceOrAccumulate,
    audioMasterGetCurrentProcessLevel,
    audioMasterGetAutomationState,
    audioMasterOfflineStart,
    audioMasterOfflineRead,
    audioMasterOfflineWrite,
    audioMasterOfflineGetCurrentPass,
    audioMasterOfflineGetCurrentMetaPass,
    audioMasterSetOutputSampleRate,
    audioMasterGetOutputSpeakerArrangement,
    audioMasterGetVendorString,
    audioMasterGetProductString,
    audioMasterGetVendorVersion,
    audioMasterVendorSpecific,
    audioMasterSetIcon,
    audioMasterCanDo,
    audioMasterGetLanguage,
    audioMasterOpenWindow,
    audioMasterCloseWindow,
    audioMasterGetDirectory,
    audioMasterUpdateDisplay,  // 42
    audioMasterBeginEdit,
    audioMasterEndEdit,
    audioMasterOpenFileSelector,
    audioMasterCloseFileSelector,
    audioMasterEditFile,
    audioMasterGetChunkFile,
    audioMasterGetInputSpeakerArrangement,
};

// Counted up from 0 to kPlugCategGenerator at 11, so a new name may only go at the end.
enum VstPlugCategory : int32_t {
    kPlugCategUnknown = 0,
    kPlugCategEffect,
    kPlugCategSynth,
    kPlugCategAnalysis,
    kPlugCategMastering,
    kPlugCategSpacializer,
    kPlugCategRoomFx,
    kPlugSurroundFx,
    kPlugCategRestoration,
    kPlugCategOfflineProcess,
    kPlugCategShell,
    kPlugCategGenerator,
};

// String sizes the interface fixes (buffers the host provides hold at least these).
inline constexpr int kVstMaxProgNameLen = 24;
// Leaves little room for a display text: "-12.34 dB" with its nine characters is already too long.
inline constexpr int kVstMaxParamStrLen = 8;
inline constexpr int kVstMaxVendorStrLen = 64;
inline constexpr int kVstMaxProductStrLen = 64;
inline constexpr int kVstMaxEffectNameLen = 32;

// Events.
enum VstEventTypes : int32_t {
    // The type tells a reader which record stands behind a VstEvent pointer; kVstMidiType goes
    // with VstMidiEvent.
    kVstMidiType = 1,
    kVstSysExType = 6,
};

// The first four fields match those of VstMidiEvent, so type can be read through this record
// before the pointer is cast to the specific one.
struct VstEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    char data[16];
};

// A header followed by a variable number of pointers, so sizeof does not give the size of a longer
// list. On 64-bit targets the pointers start at offset 16, and three events need 16 + 3 * 8 = 40
// bytes.
struct VstEvents {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[2];  // really numEvents entries
};

struct VstMidiEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    // Raw MIDI bytes in a char that may be signed: a status byte of 0x90 then reads as -112, so
    // convert to unsigned char before comparing or shifting.
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// Time information (audioMasterGetTime; `value` carries the flags wanted).
struct VstTimeInfo {
    double samplePos;
    double sampleRate;
    double nanoSeconds;
    double ppqPos;
    double tempo;
    double barStartPos;
    double cycleStartPos;
    double cycleEndPos;
    int32_t timeSigNumerator;
    int32_t timeSigDenominator;
    int32_t smpteOffset;
    int32_t smpteFrameRate;
    int32_t samplesToNextClock;
    // Says which of the fields above are filled in, so test the matching bit before using a field.
    int32_t flags;
};

// Transport and automation states share one word with the validity bits. Position and tempo valid
// while stopped gives 512 + 1024 = 1536.
enum VstTimeInfoFlags : int32_t {
    kVstTransportChanged = 1,
    kVstTransportPlaying = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording = 1 << 3,
    kVstAutomationWriting = 1 << 6,
    kVstAutomationReading = 1 << 7,
    kVstNanosValid = 1 << 8,
    kVstPpqPosValid = 1 << 9,
    kVstTempoValid = 1 << 10,
    kVstBarsValid = 1 << 11,
    kVstCyclePosValid = 1 << 12,
    kVstTimeSigValid = 1 << 13,
    kVstSmpteValid = 1 << 14,
    kVstClockValid = 1 << 15,
};

// Editor rectangle in pixels (effEditGetRect hands out a pointer to one).
struct ERect {
    // The order is top, left, bottom, right, and a 16-bit coordinate ends at 32767.
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

static_assert(sizeof(VstMidiEvent) == 32, "VstMidiEvent layout");
static_assert(sizeof(VstEvent) == 32, "VstEvent layout");
static_assert(sizeof(ERect) == 8, "ERect layout");
// Eight doubles and six 32-bit integers: 64 + 24 = 88 bytes.
static_assert(sizeof(VstTimeInfo) == 88, "VstTimeInfo layout");
// The first condition lets builds with other pointer sizes pass, since the pointers make the
// record's size differ there.
static_assert(sizeof(void*) != 8 || sizeof(AEffect) == 192, "AEffect layout (64-bit)");

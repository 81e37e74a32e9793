/*
 * Fixes the numbers and memory layouts that a host, a view and a unit must share to talk through a
 * component entry. A value is addressed by a property or parameter id plus a scope and an element.
 * Parameters travel as plain Float32 values, while properties travel as untyped bytes with a size,
 * and many of the structs here describe what those bytes hold. Selectors number the calls, and
 * each call answers with an OSStatus. A host typically configures an open unit through its
 * properties, initializes it, renders repeatedly, and uninitializes it before closing the
 * instance.
 */
#pragma once
// Audio Units: the identifiers, records, result codes and selectors of the
// Audio Unit, music-device and Carbon-view interfaces, and the calls a host
// (or a view) makes on a unit. Each call packs its arguments into a
// Component Manager block (Components.h), in the order the call names them.
//
// Records that hold pointers have the sizes of this platform's pointers; a
// property whose value is such a record, or one reference, has that size.

#include "platform/carbon/HIGeometry.h"
#include "platform/carbon/MacWindows.h"
#include "platform/coreaudio/Components.h"
#include "platform/coreaudio/CoreAudioTypes.h"
#include "platform/corefoundation/CFPropertyList.h"
#include "platform/corefoundation/CFString.h"

using AudioUnit = ComponentInstance;
using AudioUnitCarbonView = ComponentInstance;
using AudioUnitPropertyID = UInt32;
using AudioUnitScope = UInt32;
using AudioUnitElement = UInt32;
using AudioUnitParameterID = UInt32;
using AudioUnitParameterValue = Float32;
using AudioUnitRenderActionFlags = UInt32;

// Component types.
inline constexpr OSType kAudioUnitType_MusicDevice = MakeFourCharCode("aumu");
inline constexpr OSType kAudioUnitType_Effect = MakeFourCharCode("aufx");
inline constexpr OSType kAudioUnitType_MusicEffect = MakeFourCharCode("aumf");
// A view is a component of its own, with its own entry and instance; a search for one puts this
// value in componentType, and the unit it shows is handed over later as an argument.
inline constexpr OSType kAudioUnitCarbonViewComponentType = MakeFourCharCode("auvw");

// The values run 0, 1, 2, 4, 5: with 3 absent, they cannot serve as indexes into a five-entry
// table or as the bounds of a simple loop.
enum : AudioUnitScope {
    kAudioUnitScope_Global = 0,
    kAudioUnitScope_Input = 1,
    kAudioUnitScope_Output = 2,
    kAudioUnitScope_Group = 4,
    kAudioUnitScope_Part = 5,
};

// Results.
enum : OSStatus {
    // Each code is negative and so distinct from noErr (0): a caller can test for success first
    // and look at the particular value only on failure.
    kAudioUnitErr_InvalidProperty = -10879,
    kAudioUnitErr_InvalidParameter = -10878,
    kAudioUnitErr_InvalidElement = -10877,
    kAudioUnitErr_NoConnection = -10876,
    kAudioUnitErr_FailedInitialization = -10875,
    kAudioUnitErr_TooManyFramesToProcess = -10874,
    kAudioUnitErr_InvalidFile = -10871,
    kAudioUnitErr_FormatNotSupported = -10868,
    kAudioUnitErr_Uninitialized = -10867,
    kAudioUnitErr_InvalidScope = -10866,
    kAudioUnitErr_PropertyNotWritable = -10865,
    kAudioUnitErr_CannotDoInCurrentContext = -10863,
    kAudioUnitErr_InvalidPropertyValue = -10851,
    kAudioUnitErr_PropertyNotInUse = -10850,
};

// Selectors.
enum : SInt16 {
    // Caller and entry agree on nothing but these numbers and the argument order, so renumbering
    // one breaks any module built with the old value. The gaps are part of the numbering and must
    // not be closed up.
    kAudioUnitInitializeSelect = 1,
    kAudioUnitUninitializeSelect = 2,
    kAudioUnitGetPropertyInfoSelect = 3,
    kAudioUnitGetPropertySelect = 4,
    kAudioUnitSetPropertySelect = 5,
    kAudioUnitGetParameterSelect = 6,
    kAudioUnitSetParameterSelect = 7,
    kAudioUnitResetSelect = 9,
    kAudioUnitAddPropertyListenerSelect = 10,
    kAudioUnitRemovePropertyListenerSelect = 11,
    kAudioUnitRenderSelect = 14,
    kAudioUnitRemovePropertyListenerWithUserDataSelect = 18,

    // The music calls start at 0x0101 (257), clear of the general selectors, which end at 18,
    // because one music-device entry has to answer both groups through the same switch.
    kMusicDeviceMIDIEventSelect = 0x0101,
    kMusicDeviceSysExSelect = 0x0102,
    kMusicDevicePrepareInstrumentSelect = 0x0103,
    kMusicDeviceReleaseInstrumentSelect = 0x0104,
    kMusicDeviceStartNoteSelect = 0x0105,
    kMusicDeviceStopNoteSelect = 0x0106,

    // These reuse 1 and 2, the numbers of initialize and uninitialize. Only the instance called
    // tells them apart: selector 1 sent to a view creates its control, while the same number sent
    // to a unit initializes it.
    kAudioUnitCarbonViewCreateSelect = 1,
    kAudioUnitCarbonViewSetEventListenerSelect = 2,
};

// Properties.
enum : AudioUnitPropertyID {
    // The id alone decides what type lies behind the untyped data pointer, and the compiler cannot
    // check it. SampleRate, for instance, carries a Float64, while SetRenderCallback carries a
    // whole AURenderCallbackStruct, so pointer and size must both be chosen to suit the id.
    kAudioUnitProperty_ClassInfo = 0,
    kAudioUnitProperty_MakeConnection = 1,
    kAudioUnitProperty_SampleRate = 2,
    kAudioUnitProperty_ParameterList = 3,
    kAudioUnitProperty_ParameterInfo = 4,
    kAudioUnitProperty_FastDispatch = 5,
    kAudioUnitProperty_StreamFormat = 8,
    kAudioUnitProperty_ElementCount = 11,
    kAudioUnitProperty_Latency = 12,
    kAudioUnitProperty_SupportedNumChannels = 13,
    kAudioUnitProperty_MaximumFramesPerSlice = 14,
    kAudioUnitProperty_ParameterValueStrings = 16,
    kAudioUnitProperty_GetUIComponentList = 18,
    kAudioUnitProperty_TailTime = 20,
    kAudioUnitProperty_BypassEffect = 21,
    kAudioUnitProperty_SetRenderCallback = 23,
    kAudioUnitProperty_RenderQuality = 26,
    kAudioUnitProperty_HostCallbacks = 27,
    kAudioUnitProperty_CurrentPreset = 28,
    kAudioUnitProperty_InPlaceProcessing = 29,
    kAudioUnitProperty_ParameterStringFromValue = 33,
    kAudioUnitProperty_PresentPreset = 36,
    kMusicDeviceProperty_InstrumentCount = 1000,
};

// There is no field for the destination unit, because that is the unit on which the MakeConnection
// property is set. With 8-byte pointers the record takes 8 + 4 + 4 = 16 bytes.
struct AudioUnitConnection {
    AudioUnit sourceAudioUnit;
    UInt32 sourceOutputNumber;
    UInt32 destInputNumber;
};

using AURenderCallback = OSStatus (*)(void* inRefCon, AudioUnitRenderActionFlags* ioActionFlags,
                                      const AudioTimeStamp* inTimeStamp, UInt32 inBusNumber, UInt32 inNumberFrames,
                                      AudioBufferList* ioData);
// The procedure and its context are set as one value, so a unit never pairs a new procedure with
// an old context. inputProcRefCon comes back as the callback's first argument and must stay valid
// while the callback is installed.
struct AURenderCallbackStruct {
    AURenderCallback inputProc;
    void* inputProcRefCon;
};

// One supported pairing of input and output channel counts; the SupportedNumChannels property
// holds an array of them, so its byte size divided by 4 gives the number of pairings. For example,
// {1, 2} stands for mono in and stereo out.
struct AUChannelInfo {
    SInt16 inChannels;
    SInt16 outChannels;
};

// With 8-byte pointers this is 16 bytes, not 12: four bytes of padding follow presetNumber so that
// the reference is aligned. Use sizeof for the property size instead of adding up the fields.
struct AUPreset {
    SInt32 presetNumber;
    CFStringRef presetName;
};

using AudioUnitParameterUnit = UInt32;
inline constexpr AudioUnitParameterUnit kAudioUnitParameterUnit_Generic = 0;
using AudioUnitParameterOptions = UInt32;
// Independent bits, combined with OR. A readable and writable parameter whose CFString name the
// receiver must release has bits 4, 27, 30 and 31 set, which gives 0xC8000010. The unsigned 1u
// matters for bit 31, which does not fit in a signed 32-bit int.
enum : AudioUnitParameterOptions {
    kAudioUnitParameterFlag_CFNameRelease = 1u << 4,
    kAudioUnitParameterFlag_HasClump = 1u << 20,
    kAudioUnitParameterFlag_ValuesHaveStrings = 1u << 21,
    kAudioUnitParameterFlag_IsHighResolution = 1u << 23,
    kAudioUnitParameterFlag_HasCFNameString = 1u << 27,
    kAudioUnitParameterFlag_IsReadable = 1u << 30,
    kAudioUnitParameterFlag_IsWritable = 1u << 31,
};

// Both sides must agree on this layout byte for byte. With 8-byte pointers, name fills bytes 0 to
// 51, unitName starts at 56, cfNameString at 72 and flags at 96, and tail padding brings the size
// to 104. Several fields mean something only when their bit in flags is set.
struct AudioUnitParameterInfo {
    // Holds at most 51 bytes of text plus the terminating zero; a longer name has to be cut here
    // and given in full through cfNameString.
    char name[52];
    CFStringRef unitName;
    // Read only when HasClump is set, since 0 in this field does not by itself say that the
    // parameter is ungrouped.
    UInt32 clumpID;
    // Valid only with HasCFNameString. CFNameRelease additionally passes a reference to the
    // receiver, who must then release it once; without that bit the string is only borrowed.
    CFStringRef cfNameString;
    AudioUnitParameterUnit unit;
    AudioUnitParameterValue minValue;
    AudioUnitParameterValue maxValue;
    AudioUnitParameterValue defaultValue;
    AudioUnitParameterOptions flags;
};

// The value of kAudioUnitProperty_ParameterStringFromValue: a parameter, an
// optional value (nullptr: the current one), and the text made for it, which
// the caller then owns.
struct AudioUnitParameterStringFromValue {
    // The record carries input and output in a single get: the caller fills in this id and inValue
    // before calling AudioUnitGetProperty, even though the data pointer is named as an output.
    AudioUnitParameterID inParamID;
    // A pointer and not a plain number, so that "no value given" stays distinct from every real
    // value, 0.0 included. The number pointed at must outlive the call.
    const AudioUnitParameterValue* inValue;
    CFStringRef outString;
};

// The host's musical clock, installed through kAudioUnitProperty_HostCallbacks;
// any procedure may be nullptr.
using HostCallback_GetBeatAndTempo = OSStatus (*)(void* inHostUserData, Float64* outCurrentBeat,
                                                  Float64* outCurrentTempo);
using HostCallback_GetMusicalTimeLocation = OSStatus (*)(void* inHostUserData, UInt32* outDeltaSampleOffsetToNextBeat,
                                                         Float32* outTimeSig_Numerator, UInt32* outTimeSig_Denominator,
                                                         Float64* outCurrentMeasureDownBeat);
using HostCallback_GetTransportState = OSStatus (*)(void* inHostUserData, Boolean* outIsPlaying,
                                                    Boolean* outTransportStateChanged,
                                                    Float64* outCurrentSampleInTimeLine, Boolean* outIsCycling,
                                                    Float64* outCycleStartBeat, Float64* outCycleEndBeat);
// hostUserData is shared by all three procedures and goes back to each as its first argument.
// Since the procedures can be absent independently, a unit has to test each pointer before using
// it; finding one present says nothing of the others.
struct HostCallbackInfo {
    void* hostUserData;
    HostCallback_GetBeatAndTempo beatAndTempoProc;
    HostCallback_GetMusicalTimeLocation musicalTimeLocationProc;
    HostCallback_GetTransportState transportStateProc;
};

using AudioUnitPropertyListenerProc = void (*)(void* inRefCon, AudioUnit inUnit, AudioUnitPropertyID inID,
                                               AudioUnitScope inScope, AudioUnitElement inElement);

// Music devices.
using MusicDeviceInstrumentID = UInt32;
using MusicDeviceGroupID = UInt32;
using NoteInstanceID = UInt32;
// argCount counts the Float32 values that follow it, so it is 2 for pitch and velocity alone.
// Being a float, mPitch can fall between keys: 60.5 is a quarter tone above MIDI note 60.
struct MusicDeviceNoteParams {
    UInt32 argCount;
    Float32 mPitch;
    Float32 mVelocity;
};
// The fast MIDI entry a music device or MIDI-controlled unit hands out
// through kAudioUnitProperty_FastDispatch for element kMusicDeviceMIDIEventSelect:
// called with the instance's storage.
using MusicDeviceMIDIEventProc = OSStatus (*)(void* self, UInt32 inStatus, UInt32 inData1, UInt32 inData2,
                                              UInt32 inOffsetSampleFrame);

// Carbon views.
using AudioUnitCarbonViewEventID = SInt32;
// The two events bracket one drag of a control, which lets a host treat the value changes between
// them as a single edit.
enum : AudioUnitCarbonViewEventID {
    kAudioUnitCarbonViewEvent_MouseDownInControl = 0,
    kAudioUnitCarbonViewEvent_MouseUpInControl = 1,
};
// The full address of a parameter. The id is not enough, because the same id may occur in another
// unit, scope or element, so a comparison has to cover all four fields.
struct AudioUnitParameter {
    AudioUnit mAudioUnit;
    AudioUnitParameterID mParameterID;
    AudioUnitScope mScope;
    AudioUnitElement mElement;
};
using AudioUnitCarbonViewEventListener = void (*)(void* inUserData, AudioUnitCarbonView inView,
                                                  const AudioUnitParameter* inParameter,
                                                  AudioUnitCarbonViewEventID inEvent, const void* inEventParam);

// ---- calls on a unit ----
OSStatus AudioUnitInitialize(AudioUnit unit);
OSStatus AudioUnitUninitialize(AudioUnit unit);
// Lets a caller learn the size before allocating, which is needed for properties of variable
// length such as ParameterList.
OSStatus AudioUnitGetPropertyInfo(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope,
                                  AudioUnitElement element, UInt32* outDataSize, Boolean* outWritable);
// ioDataSize goes in as the capacity of outData in bytes and comes back as the size written, so it
// must be set again before each call.
OSStatus AudioUnitGetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              void* outData, UInt32* ioDataSize);
OSStatus AudioUnitSetProperty(AudioUnit unit, AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              const void* inData, UInt32 inDataSize);
OSStatus AudioUnitAddPropertyListener(AudioUnit unit, AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc,
                                      void* refCon);
// Pass the same procedure and context that were given when adding; together they identify the
// registration.
OSStatus AudioUnitRemovePropertyListenerWithUserData(AudioUnit unit, AudioUnitPropertyID id,
                                                     AudioUnitPropertyListenerProc proc, void* refCon);
OSStatus AudioUnitGetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               AudioUnitParameterValue* outValue);
// bufferOffsetInFrames counts frames from the start of the next rendered buffer: at 48000 Hz, an
// offset of 48 places the change 1 ms into it.
OSStatus AudioUnitSetParameter(AudioUnit unit, AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               AudioUnitParameterValue value, UInt32 bufferOffsetInFrames);
OSStatus AudioUnitReset(AudioUnit unit, AudioUnitScope scope, AudioUnitElement element);
OSStatus AudioUnitRender(AudioUnit unit, AudioUnitRenderActionFlags* ioActionFlags, const AudioTimeStamp* inTimeStamp,
                         UInt32 inOutputBusNumber, UInt32 inNumberFrames, AudioBufferList* ioData);

OSStatus MusicDeviceMIDIEvent(AudioUnit unit, UInt32 status, UInt32 data1, UInt32 data2, UInt32 offsetSampleFrame);
OSStatus MusicDeviceSysEx(AudioUnit unit, const UInt8* data, UInt32 length);
OSStatus MusicDevicePrepareInstrument(AudioUnit unit, MusicDeviceInstrumentID instrument);
OSStatus MusicDeviceReleaseInstrument(AudioUnit unit, MusicDeviceInstrumentID instrument);
// The id written to outNote is what MusicDeviceStopNote later needs, so the caller must keep it,
// with the group, for as long as the note sounds.
OSStatus MusicDeviceStartNote(AudioUnit unit, MusicDeviceInstrumentID instrument, MusicDeviceGroupID group,
                              NoteInstanceID* outNote, UInt32 offsetSampleFrame, const MusicDeviceNoteParams* params);
OSStatus MusicDeviceStopNote(AudioUnit unit, MusicDeviceGroupID group, NoteInstanceID note, UInt32 offsetSampleFrame);

// ---- calls on a Carbon view ----
OSStatus AudioUnitCarbonViewCreate(AudioUnitCarbonView view, AudioUnit unit, WindowRef window, ControlRef parentControl,
                                   const Float32Point* location, const Float32Point* size, ControlRef* outControl);
OSStatus AudioUnitCarbonViewSetEventListener(AudioUnitCarbonView view, AudioUnitCarbonViewEventListener listener,
                                             void* userData);

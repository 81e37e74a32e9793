#pragma once
// The base of Audio Units: scopes and elements, properties with their
// listeners, parameters, stream formats, initialisation, the render driver,
// presets, the class-info state and the host's callbacks. A unit derives from
// it (through MusicDeviceBase, AUEffectBase or AUMIDIEffectBase) and
// overrides the operations it answers; ComponentEntryDispatch turns the
// Audio Unit selectors into those operations.
//
// Properties the base answers itself (the others go to GetPropertyInfo,
// GetProperty and SetProperty, which answer kAudioUnitErr_InvalidProperty here):
//
//   0  ClassInfo              global  a CFPropertyListRef  get SaveState, set RestoreState (not announced)
//   1  MakeConnection         input   AudioUnitConnection  set only: SetConnection
//   2  SampleRate             in/out  Float64              the element's format's rate (set as a format change)
//   3  ParameterList          any     n x AudioUnitParameterID
//   4  ParameterInfo          any     AudioUnitParameterInfo (element: the parameter)
//   5  FastDispatch           global  a procedure (element: the selector); what FastDispatchEntry gives
//   8  StreamFormat           in/out  AudioStreamBasicDescription  set: checked, then ChangeStreamFormat
//  11  ElementCount           any     UInt32               set only where BusCountWritable
//  12  Latency                global  Float64              GetLatency
//  13  SupportedNumChannels   global  n x AUChannelInfo    only when SupportedNumChannels gives some
//  14  MaximumFramesPerSlice  global  UInt32, 1 .. 65536   set: SetMaxFramesPerSlice
//  18  GetUIComponentList     global  n x ComponentDescription, only with custom views; never writable
//  20  TailTime               global  Float64              only where SupportsTail
//  23  SetRenderCallback      input   AURenderCallbackStruct  set only
//  27  HostCallbacks          global  HostCallbackInfo
//  28  CurrentPreset          global  AUPreset             get lends the name; set keeps a reference
//  36  PresentPreset          global  AUPreset             get gives the caller a reference; set keeps one
//
// Sizes are this platform's: a record with pointers has pointer-sized fields.
// A set that succeeds is announced to the property's listeners, except the
// class info. Stream formats: linear PCM, 32-bit float, one buffer per
// channel, 1 to 8 channels, a positive finite rate; others are refused with
// kAudioUnitErr_FormatNotSupported.
//
// Threads: property, parameter and life-cycle calls come from the host's
// main thread (or any other, serialised by the host); Render on the render
// thread. The base takes no locks: the host must not render while it changes
// formats, frames or connections.

#include <memory>
#include <vector>

#include "platform/coreaudio/AUElements.h"
#include "platform/coreaudio/AudioUnit.h"
#include "platform/coreaudio/ComponentBase.h"

class AUBase : public ComponentBase {
public:
    static constexpr UInt32 kDefaultMaxFramesPerSlice = 1024;
    static constexpr UInt32 kMaxFramesPerSliceLimit = 65536;
    static constexpr Float64 kDefaultSampleRate = 44100.0;

    AUBase(ComponentInstance instance, UInt32 numInputElements, UInt32 numOutputElements, UInt32 numGroupElements = 0,
           UInt32 numPartElements = 0);
    ~AUBase() override;

    // Makes the elements of every scope, once; PostConstructor calls it too.
    void CreateElements();
    void PostConstructor() override { CreateElements(); }

    // ---- life cycle ----
    virtual OSStatus Initialize() { return noErr; }
    virtual void Cleanup() {}
    virtual OSStatus Reset(AudioUnitScope scope, AudioUnitElement element);
    // Checks the formats against SupportedNumChannels, runs Initialize, makes the buffers.
    OSStatus DoInitialize();
    void DoCleanup();
    bool IsInitialized() const { return mInitialized; }

    // ---- properties ----
    virtual OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                     UInt32& outDataSize, Boolean& outWritable);
    // outData has the size GetPropertyInfo gave.
    virtual OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* outData);
    // inData may be nullptr (a value some properties take as "none").
    virtual OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                 const void* inData, UInt32 inDataSize);
    OSStatus DispatchGetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                     UInt32& outDataSize, Boolean& outWritable);
    OSStatus DispatchGetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* outData);
    OSStatus DispatchSetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                 const void* inData, UInt32 inDataSize);
    OSStatus AddPropertyListener(AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* refCon);
    // refCon ignored when matchRefCon is false.
    OSStatus RemovePropertyListener(AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* refCon,
                                    bool matchRefCon);
    // Tells the property's listeners.
    void PropertyChanged(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element);

    // ---- parameters (the base holds none) ----
    virtual OSStatus GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue& outValue);
    virtual OSStatus SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                                  AudioUnitParameterValue value, UInt32 bufferOffsetInFrames);
    // outList may be nullptr (the count alone).
    virtual OSStatus GetParameterList(AudioUnitScope scope, AudioUnitParameterID* outList, UInt32& outCount);
    virtual OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id, AudioUnitParameterInfo& info);

    // ---- formats, sizes, connections ----
    virtual bool StreamFormatWritable(AudioUnitScope scope, AudioUnitElement element);
    // The channel configurations the unit takes (0: any).
    virtual UInt32 SupportedNumChannels(const AUChannelInfo** outInfo);
    virtual bool ValidFormat(AudioUnitScope scope, AudioUnitElement element, const AudioStreamBasicDescription& format);
    // Stores the new format in the element and announces it.
    virtual OSStatus ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                        const AudioStreamBasicDescription& previous,
                                        const AudioStreamBasicDescription& format);
    // Stores the count, remakes the buffers when initialised, announces it.
    virtual void SetMaxFramesPerSlice(UInt32 frames);
    UInt32 GetMaxFramesPerSlice() const { return mMaxFramesPerSlice; }
    virtual bool BusCountWritable(AudioUnitScope scope);
    // Connects input element connection.destInputNumber.
    virtual OSStatus SetConnection(const AudioUnitConnection& connection);
    virtual Float64 GetLatency() { return 0.0; }
    virtual Float64 GetTailTime() { return 0.0; }
    virtual bool SupportsTail() { return false; }
    virtual MusicDeviceMIDIEventProc FastDispatchEntry(SInt16 selector);

    // ---- views, state, presets ----
    virtual int GetNumCustomUIComponents() { return 0; }
    virtual void GetUIComponentDescs(ComponentDescription* descriptions) { (void)descriptions; }
    // The class-info state; the base has none to give.
    virtual OSStatus SaveState(CFPropertyListRef* outData);
    virtual OSStatus RestoreState(CFPropertyListRef data);
    // The present preset (number and borrowed name).
    const AUPreset& GetPresentPreset() const { return mCurrentPreset; }
    // Takes the preset: keeps a reference to its name and lets go of the previous one.
    OSStatus SetPresentPreset(const AUPreset& preset);

    // ---- render ----
    // [render thread] Renders `frames` frames into the output elements' buffer lists.
    virtual OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                            UInt32 inNumberFrames);
    // [render thread] The render driver: refuses an uninitialised unit
    // (kAudioUnitErr_Uninitialized), more frames than the maximum
    // (kAudioUnitErr_TooManyFramesToProcess) and a missing output element;
    // prepares the output's buffers from ioData, runs Render and hands the
    // buffers back.
    OSStatus DoRender(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp, UInt32 inBusNumber,
                      UInt32 inNumberFrames, AudioBufferList* ioData);

    // ---- elements ----
    UInt32 GetElementCount(AudioUnitScope scope) const;
    // nullptr when there is no such element.
    AUInputElement* GetInput(AudioUnitElement element);
    AUOutputElement* GetOutput(AudioUnitElement element);
    AUIOElement* GetIOElement(AudioUnitScope scope, AudioUnitElement element);

    // ---- host ----
    const HostCallbackInfo& GetHostCallbackInfo() const { return mHostCallbackInfo; }

    // The Audio Unit selectors; the rest goes to ComponentBase.
    static OSStatus ComponentEntryDispatch(ComponentParameters* params, AUBase* object);
    static bool CanDo(SInt16 selector);

protected:
    HostCallbackInfo mHostCallbackInfo{};

private:
    struct Listener {
        AudioUnitPropertyID id;
        AudioUnitPropertyListenerProc proc;
        void* refCon;
    };

    OSStatus ChangeFormatOf(AudioUnitScope scope, AudioUnitElement element, const AudioStreamBasicDescription& format);
    void ReallocateBuffers();

    const UInt32 mInitialElements[4];  // input, output, group, part
    bool mElementsCreated = false;
    bool mInitialized = false;
    UInt32 mMaxFramesPerSlice = kDefaultMaxFramesPerSlice;
    std::vector<std::unique_ptr<AUInputElement>> mInputs;
    std::vector<std::unique_ptr<AUOutputElement>> mOutputs;
    std::vector<std::unique_ptr<AUElement>> mGroups;
    std::vector<std::unique_ptr<AUElement>> mParts;
    std::vector<Listener> mListeners;
    AUPreset mCurrentPreset{};
};

#pragma once
// Ostrane: the Audio Unit instance over one engine. In the instrument edition
// a music device (MusicDeviceBase: no input bus, one output bus, one group
// element), in the effect edition a MIDI-controlled effect (AUMIDIEffectBase:
// one input and one output bus, in-place processing off). It translates
// properties, parameters (the engine's 48, global scope), MIDI (each message
// becomes a VST MIDI event collected for the next render), render (the
// collected events, then one engine block), format changes (rate and block
// size passed on), and the class-info state (the whole program table).
//
// Threads: Render and HandleMidiEvent on the host's render thread (the host
// never calls them at the same time); everything else on the main thread or
// a thread the host serialises with rendering. No locks; Render allocates
// nothing.
//
// Limits of this implementation, beyond what the toolbox fixes:
//  - MIDI: the ring holds 1024 records and the filling list 1026 pointers.
//    A message that arrives while the filling list already holds 1024
//    records (every ring record is then waiting for the next render) is
//    dropped and answered kAudioUnitErr_CannotDoInCurrentContext, so no
//    record the list holds is ever overwritten and the list never passes
//    its 1026 slots.
//  - The saved state's blob is clamped to the program table and to its own
//    data: values of programs or parameters beyond the table are skipped,
//    values and names are read only as far as the data goes, a name field
//    without a terminator is cut to 23 characters, and a blob shorter than
//    its 12-byte header restores nothing (OstraneState.cpp).
//  - Program names longer than 23 characters are cut to the 24-byte field.

#include <cstdint>
#include <memory>
#include <type_traits>

#include "editions/Edition.h"
#include "engine/VornAudio.h"
#include "platform/coreaudio/AUEffectBase.h"
#include "platform/coreaudio/MusicDeviceBase.h"
#include "platform/vst/VstAbi.h"

class OstranePlugin;
class OstraneView;

// The base of each edition's unit, built as that edition needs it: a music
// device with no input bus, one output bus, one group element and no part
// element; or a MIDI-controlled effect that does not process in place.
class OstraneMusicDeviceBase : public MusicDeviceBase {
public:
    explicit OstraneMusicDeviceBase(ComponentInstance instance) : MusicDeviceBase(instance, 0, 1, 1, 0) {}
};
class OstraneMIDIEffectBase : public AUMIDIEffectBase {
public:
    explicit OstraneMIDIEffectBase(ComponentInstance instance) : AUMIDIEffectBase(instance, false) {}
};
using OstraneBase = std::conditional_t<kIsInstrument, OstraneMusicDeviceBase, OstraneMIDIEffectBase>;

// Private properties between the unit and its view. Their values are one
// pointer: 8 bytes on this platform (4 where pointers are 32 bits). The view
// property takes only the address of an open view of this module (or nullptr).
inline constexpr AudioUnitPropertyID kOstraneProperty_PluginInstance = 70001;  // get: the engine's address
inline constexpr AudioUnitPropertyID kOstraneProperty_View = 70002;  // set: the view (the data pointer itself)

inline constexpr int32_t kMidiRingSize = 1024;
inline constexpr int32_t kMidiRingMask = kMidiRingSize - 1;
inline constexpr int32_t kEventListSlots = 1026;

// An event list laid out as the VST interface's VstEvents, with room for 1026 events.
struct OstraneEventList {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[kEventListSlots];
};
static_assert(offsetof(OstraneEventList, events) == offsetof(VstEvents, events), "laid out as VstEvents");

class Ostrane : public OstraneBase {
public:
    // [main thread] Builds the engine (with its editor from makeEditor, none
    // for nullptr), opens it at 44100 Hz and 1024 frames, and resumes it.
    Ostrane(ComponentInstance instance, VornAudio::EditorFactory makeEditor);
    // [main thread] Suspends, closes and deletes the engine.
    ~Ostrane() override;

    OSStatus Version() override { return kAudioUnitVersion; }

    // ---- life cycle ----
    OSStatus Initialize() override { return noErr; }
    void Cleanup() override {}
    OSStatus Reset(AudioUnitScope scope, AudioUnitElement element) override;

    // ---- properties ----
    OSStatus GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                             UInt32& outDataSize, Boolean& outWritable) override;
    OSStatus GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                         void* outData) override;
    OSStatus SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, const void* inData,
                         UInt32 inDataSize) override;

    // ---- parameters ----
    OSStatus GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                          AudioUnitParameterValue& outValue) override;
    OSStatus SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                          AudioUnitParameterValue value, UInt32 bufferOffsetInFrames) override;
    OSStatus GetParameterList(AudioUnitScope scope, AudioUnitParameterID* outList, UInt32& outCount) override;
    OSStatus GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id, AudioUnitParameterInfo& info) override;

    // ---- render, formats, sizes ----
    // [render thread]
    OSStatus Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                    UInt32 inNumberFrames) override;
    bool BusCountWritable(AudioUnitScope) override { return false; }
    OSStatus SetConnection(const AudioUnitConnection& connection) override {
        return OstraneBase::SetConnection(connection);
    }
    bool StreamFormatWritable(AudioUnitScope, AudioUnitElement) override { return true; }
    UInt32 SupportedNumChannels(const AUChannelInfo** outInfo) override;
    OSStatus ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                const AudioStreamBasicDescription& previous,
                                const AudioStreamBasicDescription& format) override;
    void SetMaxFramesPerSlice(UInt32 frames) override;
    Float64 GetLatency() override { return mLatency; }
    Float64 GetTailTime() override { return mTailTime; }

    // ---- views, state ----
    int GetNumCustomUIComponents() override;
    void GetUIComponentDescs(ComponentDescription* descriptions) override;
    OSStatus SaveState(CFPropertyListRef* outData) override;
    OSStatus RestoreState(CFPropertyListRef data) override;

    // ---- notes (music-device operations in the instrument edition) ----
    // These override the music device's operations in the instrument edition
    // and stand alone in the effect's, so they cannot say `override`.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winconsistent-missing-override"
#endif
    OSStatus PrepareInstrument(MusicDeviceInstrumentID) { return noErr; }
    OSStatus ReleaseInstrument(MusicDeviceInstrumentID) { return noErr; }
    OSStatus StartNote(MusicDeviceInstrumentID, MusicDeviceGroupID, NoteInstanceID*, UInt32,
                       const MusicDeviceNoteParams&) {
        return -1;  // notes reach the engine only as MIDI
    }
    OSStatus StopNote(MusicDeviceGroupID, NoteInstanceID, UInt32) { return -1; }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

    // ---- the class's own ----
    virtual Float64 GetRampUpTime() { return 0.0; }
    virtual bool SupportsRampAndTail() { return false; }
    // [render thread] One MIDI message for the next render; see the limits above.
    OSStatus HandleMidiEvent(UInt8 status, UInt8 channel, UInt8 data1, UInt8 data2, UInt32 startFrame) override;
    // Direct access to the engine's program table (nothing, or 0, outside it).
    virtual float getParameterIndexed(int32_t program, int32_t index);
    virtual void setParameterIndexed(int32_t program, int32_t index, float value);
    // Copies at most 23 characters of name, and the terminator.
    virtual void setProgramNameIndexed(int32_t program, const char* name);
    // The end of the host callback's display-update request.
    void updateDisplay() {}

    // [main thread] The open view, registered through kOstraneProperty_View (nullptr: none).
    OstraneView* view() const { return mView; }

private:
    friend class OstranePlugin;

    // State, in order.
    int32_t mNumInputs = 0;
    int32_t mNumOutputs = 0;
    AudioTimeStamp mRenderTimeStamp{};
    VstTimeInfo mTimeInfo{};
    OstranePlugin* mPlugin = nullptr;
    AEffect* mAEffect = nullptr;
    std::unique_ptr<float*[]> mInputPointers;
    std::unique_ptr<float*[]> mOutputPointers;
    Float64 mSampleRate = 44100.0;
    Float64 mLatency = 0.0;
    Float64 mTailTime = 0.0;
    int32_t mMaxFrames = 1024;
    UInt32 mBypass = 0;
    UInt32 mRenderQuality = 127;
    OstraneView* mView = nullptr;
    std::unique_ptr<CFStringRef[]> mParameterNames;
    OstraneEventList mEventLists[2]{};
    VstMidiEvent mMidiEventRing[kMidiRingSize]{};
    int32_t mFillingList = 0;
    int32_t mRingWriteIndex = 0;
};

/*
 * Plays the VST host for the engine, answering its requests from the Audio Unit side. Requests
 * come in two ways: opcodes through VST2AUAudioMasterCallback, which serves the product text and
 * display updates, and overridden methods for time, edits, rates and window size. Those methods
 * read the owning Ostrane's fields or the callbacks its host supplied. Parameter edits travel the
 * other way, from the engine's editor out to the host's listeners, with a begin and an end gesture
 * around them.
 */
#include "audiounit/OstranePlugin.h"

#include <cstdio>
#include <cstring>

#include "audiounit/Ostrane.h"
#include "audiounit/OstraneView.h"
#include "engine/dsp/FastMath.h"
#include "platform/carbon/Processes.h"
#include "platform/coreaudio/AudioToolbox.h"
#include "platform/corefoundation/CFBundle.h"

// canHostDo walks this table up to the null entry, so the null must stay last.
const char* const asCanDoTbl[] = {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo",
                                  "supplyIdle",    "sizeWindow",       nullptr};

namespace {

constexpr size_t kHostTextSize = 32;  // the host name's and the host version's buffers

// Copies at most kHostTextSize - 1 bytes of `text`, not splitting a UTF-8 sequence.
void copyCut(char (&out)[kHostTextSize], const char* text) {
    // Zeroing the whole buffer supplies the terminator, as at most 31 bytes are copied over it. A
    // null text leaves an empty string.
    std::memset(out, 0, sizeof out);
    if (text == nullptr) return;
    size_t n = std::strlen(text);
    if (n >= kHostTextSize) {
        // Byte n is the first one left out. If it continues a character, n moves back to that
        // character's first byte, dropping it whole: with a two-byte character at 30 and 31, n
        // goes from 31 to 30 and 30 bytes are copied.
        n = kHostTextSize - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(out, text, n);
}

AudioUnitParameter parameterOf(Ostrane& owner, int32_t index) {
    return AudioUnitParameter{owner.GetComponentInstance(), static_cast<AudioUnitParameterID>(index),
                              kAudioUnitScope_Global, 0};
}

// The host's name (the current process's, when CoreFoundation gives it as
// Mac Roman text directly) and the main bundle's version.
void productText(char* text, size_t size) {
    char name[kHostTextSize] = {};
    const ProcessSerialNumber current{0, kCurrentProcess};
    CFStringRef processName = nullptr;
    // CFStringGetCStringPtr may return null even for a good string, when it has no direct pointer
    // in that encoding. copyCut turns that into an empty name.
    if (CopyProcessName(&current, &processName) == noErr && processName != nullptr)
        copyCut(name, CFStringGetCStringPtr(processName, kCFStringEncodingMacRoman));
    CFRelease(processName);

    char version[kHostTextSize] = {};
    CFTypeRef value = CFBundleGetValueForInfoDictionaryKey(CFBundleGetMainBundle(), kCFBundleVersionKey);
    if (CFGetTypeID(value) == CFStringGetTypeID())
        copyCut(version, CFStringGetCStringPtr(static_cast<CFStringRef>(value), kCFStringEncodingUTF8));
    formatProductText(name, version, text, size);
}

}  // namespace

// A host name containing LOGIC with version 9.1.8 gives a text ending in "Logic 9". With no
// version the text ends after the name, and snprintf cuts the result to size.
void formatProductText(const char* hostName, const char* hostVersion, char* text, size_t size) {
    if (text == nullptr || size == 0) return;
    char name[kHostTextSize];
    char version[kHostTextSize];
    copyCut(name, hostName);
    copyCut(version, hostVersion);
    if (std::strstr(name, "LOGIC") != nullptr) std::snprintf(name, sizeof name, "Logic");
    // Keeps the part before the first dot; a version that starts with a dot becomes empty and
    // counts as none.
    if (char* dot = std::strchr(version, '.'); dot != nullptr) *dot = 0;
    if (version[0] != 0)
        std::snprintf(text, size, "Dravik Ostrane %s %s", name, version);
    else
        std::snprintf(text, size, "Dravik Ostrane %s", name);
}

intptr_t VST2AUAudioMasterCallback(AEffect* effect, int32_t opcode, int32_t, intptr_t, void* ptr, float) {
    // The engine is known as an OstranePlugin only once it is fully built.
    auto* base =
        effect != nullptr && effect->magic == kEffectMagic ? static_cast<AudioEffect*>(effect->object) : nullptr;
    auto* engine = dynamic_cast<OstranePlugin*>(base);
    switch (opcode) {
        case audioMasterGetProductString:
            if (ptr == nullptr) return 0;
            productText(static_cast<char*>(ptr), kVstMaxProductStrLen);
            return 1;
        case audioMasterUpdateDisplay:
            if (engine != nullptr && engine->mOwner != nullptr) engine->mOwner->updateDisplay();
            return 1;
        default:
            return 0;
    }
}

// mOwner is set after VornAudio's constructor has returned. While that constructor runs, virtual
// calls do not reach the overrides below, so they cannot meet an unset owner.
OstranePlugin::OstranePlugin(Ostrane* owner, EditorFactory makeEditor)
    : VornAudio(VST2AUAudioMasterCallback, makeEditor), mOwner(owner) {}

VstTimeInfo* OstranePlugin::getTimeInfo(int32_t filter) {
    // The structure belongs to the unit and is reused, so the returned pointer shows the latest
    // call's values. Fields whose host callback is missing or fails keep their earlier contents,
    // and the flags, rebuilt from 0, tell which groups are fresh.
    VstTimeInfo& t = mOwner->mTimeInfo;
    const AudioTimeStamp& stamp = mOwner->mRenderTimeStamp;
    const HostCallbackInfo& host = mOwner->GetHostCallbackInfo();

    t.samplePos = stamp.mSampleTime;
    t.sampleRate = mOwner->mSampleRate;
    t.nanoSeconds = static_cast<double>(stamp.mHostTime);
    t.smpteOffset = static_cast<int32_t>(stamp.mSMPTETime.mCounter);
    t.flags = 0;
    if ((stamp.mFlags & kAudioTimeStampSMPTETimeValid) != 0) t.flags |= kVstSmpteValid;
    if ((stamp.mFlags & kAudioTimeStampHostTimeValid) != 0) t.flags |= kVstNanosValid;

    // Tempo and bar position are fetched only if the filter asks for them, sparing a host call.
    // The transport state further down is fetched whatever the filter says.
    if ((filter & kVstTempoValid) != 0 && host.beatAndTempoProc != nullptr) {
        Float64 beat = 0.0;
        Float64 tempo = 0.0;
        if (host.beatAndTempoProc(host.hostUserData, &beat, &tempo) == noErr) {
            t.tempo = tempo;
            t.ppqPos = beat;
            t.flags |= kVstTempoValid | kVstPpqPosValid;
        }
    }
    if ((filter & (kVstBarsValid | kVstTimeSigValid)) != 0 && host.musicalTimeLocationProc != nullptr) {
        UInt32 toNextBeat = 0;
        Float32 numerator = 0.0f;
        UInt32 denominator = 0;
        Float64 downbeat = 0.0;
        if (host.musicalTimeLocationProc(host.hostUserData, &toNextBeat, &numerator, &denominator, &downbeat) ==
            noErr) {
            t.samplesToNextClock = static_cast<int32_t>(toNextBeat);
            // The host gives the numerator as a float and VST wants an integer, so a fraction is
            // dropped.
            t.timeSigNumerator = dsp::truncToInt32(numerator);
            t.timeSigDenominator = static_cast<int32_t>(denominator);
            t.barStartPos = downbeat;
            t.flags |= kVstBarsValid | kVstTimeSigValid;
        }
    }
    if (host.transportStateProc != nullptr) {
        Boolean playing = false;
        Boolean changed = false;
        Float64 sampleInTimeline = 0.0;
        Boolean cycling = false;
        Float64 cycleStart = 0.0;
        Float64 cycleEnd = 0.0;
        if (host.transportStateProc(host.hostUserData, &playing, &changed, &sampleInTimeline, &cycling, &cycleStart,
                                    &cycleEnd) == noErr) {
            t.cycleStartPos = cycleStart;
            t.cycleEndPos = cycleEnd;
            t.flags &= ~(kVstTransportChanged | kVstTransportPlaying | kVstTransportCycleActive);
            if (playing) t.flags |= kVstTransportPlaying;
            if (cycling) t.flags |= kVstTransportCycleActive;
            if (changed) t.flags |= kVstTransportChanged;
        }
    }
    return &t;
}

void OstranePlugin::setParameterAutomated(int32_t index, float value) {
    // The engine takes the value first, so listeners that read it back find the new one.
    // AUParameterSet also sets it on the unit, which brings the same value to the engine again
    // through Ostrane::SetParameter.
    setParameter(index, value);
    const AudioUnitParameter parameter = parameterOf(*mOwner, index);
    AUParameterSet(nullptr, nullptr, &parameter, value, 0);
    AudioUnitEvent event{};
    event.mEventType = kAudioUnitEvent_ParameterValueChange;
    event.mArgument.mParameter = parameter;
    AUEventListenerNotify(nullptr, nullptr, &event);
}

bool OstranePlugin::gesture(int32_t index, bool begin) {
    // A negative index names no parameter and would turn into a huge unsigned id, so nothing is
    // announced; the edit still counts as handled.
    if (index < 0) return true;
    const AudioUnitParameter parameter = parameterOf(*mOwner, index);
    // An open view reports the mouse press or release to the listener its host installed. Without
    // a view, parameter listeners are notified instead. The gesture event after this goes out in
    // both cases, so that hosts can group the changes between begin and end.
    if (OstraneView* view = mOwner->view(); view != nullptr) {
        if (AudioUnitCarbonViewEventListener listener = view->GetEventListener(); listener != nullptr)
            listener(view->GetEventListenerUserData(), view->GetComponentInstance(), &parameter,
                     begin ? kAudioUnitCarbonViewEvent_MouseDownInControl : kAudioUnitCarbonViewEvent_MouseUpInControl,
                     nullptr);
    } else {
        AUParameterListenerNotify(nullptr, nullptr, &parameter);
    }
    AudioUnitEvent event{};
    event.mEventType = begin ? kAudioUnitEvent_BeginParameterChangeGesture : kAudioUnitEvent_EndParameterChangeGesture;
    event.mArgument.mParameter = parameter;
    AUEventListenerNotify(nullptr, nullptr, &event);
    return true;
}

bool OstranePlugin::beginEdit(int32_t index) { return gesture(index, true); }

bool OstranePlugin::endEdit(int32_t index) { return gesture(index, false); }

double OstranePlugin::updateSampleRate() { return mOwner->mSampleRate; }

int32_t OstranePlugin::updateBlockSize() { return mOwner->mMaxFrames; }

int32_t OstranePlugin::canHostDo(char* text) {
    if (text == nullptr) return 0;
    // The match is exact, including case; unknown abilities and null get 0.
    for (const char* const* entry = asCanDoTbl; *entry != nullptr; ++entry)
        if (std::strcmp(text, *entry) == 0) return 1;
    return 0;
}

bool OstranePlugin::sizeWindow(int32_t width, int32_t height) {
    // With no view open there is nothing to resize, and the engine is still told the request
    // succeeded.
    if (OstraneView* view = mOwner->view(); view != nullptr) view->setSize(width, height);
    return true;
}

/*
 * Does the work that audio units share: it unpacks component calls, answers the standard
 * properties, keeps the elements and brackets each render. ComponentEntryDispatch is the way in.
 * Property calls pass through DispatchGetPropertyInfo first, and the get and set paths rely on its
 * checks of scope and element; ids the base does not know go on to the unit's own overrides.
 * CreateElements has to run before elements can be used, and DoInitialize before DoRender, since
 * it allocates the buffers. Changes reach listeners through PropertyChanged.
 */
#include "platform/coreaudio/AUBase.h"

#include <cmath>
#include <cstring>

namespace {

bool isIOScope(AudioUnitScope scope) { return scope == kAudioUnitScope_Input || scope == kAudioUnitScope_Output; }

// Copies bytes instead of writing through a typed pointer, so the destination need not be aligned
// for T. T has to be trivially copyable, and the destination must have room for all of it.
template <typename T>
void put(void* out, const T& value) {
    std::memcpy(out, &value, sizeof value);
}

// The reading counterpart of put. The caller must know that sizeof(T) bytes are there;
// DispatchSetProperty compares sizes before it uses this.
template <typename T>
T take(const void* in) {
    T value;
    std::memcpy(&value, in, sizeof value);
    return value;
}

}  // namespace

// Only the element counts are stored here. Until CreateElements has run, GetInput and GetOutput
// give nullptr for any index.
AUBase::AUBase(ComponentInstance instance, UInt32 numInputElements, UInt32 numOutputElements, UInt32 numGroupElements,
               UInt32 numPartElements)
    : ComponentBase(instance),
      mInitialElements{numInputElements, numOutputElements, numGroupElements, numPartElements} {
    // By the Audio Unit convention a negative number marks a user preset, not one of the unit's
    // factory presets.
    mCurrentPreset = AUPreset{-1, CFSTR("Untitled")};
}

AUBase::~AUBase() { CFRelease(mCurrentPreset.presetName); }

void AUBase::CreateElements() {
    // A second call must not add another set of elements.
    if (mElementsCreated) return;
    // Inputs and outputs all start with this two-channel format and keep it until a format
    // property is set.
    const AudioStreamBasicDescription format = CanonicalAudioUnitFormat(kDefaultSampleRate, 2);
    for (UInt32 i = 0; i < mInitialElements[0]; ++i) mInputs.push_back(std::make_unique<AUInputElement>(*this, format));
    for (UInt32 i = 0; i < mInitialElements[1]; ++i)
        mOutputs.push_back(std::make_unique<AUOutputElement>(*this, format));
    for (UInt32 i = 0; i < mInitialElements[2]; ++i) mGroups.push_back(std::make_unique<AUElement>(*this));
    for (UInt32 i = 0; i < mInitialElements[3]; ++i) mParts.push_back(std::make_unique<AUElement>(*this));
    mElementsCreated = true;
}

// ---- life cycle ----

OSStatus AUBase::Reset(AudioUnitScope, AudioUnitElement) { return noErr; }

OSStatus AUBase::DoInitialize() {
    // Initializing twice succeeds without running Initialize again.
    if (mInitialized) return noErr;
    const AUChannelInfo* configs = nullptr;
    const UInt32 count = SupportedNumChannels(&configs);
    // A unit that lists channel configurations is initialized only if its present formats fit one
    // of them. A count of 0 means there is no list, and the check is skipped.
    if (count > 0 && configs != nullptr) {
        // Only the first bus of each direction is compared; a direction without buses counts as 0
        // channels.
        const auto in = static_cast<SInt16>(mInputs.empty() ? 0 : mInputs[0]->GetStreamFormat().mChannelsPerFrame);
        const auto out = static_cast<SInt16>(mOutputs.empty() ? 0 : mOutputs[0]->GetStreamFormat().mChannelsPerFrame);
        bool found = false;
        // The search stops at the first match, and -1 accepts any count on its side: with 1 input
        // and 2 output channels, {2, 2} fails and {-1, 2} matches.
        for (UInt32 i = 0; i < count && !found; ++i)
            found = (configs[i].inChannels == -1 || configs[i].inChannels == in) &&
                    (configs[i].outChannels == -1 || configs[i].outChannels == out);
        if (!found) return kAudioUnitErr_FormatNotSupported;
    }
    // A failure here leaves mInitialized false, so no buffers are allocated and the caller can try
    // again.
    const OSStatus result = Initialize();
    if (result != noErr) return result;
    // Has to be set before ReallocateBuffers, which does nothing on an uninitialized unit.
    mInitialized = true;
    ReallocateBuffers();
    return noErr;
}

void AUBase::DoCleanup() {
    // Keeps Cleanup paired with an Initialize that succeeded, however often this is called.
    if (!mInitialized) return;
    // Runs while the buffers are still allocated; they go only after the unit has finished.
    Cleanup();
    mInitialized = false;
    for (auto& e : mInputs) e->DeallocateBuffers();
    for (auto& e : mOutputs) e->DeallocateBuffers();
}

void AUBase::ReallocateBuffers() {
    // Before initialization there is nothing to resize: DoInitialize will use whatever
    // mMaxFramesPerSlice holds by then.
    if (!mInitialized) return;
    for (auto& e : mInputs) e->AllocateBuffers(mMaxFramesPerSlice);
    for (auto& e : mOutputs) e->AllocateBuffers(mMaxFramesPerSlice);
}

// ---- elements ----

UInt32 AUBase::GetElementCount(AudioUnitScope scope) const {
    switch (scope) {
        // The global scope counts as one element, although no element object stands for it.
        case kAudioUnitScope_Global:
            return 1;
        case kAudioUnitScope_Input:
            return static_cast<UInt32>(mInputs.size());
        case kAudioUnitScope_Output:
            return static_cast<UInt32>(mOutputs.size());
        case kAudioUnitScope_Group:
            return static_cast<UInt32>(mGroups.size());
        case kAudioUnitScope_Part:
            return static_cast<UInt32>(mParts.size());
        default:
            return 0;
    }
}

// The unit keeps ownership of the element. An index past the end gives nullptr, which callers turn
// into kAudioUnitErr_InvalidElement.
AUInputElement* AUBase::GetInput(AudioUnitElement element) {
    return element < mInputs.size() ? mInputs[element].get() : nullptr;
}

AUOutputElement* AUBase::GetOutput(AudioUnitElement element) {
    return element < mOutputs.size() ? mOutputs[element].get() : nullptr;
}

// Group and part elements are not I/O elements, so their scopes give nullptr just as a missing bus
// does.
AUIOElement* AUBase::GetIOElement(AudioUnitScope scope, AudioUnitElement element) {
    if (scope == kAudioUnitScope_Input) return GetInput(element);
    if (scope == kAudioUnitScope_Output) return GetOutput(element);
    return nullptr;
}

// ---- the operations a unit overrides ----

OSStatus AUBase::GetPropertyInfo(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, UInt32&, Boolean&) {
    // DispatchGetPropertyInfo ends here for ids outside its own list, so a unit without an
    // override reports them as unknown.
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::GetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, void*) {
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::SetProperty(AudioUnitPropertyID, AudioUnitScope, AudioUnitElement, const void*, UInt32) {
    return kAudioUnitErr_InvalidProperty;
}

OSStatus AUBase::GetParameter(AudioUnitParameterID, AudioUnitScope, AudioUnitElement, AudioUnitParameterValue&) {
    return kAudioUnitErr_InvalidParameter;
}

OSStatus AUBase::SetParameter(AudioUnitParameterID, AudioUnitScope, AudioUnitElement, AudioUnitParameterValue, UInt32) {
    return kAudioUnitErr_InvalidParameter;
}

// No parameters is a valid answer, not an error. The property code calls this with a null list for
// the count and again with a list to fill, so an override has to handle both.
OSStatus AUBase::GetParameterList(AudioUnitScope, AudioUnitParameterID*, UInt32& outCount) {
    outCount = 0;
    return noErr;
}

OSStatus AUBase::GetParameterInfo(AudioUnitScope, AudioUnitParameterID, AudioUnitParameterInfo&) {
    return kAudioUnitErr_InvalidParameter;
}

// Formats are fixed unless a unit overrides this; ChangeFormatOf refuses the change before it
// looks at the format.
bool AUBase::StreamFormatWritable(AudioUnitScope, AudioUnitElement) { return false; }

// A count of 0 means the unit publishes no configurations: the channel check in DoInitialize is
// skipped and the property is reported as unknown. An override must accept a null outInfo, which
// is passed when only the count is wanted.
UInt32 AUBase::SupportedNumChannels(const AUChannelInfo** outInfo) {
    if (outInfo != nullptr) *outInfo = nullptr;
    return 0;
}

// Accepts one layout: little-endian 32-bit float PCM with a separate buffer for each channel. In
// that layout a frame's size covers a single channel, so mBytesPerFrame is 4 for stereo as well,
// not 8. The rate must be finite and above zero, which also rules out NaN.
bool AUBase::ValidFormat(AudioUnitScope, AudioUnitElement, const AudioStreamBasicDescription& f) {
    return f.mFormatID == kAudioFormatLinearPCM && (f.mFormatFlags & kAudioFormatFlagIsFloat) != 0 &&
           (f.mFormatFlags & kAudioFormatFlagIsNonInterleaved) != 0 &&
           (f.mFormatFlags & kAudioFormatFlagIsBigEndian) == 0 && f.mBitsPerChannel == 32 && f.mBytesPerFrame == 4 &&
           f.mBytesPerPacket == 4 && f.mFramesPerPacket == 1 && f.mChannelsPerFrame >= 1 &&
           f.mChannelsPerFrame <= AUIOElement::kMaxChannels && std::isfinite(f.mSampleRate) && f.mSampleRate > 0.0;
}

// Expects a format that has passed ValidFormat, as ChangeFormatOf makes sure. The format being
// replaced is handed over for overrides; the base does not use it.
OSStatus AUBase::ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element, const AudioStreamBasicDescription&,
                                    const AudioStreamBasicDescription& format) {
    AUIOElement* e = GetIOElement(scope, element);
    if (e == nullptr) return kAudioUnitErr_InvalidElement;
    e->SetStreamFormat(format);
    // The channel count may have changed, so a running unit needs new buffers at once. An
    // uninitialized unit gets them in DoInitialize.
    if (mInitialized) e->AllocateBuffers(mMaxFramesPerSlice);
    PropertyChanged(kAudioUnitProperty_StreamFormat, scope, element);
    return noErr;
}

// The range is checked by DispatchSetProperty, not here. Buffers are resized before the
// announcement, so a listener that reacts to it finds the new size in effect.
void AUBase::SetMaxFramesPerSlice(UInt32 frames) {
    mMaxFramesPerSlice = frames;
    ReallocateBuffers();
    PropertyChanged(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0);
}

bool AUBase::BusCountWritable(AudioUnitScope) { return false; }

// The input is picked by the connection's destInputNumber, which DispatchSetProperty has set to
// the property's element.
OSStatus AUBase::SetConnection(const AudioUnitConnection& connection) {
    AUInputElement* input = GetInput(connection.destInputNumber);
    if (input == nullptr) return kAudioUnitErr_InvalidElement;
    input->SetConnection(connection);
    return noErr;
}

// No direct entry points unless a unit overrides this; the FastDispatch property then reports an
// invalid element.
MusicDeviceMIDIEventProc AUBase::FastDispatchEntry(SInt16) { return nullptr; }

OSStatus AUBase::SaveState(CFPropertyListRef*) { return kAudioUnitErr_InvalidProperty; }

OSStatus AUBase::RestoreState(CFPropertyListRef) { return kAudioUnitErr_InvalidProperty; }

OSStatus AUBase::SetPresentPreset(const AUPreset& preset) {
    if (preset.presetName != nullptr && CFGetTypeID(preset.presetName) != CFStringGetTypeID())
        return kAudioUnitErr_InvalidPropertyValue;
    // The new name is retained before the old one is released. Both may be the same string, and
    // releasing first could free it while it is still needed.
    CFRetain(preset.presetName);
    CFRelease(mCurrentPreset.presetName);
    mCurrentPreset = preset;
    return noErr;
}

// DoRender calls this between preparing and returning the output's buffers, so an override
// produces its audio into the prepared output.
OSStatus AUBase::Render(AudioUnitRenderActionFlags&, const AudioTimeStamp&, UInt32) { return noErr; }

OSStatus AUBase::DoRender(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                          UInt32 inBusNumber, UInt32 inNumberFrames, AudioBufferList* ioData) {
    // Buffers exist only between DoInitialize and DoCleanup, so rendering outside that span is
    // refused.
    if (!mInitialized) return kAudioUnitErr_Uninitialized;
    // The buffers were allocated for mMaxFramesPerSlice frames: with a limit of 512, a slice of
    // 512 passes and one of 513 is refused.
    if (inNumberFrames > mMaxFramesPerSlice) return kAudioUnitErr_TooManyFramesToProcess;
    AUOutputElement* output = GetOutput(inBusNumber);
    if (output == nullptr) return kAudioUnitErr_InvalidElement;
    output->PrepareBuffers(ioData, inNumberFrames);
    const OSStatus result = Render(ioActionFlags, inTimeStamp, inNumberFrames);
    // A failed render hands nothing back through the caller's list.
    if (result == noErr) output->ReturnBuffers(ioData, inNumberFrames);
    // Done after a failure too, and for all buses: a buffer list is good for one slice only, and
    // Render is not told which bus was asked for, so it may have used any of them.
    for (auto& e : mOutputs) e->InvalidateBufferList();
    for (auto& e : mInputs) e->InvalidateBufferList();
    return result;
}

// ---- listeners ----

OSStatus AUBase::AddPropertyListener(AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* refCon) {
    if (proc == nullptr) return paramErr;
    // Duplicates are kept: a listener added twice is called twice per change, and a matching
    // removal takes out both entries.
    mListeners.push_back(Listener{id, proc, refCon});
    return noErr;
}

// With matchRefCon false, all entries with this id and proc go, whatever their refCon; with true,
// the refCon has to match as well. Finding no entry still gives noErr.
OSStatus AUBase::RemovePropertyListener(AudioUnitPropertyID id, AudioUnitPropertyListenerProc proc, void* refCon,
                                        bool matchRefCon) {
    for (auto it = mListeners.begin(); it != mListeners.end();) {
        // erase gives the entry after the removed one, so the iterator is advanced only when
        // nothing was removed.
        if (it->id == id && it->proc == proc && (!matchRefCon || it->refCon == refCon))
            it = mListeners.erase(it);
        else
            ++it;
    }
    return noErr;
}

// Walks a copy of the list, so adding or removing listeners during the calls takes effect from the
// next change on. A listener removed by an earlier one in the same round is still called once
// more.
void AUBase::PropertyChanged(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element) {
    const std::vector<Listener> listeners = mListeners;  // a listener may remove itself
    for (const Listener& l : listeners)
        if (l.id == id) l.proc(l.refCon, mComponentInstance, id, scope, element);
}

// ---- property dispatch ----

OSStatus AUBase::DispatchGetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                         UInt32& outDataSize, Boolean& outWritable) {
    // Cases that return noErr without setting this, such as ParameterList and FastDispatch, are
    // read-only because of it.
    outWritable = false;
    // For properties of the unit as a whole: a scope other than global is refused, while the
    // element number is not looked at.
    auto global = [&](UInt32 size, bool writable) -> OSStatus {
        if (scope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
        outDataSize = size;
        outWritable = writable;
        return noErr;
    };
    switch (id) {
        case kAudioUnitProperty_ClassInfo:
            return global(sizeof(CFPropertyListRef), true);
        case kAudioUnitProperty_MakeConnection:
            if (scope != kAudioUnitScope_Input) return kAudioUnitErr_InvalidScope;
            if (GetInput(element) == nullptr) return kAudioUnitErr_InvalidElement;
            outDataSize = sizeof(AudioUnitConnection);
            outWritable = true;
            return noErr;
        case kAudioUnitProperty_SampleRate:
        case kAudioUnitProperty_StreamFormat:
            if (!isIOScope(scope)) return kAudioUnitErr_InvalidScope;
            // This check, and the same one for inputs in the cases around it, is what lets the get
            // and set paths use the element without a null test.
            if (GetIOElement(scope, element) == nullptr) return kAudioUnitErr_InvalidElement;
            outDataSize = id == kAudioUnitProperty_SampleRate ? sizeof(Float64) : sizeof(AudioStreamBasicDescription);
            // The sample rate is a field of the stream format, so the two are writable together or
            // not at all.
            outWritable = StreamFormatWritable(scope, element);
            return noErr;
        case kAudioUnitProperty_ParameterList: {
            UInt32 count = 0;
            const OSStatus result = GetParameterList(scope, nullptr, count);
            if (result != noErr) return result;
            // Three parameters with 4-byte ids give 12 bytes. No parameters give size 0, which the
            // entry point answers without asking for data.
            outDataSize = count * static_cast<UInt32>(sizeof(AudioUnitParameterID));
            return noErr;
        }
        case kAudioUnitProperty_ParameterInfo: {
            // The element argument carries the parameter's id here, not a bus number. The info is
            // fetched only to learn whether the parameter exists.
            AudioUnitParameterInfo info{};
            const OSStatus result = GetParameterInfo(scope, element, info);
            if (result != noErr) return result;
            // The flag says that whoever receives the info must release the name. This copy is
            // thrown away, so its reference has to go here or each size query would leak a string.
            if ((info.flags & kAudioUnitParameterFlag_CFNameRelease) != 0) CFRelease(info.cfNameString);
            outDataSize = sizeof(AudioUnitParameterInfo);
            return noErr;
        }
        case kAudioUnitProperty_FastDispatch:
            if (scope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidScope;
            // The element argument carries a selector, which is a signed 16-bit number. The bound
            // is tested before the cast, as a larger value would otherwise wrap onto another
            // selector: 0x10001 would become 1.
            if (element > 0x7FFF || FastDispatchEntry(static_cast<SInt16>(element)) == nullptr)
                return kAudioUnitErr_InvalidElement;
            outDataSize = sizeof(MusicDeviceMIDIEventProc);
            return noErr;
        case kAudioUnitProperty_ElementCount:
            if (scope != kAudioUnitScope_Global && scope != kAudioUnitScope_Input && scope != kAudioUnitScope_Output &&
                scope != kAudioUnitScope_Group && scope != kAudioUnitScope_Part)
                return kAudioUnitErr_InvalidScope;
            outDataSize = sizeof(UInt32);
            outWritable = BusCountWritable(scope);
            return noErr;
        case kAudioUnitProperty_Latency:
            return global(sizeof(Float64), false);
        case kAudioUnitProperty_SupportedNumChannels: {
            const UInt32 count = SupportedNumChannels(nullptr);
            if (count == 0) return kAudioUnitErr_InvalidProperty;
            return global(count * static_cast<UInt32>(sizeof(AUChannelInfo)), false);
        }
        case kAudioUnitProperty_MaximumFramesPerSlice:
            return global(sizeof(UInt32), true);
        case kAudioUnitProperty_GetUIComponentList: {
            // A unit without a view of its own reports the property as unknown instead of giving
            // an empty list.
            const int count = GetNumCustomUIComponents();
            if (count <= 0) return kAudioUnitErr_InvalidProperty;
            return global(static_cast<UInt32>(count) * static_cast<UInt32>(sizeof(ComponentDescription)), false);
        }
        case kAudioUnitProperty_TailTime:
            // Without a tail the property is missing altogether, which differs from a tail time of
            // 0.
            if (!SupportsTail()) return kAudioUnitErr_InvalidProperty;
            return global(sizeof(Float64), false);
        case kAudioUnitProperty_SetRenderCallback:
            if (scope != kAudioUnitScope_Input) return kAudioUnitErr_InvalidScope;
            if (GetInput(element) == nullptr) return kAudioUnitErr_InvalidElement;
            outDataSize = sizeof(AURenderCallbackStruct);
            outWritable = true;
            return noErr;
        case kAudioUnitProperty_HostCallbacks:
            // This is the full size, which a get needs; a set may bring less, as
            // DispatchSetProperty allows.
            return global(sizeof(HostCallbackInfo), true);
        case kAudioUnitProperty_CurrentPreset:
        case kAudioUnitProperty_PresentPreset:
            return global(sizeof(AUPreset), true);
        default:
            // The unit fills in size and writability for its own ids; writability is already false
            // if it leaves it alone.
            return GetPropertyInfo(id, scope, element, outDataSize, outWritable);
    }
}

// Must follow a DispatchGetPropertyInfo that accepted the same id, scope and element: elements are
// used here without a null test, and outData has to hold the size that call gave.
OSStatus AUBase::DispatchGetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                     void* outData) {
    switch (id) {
        case kAudioUnitProperty_ClassInfo:
            return SaveState(static_cast<CFPropertyListRef*>(outData));
        case kAudioUnitProperty_MakeConnection:
        case kAudioUnitProperty_SetRenderCallback:
            return kAudioUnitErr_InvalidPropertyValue;  // these are only set
        case kAudioUnitProperty_SampleRate:
            put(outData, GetIOElement(scope, element)->GetStreamFormat().mSampleRate);
            return noErr;
        case kAudioUnitProperty_StreamFormat:
            put(outData, GetIOElement(scope, element)->GetStreamFormat());
            return noErr;
        case kAudioUnitProperty_ParameterList: {
            UInt32 count = 0;
            // Asks for the count first, so that the list has room when the ids themselves are
            // fetched.
            GetParameterList(scope, nullptr, count);
            std::vector<AudioUnitParameterID> list(count);
            const OSStatus result = GetParameterList(scope, list.data(), count);
            if (result == noErr && count > 0) std::memcpy(outData, list.data(), count * sizeof(AudioUnitParameterID));
            return result;
        }
        case kAudioUnitProperty_ParameterInfo: {
            AudioUnitParameterInfo info{};
            const OSStatus result = GetParameterInfo(scope, element, info);
            // Here a name flagged for release travels on with its reference, which becomes the
            // receiver's to release.
            if (result == noErr) put(outData, info);
            return result;
        }
        case kAudioUnitProperty_FastDispatch:
            // The cast loses nothing, since DispatchGetPropertyInfo has refused elements above
            // 0x7FFF.
            put(outData, FastDispatchEntry(static_cast<SInt16>(element)));
            return noErr;
        case kAudioUnitProperty_ElementCount:
            put(outData, GetElementCount(scope));
            return noErr;
        case kAudioUnitProperty_Latency:
            put(outData, GetLatency());
            return noErr;
        case kAudioUnitProperty_SupportedNumChannels: {
            const AUChannelInfo* info = nullptr;
            const UInt32 count = SupportedNumChannels(&info);
            if (info != nullptr) std::memcpy(outData, info, count * sizeof(AUChannelInfo));
            return noErr;
        }
        case kAudioUnitProperty_MaximumFramesPerSlice:
            put(outData, mMaxFramesPerSlice);
            return noErr;
        case kAudioUnitProperty_GetUIComponentList:
            GetUIComponentDescs(static_cast<ComponentDescription*>(outData));
            return noErr;
        case kAudioUnitProperty_TailTime:
            put(outData, GetTailTime());
            return noErr;
        case kAudioUnitProperty_HostCallbacks:
            put(outData, mHostCallbackInfo);
            return noErr;
        case kAudioUnitProperty_CurrentPreset:
            put(outData, mCurrentPreset);  // the name is lent
            return noErr;
        case kAudioUnitProperty_PresentPreset:
            CFRetain(mCurrentPreset.presetName);  // the caller's reference
            put(outData, mCurrentPreset);
            return noErr;
        default:
            return GetProperty(id, scope, element, outData);
    }
}

// The common path for setting a sample rate or a whole format: first whether the bus may change,
// then whether the format is acceptable, and only then the change, so a refusal leaves the old
// format in place.
OSStatus AUBase::ChangeFormatOf(AudioUnitScope scope, AudioUnitElement element,
                                const AudioStreamBasicDescription& format) {
    if (!StreamFormatWritable(scope, element)) return kAudioUnitErr_PropertyNotWritable;
    if (!ValidFormat(scope, element, format)) return kAudioUnitErr_FormatNotSupported;
    // Taken as a copy, because the element's own format is overwritten during the change.
    const AudioStreamBasicDescription previous = GetIOElement(scope, element)->GetStreamFormat();
    return ChangeStreamFormat(scope, element, previous, format);
}

// Works in stages: the info lookup vets scope, element and writability, the data's size is
// compared, and then the value is applied. Only the base's own ids take this path; others go
// straight to the unit's SetProperty.
OSStatus AUBase::DispatchSetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                     const void* inData, UInt32 inDataSize) {
    UInt32 size = 0;
    Boolean writable = false;
    switch (id) {
        case kAudioUnitProperty_ClassInfo:
        case kAudioUnitProperty_MakeConnection:
        case kAudioUnitProperty_SampleRate:
        case kAudioUnitProperty_StreamFormat:
        case kAudioUnitProperty_ParameterList:
        case kAudioUnitProperty_ParameterInfo:
        case kAudioUnitProperty_FastDispatch:
        case kAudioUnitProperty_ElementCount:
        case kAudioUnitProperty_Latency:
        case kAudioUnitProperty_SupportedNumChannels:
        case kAudioUnitProperty_MaximumFramesPerSlice:
        case kAudioUnitProperty_GetUIComponentList:
        case kAudioUnitProperty_TailTime:
        case kAudioUnitProperty_SetRenderCallback:
        case kAudioUnitProperty_HostCallbacks:
        case kAudioUnitProperty_CurrentPreset:
        case kAudioUnitProperty_PresentPreset: {
            // Also supplies the size that the data is compared with below.
            const OSStatus info = DispatchGetPropertyInfo(id, scope, element, size, writable);
            if (info != noErr) return info;
            if (!writable) return kAudioUnitErr_PropertyNotWritable;
            if (inData == nullptr) return paramErr;
            break;
        }
        default: {
            // Neither the data pointer nor its size has been checked for a unit's own property, so
            // an override has to check both.
            const OSStatus result = SetProperty(id, scope, element, inData, inDataSize);
            if (result == noErr) PropertyChanged(id, scope, element);
            return result;
        }
    }

    // A base property with data; its value must have the property's size
    // (host callbacks: at least the first field).
    const bool sized = id == kAudioUnitProperty_HostCallbacks
                           ? inDataSize >= sizeof(void*) && inDataSize <= sizeof(HostCallbackInfo)
                           : inDataSize == size;
    // MaximumFramesPerSlice takes exactly 4 bytes. Host callbacks may come as a shorter struct;
    // with 8-byte pointers, anything from 8 bytes to the full size passes.
    if (!sized) return kAudioUnitErr_InvalidPropertyValue;

    OSStatus result = noErr;
    switch (id) {
        case kAudioUnitProperty_ClassInfo:
            return RestoreState(take<CFPropertyListRef>(inData));  // not announced
        case kAudioUnitProperty_MakeConnection: {
            AudioUnitConnection connection = take<AudioUnitConnection>(inData);
            // The property's element decides which input is connected; a different number in the
            // data is overwritten.
            connection.destInputNumber = element;
            result = SetConnection(connection);
            break;
        }
        case kAudioUnitProperty_SampleRate: {
            // A new rate is handled as a format change with the other fields kept, so it meets the
            // same checks: a rate of 0 is turned down by ValidFormat.
            AudioStreamBasicDescription format = GetIOElement(scope, element)->GetStreamFormat();
            format.mSampleRate = take<Float64>(inData);
            return ChangeFormatOf(scope, element, format);  // announced by ChangeStreamFormat
        }
        case kAudioUnitProperty_StreamFormat:
            return ChangeFormatOf(scope, element, take<AudioStreamBasicDescription>(inData));
        case kAudioUnitProperty_MaximumFramesPerSlice: {
            const auto frames = take<UInt32>(inData);
            // Checked before any buffer is sized by it; a refused value leaves the old limit and
            // the buffers as they were.
            if (frames == 0 || frames > kMaxFramesPerSliceLimit) return kAudioUnitErr_InvalidPropertyValue;
            SetMaxFramesPerSlice(frames);  // announced there
            return noErr;
        }
        case kAudioUnitProperty_SetRenderCallback: {
            const auto callback = take<AURenderCallbackStruct>(inData);
            // The input exists: the info lookup above has already refused a missing one.
            GetInput(element)->SetInputCallback(callback.inputProc, callback.inputProcRefCon);
            break;
        }
        case kAudioUnitProperty_HostCallbacks:
            // Cleared first, so that after a shorter struct the remaining callbacks are empty and
            // not left over from an earlier set.
            mHostCallbackInfo = HostCallbackInfo{};
            std::memcpy(&mHostCallbackInfo, inData, inDataSize);
            break;
        case kAudioUnitProperty_CurrentPreset:
        case kAudioUnitProperty_PresentPreset:
            result = SetPresentPreset(take<AUPreset>(inData));
            break;
        default:
            return kAudioUnitErr_PropertyNotWritable;
    }
    // Connections, render callbacks, host callbacks and presets are announced here. The cases that
    // returned earlier announce the change themselves or, for ClassInfo, not at all.
    if (result == noErr) PropertyChanged(id, scope, element);
    return result;
}

// ---- selectors ----

bool AUBase::CanDo(SInt16 selector) {
    // These are the audio unit selectors that ComponentEntryDispatch handles. The two lists have
    // to change together, or callers are told the wrong thing about what they can call.
    switch (selector) {
        case kAudioUnitInitializeSelect:
        case kAudioUnitUninitializeSelect:
        case kAudioUnitGetPropertyInfoSelect:
        case kAudioUnitGetPropertySelect:
        case kAudioUnitSetPropertySelect:
        case kAudioUnitGetParameterSelect:
        case kAudioUnitSetParameterSelect:
        case kAudioUnitResetSelect:
        case kAudioUnitAddPropertyListenerSelect:
        case kAudioUnitRemovePropertyListenerSelect:
        case kAudioUnitRenderSelect:
        case kAudioUnitRemovePropertyListenerWithUserDataSelect:
            return true;
        default:
            return ComponentBase::CanDo(selector);
    }
}

// Turns a packed component call into a method call on the unit. A case that reads arguments first
// checks how many the call carries, because reading past them would take in unrelated memory.
// Selectors not listed here go to ComponentBase.
OSStatus AUBase::ComponentEntryDispatch(ComponentParameters* params, AUBase* object) {
    if (params == nullptr || object == nullptr) return paramErr;
    auto need = [&](int count) { return HasComponentArguments(params, count); };
    switch (params->what) {
        case kComponentCanDoSelect:
            if (!need(1)) return paramErr;
            // The answer travels in the status value: 1 for a supported selector, 0 for others.
            return CanDo(ComponentArgument<SInt16>(params, 0)) ? 1 : 0;
        case kAudioUnitInitializeSelect:
            return object->DoInitialize();
        case kAudioUnitUninitializeSelect:
            object->DoCleanup();
            return noErr;
        case kAudioUnitGetPropertyInfoSelect: {
            if (!need(5)) return paramErr;
            UInt32 size = 0;
            Boolean writable = false;
            const OSStatus result = object->DispatchGetPropertyInfo(
                ComponentArgument<UInt32>(params, 0), ComponentArgument<UInt32>(params, 1),
                ComponentArgument<UInt32>(params, 2), size, writable);
            // Results are copied out only on success, and either pointer may be null when the
            // caller wants just one of them.
            if (result == noErr) {
                if (auto* outSize = ComponentArgument<UInt32*>(params, 3)) *outSize = size;
                if (auto* outWritable = ComponentArgument<Boolean*>(params, 4)) *outWritable = writable;
            }
            return result;
        }
        case kAudioUnitGetPropertySelect: {
            if (!need(5)) return paramErr;
            const auto id = ComponentArgument<UInt32>(params, 0);
            const auto scope = ComponentArgument<UInt32>(params, 1);
            const auto element = ComponentArgument<UInt32>(params, 2);
            void* outData = ComponentArgument<void*>(params, 3);
            auto* ioSize = ComponentArgument<UInt32*>(params, 4);
            // This is both the room the caller has and the place for the size used, so it cannot
            // be left out, even when only the size is asked for.
            if (ioSize == nullptr) return paramErr;
            UInt32 size = 0;
            Boolean writable = false;
            // Comes first because DispatchGetProperty takes a valid scope and element for granted,
            // and because the buffer below needs the size.
            OSStatus result = object->DispatchGetPropertyInfo(id, scope, element, size, writable);
            if (result != noErr) return result;
            if (outData == nullptr) {  // the size alone
                *ioSize = size;
                return noErr;
            }
            // Room for 4 bytes is refused for an 8-byte latency, with nothing written. More room
            // than needed is accepted, and the size used is reported back.
            if (*ioSize < size) return kAudioUnitErr_InvalidPropertyValue;
            if (size == 0) {
                *ioSize = 0;
                return noErr;
            }
            // Answered through a buffer of exactly the property's size, so an
            // answer never writes past what the property declares. It starts
            // as the caller's data: some requests carry their question in it.
            std::vector<unsigned char> buffer(static_cast<const unsigned char*>(outData),
                                              static_cast<const unsigned char*>(outData) + size);
            result = object->DispatchGetProperty(id, scope, element, buffer.data());
            // After a failure both the caller's data and its size stay as they were.
            if (result == noErr) {
                std::memcpy(outData, buffer.data(), size);
                *ioSize = size;
            }
            return result;
        }
        case kAudioUnitSetPropertySelect:
            if (!need(5)) return paramErr;
            return object->DispatchSetProperty(
                ComponentArgument<UInt32>(params, 0), ComponentArgument<UInt32>(params, 1),
                ComponentArgument<UInt32>(params, 2), ComponentArgument<const void*>(params, 3),
                ComponentArgument<UInt32>(params, 4));
        case kAudioUnitGetParameterSelect: {
            if (!need(4)) return paramErr;
            auto* outValue = ComponentArgument<AudioUnitParameterValue*>(params, 3);
            if (outValue == nullptr) return paramErr;
            AudioUnitParameterValue value = 0;
            const OSStatus result =
                object->GetParameter(ComponentArgument<UInt32>(params, 0), ComponentArgument<UInt32>(params, 1),
                                     ComponentArgument<UInt32>(params, 2), value);
            // The caller's value is left alone when the parameter is unknown.
            if (result == noErr) *outValue = value;
            return result;
        }
        case kAudioUnitSetParameterSelect:
            if (!need(5)) return paramErr;
            return object->SetParameter(ComponentArgument<UInt32>(params, 0), ComponentArgument<UInt32>(params, 1),
                                        ComponentArgument<UInt32>(params, 2), ComponentArgument<Float32>(params, 3),
                                        ComponentArgument<UInt32>(params, 4));
        case kAudioUnitResetSelect:
            if (!need(2)) return paramErr;
            return object->Reset(ComponentArgument<UInt32>(params, 0), ComponentArgument<UInt32>(params, 1));
        case kAudioUnitAddPropertyListenerSelect:
            if (!need(3)) return paramErr;
            return object->AddPropertyListener(ComponentArgument<UInt32>(params, 0),
                                               ComponentArgument<AudioUnitPropertyListenerProc>(params, 1),
                                               ComponentArgument<void*>(params, 2));
        case kAudioUnitRemovePropertyListenerSelect:
            if (!need(2)) return paramErr;
            // This form carries no user data, so it removes all registrations of the proc for the
            // property; the next case removes only those with the given user data.
            return object->RemovePropertyListener(ComponentArgument<UInt32>(params, 0),
                                                  ComponentArgument<AudioUnitPropertyListenerProc>(params, 1), nullptr,
                                                  false);
        case kAudioUnitRemovePropertyListenerWithUserDataSelect:
            if (!need(3)) return paramErr;
            return object->RemovePropertyListener(ComponentArgument<UInt32>(params, 0),
                                                  ComponentArgument<AudioUnitPropertyListenerProc>(params, 1),
                                                  ComponentArgument<void*>(params, 2), true);
        case kAudioUnitRenderSelect: {
            if (!need(5)) return paramErr;
            auto* flags = ComponentArgument<AudioUnitRenderActionFlags*>(params, 0);
            const auto* timeStamp = ComponentArgument<const AudioTimeStamp*>(params, 1);
            auto* ioData = ComponentArgument<AudioBufferList*>(params, 4);
            // Flags and time stamp are dereferenced in the call below, and DoRender passes ioData
            // on without a test, so nulls have to stop here.
            if (flags == nullptr || timeStamp == nullptr || ioData == nullptr) return paramErr;
            return object->DoRender(*flags, *timeStamp, ComponentArgument<UInt32>(params, 2),
                                    ComponentArgument<UInt32>(params, 3), ioData);
        }
        default:
            return ComponentBase::ComponentEntryDispatch(params, object);
    }
}

/*
 * Turns the calls of an Audio Unit host into calls on one VST-style engine, which the constructor
 * builds and the destructor deletes. Parameters, bypass, sample rate and block size go to the
 * engine through mPlugin, while channel, parameter and program counts are read from its AEffect.
 * MIDI messages are written into a ring and listed in one of two event lists; Render swaps the
 * lists, hands the collected one to the engine and then runs one audio block through the buffers
 * of bus 0. OstranePlugin reads the time stamp and rate kept here when the engine asks for the
 * time, so Render stores the stamp first.
 */
#include "audiounit/Ostrane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "audiounit/OstranePlugin.h"
#include "audiounit/OstraneView.h"

namespace {

constexpr size_t kTextSize = 256;  // room for any name or display text of the engine

// ValuesHaveStrings makes hosts ask for kAudioUnitProperty_ParameterStringFromValue, which
// GetProperty answers with the engine's display text. HasCFNameString makes them read
// cfNameString, which GetParameterInfo fills.
constexpr AudioUnitParameterOptions kParameterFlags =
    kAudioUnitParameterFlag_IsReadable | kAudioUnitParameterFlag_IsWritable | kAudioUnitParameterFlag_HasCFNameString |
    kAudioUnitParameterFlag_IsHighResolution | kAudioUnitParameterFlag_ValuesHaveStrings;  // 0xC8A00000

// Copies bytes because the alignment of a host's untyped buffer is not known. The size written is
// that of T, so the argument must have the property's exact type: a UInt32 for a number, a void*
// for an address.
template <typename T>
void put(void* out, const T& value) {
    std::memcpy(out, &value, sizeof value);
}

bool globalOnly(AudioUnitScope scope) { return scope == kAudioUnitScope_Global; }

}  // namespace

// Builds the engine first, since the names, the channel counts and the array sizes all come from
// it. Rate and block size are set before resume, so the engine starts running with both in place.
Ostrane::Ostrane(ComponentInstance instance, VornAudio::EditorFactory makeEditor) : OstraneBase(instance) {
    CreateElements();
    for (OstraneEventList& list : mEventLists) {
        list.numEvents = 0;
        list.reserved = 0;
    }
    // OstranePlugin::getTimeInfo replaces the tempo only when the host's beat callback succeeds.
    // Until then the engine reads 120, with kVstTempoValid clear.
    mTimeInfo.tempo = 120.0;

    mPlugin = new OstranePlugin(this, makeEditor);
    mAEffect = mPlugin->getAeffect();

    const int32_t numParams = mAEffect->numParams;
    mParameterNames = std::make_unique<CFStringRef[]>(static_cast<size_t>(numParams));
    for (int32_t i = 0; i < numParams; ++i) {
        char name[kTextSize] = {};
        mPlugin->getParameterName(i, name);
        // The unit owns these strings until its destructor, because GetParameterInfo lends them
        // out without a retain. Latin-1 gives each byte value a character, so an accented letter
        // cannot make the conversion fail as a stray byte in UTF-8 would; the destructor's
        // CFRelease does not accept null.
        mParameterNames[i] = CFStringCreateWithCString(nullptr, name, kCFStringEncodingISOLatin1);
    }

    mPlugin->open();
    mNumInputs = mAEffect->numInputs;
    mNumOutputs = mAEffect->numOutputs;
    mPlugin->setSampleRate(44100.0f);
    mPlugin->setBlockSize(1024);
    // Allocated once here so that Render only fills in addresses. With a count of 0 the array
    // stays null, and Render passes that null on to the engine.
    if (mNumInputs > 0) mInputPointers = std::make_unique<float*[]>(static_cast<size_t>(mNumInputs));
    if (mNumOutputs > 0) mOutputPointers = std::make_unique<float*[]>(static_cast<size_t>(mNumOutputs));
    mSampleRate = static_cast<Float64>(mPlugin->getSampleRate());
    // The engine counts latency and tail in sample frames, the Audio Unit interface in seconds:
    // 441 frames at 44100 Hz become 0.01 s.
    mLatency = static_cast<Float64>(mPlugin->getOutputLatency()) / mSampleRate;
    mTailTime = static_cast<Float64>(mPlugin->getGetTailSize()) / mSampleRate;
    mPlugin->resume();
}

Ostrane::~Ostrane() {
    // A view still open outlives its unit only when the host closes them out
    // of order; it must then stop reaching for this engine.
    if (mView != nullptr) mView->unitClosed();
    if (mPlugin != nullptr) {
        mPlugin->suspend();
        // The loop takes its count from the AEffect obtained from mPlugin, so the names must be
        // released before the engine is deleted.
        if (mParameterNames != nullptr)
            for (int32_t i = 0; i < mAEffect->numParams; ++i) CFRelease(mParameterNames[i]);
        mParameterNames.reset();
        mPlugin->close();
        delete mPlugin;
        mPlugin = nullptr;
    }
    mInputPointers.reset();
    mOutputPointers.reset();
}

// The engine has no reset per scope or element, so whatever the host names here, the whole engine
// is suspended and resumed.
OSStatus Ostrane::Reset(AudioUnitScope scope, AudioUnitElement element) {
    if (mPlugin != nullptr) {
        mPlugin->suspend();
        mPlugin->resume();
    }
    return OstraneBase::Reset(scope, element);
}

// ---- properties ----

OSStatus Ostrane::GetPropertyInfo(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                                  UInt32& outDataSize, Boolean& outWritable) {
    // The sizes given here must match what GetProperty writes, because a host allocates its buffer
    // from them. A change of type in one function needs the same change in the other.
    switch (id) {
        case kAudioUnitProperty_BypassEffect:
        case kAudioUnitProperty_RenderQuality:
            if (!globalOnly(scope)) return kAudioUnitErr_InvalidProperty;
            outDataSize = sizeof(UInt32);
            outWritable = true;
            return noErr;
        case kAudioUnitProperty_ParameterStringFromValue:
            if (!globalOnly(scope)) return kAudioUnitErr_InvalidProperty;
            outDataSize = sizeof(AudioUnitParameterStringFromValue);  // 12 bytes where pointers are 32 bits
            outWritable = false;
            return noErr;
        case kMusicDeviceProperty_InstrumentCount:
            if (!globalOnly(scope)) return kAudioUnitErr_InvalidProperty;
            outDataSize = sizeof(UInt32);
            outWritable = false;
            return noErr;
        // The two private properties skip the scope test, so the view may ask in whichever scope
        // it likes.
        case kOstraneProperty_PluginInstance:
            outDataSize = sizeof(void*);  // a pointer: 4 bytes where pointers are 32 bits
            outWritable = false;
            return noErr;
        case kOstraneProperty_View:
            outDataSize = sizeof(void*);  // as above
            outWritable = true;
            return noErr;
        default:
            return OstraneBase::GetPropertyInfo(id, scope, element, outDataSize, outWritable);
    }
}

OSStatus Ostrane::GetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element, void* outData) {
    switch (id) {
        case kAudioUnitProperty_BypassEffect:
            put(outData, mBypass);
            return noErr;
        case kAudioUnitProperty_RenderQuality:
            put(outData, mRenderQuality);
            return noErr;
        // The structure is both question and answer. It is copied in to read the parameter and
        // value, given its string, and copied back whole.
        case kAudioUnitProperty_ParameterStringFromValue: {
            AudioUnitParameterStringFromValue request{};
            std::memcpy(&request, outData, sizeof request);
            // Ids are unsigned, so one comparison covers both ends: an id made from -1 is
            // 4294967295 and fails it too.
            if (request.inParamID >= static_cast<UInt32>(mAEffect->numParams)) return kAudioUnitErr_InvalidParameter;
            const auto index = static_cast<int32_t>(request.inParamID);
            // A null inValue asks for the text of the current value; otherwise the given value is
            // formatted without being set.
            const float value = request.inValue != nullptr ? *request.inValue : mPlugin->getParameter(index);
            char text[kTextSize] = {};
            mPlugin->getParameterDisplayValue(index, text, value);
            // The new string's single reference passes to the caller, which has to release it; the
            // unit keeps none.
            request.outString = CFStringCreateWithCString(nullptr, text, kCFStringEncodingISOLatin1);
            put(outData, request);
            return noErr;
        }
        case kMusicDeviceProperty_InstrumentCount:
            put(outData, UInt32{1});
            return noErr;
        case kOstraneProperty_PluginInstance:
            put(outData, static_cast<void*>(mPlugin));
            return noErr;
        case kOstraneProperty_View:
            put(outData, static_cast<void*>(mView));
            return noErr;
        default:
            return OstraneBase::GetProperty(id, scope, element, outData);
    }
}

OSStatus Ostrane::SetProperty(AudioUnitPropertyID id, AudioUnitScope scope, AudioUnitElement element,
                              const void* inData, UInt32 inDataSize) {
    switch (id) {
        case kAudioUnitProperty_BypassEffect:
        case kAudioUnitProperty_RenderQuality: {
            if (inData == nullptr || inDataSize < sizeof(UInt32)) return kAudioUnitErr_InvalidPropertyValue;
            UInt32 value = 0;
            std::memcpy(&value, inData, sizeof value);
            if (id == kAudioUnitProperty_RenderQuality) {
                mRenderQuality = value;
            } else {
                // The raw number is kept so that GetProperty returns what was set, while the
                // engine gets a yes or no: a host that sets 5 reads 5 back, and the engine sees
                // true. Render quality above is stored for reading back and is not passed to the
                // engine.
                mBypass = value;
                mPlugin->setBypass(value != 0);
            }
            return noErr;
        }
        case kAudioUnitProperty_ParameterStringFromValue:
        case kMusicDeviceProperty_InstrumentCount:
        case kOstraneProperty_PluginInstance:
            return kAudioUnitErr_InvalidProperty;
        case kOstraneProperty_View:
            // The view passes its own address as the data; nullptr forgets it.
            // Only an open view of this module is taken: anything else would
            // be called as a view later.
            if (inData != nullptr && !OstraneView::isLive(inData)) return kAudioUnitErr_InvalidPropertyValue;
            // Setting and getting differ in form. Here inData is itself the view's address and
            // inDataSize is ignored, whereas GetProperty writes the address into the buffer. The
            // address must be that of the OstraneView object and not of one of its bases, since a
            // cast from void* adjusts nothing.
            mView = static_cast<OstraneView*>(const_cast<void*>(inData));
            return noErr;
        default:
            return OstraneBase::SetProperty(id, scope, element, inData, inDataSize);
    }
}

// ---- parameters ----

OSStatus Ostrane::GetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               AudioUnitParameterValue& outValue) {
    // The engine's parameters exist only at element 0 of the global scope; other places are left
    // to the base class.
    if (scope != kAudioUnitScope_Global || element != 0) return OstraneBase::GetParameter(id, scope, element, outValue);
    if (id >= static_cast<UInt32>(mAEffect->numParams)) return kAudioUnitErr_InvalidPropertyValue;
    outValue = mPlugin != nullptr ? mPlugin->getParameter(static_cast<int32_t>(id)) : 0.0f;
    return noErr;
}

OSStatus Ostrane::SetParameter(AudioUnitParameterID id, AudioUnitScope scope, AudioUnitElement element,
                               AudioUnitParameterValue value, UInt32 bufferOffsetInFrames) {
    if (scope != kAudioUnitScope_Global || element != 0)
        return OstraneBase::SetParameter(id, scope, element, value, bufferOffsetInFrames);
    if (id >= static_cast<UInt32>(mAEffect->numParams)) return kAudioUnitErr_InvalidPropertyValue;
    mPlugin->setParameter(static_cast<int32_t>(id), value);  // acts from the engine's next block
    return noErr;
}

// Hosts usually call this twice: with a null outList to learn the count, then with room for that
// many ids. An id is the engine's own index, so 48 parameters give 0 to 47, and the other
// parameter methods cast ids straight back to indexes.
OSStatus Ostrane::GetParameterList(AudioUnitScope scope, AudioUnitParameterID* outList, UInt32& outCount) {
    if (scope != kAudioUnitScope_Global) return OstraneBase::GetParameterList(scope, outList, outCount);
    outCount = static_cast<UInt32>(mAEffect->numParams);
    if (outList != nullptr)
        for (UInt32 i = 0; i < outCount; ++i) outList[i] = i;
    return noErr;
}

OSStatus Ostrane::GetParameterInfo(AudioUnitScope scope, AudioUnitParameterID id, AudioUnitParameterInfo& info) {
    if (scope != kAudioUnitScope_Global) return kAudioUnitErr_InvalidParameter;
    if (id >= static_cast<UInt32>(mAEffect->numParams)) return kAudioUnitErr_InvalidPropertyValue;
    char name[kTextSize] = {};
    mPlugin->getParameterName(static_cast<int32_t>(id), name);
    // One byte is held back for the terminator. The field has 52 bytes, so a 60-character name is
    // cut to 51 and the zero lands at index 51.
    const size_t length = std::min(std::strlen(name), sizeof info.name - 1);  // names fit; longer ones are cut
    std::memcpy(info.name, name, length);
    info.name[length] = 0;
    info.cfNameString = mParameterNames[id];  // lent: the release flag stays clear
    info.unit = kAudioUnitParameterUnit_Generic;
    // Values travel in the engine's normalised range, 0 to 1, with no unit. Readable figures come
    // from the display text instead.
    info.minValue = 0.0f;
    info.maxValue = 1.0f;
    info.defaultValue = 0.0f;
    info.flags = kParameterFlags;
    return noErr;
}

// ---- formats and sizes ----

UInt32 Ostrane::SupportedNumChannels(const AUChannelInfo** outInfo) {
    // One record for every instance in the module, from the first that asks.
    static const AUChannelInfo info{static_cast<SInt16>(mNumInputs), 2};
    // The record is static, so the address stays good after this call and after the unit is gone.
    // A null outInfo asks for the count alone.
    if (outInfo != nullptr) *outInfo = &info;
    return 1;
}

OSStatus Ostrane::ChangeStreamFormat(AudioUnitScope scope, AudioUnitElement element,
                                     const AudioStreamBasicDescription& previous,
                                     const AudioStreamBasicDescription& format) {
    // A comparison involving NaN counts as equal.
    if (format.mSampleRate < previous.mSampleRate || format.mSampleRate > previous.mSampleRate) {
        // Stored before the engine is told, because OstranePlugin::updateSampleRate and
        // getTimeInfo answer from this field.
        mSampleRate = format.mSampleRate;
        if (mPlugin != nullptr) {
            mPlugin->setSampleRate(static_cast<float>(mSampleRate));
            // The same number of frames lasts a different time at the new rate: 480 frames are 10
            // ms at 48000 Hz but 5 ms at 96000 Hz. The engine is asked again because its frame
            // counts may depend on the rate as well.
            mLatency = static_cast<Float64>(mPlugin->getOutputLatency()) / mSampleRate;
            mTailTime = static_cast<Float64>(mPlugin->getGetTailSize()) * (1.0 / mSampleRate);
        }
    }
    // Buses carry stereo only, which is what Render relies on when it takes two output buffers.
    // Formats in other scopes are not held to two channels.
    if ((scope == kAudioUnitScope_Input || scope == kAudioUnitScope_Output) && format.mChannelsPerFrame != 2)
        return kAudioUnitErr_FormatNotSupported;
    return OstraneBase::ChangeStreamFormat(scope, element, previous, format);
}

void Ostrane::SetMaxFramesPerSlice(UInt32 frames) {
    OstraneBase::SetMaxFramesPerSlice(frames);
    // VST expects the block size to change while the effect is suspended, hence the pair around
    // it.
    if (mPlugin != nullptr) {
        mPlugin->suspend();
        mPlugin->setBlockSize(static_cast<int32_t>(frames));
        mPlugin->resume();
    }
}

// ---- views ----

int Ostrane::GetNumCustomUIComponents() { return (mAEffect->flags & effFlagsHasEditor) != 0 ? 1 : 0; }

// The array must have room for one entry, the count GetNumCustomUIComponents reports when the
// engine has an editor. Without an editor it is left untouched.
void Ostrane::GetUIComponentDescs(ComponentDescription* descriptions) {
    if ((mAEffect->flags & effFlagsHasEditor) == 0 || descriptions == nullptr) return;
    descriptions[0] = ComponentDescription{kAudioUnitCarbonViewComponentType, static_cast<OSType>(Traits::kViewSubtype),
                                           static_cast<OSType>(kAudioUnitManufacturer), 16, 0};
}

// ---- MIDI ----

OSStatus Ostrane::HandleMidiEvent(UInt8 status, UInt8 channel, UInt8 data1, UInt8 data2, UInt32 startFrame) {
    if (mPlugin == nullptr) return kAudioUnitErr_Uninitialized;
    OstraneEventList& list = mEventLists[mFillingList];
    // Every ring record is waiting in the filling list: the message is dropped.
    if (list.numEvents >= kMidiRingSize) return kAudioUnitErr_CannotDoInCurrentContext;
    // The record lives in the ring and the list holds just its address. The two lists share this
    // ring, which works because Render has finished with the delivered records before further
    // messages come in.
    VstMidiEvent& e = mMidiEventRing[mRingWriteIndex];
    e.type = kVstMidiType;
    // VST counts an event's size without its type and byteSize fields: 32 bytes less 8.
    e.byteSize = 24;
    // The offset counts from the start of the next rendered block, so 300 means its sample 300.
    e.deltaFrames = static_cast<int32_t>(startFrame);
    e.flags = 0;
    e.noteLength = 0;
    e.noteOffset = 0;
    // Joins the two halves of the MIDI status byte: 0x90 on channel 2 gives 0x92. Channels
    // therefore have to be in the range 0 to 15.
    e.midiData[0] = static_cast<char>(status | channel);
    e.midiData[1] = static_cast<char>(data1);
    e.midiData[2] = static_cast<char>(data2);
    e.midiData[3] = 0;
    e.detune = 0;
    e.noteOffVelocity = 64;
    e.reserved1 = 0;
    e.reserved2 = 0;
    list.events[list.numEvents] = reinterpret_cast<VstEvent*>(&e);
    ++list.numEvents;
    // The mask wraps the index because the ring size is a power of two: 1023 + 1 = 1024, and 1024
    // & 1023 = 0.
    mRingWriteIndex = (mRingWriteIndex + 1) & kMidiRingMask;
    return noErr;
}

// ---- render ----

OSStatus Ostrane::Render(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                         UInt32 inNumberFrames) {
    // Must come before the engine runs, since getTimeInfo builds its answer from this copy.
    mRenderTimeStamp = inTimeStamp;

    const int32_t delivered = mFillingList;
    // An early return below leaves the delivered list's count as it was. Clearing it here, before
    // that list is filled again, keeps events already handed over from being sent twice.
    mEventLists[1 - delivered].numEvents = 0;
    // From here new messages go to the other list: when list 0 is delivered, list 1 fills for the
    // next block.
    mFillingList = 1 - delivered;
    OstraneEventList& events = mEventLists[delivered];
    if (events.numEvents > 0) {
        events.reserved = 0;
        // Comes before the audio call because VST events apply to the block processed next. The
        // cast rests on the layout that the header asserts.
        mPlugin->processEvents(reinterpret_cast<VstEvents*>(&events));
    }

    const auto frames = static_cast<int32_t>(inNumberFrames);
    if (mNumInputs > 0) {
        AUInputElement* input = GetInput(0);
        if (input == nullptr) return kAudioUnitErr_InvalidElement;
        input->PullInput(ioActionFlags, inTimeStamp, 0, inNumberFrames);  // its result is not examined
        AudioBufferList* list = input->GetBufferList();
        // Channels are expected in separate buffers, one pointer for each; a list with fewer
        // buffers than the engine has inputs ends the render.
        if (list == nullptr || list->mNumberBuffers < static_cast<UInt32>(mNumInputs)) return -1;
        for (int32_t i = 0; i < mNumInputs; ++i) mInputPointers[i] = static_cast<float*>(list->mBuffers[i].mData);
    }
    if (mNumOutputs > 0) {
        AUOutputElement* output = GetOutput(0);
        if (output == nullptr) return kAudioUnitErr_InvalidElement;
        AudioBufferList* list = output->GetBufferList();
        if (list == nullptr || list->mNumberBuffers < 2) return -1;
        mOutputPointers[0] = static_cast<float*>(list->mBuffers[0].mData);
        mOutputPointers[1] = static_cast<float*>(list->mBuffers[1].mData);
    }

    if (mNumOutputs <= 2 && (mAEffect->flags & effFlagsCanReplacing) != 0) {
        mPlugin->processReplacing(mInputPointers.get(), mOutputPointers.get(), frames);
    } else {
        // VST's process adds to its output instead of overwriting it, so the buffers must be
        // silent first. processReplacing overwrites and needs no clearing.
        std::memset(mOutputPointers[0], 0, sizeof(float) * inNumberFrames);
        std::memset(mOutputPointers[1], 0, sizeof(float) * inNumberFrames);
        mPlugin->process(mInputPointers.get(), mOutputPointers.get(), frames);
    }
    // Cleared after the audio call, because the engine may hold on to the event pointers until its
    // block is done.
    events.numEvents = 0;
    return noErr;
}

// ---- the program table ----

float Ostrane::getParameterIndexed(int32_t program, int32_t index) {
    if (mPlugin == nullptr || program < 0 || program >= mAEffect->numPrograms || index < 0 ||
        index >= mAEffect->numParams)
        return 0.0f;
    return mPlugin->programs[program].values[index];
}

void Ostrane::setParameterIndexed(int32_t program, int32_t index, float value) {
    if (mPlugin == nullptr || program < 0 || program >= mAEffect->numPrograms || index < 0 ||
        index >= mAEffect->numParams)
        return;
    // Writes the table entry directly, without a call to setParameter and without notifying the
    // host.
    mPlugin->programs[program].values[index] = value;
}

void Ostrane::setProgramNameIndexed(int32_t program, const char* name) {
    if (mPlugin == nullptr || name == nullptr || program < 0 || program >= mAEffect->numPrograms) return;
    char* field = mPlugin->programs[program].name;
    // strncpy fills the rest of the range with zeros, so nothing of a longer earlier name remains.
    // It adds no terminator when the name fills the range, hence the next line.
    std::strncpy(field, name, kProgramNameSize - 1);
    field[kProgramNameSize - 1] = 0;
}

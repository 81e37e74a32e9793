#pragma once
// The elements of a unit's scopes. Every scope holds numbered elements;
// the input and output scopes hold I/O elements, each with its stream format
// and the buffers of one render: an output element renders into the buffers
// its caller hands over (or its own), an input element pulls its audio from
// a connected unit or from a render callback into its own buffers.
//
// Buffers are made on the main thread (when the unit is initialised or its
// frames or formats change while initialised); a render only points at them.

#include <memory>
#include <vector>

#include "platform/coreaudio/AudioUnit.h"

class AUBase;

class AUElement {
public:
    explicit AUElement(AUBase& owner) : mOwner(owner) {}
    virtual ~AUElement() = default;
    AUElement(const AUElement&) = delete;
    AUElement& operator=(const AUElement&) = delete;

protected:
    AUBase& mOwner;
};

class AUIOElement : public AUElement {
public:
    // The most channels a format of an I/O element carries.
    static constexpr UInt32 kMaxChannels = 8;

    AUIOElement(AUBase& owner, const AudioStreamBasicDescription& format) : AUElement(owner), mStreamFormat(format) {}

    const AudioStreamBasicDescription& GetStreamFormat() const { return mStreamFormat; }
    void SetStreamFormat(const AudioStreamBasicDescription& format) { mStreamFormat = format; }

    // [main thread] Room for `maxFrames` frames in every channel.
    void AllocateBuffers(UInt32 maxFrames);
    void DeallocateBuffers();

    // [render thread] The buffer list of the render in progress: nullptr when
    // none is prepared, or when what was handed back cannot hold the render.
    AudioBufferList* GetBufferList() { return mBufferListValid ? mBufferList.list() : nullptr; }
    // [render thread] Points the list at the element's own buffers for `frames` frames.
    bool PrepareOwnBuffers(UInt32 frames);
    void InvalidateBufferList() { mBufferListValid = false; }
    // Whether `list` holds one buffer of `frames` floats per channel of the format.
    bool Holds(const AudioBufferList* list, UInt32 frames) const;

protected:
    AudioStreamBasicDescription mStreamFormat;
    std::vector<float> mStorage;
    UInt32 mAllocatedFrames = 0;
    AudioBufferListN<kMaxChannels> mBufferList;
    bool mBufferListValid = false;
};

class AUOutputElement : public AUIOElement {
public:
    using AUIOElement::AUIOElement;

    // [render thread] Takes the caller's buffer list for this render: its
    // buffers when each has room (and data), else the element's own, whose
    // pointers are then written into the caller's list. A list of another
    // shape leaves the element without a valid list.
    void PrepareBuffers(AudioBufferList* ioData, UInt32 frames);
    // [render thread] Copies the rendered buffers' pointers back into the caller's list.
    void ReturnBuffers(AudioBufferList* ioData, UInt32 frames);
};

class AUInputElement : public AUIOElement {
public:
    using AUIOElement::AUIOElement;

    // [main thread] Audio from another unit's output; a connection without a
    // source unit takes the connection away. Either replaces the other.
    void SetConnection(const AudioUnitConnection& connection);
    void SetInputCallback(AURenderCallback proc, void* refCon);
    bool HasConnection() const { return mConnection.sourceAudioUnit != nullptr; }
    bool HasCallback() const { return mCallback.inputProc != nullptr; }
    bool IsActive() const { return HasConnection() || HasCallback(); }

    // [render thread] Fills the element's buffers for `frames` frames: renders
    // the connected unit's output or calls the render callback, and answers
    // that result. Without either: kAudioUnitErr_NoConnection, and the
    // element holds no valid buffer list.
    OSStatus PullInput(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                       AudioUnitElement inElement, UInt32 inNumberFrames);

private:
    AudioUnitConnection mConnection{};
    AURenderCallbackStruct mCallback{};
};

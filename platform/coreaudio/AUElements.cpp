/*
 * Manages the audio buffers of a render. AllocateBuffers makes one block of floats, and
 * PrepareOwnBuffers later points a buffer list into it without allocating. For output,
 * PrepareBuffers picks the caller's memory or the element's own, and ReturnBuffers reports the
 * choice after rendering; for input, PullInput has a connected unit or a callback fill the list.
 * mBufferListValid ties these steps together: preparing clears it first and sets it only when the
 * list can hold the render.
 */
#include "platform/coreaudio/AUElements.h"

void AUIOElement::AllocateBuffers(UInt32 maxFrames) {
    const UInt32 channels =
        mStreamFormat.mChannelsPerFrame < kMaxChannels ? mStreamFormat.mChannelsPerFrame : kMaxChannels;
    // Channels lie one after another, each maxFrames long: 512 frames of 2 channels take 1024
    // floats.
    mStorage.assign(static_cast<size_t>(maxFrames) * channels, 0.0f);
    mAllocatedFrames = maxFrames;
    // assign may move the storage, which would leave the list's old pointers dangling.
    mBufferListValid = false;
}

void AUIOElement::DeallocateBuffers() {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<float>().swap(mStorage);
    mAllocatedFrames = 0;
    mBufferListValid = false;
}

bool AUIOElement::PrepareOwnBuffers(UInt32 frames) {
    const UInt32 channels = mStreamFormat.mChannelsPerFrame;
    mBufferListValid = false;
    if (channels == 0 || channels > kMaxChannels || frames > mAllocatedFrames || mStorage.empty()) return false;
    mBufferList.mNumberBuffers = channels;
    for (UInt32 c = 0; c < channels; ++c) {
        AudioBuffer& b = mBufferList.mBuffers[c];
        b.mNumberChannels = 1;
        b.mDataByteSize = frames * static_cast<UInt32>(sizeof(float));
        // The step between channels is the allocated length, not this render's: with 512 frames
        // allocated, channel 1 starts at float 512 even for a 128-frame render.
        b.mData = mStorage.data() + static_cast<size_t>(c) * mAllocatedFrames;
    }
    mBufferListValid = true;
    return true;
}

bool AUIOElement::Holds(const AudioBufferList* list, UInt32 frames) const {
    const UInt32 channels = mStreamFormat.mChannelsPerFrame;
    if (list == nullptr || list->mNumberBuffers != channels || channels > kMaxChannels) return false;
    for (UInt32 c = 0; c < channels; ++c) {
        const AudioBuffer& b = list->mBuffers[c];
        // Larger buffers pass. The product is taken in 64 bits so that a huge frame count cannot
        // wrap to a small size.
        if (b.mData == nullptr || b.mNumberChannels != 1 ||
            b.mDataByteSize < static_cast<uint64_t>(frames) * sizeof(float))
            return false;
    }
    return true;
}

void AUOutputElement::PrepareBuffers(AudioBufferList* ioData, UInt32 frames) {
    mBufferListValid = false;
    const UInt32 channels = mStreamFormat.mChannelsPerFrame;
    if (ioData == nullptr || ioData->mNumberBuffers != channels || channels == 0 || channels > kMaxChannels) return;
    bool ownBuffers = false;
    // One null pointer is enough to use the element's own buffers for all channels, so a list
    // never mixes the two.
    for (UInt32 c = 0; c < channels; ++c) ownBuffers = ownBuffers || ioData->mBuffers[c].mData == nullptr;
    if (ownBuffers) {
        PrepareOwnBuffers(frames);
        return;
    }
    if (!Holds(ioData, frames)) return;
    mBufferList.mNumberBuffers = channels;
    // Copies pointers and sizes, not samples, so the render writes straight into the caller's
    // memory.
    for (UInt32 c = 0; c < channels; ++c) mBufferList.mBuffers[c] = ioData->mBuffers[c];
    mBufferListValid = true;
}

void AUOutputElement::ReturnBuffers(AudioBufferList* ioData, UInt32 frames) {
    if (!mBufferListValid || ioData == nullptr || ioData->mNumberBuffers != mBufferList.mNumberBuffers) return;
    for (UInt32 c = 0; c < mBufferList.mNumberBuffers; ++c) {
        ioData->mBuffers[c].mNumberChannels = 1;
        ioData->mBuffers[c].mData = mBufferList.mBuffers[c].mData;
        // Reports what was rendered, not the capacity: 256 frames give 1024 bytes even if the
        // caller offered 4096.
        ioData->mBuffers[c].mDataByteSize = frames * static_cast<UInt32>(sizeof(float));
    }
}

void AUInputElement::SetConnection(const AudioUnitConnection& connection) {
    mConnection = connection;
    // Only a real source displaces the callback; clearing the connection leaves a callback in
    // place.
    if (HasConnection()) mCallback = AURenderCallbackStruct{};
}

void AUInputElement::SetInputCallback(AURenderCallback proc, void* refCon) {
    mCallback = AURenderCallbackStruct{proc, refCon};
    if (HasCallback()) mConnection = AudioUnitConnection{};
}

OSStatus AUInputElement::PullInput(AudioUnitRenderActionFlags& ioActionFlags, const AudioTimeStamp& inTimeStamp,
                                   AudioUnitElement inElement, UInt32 inNumberFrames) {
    mBufferListValid = false;
    if (!IsActive()) return kAudioUnitErr_NoConnection;
    if (!PrepareOwnBuffers(inNumberFrames)) return kAudioUnitErr_TooManyFramesToProcess;
    OSStatus result = noErr;
    if (HasConnection())
        result = AudioUnitRender(mConnection.sourceAudioUnit, &ioActionFlags, &inTimeStamp,
                                 mConnection.sourceOutputNumber, inNumberFrames, mBufferList.list());
    else
        result = mCallback.inputProc(mCallback.inputProcRefCon, &ioActionFlags, &inTimeStamp, inElement, inNumberFrames,
                                     mBufferList.list());
    // The source may hand back buffers of its own; the list stays valid only
    // while it can hold this render.
    mBufferListValid = Holds(mBufferList.list(), inNumberFrames);
    // The result and the list's validity are set independently, so a caller has to check both.
    return result;
}

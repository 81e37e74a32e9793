/*
 * Declares plain records for time stamps, sample buffers and stream formats, with one helper that
 * fills in a format. Flags in a time stamp say which of its fields hold a value, and flags in a
 * format say how the bytes of a buffer are to be read. The buffer list ends in an array declared
 * with one element, so AudioBufferListN supplies the storage for more and list() hands it out
 * under the common type.
 */
#pragma once
// Core Audio's records of time and audio: time stamps, buffers and stream
// formats.

#include "platform/corefoundation/MacTypes.h"

struct SMPTETime {
    SInt16 mSubframes;
    SInt16 mSubframeDivisor;
    UInt32 mCounter;
    UInt32 mType;
    UInt32 mFlags;
    SInt16 mHours;
    SInt16 mMinutes;
    SInt16 mSeconds;
    SInt16 mFrames;
};

enum : UInt32 {
    kAudioTimeStampSampleTimeValid = 1u << 0,
    kAudioTimeStampHostTimeValid = 1u << 1,
    kAudioTimeStampRateScalarValid = 1u << 2,
    kAudioTimeStampWordClockTimeValid = 1u << 3,
    kAudioTimeStampSMPTETimeValid = 1u << 4,
};

struct AudioTimeStamp {
    Float64 mSampleTime;
    UInt64 mHostTime;
    Float64 mRateScalar;
    UInt64 mWordClockTime;
    SMPTETime mSMPTETime;
    UInt32 mFlags;
    UInt32 mReserved;
};

struct AudioBuffer {
    UInt32 mNumberChannels;
    UInt32 mDataByteSize;
    // The record neither allocates nor frees this memory; whoever fills in the pointer must keep
    // it alive while the buffer is used.
    void* mData;
};

// mNumberBuffers buffers follow one another; the record is declared with one.
struct AudioBufferList {
    UInt32 mNumberBuffers;
    AudioBuffer mBuffers[1];
};

// An AudioBufferList with room for N buffers.
template <UInt32 N>
struct AudioBufferListN {
    UInt32 mNumberBuffers = N;
    AudioBuffer mBuffers[N] = {};
    AudioBufferList* list() { return reinterpret_cast<AudioBufferList*>(this); }
};
// With 8-byte pointers a buffer takes 16 bytes and the one-buffer list 24, so two buffers must
// give 40; list() relies on this match.
static_assert(sizeof(AudioBufferListN<2>) == sizeof(AudioBufferList) + sizeof(AudioBuffer), "buffer list layout");

using AudioFormatID = UInt32;
using AudioFormatFlags = UInt32;

inline constexpr AudioFormatID kAudioFormatLinearPCM = MakeFourCharCode("lpcm");
enum : AudioFormatFlags {
    kAudioFormatFlagIsFloat = 1u << 0,
    kAudioFormatFlagIsBigEndian = 1u << 1,
    kAudioFormatFlagIsSignedInteger = 1u << 2,
    kAudioFormatFlagIsPacked = 1u << 3,
    kAudioFormatFlagIsNonInterleaved = 1u << 5,
    kAudioFormatFlagsNativeFloatPacked = kAudioFormatFlagIsFloat | kAudioFormatFlagIsPacked,
};

struct AudioStreamBasicDescription {
    Float64 mSampleRate;
    AudioFormatID mFormatID;
    AudioFormatFlags mFormatFlags;
    UInt32 mBytesPerPacket;
    UInt32 mFramesPerPacket;
    UInt32 mBytesPerFrame;
    UInt32 mChannelsPerFrame;
    UInt32 mBitsPerChannel;
    UInt32 mReserved;
};

// The format Audio Units exchange: 32-bit float, one buffer per channel.
constexpr AudioStreamBasicDescription CanonicalAudioUnitFormat(Float64 sampleRate, UInt32 channels) {
    // Each channel has its own buffer, so the byte counts cover one channel: stereo still has 4
    // bytes per frame, not 8. The flags add up to 1 + 8 + 32 = 41.
    return AudioStreamBasicDescription{sampleRate,
                                       kAudioFormatLinearPCM,
                                       kAudioFormatFlagsNativeFloatPacked | kAudioFormatFlagIsNonInterleaved,
                                       4,
                                       1,
                                       4,
                                       channels,
                                       32,
                                       0};
}

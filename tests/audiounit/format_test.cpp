// Stream formats and sizes: stereo only on the buses, the rate passed on to
// the engine (even with a format that is then refused), formats the base does
// not take, and the frames per slice as the engine's block size.

#include <gtest/gtest.h>

#include "AuTestSupport.h"

using autest::EachProduct;

// The tests set properties through the unit and then read the engine behind it, which shows
// whether a change was passed on as well as what the unit answered.
class Formats : public EachProduct {};

TEST_P(Formats, OnlyStereoOnTheBusesAndTheRateReachesTheEngine) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    AudioEffectX* engine = autest::engineOf(*unit);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->getSampleRate(), 44100.0f);

    // One step of a sequence on a single unit: engineRate is the rate after this step and the ones
    // before it, so a refused row can still expect an earlier row's rate.
    struct Change {
        const char* name;
        AudioUnitScope scope;
        Float64 rate;
        UInt32 channels;
        OSStatus result;
        float engineRate;  // after the change
    };
    // The order of the rows matters. The mono row leaves 96000 in the engine, and the rows with
    // nine channels and with rate -1 must not disturb it: 22050 never arrives. The last row
    // returns to stereo at 44100, which the checks after the loop read back.
    const Change changes[] = {
        {"output stereo at 48000", kAudioUnitScope_Output, 48000.0, 2, noErr, 48000.0f},
        {"output mono at 96000: refused, rate taken", kAudioUnitScope_Output, 96000.0, 1,
         kAudioUnitErr_FormatNotSupported, 96000.0f},
        {"output six channels", kAudioUnitScope_Output, 96000.0, 6, kAudioUnitErr_FormatNotSupported, 96000.0f},
        {"nine channels: the base refuses it first", kAudioUnitScope_Output, 22050.0, 9,
         kAudioUnitErr_FormatNotSupported, 96000.0f},
        {"a rate that is no rate", kAudioUnitScope_Output, -1.0, 2, kAudioUnitErr_FormatNotSupported, 96000.0f},
        {"output stereo at 44100", kAudioUnitScope_Output, 44100.0, 2, noErr, 44100.0f},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unit->set(kAudioUnitProperty_StreamFormat, c.scope, 0, CanonicalAudioUnitFormat(c.rate, c.channels)),
                  c.result);
        EXPECT_EQ(engine->getSampleRate(), c.engineRate);
    }
    AudioStreamBasicDescription format{};
    // The stored format must be the last accepted one, with no trace of the channel counts 1, 6
    // and 9 refused on the way.
    EXPECT_EQ(unit->get(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, &format), noErr);
    EXPECT_EQ(format.mChannelsPerFrame, 2u);
    EXPECT_EQ(format.mSampleRate, 44100.0);

    // The input bus of the effect takes the same rule; the instrument has none.
    const OSStatus input =
        unit->set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Input, 0, CanonicalAudioUnitFormat(44100.0, 1));
    // On the instrument, element 0 of the input scope does not exist, so the error names the
    // element and the mono format is not what decides.
    EXPECT_EQ(input, product().inputs > 0 ? kAudioUnitErr_FormatNotSupported : kAudioUnitErr_InvalidElement);
    // Formats other than 32-bit float, one buffer per channel.
    AudioStreamBasicDescription interleaved = CanonicalAudioUnitFormat(44100.0, 2);
    // Clearing this one flag keeps the rate and channel count acceptable, so the buffer layout is
    // the reason for the refusal.
    interleaved.mFormatFlags &= ~kAudioFormatFlagIsNonInterleaved;
    EXPECT_EQ(unit->set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, interleaved),
              kAudioUnitErr_FormatNotSupported);
    // A value of another size.
    const UInt32 small = 2;
    EXPECT_EQ(unit->set(kAudioUnitProperty_StreamFormat, kAudioUnitScope_Output, 0, small),
              kAudioUnitErr_InvalidPropertyValue);
}

TEST_P(Formats, SampleRatePropertyIsAFormatChange) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    AudioEffectX* engine = autest::engineOf(*unit);
    EXPECT_EQ(unit->set(kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, 0, Float64{32000.0}), noErr);
    EXPECT_EQ(engine->getSampleRate(), 32000.0f);
    Float64 rate = 0;
    EXPECT_EQ(unit->get(kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, 0, &rate), noErr);
    EXPECT_EQ(rate, 32000.0);
    // The rate belongs to a bus, so the global scope has none to set, even for a rate that would
    // be fine on the output.
    EXPECT_EQ(unit->set(kAudioUnitProperty_SampleRate, kAudioUnitScope_Global, 0, Float64{48000.0}),
              kAudioUnitErr_InvalidScope);
    // The same rate again leaves the engine as it is (a rate set behind the unit's back stays).
    engine->setSampleRate(12345.0f);
    EXPECT_EQ(unit->set(kAudioUnitProperty_SampleRate, kAudioUnitScope_Output, 0, Float64{32000.0}), noErr);
    EXPECT_EQ(engine->getSampleRate(), 12345.0f);
}

TEST_P(Formats, FramesPerSliceBecomeTheEnginesBlockSize) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    AudioEffectX* engine = autest::engineOf(*unit);
    EXPECT_EQ(engine->getBlockSize(), 1024);
    EXPECT_EQ(unit->set(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, UInt32{512}), noErr);
    EXPECT_EQ(engine->getBlockSize(), 512);
    UInt32 frames = 0;
    EXPECT_EQ(unit->get(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, &frames), noErr);
    EXPECT_EQ(frames, 512u);
    // Zero and 65537 are refused, and the engine must keep the 512 set before, so a bad size never
    // reaches it.
    for (UInt32 bad : {0u, 65537u}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(unit->set(kAudioUnitProperty_MaximumFramesPerSlice, kAudioUnitScope_Global, 0, bad),
                  kAudioUnitErr_InvalidPropertyValue);
        EXPECT_EQ(engine->getBlockSize(), 512);
    }
    // Resumed: it renders.
    ASSERT_EQ(AudioUnitInitialize(unit->unit()), noErr);
    // Input and output buffers hold 512 frames, the full slice set above, so the render below runs
    // at the largest size just agreed.
    if (unit->hasInput()) unit->setInput(std::vector<float>(512), std::vector<float>(512));
    std::vector<float> l(512), r(512);
    EXPECT_EQ(unit->render(512, l.data(), r.data()), noErr);
}

TEST_P(Formats, ResetKeepsTheUnitRendering) {
    auto unit = autest::preparedUnit(product(), 44100.0, 256);
    ASSERT_TRUE(unit);
    // Reset comes after the unit was prepared and no second Initialize follows. The render below
    // therefore fails if a reset leaves the unit uninitialized.
    EXPECT_EQ(AudioUnitReset(unit->unit(), kAudioUnitScope_Global, 0), noErr);
    if (unit->hasInput()) unit->setInput(std::vector<float>(256), std::vector<float>(256));
    std::vector<float> l(256), r(256);
    EXPECT_EQ(unit->render(256, l.data(), r.data()), noErr);
}

INSTANTIATE_FOR_EACH_PRODUCT(Formats);

// Rendering: the Audio Unit face plays what the VST face plays, with and
// without MIDI; the render driver's refusals; the effect's input pull; and
// buffer lists a host may hand over.

#include <gtest/gtest.h>

#include "RenderSupport.h"

using autest::EachProduct;
using autest::Session;

class Render : public EachProduct {};

TEST_P(Render, WithoutMidiLikeTheVstFace) {
    Session s;
    const auto vst = autest::renderVst(product(), s);
    const auto au = autest::renderAu(product(), s);
    ASSERT_EQ(au.left.size(), vst.left.size());
    EXPECT_EQ(autest::firstDifference(au, vst), -1);
}

TEST_P(Render, BypassAndRenderQualityChangeNothingHeard) {
    // The engine does not implement bypass: the output is processed as before.
    Session s;
    auto unit = autest::preparedUnit(product(), 44100.0, static_cast<UInt32>(s.blockSize));
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->set(kAudioUnitProperty_BypassEffect, kAudioUnitScope_Global, 0, UInt32{1}), noErr);
    ASSERT_EQ(unit->set(kAudioUnitProperty_RenderQuality, kAudioUnitScope_Global, 0, UInt32{0}), noErr);
    EXPECT_EQ(autest::firstDifference(autest::renderAu(*unit, s), autest::renderVst(product(), s)), -1);
}

TEST_P(Render, MidiIsDeliveredByTheNextRender) {
    // Notes (the instrument plays them; the effect ignores them), a controller
    // and a pitch bend, at frames inside their blocks, two of them at once.
    Session s;
    s.midi = {{1, 17, 0x90, 60, 100}, {1, 17, 0x90, 67, 90}, {2, 200, 0xB0, 1, 90},
              {3, 5, 0xE0, 0, 80},    {5, 255, 0x80, 60, 0}, {6, 0, 0x80, 67, 0}};
    const auto vst = autest::renderVst(product(), s);
    const auto au = autest::renderAu(product(), s);
    EXPECT_EQ(autest::firstDifference(au, vst), -1);
    if (product().inputs == 0) {
        // The notes sounded, from the render after they were sent: sent one
        // block later, the output is the same up to that block and differs from it.
        EXPECT_GT(autest::energy(au), 0.0);
        Session later = s;
        later.midi[0].block = 2;
        const long at = autest::firstDifference(autest::renderAu(product(), later), au);
        EXPECT_GE(at, 1 * s.blockSize);
        EXPECT_LT(at, 2 * s.blockSize);
    }
}

TEST_P(Render, RefusalsOfTheRenderDriver) {
    auto unit = autest::preparedUnit(product(), 44100.0, 128);
    ASSERT_TRUE(unit);
    if (unit->hasInput()) unit->setInput(std::vector<float>(1024), std::vector<float>(1024));
    std::vector<float> l(256), r(256);
    EXPECT_EQ(unit->render(129, l.data(), r.data()), kAudioUnitErr_TooManyFramesToProcess);
    EXPECT_EQ(unit->render(128, l.data(), r.data()), noErr);

    AudioUnitRenderActionFlags flags = 0;
    AudioTimeStamp stamp{};
    AudioBufferListN<2> list;
    for (auto& b : list.mBuffers) b = AudioBuffer{1, 128 * sizeof(float), l.data()};
    list.mBuffers[1].mData = r.data();
    EXPECT_EQ(AudioUnitRender(unit->unit(), &flags, &stamp, 1, 64, list.list()), kAudioUnitErr_InvalidElement);
    EXPECT_EQ(AudioUnitRender(unit->unit(), nullptr, &stamp, 0, 64, list.list()), paramErr);
    EXPECT_EQ(AudioUnitRender(unit->unit(), &flags, &stamp, 0, 64, nullptr), paramErr);
    EXPECT_EQ(flags, 0u);  // the action flags come back as they went

    // Lists that cannot hold the render leave the output without buffers: -1.
    struct BadList {
        const char* name;
        UInt32 buffers;
        UInt32 bytes;
    };
    for (const BadList bad : {BadList{"one buffer", 1, 64 * 4}, BadList{"too small", 2, 63 * 4}}) {
        SCOPED_TRACE(bad.name);
        AudioBufferListN<2> b;
        b.mNumberBuffers = bad.buffers;
        b.mBuffers[0] = AudioBuffer{1, bad.bytes, l.data()};
        b.mBuffers[1] = AudioBuffer{1, bad.bytes, r.data()};
        EXPECT_EQ(AudioUnitRender(unit->unit(), &flags, &stamp, 0, 64, b.list()), -1);
    }

    // A list without data gets the unit's own buffers.
    AudioBufferListN<2> own;
    own.mBuffers[0] = AudioBuffer{1, 0, nullptr};
    own.mBuffers[1] = AudioBuffer{1, 0, nullptr};
    ASSERT_EQ(AudioUnitRender(unit->unit(), &flags, &stamp, 0, 64, own.list()), noErr);
    EXPECT_NE(own.mBuffers[0].mData, nullptr);
    EXPECT_NE(own.mBuffers[1].mData, own.mBuffers[0].mData);
    EXPECT_EQ(own.mBuffers[0].mDataByteSize, 64 * sizeof(float));
}

INSTANTIATE_FOR_EACH_PRODUCT(Render);

TEST(EffectInput, IsPulledEveryRenderAndMissingInputFails) {
    auto unit = autest::preparedUnit(autest::kEffect, 44100.0, 256);
    ASSERT_TRUE(unit);
    std::vector<float> l(256), r(256);
    // Neither a connection nor a render callback.
    EXPECT_EQ(unit->render(256, l.data(), r.data()), -1);
    unit->setInput(autest::testSignal(2048, 0.0f), autest::testSignal(2048, 0.0f));
    for (int i = 0; i < 4; ++i) ASSERT_EQ(unit->render(256, l.data(), r.data()), noErr);
    EXPECT_EQ(unit->inputPulls(), 4);
    unit->clearInput();
    EXPECT_EQ(unit->render(256, l.data(), r.data()), -1);
}

TEST(EffectInput, AFailingSourceStillLeavesTheBuffersToProcess) {
    auto unit = autest::preparedUnit(autest::kEffect, 44100.0, 256);
    ASSERT_TRUE(unit);
    auto failing = [](void*, AudioUnitRenderActionFlags*, const AudioTimeStamp*, UInt32, UInt32,
                      AudioBufferList*) -> OSStatus { return -50; };
    ASSERT_EQ(unit->set(kAudioUnitProperty_SetRenderCallback, kAudioUnitScope_Input, 0,
                        AURenderCallbackStruct{failing, nullptr}),
              noErr);
    std::vector<float> l(256), r(256);
    EXPECT_EQ(unit->render(256, l.data(), r.data()), noErr);
}

TEST(EffectInput, ConnectionToAnotherUnitIsPulledThroughItsRender) {
    // The instrument's output feeds the effect's input.
    auto source = autest::preparedUnit(autest::kInstrument, 44100.0, 256);
    auto effect = autest::preparedUnit(autest::kEffect, 44100.0, 256);
    ASSERT_TRUE(source && effect);
    source->midi(0x90, 57, 110);
    const AudioUnitConnection connection{source->unit(), 0, 0};
    ASSERT_EQ(effect->set(kAudioUnitProperty_MakeConnection, kAudioUnitScope_Input, 0, connection), noErr);
    std::vector<float> l(256), r(256);
    double e = 0.0;
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(effect->render(256, l.data(), r.data()), noErr);
        for (float v : l) e += v * v;
    }
    EXPECT_GT(e, 0.0);
}

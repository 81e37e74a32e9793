// Every property the unit answers itself, in every scope that matters, with
// its size, whether it can be written, and the results of reading and
// writing it; and what the base answers around them.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "AuTestSupport.h"

using autest::EachProduct;

namespace {

// Puts the unit's property calls through a table of expected results, then checks actual values,
// bus counts, listener notices and short buffers by hand. One test walks kRows on a single unit,
// asking for information, reading and writing each row in turn, and compares status codes and
// sizes but no contents. The other tests open their own unit and look at the contents. They call
// the AudioUnit functions directly where the buffer's size or the data pointer itself matters, and
// use the wrapper's get and set otherwise.
constexpr OSStatus kNotAnswered = kAudioUnitErr_InvalidProperty;  // -10879

// When info is an error, size and writable are not compared. The set result is independent of
// info: the bypass row for the input scope has no information and no readable value, yet its write
// returns noErr.
struct PropertyRow {
    const char* name;
    AudioUnitPropertyID id;
    AudioUnitScope scope;
    OSStatus info;  // GetPropertyInfo's result
    UInt32 size;  // when info is noErr
    bool writable;
    OSStatus get;  // reading it into a buffer of its size
    OSStatus set;  // writing a value of its size (a zero value unless noted)
};

// The rows of the unit's own properties. Sizes are this platform's: the
// pointer-sized values are 4 bytes where pointers are 32 bits.
const PropertyRow kRows[] = {
    {"bypass", 21, kAudioUnitScope_Global, noErr, 4, true, noErr, noErr},
    {"bypass, input scope", 21, kAudioUnitScope_Input, kNotAnswered, 0, false, kNotAnswered, noErr},
    {"render quality", 26, kAudioUnitScope_Global, noErr, 4, true, noErr, noErr},
    {"render quality, output scope", 26, kAudioUnitScope_Output, kNotAnswered, 0, false, kNotAnswered, noErr},
    {"value text", 33, kAudioUnitScope_Global, noErr, sizeof(AudioUnitParameterStringFromValue), false, noErr,
     kNotAnswered},
    {"value text, group scope", 33, kAudioUnitScope_Group, kNotAnswered, 0, false, kNotAnswered, kNotAnswered},
    {"instrument count", 1000, kAudioUnitScope_Global, noErr, 4, false, noErr, kNotAnswered},
    {"instrument count, output scope", 1000, kAudioUnitScope_Output, kNotAnswered, 0, false, kNotAnswered,
     kNotAnswered},
    {"engine", 70001, kAudioUnitScope_Global, noErr, sizeof(void*), false, noErr, kNotAnswered},
    {"engine, output scope", 70001, kAudioUnitScope_Output, noErr, sizeof(void*), false, noErr, kNotAnswered},
    // Writable, but only with an open view's address (what is written here is none).
    {"view", 70002, kAudioUnitScope_Global, noErr, sizeof(void*), true, noErr, kAudioUnitErr_InvalidPropertyValue},
    {"view, input scope", 70002, kAudioUnitScope_Input, noErr, sizeof(void*), true, noErr,
     kAudioUnitErr_InvalidPropertyValue},
    // The base answers these.
    {"view list", 18, kAudioUnitScope_Global, noErr, sizeof(ComponentDescription), false, noErr,
     kAudioUnitErr_PropertyNotWritable},
    {"unknown", 4321, kAudioUnitScope_Global, kNotAnswered, 0, false, kNotAnswered, kNotAnswered},
    {"tail time (not offered)", 20, kAudioUnitScope_Global, kNotAnswered, 0, false, kNotAnswered, kNotAnswered},
    {"latency", 12, kAudioUnitScope_Global, noErr, 8, false, noErr, kAudioUnitErr_PropertyNotWritable},
};

}  // namespace

class Properties : public EachProduct {};

TEST_P(Properties, EveryRowAnswersAsItsTableSays) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    // All rows share one unit, so what a row writes stays in place for the rows after it. That
    // does no harm here because only statuses and sizes are compared.
    for (const PropertyRow& row : kRows) {
        SCOPED_TRACE(row.name);
        UInt32 size = 0;
        Boolean writable = false;
        // A wrong status here ends the whole test, leaving the later rows unchecked, because the
        // sizes used below depend on it.
        ASSERT_EQ(AudioUnitGetPropertyInfo(unit->unit(), row.id, row.scope, 0, &size, &writable), row.info);
        if (row.info == noErr) {
            EXPECT_EQ(size, row.size);
            EXPECT_EQ(writable != 0, row.writable);
        }
        // The zero bytes also serve as input. Property 33 reads its request from the buffer: here
        // parameter 0 with a null value pointer, which asks for the text of the current value.
        std::vector<unsigned char> buffer(64, 0);
        // A row without information has size 0, so 16 bytes are offered instead; otherwise the
        // lack of room could be the reason for the error.
        UInt32 ioSize = row.info == noErr ? row.size : 16;
        const OSStatus got = AudioUnitGetProperty(unit->unit(), row.id, row.scope, 0, buffer.data(), &ioSize);
        EXPECT_EQ(got, row.get);
        if (row.id == 33 && got == noErr) {  // the text it made belongs to the caller
            AudioUnitParameterStringFromValue answer{};
            // Copied out because a byte buffer is not itself an object of this type.
            std::memcpy(&answer, buffer.data(), sizeof answer);
            CFRelease(answer.outString);
        }
        // A second buffer, since the first may now hold an answer. For the view rows the address
        // of this buffer is what gets refused, not the zeros in it.
        std::vector<unsigned char> zero(64, 0);
        const UInt32 setSize = row.info == noErr ? row.size : 4;
        EXPECT_EQ(AudioUnitSetProperty(unit->unit(), row.id, row.scope, 0, zero.data(), setSize), row.set);
    }
}

TEST_P(Properties, ValuesOfTheUnitsOwnProperties) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    // Starts at a value the property does not hold, so the 0 below must have been written by the
    // call.
    UInt32 value = 99;
    EXPECT_EQ(unit->get(21, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(unit->set(21, kAudioUnitScope_Global, 0, UInt32{1}), noErr);
    EXPECT_EQ(unit->get(21, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 1u);

    EXPECT_EQ(unit->get(26, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 127u);
    // The table shows that information and reading are refused in the output scope. Writing
    // ignores the scope and reaches the one value that the global read then returns.
    EXPECT_EQ(unit->set(26, kAudioUnitScope_Input, 0, UInt32{64}), noErr);  // taken in any scope
    EXPECT_EQ(unit->get(26, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 64u);
    // A value too short for a UInt32 is refused, not read past.
    const UInt8 one = 1;
    EXPECT_EQ(AudioUnitSetProperty(unit->unit(), 26, kAudioUnitScope_Global, 0, &one, 1),
              kAudioUnitErr_InvalidPropertyValue);
    // Null data is refused even with the right size, unlike the view property further down, where
    // null is a meaningful value.
    EXPECT_EQ(AudioUnitSetProperty(unit->unit(), 21, kAudioUnitScope_Global, 0, nullptr, 4),
              kAudioUnitErr_InvalidPropertyValue);

    EXPECT_EQ(unit->get(1000, kAudioUnitScope_Global, 0, &value), noErr);
    EXPECT_EQ(value, 1u);  // in the effect edition too

    void* engine = nullptr;
    EXPECT_EQ(unit->get(70001, kAudioUnitScope_Global, 0, &engine), noErr);
    EXPECT_NE(engine, nullptr);
    void* again = nullptr;
    // Neither scope nor element matters: the part scope has no elements at all, and element 3
    // still gives the same engine.
    EXPECT_EQ(unit->get(70001, kAudioUnitScope_Part, 3, &again), noErr);
    EXPECT_EQ(again, engine);

    // The view is the data pointer itself: an address that is no open view is
    // refused; nullptr forgets the view (the view's own tests set a real one).
    int notAView = 0;
    EXPECT_EQ(AudioUnitSetProperty(unit->unit(), 70002, kAudioUnitScope_Global, 1, &notAView, sizeof(void*)),
              kAudioUnitErr_InvalidPropertyValue);
    EXPECT_EQ(AudioUnitSetProperty(unit->unit(), 70002, kAudioUnitScope_Global, 1, nullptr, sizeof(void*)), noErr);
    // Starts non-null so that the null read back shows the unit wrote it.
    void* view = &notAView;
    EXPECT_EQ(unit->get(70002, kAudioUnitScope_Global, 0, &view), noErr);
    EXPECT_EQ(view, nullptr);

    ComponentDescription views[1] = {};
    UInt32 size = sizeof views;
    EXPECT_EQ(AudioUnitGetProperty(unit->unit(), 18, kAudioUnitScope_Global, 0, views, &size), noErr);
    EXPECT_EQ(views[0].componentType, MakeFourCharCode("auvw"));
    EXPECT_EQ(views[0].componentSubType, product().viewSubtype);
    EXPECT_EQ(views[0].componentManufacturer, MakeFourCharCode("Pvlr"));
    EXPECT_EQ(views[0].componentFlags, 16u);
    EXPECT_EQ(views[0].componentFlagsMask, 0u);

    Float64 latency = -1;
    EXPECT_EQ(unit->get(12, kAudioUnitScope_Global, 0, &latency), noErr);
    EXPECT_EQ(latency, 0.0);
}

TEST_P(Properties, BusesAndChannelConfiguration) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    // The expected number of elements for each edition; a product with inputs is checked against
    // effect, one without against instrument.
    struct Count {
        AudioUnitScope scope;
        UInt32 instrument, effect;
    };
    for (const Count c :
         {Count{kAudioUnitScope_Global, 1, 1}, Count{kAudioUnitScope_Input, 0, 1}, Count{kAudioUnitScope_Output, 1, 1},
          Count{kAudioUnitScope_Group, 1, 0}, Count{kAudioUnitScope_Part, 0, 0}}) {
        SCOPED_TRACE(c.scope);
        UInt32 count = 99;
        EXPECT_EQ(unit->get(kAudioUnitProperty_ElementCount, c.scope, 0, &count), noErr);
        EXPECT_EQ(count, product().inputs > 0 ? c.effect : c.instrument);
        // The write is refused in each of these scopes, including those that have no elements.
        EXPECT_EQ(unit->set(kAudioUnitProperty_ElementCount, c.scope, 0, UInt32{2}), kAudioUnitErr_PropertyNotWritable);
    }
    // Room for two entries, so the returned size of one entry shows that exactly one configuration
    // is offered.
    AUChannelInfo channels[2] = {};
    UInt32 size = sizeof channels;
    EXPECT_EQ(AudioUnitGetProperty(unit->unit(), kAudioUnitProperty_SupportedNumChannels, kAudioUnitScope_Global, 0,
                                   channels, &size),
              noErr);
    EXPECT_EQ(size, sizeof(AUChannelInfo));
    EXPECT_EQ(channels[0].inChannels, product().inputs);
    EXPECT_EQ(channels[0].outChannels, 2);
    UInt32 inPlace = 7;
    // The instrument does not answer this property, so inPlace is looked at only for the effect.
    EXPECT_EQ(unit->get(kAudioUnitProperty_InPlaceProcessing, kAudioUnitScope_Global, 0, &inPlace),
              product().inputs > 0 ? noErr : kNotAnswered);
    if (product().inputs > 0) {
        EXPECT_EQ(inPlace, 0u);  // the effect does not process in place
    }
}

TEST_P(Properties, SuccessfulSetsAreAnnouncedToTheirListeners) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    struct Heard {
        std::vector<AudioUnitPropertyID> ids;
    } heard;
    // A lambda without captures converts to the C function pointer the API wants; the record of
    // heard ids therefore travels through refCon.
    auto listener = [](void* refCon, AudioUnit, AudioUnitPropertyID id, AudioUnitScope, AudioUnitElement) {
        static_cast<Heard*>(refCon)->ids.push_back(id);
    };
    // 1000 is listened to as well, so that its absence from the list below means something.
    for (AudioUnitPropertyID id : {21u, 26u, 14u, 1000u})
        ASSERT_EQ(AudioUnitAddPropertyListener(unit->unit(), id, listener, &heard), noErr);
    // Bypass already is 0 on a new unit, so this write changes nothing and is still announced:
    // success counts, not change.
    EXPECT_EQ(unit->set(21, kAudioUnitScope_Global, 0, UInt32{0}), noErr);
    EXPECT_EQ(unit->set(26, kAudioUnitScope_Global, 0, UInt32{1}), noErr);
    EXPECT_EQ(unit->set(14, kAudioUnitScope_Global, 0, UInt32{256}), noErr);
    EXPECT_NE(unit->set(1000, kAudioUnitScope_Global, 0, UInt32{2}), noErr);  // refused: not announced
    // Read straight after the writes, so the notices must have arrived, in order, by the time the
    // set calls returned.
    EXPECT_EQ(heard.ids, (std::vector<AudioUnitPropertyID>{21, 26, 14}));
    // Removal matches both the function and the user data, so the same pair as in the registration
    // is passed.
    ASSERT_EQ(AudioUnitRemovePropertyListenerWithUserData(unit->unit(), 21, listener, &heard), noErr);
    EXPECT_EQ(unit->set(21, kAudioUnitScope_Global, 0, UInt32{0}), noErr);
    // The last write succeeded but added no fourth entry, as the listener for 21 is gone.
    EXPECT_EQ(heard.ids.size(), 3u);
}

TEST_P(Properties, AnswerIntoATooSmallBufferIsRefused) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    unsigned char small[4] = {1, 2, 3, 4};
    UInt32 size = sizeof small;
    EXPECT_EQ(AudioUnitGetProperty(unit->unit(), 70001, kAudioUnitScope_Global, 0, small, &size),
              kAudioUnitErr_InvalidPropertyValue);
    // The buffer was filled with known bytes so that a partly written answer could show.
    EXPECT_EQ(small[0], 1);
    // Without a buffer the size alone is answered.
    EXPECT_EQ(
        AudioUnitGetProperty(unit->unit(), kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, nullptr, &size),
        noErr);
    // 48 x 4 = 192 bytes. With a null buffer the incoming size is not treated as a limit.
    EXPECT_EQ(size, 48 * sizeof(AudioUnitParameterID));
}

INSTANTIATE_FOR_EACH_PRODUCT(Properties);

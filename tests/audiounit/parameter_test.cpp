// The engine's 48 parameters as Audio Unit parameters of the global scope:
// the list, the information, reading and writing, value texts, and the
// errors outside them.

#include <gtest/gtest.h>

#include <cmath>

#include "AuTestSupport.h"
#include "PluginHost.h"

using autest::EachProduct;

// Checks how the unit's parameters look to a host. Every test opens a unit of its own, so a value
// set in one test cannot reach another. Raw AudioUnit calls are used where scope, element or a
// null pointer decides the status, and the wrapper's shortcuts elsewhere. For value texts a VST
// plug-in loaded from the same product is the reference.
class Parameters : public EachProduct {};

TEST_P(Parameters, ListAndInformation) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    // The fixed array and the loop below rely on 48 entries, so another count ends the test here.
    ASSERT_EQ(unit->parameterCount(), 48u);
    AudioUnitParameterID list[48] = {};
    UInt32 size = sizeof list;
    ASSERT_EQ(
        AudioUnitGetProperty(unit->unit(), kAudioUnitProperty_ParameterList, kAudioUnitScope_Global, 0, list, &size),
        noErr);
    for (UInt32 i = 0; i < 48; ++i) EXPECT_EQ(list[i], i);
    // Other scopes hold none.
    EXPECT_EQ(AudioUnitGetPropertyInfo(unit->unit(), kAudioUnitProperty_ParameterList, kAudioUnitScope_Output, 0, &size,
                                       nullptr),
              noErr);
    // size still held the byte count of the global list (48 x 4 = 192), so the 0 must come from
    // this call.
    EXPECT_EQ(size, 0u);

    struct Named {
        AudioUnitParameterID id;
        const char* name;
    };
    for (const Named n : {Named{0, "Filtertype"}, Named{1, "Cutoff"}, Named{2, "Reso"}, Named{47, ""}}) {
        SCOPED_TRACE(n.id);
        AudioUnitParameterInfo info{};
        // Set again in each pass: a get takes size as the buffer's capacity, and the scope query
        // above left it at 0.
        size = sizeof info;
        // This property takes the parameter id in the element argument.
        ASSERT_EQ(AudioUnitGetProperty(unit->unit(), kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, n.id,
                                       &info, &size),
                  noErr);
        EXPECT_STREQ(info.name, n.name);
        EXPECT_EQ(info.flags, 0xC8A00000u);  // readable, writable, CF name, high resolution, value texts
        EXPECT_EQ(info.unit, kAudioUnitParameterUnit_Generic);
        EXPECT_EQ(info.minValue, 0.0f);
        EXPECT_EQ(info.maxValue, 1.0f);
        EXPECT_EQ(info.defaultValue, 0.0f);
        char cf[64] = {};
        ASSERT_TRUE(CFStringGetCString(info.cfNameString, cf, sizeof cf, kCFStringEncodingUTF8));
        EXPECT_STREQ(cf, n.name);
        // The same cached string every time, lent without a new reference.
        const CFIndex references = CFGetRetainCount(info.cfNameString);
        AudioUnitParameterInfo again{};
        AudioUnitGetProperty(unit->unit(), kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, n.id, &again,
                             &size);
        EXPECT_EQ(again.cfNameString, info.cfNameString);
        // The flags checked above leave the name-release bit (1 << 4) clear, so a host will not
        // release the name. A reference added by each query would therefore leak.
        EXPECT_EQ(CFGetRetainCount(info.cfNameString), references);
    }
}

TEST_P(Parameters, ErrorsOutsideTheParameters) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    float value = 0.0f;
    struct Call {
        const char* name;
        OSStatus result;
    };
    AudioUnitParameterInfo info{};
    UInt32 size = sizeof info;
    // The calls run from top to bottom while the array is built; the loop below only compares
    // their stored results.
    const Call calls[] = {
        {"get 48", AudioUnitGetParameter(unit->unit(), 48, kAudioUnitScope_Global, 0, &value)},
        {"set 48", AudioUnitSetParameter(unit->unit(), 48, kAudioUnitScope_Global, 0, 0.5f, 0)},
        {"info 48", AudioUnitGetProperty(unit->unit(), kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Global, 48,
                                         &info, &size)},
        {"get, element 1", AudioUnitGetParameter(unit->unit(), 1, kAudioUnitScope_Global, 1, &value)},
        {"set, output scope", AudioUnitSetParameter(unit->unit(), 1, kAudioUnitScope_Output, 0, 0.5f, 0)},
        {"info, output scope",
         AudioUnitGetProperty(unit->unit(), kAudioUnitProperty_ParameterInfo, kAudioUnitScope_Output, 1, &info, &size)},
        {"get without a value", AudioUnitGetParameter(unit->unit(), 1, kAudioUnitScope_Global, 0, nullptr)},
    };
    // Paired with calls by index, so an entry added to one array needs its partner in the other.
    // An id past the end, a wrong scope or element, and a null pointer each have their own code.
    const OSStatus expected[] = {kAudioUnitErr_InvalidPropertyValue,
                                 kAudioUnitErr_InvalidPropertyValue,
                                 kAudioUnitErr_InvalidPropertyValue,
                                 kAudioUnitErr_InvalidParameter,
                                 kAudioUnitErr_InvalidParameter,
                                 kAudioUnitErr_InvalidParameter,
                                 paramErr};
    for (size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE(calls[i].name);
        EXPECT_EQ(calls[i].result, expected[i]);
    }
    OSStatus result = noErr;
    // For the same id 48 the value text reports a different code than the direct get and set
    // above.
    unit->valueText(48, nullptr, &result);
    EXPECT_EQ(result, kAudioUnitErr_InvalidParameter);
}

TEST_P(Parameters, SetThenGetAndValueTexts) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->setParameter(1, 0.5f), noErr);
    EXPECT_EQ(unit->parameter(1), 0.5f);
    EXPECT_EQ(unit->valueText(1, nullptr), "1013");  // the current value
    // Any value's text is the one the VST face shows for that value.
    std::string error;
    auto vst = PluginHost::load(product().path, &error);
    ASSERT_TRUE(vst) << error;
    struct Text {
        int32_t id;
        float value;
    };
    for (const Text t : {Text{1, 0.25f}, Text{0, 0.01f}, Text{0, 0.58f}, Text{8, 0.3f}, Text{2, 0.77f}}) {
        SCOPED_TRACE(t.id);
        // parameterDisplay takes no value, so the VST must be set first. The Audio Unit gets the
        // value by pointer and keeps its own setting, which the check of parameter 1 after the
        // loop relies on.
        vst->setParameter(t.id, t.value);
        EXPECT_EQ(unit->valueText(static_cast<AudioUnitParameterID>(t.id), &t.value), vst->parameterDisplay(t.id));
    }
    EXPECT_EQ(unit->parameter(1), 0.5f);  // a value text changes nothing
    // Values outside 0..1 or not numbers reach the engine as a VST host's would.
    ASSERT_EQ(unit->setParameter(2, 1.5f), noErr);
    // Only the status is checked, since NaN compares unequal even to itself.
    ASSERT_EQ(unit->setParameter(3, std::nanf("")), noErr);
}

TEST_P(Parameters, HostWritesAreNotReportedBack) {
    auto unit = autest::openUnit(product());
    ASSERT_TRUE(unit);
    // Must exist before the write, or a notice would go unrecorded and the empty list would prove
    // nothing.
    auhost::ListenerRecorder listeners(unit->unit(), 48);
    ASSERT_EQ(unit->setParameter(4, 0.75f), noErr);
    EXPECT_TRUE(listeners.notices().empty());
}

INSTANTIATE_FOR_EACH_PRODUCT(Parameters);

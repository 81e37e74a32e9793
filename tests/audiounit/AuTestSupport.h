#pragma once
// Shared pieces of the Audio Unit tests: the two products, each loaded once
// per test program through its registration, and a unit opened on it as a
// host opens one.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "AuHost.h"
#include "platform/corefoundation/CoreFoundation.h"
#include "platform/vst/AudioEffectX.h"

namespace autest {

struct Product {
    const char* name;  // for test names
    const char* path;
    OSType type;
    OSType subtype;
    OSType viewSubtype;
    int32_t programs;
    int32_t inputs;
};

inline const Product kInstrument{"instrument",
                                 CORDANE_INSTRUMENT_PLUGIN,
                                 MakeFourCharCode("aumu"),
                                 MakeFourCharCode("KVDX"),
                                 MakeFourCharCode("KVDW"),
                                 159,
                                 0};
inline const Product kEffect{
    "effect", CORDANE_EFFECT_PLUGIN, MakeFourCharCode("aufx"), MakeFourCharCode("KVDQ"), MakeFourCharCode("KVDR"), 158,
    2};
inline const Product kProducts[] = {kInstrument, kEffect};

// The product's module, loaded on first use and kept for the program's life.
inline auhost::PluginModule& module(const Product& product) {
    static std::unique_ptr<auhost::PluginModule> modules[2];
    const int i = product.inputs > 0 ? 1 : 0;
    if (!modules[i]) {
        std::string error;
        modules[i] = auhost::PluginModule::load(product.path, &error);
        if (!modules[i]) {
            ADD_FAILURE() << error;
        }
    }
    return *modules[i];
}

// A fresh unit of the product, not yet initialised.
inline std::unique_ptr<auhost::HostedUnit> openUnit(const Product& product) {
    std::string error;
    auto unit = auhost::HostedUnit::open(module(product).unit(), &error);
    if (!unit) {
        ADD_FAILURE() << error;
    }
    return unit;
}

// A unit initialised at `rate` with `maxFrames` frames per slice.
inline std::unique_ptr<auhost::HostedUnit> preparedUnit(const Product& product, double rate = 44100.0,
                                                        UInt32 maxFrames = 512) {
    auto unit = openUnit(product);
    if (unit) {
        EXPECT_EQ(unit->prepare(rate, maxFrames), noErr);
    }
    return unit;
}

// The engine behind a unit, as the unit's view finds it (kOstraneProperty_PluginInstance).
inline AudioEffectX* engineOf(auhost::HostedUnit& unit) {
    void* engine = nullptr;
    EXPECT_EQ(unit.get(70001, kAudioUnitScope_Global, 0, &engine), noErr);
    return static_cast<AudioEffectX*>(engine);
}

// A string's UTF-8 text ("<none>" for no string).
inline std::string cfText(CFStringRef s) {
    char text[256] = {};
    return CFStringGetCString(s, text, sizeof text, kCFStringEncodingUTF8) ? text : "<none>";
}

// Parameterised tests over both products, named after them.
class EachProduct : public ::testing::TestWithParam<Product> {
protected:
    const Product& product() const { return GetParam(); }
};

inline void PrintTo(const Product& product, std::ostream* out) { *out << product.name; }

inline std::string productName(const ::testing::TestParamInfo<Product>& info) { return info.param.name; }

}  // namespace autest

#define INSTANTIATE_FOR_EACH_PRODUCT(suite) \
    INSTANTIATE_TEST_SUITE_P(Products, suite, ::testing::ValuesIn(autest::kProducts), autest::productName)

// Each built shared object, loaded and asked as a host asks: through its entry
// point and the descriptor's dispatcher only.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "PluginHost.h"

namespace {

struct Product {
    const char* path;
    const char* id;
    int32_t programs;
    int32_t inputs;
    bool synth;
    const char* firstProgram;
    const char* lastProgram;
};

const Product kProducts[] = {
    {CORDANE_INSTRUMENT_PLUGIN, "KVDX", 159, 0, true, "SYN sunrise", "FX FM Evil"},
    {CORDANE_EFFECT_PLUGIN, "KVDQ", 158, 2, false, "FIL Lowpass", "PAD Vocal"},
};

// In test output a product is its unique ID, an answer its name.
void PrintTo(const Product& p, std::ostream* os) { *os << p.id; }

class PluginEntry : public ::testing::TestWithParam<Product> {};

// One answer of a product to a host's question, asked of a freshly loaded and
// opened instance (48 kHz, blocks of 256).
struct Answer {
    const char* name;
    void (*check)(PluginHost& host, const Product& p);
};

const Answer kAnswers[] = {
    {"Identity",
     [](PluginHost& host, const Product& p) {
         EXPECT_EQ(fourCharText(host.effect()->uniqueID), p.id);
         EXPECT_EQ(host.effectName(), "Cordane3");
         EXPECT_EQ(host.productString(), "Cordane3");
         EXPECT_EQ(host.dispatch(effGetVendorVersion), 1000);
     }},
    {"Counts",
     [](PluginHost& host, const Product& p) {
         AEffect* e = host.effect();
         EXPECT_EQ(e->numPrograms, p.programs);
         EXPECT_EQ(e->numParams, 48);
         EXPECT_EQ(e->numInputs, p.inputs);
         EXPECT_EQ(e->numOutputs, 2);
     }},
    {"Flags",
     [](PluginHost& host, const Product& p) {
         EXPECT_EQ((host.effect()->flags & effFlagsIsSynth) != 0, p.synth);
         EXPECT_NE(host.effect()->flags & effFlagsCanReplacing, 0);
     }},
    {"CategoryAndVstVersion",
     [](PluginHost& host, const Product&) {
         EXPECT_EQ(host.dispatch(effGetPlugCategory), kPlugCategEffect);
         EXPECT_EQ(host.dispatch(effGetVstVersion), kVstVersion);
     }},
    {"CanDo",
     [](PluginHost& host, const Product&) {
         char canDo[] = "receiveVstTimeInfo";
         EXPECT_EQ(host.dispatch(effCanDo, 0, 0, canDo), 1);
         char cannot[] = "receiveVstEvent";
         EXPECT_EQ(host.dispatch(effCanDo, 0, 0, cannot), -1);
     }},
    {"AsksForMidi", [](PluginHost& host, const Product&) { EXPECT_GE(host.wantMidiCount(), 1); }},
    {"ParameterTexts",
     [](PluginHost& host, const Product&) {
         EXPECT_EQ(host.parameterName(0), "Filtertype");
         EXPECT_EQ(host.parameterLabel(1), "Hz");
         EXPECT_EQ(host.parameterDisplay(47), "");
     }},
    {"ParameterPastTheEndTexts",
     [](PluginHost& host, const Product&) {
         EXPECT_EQ(host.parameterName(48), "?");
         EXPECT_EQ(host.parameterDisplay(48), "Error");
     }},
    {"FirstAndLastProgram",
     [](PluginHost& host, const Product& p) {
         EXPECT_EQ(host.dispatch(effGetProgram), 0);
         EXPECT_EQ(host.programName(), p.firstProgram);
         bool ok = false;
         EXPECT_EQ(host.programNameIndexed(p.programs - 1, &ok), p.lastProgram);
         EXPECT_TRUE(ok);
     }},
    {"ProgramNamePastTheEndIsRefused",
     [](PluginHost& host, const Product& p) {
         bool ok = true;
         host.programNameIndexed(p.programs, &ok);
         EXPECT_FALSE(ok);
     }},
    {"ProgramsOutsideTheRangeAreIgnored",
     [](PluginHost& host, const Product& p) {
         host.dispatch(effSetProgram, 0, p.programs - 1);
         EXPECT_EQ(host.dispatch(effGetProgram), p.programs - 1);
         host.dispatch(effSetProgram, 0, p.programs);
         host.dispatch(effSetProgram, 0, -1);
         host.dispatch(effSetProgram, 0, static_cast<intptr_t>(1) << 40);
         EXPECT_EQ(host.dispatch(effGetProgram), p.programs - 1);
     }},
    {"ProgramNameIsCutTo23Characters",
     [](PluginHost& host, const Product&) {
         char name[] = "A name of thirty characters..";
         host.dispatch(effSetProgramName, 0, 0, name);
         EXPECT_EQ(host.programName(), "A name of thirty charac");
     }},
    {"ParameterRoundTrip",
     [](PluginHost& host, const Product&) {
         host.setParameter(1, 0.5f);
         EXPECT_EQ(host.getParameter(1), 0.5f);
         EXPECT_EQ(host.parameterDisplay(1), "1013");
     }},
    {"ParameterPastTheEndIsIgnored",
     [](PluginHost& host, const Product&) {
         host.setParameter(99, 0.5f);
         EXPECT_EQ(host.getParameter(99), 0.0f);
     }},
    {"TextRequestsWithoutABufferAreRefused",
     [](PluginHost& host, const Product&) {
         EXPECT_EQ(host.dispatch(effGetParamName, 0, 0, nullptr), 0);
         EXPECT_EQ(host.dispatch(effCanDo, 0, 0, nullptr), 0);
     }},
};

void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

class PluginAnswer : public ::testing::TestWithParam<std::tuple<Product, Answer>> {};

TEST_P(PluginAnswer, IsTheProducts) {
    const auto& [product, answer] = GetParam();
    std::string error;
    auto host = PluginHost::load(product.path, &error);
    ASSERT_TRUE(host) << error;
    host->open(48000.0f, 256);
    answer.check(*host, product);
}

// Each case is named <unique ID>_<answer>, e.g. KVDX_Identity.
INSTANTIATE_TEST_SUITE_P(BothEditions, PluginAnswer, ::testing::Combine(::testing::ValuesIn(kProducts), ::testing::ValuesIn(kAnswers)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).id) + "_" + std::get<1>(info.param).name;
                         });

TEST_P(PluginEntry, ExportsOnlyTheHostEntryPoints) {
    void* library = dlopen(GetParam().path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "VSTPluginMain"), nullptr);
    EXPECT_NE(dlsym(library, "main_macho"), nullptr);
    EXPECT_NE(dlsym(library, "main"), nullptr);
    EXPECT_EQ(dlsym(library, "createEffectInstance"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN9VornAudio12resetVariablesEv"), nullptr);
    dlclose(library);
}

TEST_P(PluginEntry, AHostAnsweringVersionZeroGetsNoPlugin) {
    void* library = dlopen(GetParam().path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Entry = AEffect* (*)(audioMasterCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    auto silentHost = [](AEffect*, int32_t, int32_t, intptr_t, void*, float) -> intptr_t { return 0; };
    EXPECT_EQ(entry(silentHost), nullptr);
    dlclose(library);
}

TEST_P(PluginEntry, ASampleRateThatIsNotPositiveIsRefused) {
    std::string error;
    auto host = PluginHost::load(GetParam().path, &error);
    ASSERT_TRUE(host) << error;
    host->open(44100.0f, 256);
    host->suspend();
    for (float bad : {0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()})
        host->dispatch(effSetSampleRate, 0, 0, nullptr, bad);
    host->resume();
    std::vector<float> in(256, 0.25f), left(256), right(256);
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {left.data(), right.data()};
    for (int block = 0; block < 20; ++block) host->processReplacing(inputs, outputs, 256);
    for (float v : left) EXPECT_TRUE(std::isfinite(v));
    for (float v : right) EXPECT_TRUE(std::isfinite(v));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, PluginEntry, ::testing::ValuesIn(kProducts),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace

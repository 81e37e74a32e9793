// Each built shared object, loaded and asked as a host asks: through its entry
// point and the descriptor's dispatcher only.

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "PluginHost.h"

namespace {

// The answers expected of one built plug-in, compared with what the loaded library reports. Since
// programs are numbered from 0, the program count is also the first index that has to be refused.
struct Product {
    const char* path;
    const char* id;
    int32_t programs;
    int32_t inputs;
    bool synth;
    const char* firstProgram;
    const char* lastProgram;
};

// The names a shared object defines in its dynamic symbol table, sorted.
std::vector<std::string> exportedNames(const char* path) {
    // Reads the file itself instead of asking the loader, because dlsym() can only confirm names
    // already known, while this list also shows unexpected ones.
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> names;
    // A missing or very short file gives an empty list, which the comparison with the expected
    // names then reports.
    if (image.size() < sizeof(Elf64_Ehdr)) return names;
    Elf64_Ehdr header;
    // Copied rather than cast, because a char buffer does not promise the alignment the ELF
    // structures need.
    std::memcpy(&header, image.data(), sizeof header);
    if (header.e_shoff + static_cast<size_t>(header.e_shnum) * sizeof(Elf64_Shdr) > image.size()) return names;
    std::vector<Elf64_Shdr> sections(header.e_shnum);
    std::memcpy(sections.data(), image.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
    for (const Elf64_Shdr& section : sections) {
        // Only the dynamic symbol table counts, as that is what the loader searches. Its sh_link
        // is the index of the section holding its names, so it must be a valid index before it is
        // used.
        if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size()) continue;
        const Elf64_Shdr& strings = sections[section.sh_link];
        for (size_t at = section.sh_offset; at + sizeof(Elf64_Sym) <= section.sh_offset + section.sh_size;
             at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, image.data() + at, sizeof symbol);
            const int binding = ELF64_ST_BIND(symbol.st_info);
            // Undefined symbols are imports from other libraries, and local ones cannot be looked
            // up from outside; what is left are the names the library offers.
            if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
            if (strings.sh_offset + symbol.st_name < image.size())
                names.emplace_back(image.data() + strings.sh_offset + symbol.st_name);
        }
    }
    // Byte order puts capitals before small letters, so the expected list has to run OstraneEntry,
    // VSTPluginMain, main.
    std::sort(names.begin(), names.end());
    return names;
}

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
    // A plain function pointer: the checks below are lambdas without captures, and whatever they
    // need has to arrive through the two arguments.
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
         // Expected of both products, so the instrument reports the effect category although its
         // synth flag is set.
         EXPECT_EQ(host.dispatch(effGetPlugCategory), kPlugCategEffect);
         EXPECT_EQ(host.dispatch(effGetVstVersion), kVstVersion);
     }},
    {"CanDo",
     [](PluginHost& host, const Product&) {
         // Writable arrays, because the dispatcher takes a plain void pointer, which a string
         // literal does not convert to. In the answers 1 means yes and -1 no.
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
         // Valid indexes run from 0 to 47, so 48 is the first one outside.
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
         // Starts as the opposite of what is expected, so the check passes only if the call really
         // clears it.
         bool ok = true;
         host.programNameIndexed(p.programs, &ok);
         EXPECT_FALSE(ok);
     }},
    {"ProgramsOutsideTheRangeAreIgnored",
     [](PluginHost& host, const Product& p) {
         // Starts from the last program, so that a bad request which falls back to program 0 can
         // be told from one that is ignored.
         host.dispatch(effSetProgram, 0, p.programs - 1);
         EXPECT_EQ(host.dispatch(effGetProgram), p.programs - 1);
         host.dispatch(effSetProgram, 0, p.programs);
         host.dispatch(effSetProgram, 0, -1);
         // The low 32 bits of this number are all zero: if it were narrowed before the range
         // check, it would pass as program 0.
         host.dispatch(effSetProgram, 0, static_cast<intptr_t>(1) << 40);
         EXPECT_EQ(host.dispatch(effGetProgram), p.programs - 1);
     }},
    {"ProgramNameIsCutTo23Characters",
     [](PluginHost& host, const Product&) {
         char name[] = "A name of thirty characters..";
         // 29 characters go in and the first 23 must come back, ending in the middle of
         // "characters".
         host.dispatch(effSetProgramName, 0, 0, name);
         EXPECT_EQ(host.programName(), "A name of thirty charac");
     }},
    {"ParameterRoundTrip",
     [](PluginHost& host, const Product&) {
         host.setParameter(1, 0.5f);
         EXPECT_EQ(host.getParameter(1), 0.5f);
         // Ties the stored value to its text: half of the range of parameter 1, whose label is Hz,
         // reads 1013.
         EXPECT_EQ(host.parameterDisplay(1), "1013");
     }},
    {"ParameterPastTheEndIsIgnored",
     [](PluginHost& host, const Product&) {
         host.setParameter(99, 0.5f);
         EXPECT_EQ(host.getParameter(99), 0.0f);
     }},
    {"TextRequestsWithoutABufferAreRefused",
     [](PluginHost& host, const Product&) {
         // The null pointer must be noticed before any text is written or read; 0 is the expected
         // reply.
         EXPECT_EQ(host.dispatch(effGetParamName, 0, 0, nullptr), 0);
         EXPECT_EQ(host.dispatch(effCanDo, 0, 0, nullptr), 0);
     }},
};

void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

// Pairs each product with each answer, so a failure names both and no check sees what another one
// changed.
class PluginAnswer : public ::testing::TestWithParam<std::tuple<Product, Answer>> {};

TEST_P(PluginAnswer, IsTheProducts) {
    const auto& [product, answer] = GetParam();
    std::string error;
    auto host = PluginHost::load(product.path, &error);
    ASSERT_TRUE(host) << error;
    // The checks expect an opened plug-in, so this has to come before them.
    host->open(48000.0f, 256);
    answer.check(*host, product);
}

// Each case is named <unique ID>_<answer>, e.g. KVDX_Identity.
INSTANTIATE_TEST_SUITE_P(BothEditions, PluginAnswer,
                         ::testing::Combine(::testing::ValuesIn(kProducts), ::testing::ValuesIn(kAnswers)),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so a new answer's name must keep to them.
                             return std::string(std::get<0>(info.param).id) + "_" + std::get<1>(info.param).name;
                         });

// Looks at the exports from two sides: the file's symbol table must hold exactly these names, and
// the loader must find each of them while two internal names stay unreachable.
TEST_P(PluginEntry, ExportsOnlyTheHostEntryPoints) {
    // The VST entries and the two Audio Unit component entries, nothing else.
    EXPECT_EQ(exportedNames(GetParam().path),
              (std::vector<std::string>{"OstraneEntry", "OstraneViewEntry", "VSTPluginMain", "main", "main_macho"}));
    // RTLD_NOW resolves every symbol during loading, so a missing function fails here and not at
    // its first call. RTLD_LOCAL keeps the names out of later lookups, which matters as both
    // editions export the same ones, "main" among them.
    void* library = dlopen(GetParam().path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"VSTPluginMain", "main_macho", "main", "OstraneEntry", "OstraneViewEntry"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    EXPECT_EQ(dlsym(library, "createEffectInstance"), nullptr);
    EXPECT_EQ(dlsym(library, "_ZN9VornAudio12resetVariablesEv"), nullptr);
    dlclose(library);
}

// The entry point asks the host for its version before it creates anything; a reply of 0 must give
// a null pointer instead of an effect.
TEST_P(PluginEntry, AHostAnsweringVersionZeroGetsNoPlugin) {
    void* library = dlopen(GetParam().path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Entry = AEffect* (*)(audioMasterCallback);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
    ASSERT_NE(entry, nullptr);
    // Answers 0 to every request, the version included. It captures nothing, so it converts to the
    // callback's function pointer type.
    auto silentHost = [](AEffect*, int32_t, int32_t, intptr_t, void*, float) -> intptr_t { return 0; };
    EXPECT_EQ(entry(silentHost), nullptr);
    dlclose(library);
}

// Sends bad rates to a plug-in that already has a good one and then listens: a rate that got
// through could show up as infinite or NaN samples in the output.
TEST_P(PluginEntry, ASampleRateThatIsNotPositiveIsRefused) {
    std::string error;
    auto host = PluginHost::load(GetParam().path, &error);
    ASSERT_TRUE(host) << error;
    host->open(44100.0f, 256);
    // The rate is changed while processing is suspended, and resume() comes before the first
    // block.
    host->suspend();
    // NaN needs its own case because every ordered comparison with it is false, so a test such as
    // rate <= 0 would let it through. Infinity is positive and would pass that test as well.
    for (float bad : {0.0f, -48000.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        host->dispatch(effSetSampleRate, 0, 0, nullptr, bad);
    host->resume();
    std::vector<float> in(256, 0.25f), left(256), right(256);
    // Two inputs are supplied for either product, although the instrument declares none.
    float* inputs[2] = {in.data(), in.data()};
    float* outputs[2] = {left.data(), right.data()};
    // 20 blocks of 256 are 5120 samples, about 0.12 s at 44.1 kHz. Each block overwrites the one
    // before, so the checks below see the last one, after any bad state has had time to spread.
    for (int block = 0; block < 20; ++block) host->processReplacing(inputs, outputs, 256);
    for (float v : left) EXPECT_TRUE(std::isfinite(v));
    for (float v : right) EXPECT_TRUE(std::isfinite(v));
}

// Cases are named by unique ID, so they read KVDX and KVDQ in the test list.
INSTANTIATE_TEST_SUITE_P(BothEditions, PluginEntry, ::testing::ValuesIn(kProducts),
                         [](const auto& info) { return std::string(info.param.id); });

}  // namespace

// cordane-presetgen INSTRUMENT_TABLE EFFECT_TABLE: rewrites the program rows of
// the two factory tables (editions/instrument/FactoryPresets.cpp and
// editions/effect/FactoryPresets.cpp) from the recipes. Everything up to and
// including program 0 stays as it stands in each file: the names, their order
// and program 0's values. The recipes must carry the same names in the same
// order, and every program is checked before anything is written: list values
// decode to entries of their lists, levels lie in 0..1, and every instrument
// program has an oscillator (a free-running LFO routed to an Input destination
// at a level other than 0).

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Recipes.h"

namespace {

using presets::Program;

int fail(const std::string& message) {
    std::fprintf(stderr, "cordane-presetgen: %s\n", message.c_str());
    return 1;
}

// The names of a table file's kNames array, in order.
std::vector<std::string> namesIn(const std::string& text) {
    std::vector<std::string> names;
    const size_t start = text.find("kNames[");
    const size_t end = text.find("};", start);
    if (start == std::string::npos || end == std::string::npos) return names;
    std::istringstream lines(text.substr(start, end - start));
    std::string line;
    std::getline(lines, line);  // the declaration
    while (std::getline(lines, line)) {
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (open != std::string::npos && close > open) names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

std::string formatValue(float v) {
    if (v == 0.0f) return "0.0f";
    if (v == 1.0f) return "1.0f";
    char text[32];
    std::snprintf(text, sizeof text, "%.9gf", static_cast<double>(v));
    return text;
}

// Sounds when notes are played: LFO1 or LFO2 runs free into an Input
// destination ("Input L", "Input R", "Input L&R") at a level other than 0.
bool hasOscillator(const presets::Patch& p) {
    struct Lfo {
        int32_t sync, send, dest;
    };
    for (const Lfo lfo : {Lfo{kLfo1Sync, kLfo1Send, kLfo1Dest}, Lfo{kLfo2Sync, kLfo2Send, kLfo2Dest}}) {
        const int32_t dest = p.entryOf(lfo.dest);
        if (p.entryOf(lfo.sync) == 0 && dest >= 13 && dest <= 15 && p.value(lfo.send) != 0.5f) return true;
    }
    return false;
}

std::string check(const Program& program, bool instrument) {
    for (int32_t i = 0; i < kNumParams; ++i) {
        const float v = program.patch.value(i);
        if (!(v >= 0.0f && v <= 1.0f)) return "a value outside 0..1 at parameter " + std::to_string(i);
        const ParameterList list = parameterList(i);
        if (list.list != nullptr) {
            const int32_t e = program.patch.entryOf(i);
            if (e < 0 || e >= list.count) return "a list value outside its list at parameter " + std::to_string(i);
        }
    }
    if (program.patch.value(kResetTrigger) != 0.0f) return "the reset trigger set";
    if (instrument && !hasOscillator(program.patch)) return "no oscillator sounds";
    return "";
}

// Rewrites one table file: keeps it up to the end of program 0's values and
// writes the rows of `programs` and the table after it.
int rewrite(const std::string& path, const std::vector<Program>& programs, bool instrument) {
    std::ifstream in(path);
    if (!in) return fail(path + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    const std::vector<std::string> names = namesIn(text);
    if (names.size() != programs.size() + 1)
        return fail(path + ": holds " + std::to_string(names.size()) + " names, the recipes make " +
                    std::to_string(programs.size() + 1) + " programs");
    bool sound = true;
    for (size_t p = 0; p < programs.size(); ++p) {
        if (names[p + 1] != programs[p].name)
            return fail(path + ": program " + std::to_string(p + 1) + " is \"" + names[p + 1] + "\", its recipe is \"" +
                        programs[p].name + "\"");
        const std::string problem = check(programs[p], instrument);
        if (!problem.empty()) {
            fail("program " + std::to_string(p + 1) + " \"" + programs[p].name + "\": " + problem);
            sound = false;
        }
    }
    if (!sound) return 1;

    const size_t program0 = text.find("constexpr float kProgram0[kNumParams] = {");
    const size_t program0End = program0 == std::string::npos ? program0 : text.find("};\n", program0);
    if (program0End == std::string::npos) return fail(path + ": program 0's values not found");

    const char* table = instrument ? "instrumentFactoryPresets" : "effectFactoryPresets";
    const size_t count = programs.size() + 1;
    std::ostringstream out;
    out << text.substr(0, program0End + 3) << "\n"
        << "// Programs 1 and up, one row each with its idea. Written by tools/presets\n"
        << "// (scripts/make-factory-presets.sh) from its recipes: change those and run it.\n"
        << "constexpr float kPrograms[" << programs.size() << "][kNumParams] = {\n";
    for (size_t p = 0; p < programs.size(); ++p) {
        out << "    // " << p + 1 << " \"" << programs[p].name << "\": " << programs[p].idea << "\n    {\n";
        for (int32_t row = 0; row < kNumParams; row += 6) {
            out << "        ";
            for (int32_t i = row; i < row + 6; ++i)
                out << formatValue(programs[p].patch.value(i)) << (i + 1 < row + 6 ? ", " : ",\n");
        }
        out << "    },\n";
    }
    out << "};\n"
        << "}  // namespace\n\n"
        << "constinit const std::array<FactoryPresetRecord, " << count << "> " << table << " =\n"
        << "    makeFactoryTable(kNames, kProgram0, kPrograms);\n";

    std::ofstream file(path, std::ios::trunc);
    file << out.str();
    if (!file) return fail(path + ": cannot be written");
    std::printf("%s: %zu programs written\n", path.c_str(), programs.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cordane-presetgen INSTRUMENT_TABLE.cpp EFFECT_TABLE.cpp\n");
        return 2;
    }
    if (const int status = rewrite(argv[1], presets::instrumentPrograms(), true); status != 0) return status;
    return rewrite(argv[2], presets::effectPrograms(), false);
}

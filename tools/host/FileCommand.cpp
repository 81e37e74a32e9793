// cordane-host program|bank save|load PLUGIN FILE [--program N] [--param NAME=VALUE]...:
// runs the editor's own program- and bank-file routines through the
// dispatcher (this project's vendor-specific file requests), after selecting
// the program and setting the parameters as render does. save writes the
// current program (.fxp) or every program (.fxb); load reads the file into the
// plug-in and prints what it then holds, read back through the dispatcher:
// for a program its name and every parameter with value and display text,
// for a bank one line per program with its name and its 48 values. Values are
// printed with nine significant digits, which give every float back exactly.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Commands.h"
#include "HostOptions.h"
#include "PluginHost.h"
#include "engine/EditorFiles.h"

namespace {

enum class Kind { Program, Bank };

int usage(Kind kind) {
    const char* what = kind == Kind::Program ? "program" : "bank";
    const char* ext = kind == Kind::Program ? "fxp" : "fxb";
    std::fprintf(stderr,
                 "usage: cordane-host %s save|load PLUGIN.so FILE.%s [--program N] [--param NAME=VALUE]...\n"
                 "  save writes the %s, load reads it and prints what the plug-in then holds.\n"
                 "  --program N and --param NAME=VALUE (value 0..1; NAME a parameter name or\n"
                 "  its index 0..47) are applied first, as for render.\n",
                 what, ext, kind == Kind::Program ? "current program" : "bank of every program");
    return 2;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "cordane-host: %s\n", message.c_str());
    return 1;
}

void printProgram(PluginHost& host) {
    std::printf("program %d \"%s\"\n", static_cast<int>(host.dispatch(effGetProgram)), host.programName().c_str());
    for (int32_t i = 0; i < host.effect()->numParams; ++i) {
        const std::string label = host.parameterLabel(i);
        std::printf("  %2d %-12s %.9g  %s%s%s\n", i, host.parameterName(i).c_str(),
                    static_cast<double>(host.getParameter(i)), host.parameterDisplay(i).c_str(),
                    label.empty() ? "" : " ", label.c_str());
    }
}

// One line per program; ends with program 0 selected again, as after loading.
void printBank(PluginHost& host) {
    const int32_t programs = host.effect()->numPrograms;
    std::printf("%d programs\n", programs);
    for (int32_t p = 0; p < programs; ++p) {
        host.dispatch(effSetProgram, 0, p);
        std::printf("%3d \"%s\"", p, host.programName().c_str());
        for (int32_t i = 0; i < host.effect()->numParams; ++i)
            std::printf(" %.9g", static_cast<double>(host.getParameter(i)));
        std::printf("\n");
    }
    host.dispatch(effSetProgram, 0, 0);
}

int fileCommand(Kind kind, const Arguments& args) {
    if (args.size() < 3) return usage(kind);
    const std::string& action = args[0];
    if (action != "save" && action != "load") return usage(kind);
    const bool save = action == "save";
    const std::string& plugin = args[1];
    const std::string& file = args[2];
    int32_t program = -1;
    std::vector<std::pair<std::string, double>> params;
    for (size_t i = 3; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return usage(kind);
        const std::string& v = args[++i];
        if (a == "--program") {
            if (!hostoptions::parseInteger(v, 0, 1 << 20, &program)) return fail("--program needs a program number");
        } else if (a == "--param") {
            std::pair<std::string, double> setting;
            if (!hostoptions::parseParamSetting(v, &setting))
                return fail("--param needs NAME=VALUE with a value 0..1, not '" + v + "'");
            params.push_back(setting);
        } else {
            return usage(kind);
        }
    }

    std::string error;
    auto host = PluginHost::load(plugin, &error);
    if (!host) return fail(error);
    host->open(44100.0f, 512);
    if ((host->effect()->flags & effFlagsHasEditor) == 0)
        return fail(plugin + " has no editor, whose routines read and write the files");
    if (program >= host->effect()->numPrograms)
        return fail("--program must lie in 0.." + std::to_string(host->effect()->numPrograms - 1));
    if (program >= 0) host->dispatch(effSetProgram, 0, program);
    for (const auto& [name, value] : params) {
        const int32_t index = hostoptions::parameterIndex(*host, name);
        if (index < 0) return fail("no parameter named '" + name + "'");
        host->setParameter(index, static_cast<float>(value));
    }

    const int32_t request = kind == Kind::Program ? (save ? kVendorSaveProgramFile : kVendorLoadProgramFile)
                                                  : (save ? kVendorSaveBankFile : kVendorLoadBankFile);
    std::string path = file;
    const intptr_t answer = host->dispatch(effVendorSpecific, kVendorCordane, request, path.data());
    if (answer == 0) return fail(plugin + " does not understand the file requests");
    const auto result = static_cast<programfile::FileResult>(answer);
    if (result != programfile::FileResult::Done) return fail(file + ": " + programfile::describe(result));

    if (save) {
        std::printf("%s: %s -> %s\n", plugin.c_str(),
                    kind == Kind::Program ? ("program " + std::to_string(host->dispatch(effGetProgram)) + " \"" +
                                             host->programName() + "\"")
                                                .c_str()
                                          : "bank",
                    file.c_str());
        return 0;
    }
    std::printf("%s: %s <- %s\n", plugin.c_str(), kind == Kind::Program ? "program" : "bank", file.c_str());
    if (kind == Kind::Program)
        printProgram(*host);
    else
        printBank(*host);
    return 0;
}

}  // namespace

int programCommand(const Arguments& args) { return fileCommand(Kind::Program, args); }
int bankCommand(const Arguments& args) { return fileCommand(Kind::Bank, args); }

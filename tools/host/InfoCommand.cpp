// cordane-host info PLUGIN: identity, I/O, flags, every parameter with its
// name, label and display text, every program name.

#include <cstdio>

#include "Commands.h"
#include "PluginHost.h"

namespace {

void printFlag(const char* name, bool on) { std::printf("  %-20s %s\n", name, on ? "yes" : "no"); }

}  // namespace

int infoCommand(const Arguments& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: cordane-host info PLUGIN.so\n");
        return 2;
    }
    std::string error;
    auto host = PluginHost::load(args[0], &error);
    if (!host) {
        std::fprintf(stderr, "cordane-host: %s\n", error.c_str());
        return 1;
    }
    host->open(44100.0f, 512);
    AEffect* effect = host->effect();

    std::printf("%s\n", args[0].c_str());
    std::printf("  %-20s %s\n", "effect name", host->effectName().c_str());
    std::printf("  %-20s %s\n", "product", host->productString().c_str());
    std::printf("  %-20s %s\n", "vendor", host->vendorString().c_str());
    std::printf("  %-20s %ld\n", "vendor version", static_cast<long>(host->dispatch(effGetVendorVersion)));
    std::printf("  %-20s %ld\n", "VST version", static_cast<long>(host->dispatch(effGetVstVersion)));
    std::printf("  %-20s %s\n", "unique ID", fourCharText(effect->uniqueID).c_str());
    std::printf("  %-20s %d\n", "plug-in version", effect->version);
    std::printf("  %-20s %ld\n", "category", static_cast<long>(host->dispatch(effGetPlugCategory)));
    std::printf("  %-20s %d\n", "inputs", effect->numInputs);
    std::printf("  %-20s %d\n", "outputs", effect->numOutputs);
    printFlag("synth", (effect->flags & effFlagsIsSynth) != 0);
    printFlag("replacing", (effect->flags & effFlagsCanReplacing) != 0);
    printFlag("editor", (effect->flags & effFlagsHasEditor) != 0);
    printFlag("program chunks", (effect->flags & effFlagsProgramChunks) != 0);
    for (const char* what : {"receiveVstEvents", "receiveVstMidiEvent", "midiProgramNames", "receiveVstTimeInfo"}) {
        char text[64];
        std::snprintf(text, sizeof text, "%s", what);
        std::printf("  can do %-13s %ld\n", what, static_cast<long>(host->dispatch(effCanDo, 0, 0, text)));
    }

    std::printf("\nparameters (%d)\n", effect->numParams);
    for (int32_t i = 0; i < effect->numParams; ++i) {
        std::printf("  %2d  %-12s %-5s %-16s %.9g\n", i, host->parameterName(i).c_str(),
                    host->parameterLabel(i).c_str(), host->parameterDisplay(i).c_str(),
                    static_cast<double>(host->getParameter(i)));
    }

    std::printf("\nprograms (%d)\n", effect->numPrograms);
    for (int32_t p = 0; p < effect->numPrograms; ++p)
        std::printf("  %3d  %s\n", p, host->programNameIndexed(p).c_str());
    return 0;
}

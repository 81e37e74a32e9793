// cordane-host: a command-line VST 2.4 host for Cordane3's shared objects, and a
// simulated Audio Unit host for their Audio Unit face.

#include <cstdio>
#include <cstring>

#include "Commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const Arguments&);
    const char* usage;
};

constexpr Command kCommands[] = {
    {"info", infoCommand, "info PLUGIN.so                 identity, parameters and programs"},
    {"render", renderCommand, "render PLUGIN.so OUT.wav ...   render notes or a WAV input offline (--help)"},
    {"render-all", renderAllCommand, "render-all PLUGIN.so FOLDER    render every program into WAV files (--help)"},
    {"editor", editorCommand,
     "editor PLUGIN.so ...           open the editor, play mouse actions, save or print it (--help)"},
    {"program", programCommand, "program save|load PLUGIN.so FILE.fxp  write or read the current program"},
    {"bank", bankCommand, "bank save|load PLUGIN.so FILE.fxb     write or read every program"},
    {"au", auCommand, "au info|render PLUGIN.so ...     the Audio Unit face through its component entries (--help)"},
};

int usage() {
    std::fprintf(stderr, "usage: cordane-host COMMAND ...\n");
    for (const Command& c : kCommands) std::fprintf(stderr, "  cordane-host %s\n", c.usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    for (const Command& c : kCommands) {
        if (std::strcmp(argv[1], c.name) == 0) return c.run(Arguments(argv + 2, argv + argc));
    }
    return usage();
}

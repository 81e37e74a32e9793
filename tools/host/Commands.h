#pragma once
// The cordane-host commands. Each takes the arguments after its name and
// returns the process exit status.

#include <string>
#include <vector>

using Arguments = std::vector<std::string>;

int infoCommand(const Arguments& args);
int renderCommand(const Arguments& args);
int renderAllCommand(const Arguments& args);
int editorCommand(const Arguments& args);
int programCommand(const Arguments& args);
int bankCommand(const Arguments& args);
int auCommand(const Arguments& args);

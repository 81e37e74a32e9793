#pragma once
// The factory programs after program 0 of each edition, as recipes: each
// category has a base recipe, and each program names its idea and varies the
// base. Program 0 of each edition is stored as it stands in the source table
// and is not made here.

#include <vector>

#include "Patch.h"

namespace presets {

struct Program {
    const char* name;
    const char* idea;  // one line, written beside the program's row
    Patch patch;
};

// Programs 1..158 of the instrument and 1..157 of the effect, in program order.
std::vector<Program> instrumentPrograms();
std::vector<Program> effectPrograms();

}  // namespace presets

#!/usr/bin/env bash
# Writes the program rows of both factory tables from the recipes in
# tools/presets, after program 0 of each. Run it after changing a recipe and
# commit the tables it writes.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release --target cordane-presetgen
build/release/bin/cordane-presetgen editions/instrument/FactoryPresets.cpp editions/effect/FactoryPresets.cpp

#!/usr/bin/env bash
# Checks the sources' format, builds everything and runs the whole test suite,
# first in a release build, then under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the
# editor-versus-audio-thread tests under ThreadSanitizer, and the readers of
# outside data under libFuzzer for a bounded time. The presets treat warnings
# as errors, and the X11 tests fail rather than skip when Xvfb or xdotool is
# missing. Each build's torture test runs for CORDANE_TORTURE_SECONDS (45).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# The sources as .clang-format states, before anything is built.
echo "=== format ==="
scripts/check-format.sh

export CORDANE_REQUIRE_X11=1

jobs=$(nproc)
for preset in release sanitize tsan; do
  echo "=== $preset build ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset tests ==="
  ctest --preset "$preset"
done

# The readers of outside data under libFuzzer (program and bank files, the
# MIDI-learn file, VST event lists), 40 s each, half in each edition.
echo "=== fuzz ==="
scripts/fuzz.sh 40

# The editor window of each edition, drawn by the command-line host.
for plugin in Cordane3 Cordane3FX; do
  build/release/bin/cordane-host editor "build/release/plugins/$plugin.so" --png "build/release/$plugin-editor.png"
done

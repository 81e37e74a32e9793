#!/usr/bin/env bash
# Builds everything and runs the whole test suite, first in a release build,
# then under AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz
# targets for a bounded time. Both presets treat warnings as errors, and the
# X11 tests fail rather than skip when Xvfb or xdotool is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

export CORDANE_REQUIRE_X11=1

jobs=$(nproc)
for preset in release sanitize; do
  echo "=== $preset build ==="
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  echo "=== $preset tests ==="
  ctest --preset "$preset"
done

# The program- and bank-file readers under libFuzzer, 60 s each (both editions).
scripts/fuzz.sh 60

# The editor window of each edition, drawn by the command-line host.
for plugin in Cordane3 Cordane3FX; do
  build/release/bin/cordane-host editor "build/release/plugins/$plugin.so" --png "build/release/$plugin-editor.png"
done

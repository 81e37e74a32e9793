#!/usr/bin/env bash
# Builds the plug-ins and the torture host in PRESET (release by default) and
# runs the torture for SECONDS (default 3600): both editions, several
# instances on their own threads and an editor thread, under a private Xvfb.
# A failure prints the operations that reproduce it and writes them to a file
# that the printed command replays.
#   scripts/torture.sh [SECONDS] [PRESET] [more cordane_torture options]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-3600}
preset=${2:-release}
shift 2 || shift $# || true

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${CORDANE_JOBS:-6}" --target cordane_torture
build=build/$preset
# Under the sanitizers: fontconfig's own start-up leak is not ours.
export LSAN_OPTIONS="suppressions=$PWD/tests/vstgui/lsan.supp:fast_unwind_on_malloc=0:print_suppressions=0"
export TSAN_OPTIONS="halt_on_error=1:suppressions=$PWD/tests/threads/tsan.supp"
exec "$build/tests/cordane_torture" --instrument "$build/plugins/Cordane3.so" \
  --effect "$build/plugins/Cordane3FX.so" --seconds "$seconds" "$@"

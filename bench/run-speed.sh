#!/usr/bin/env bash
# Builds the release preset, installs the speed peers when missing, and runs
# cordane-speed (arguments are passed on; --help lists them). Without a
# display the editor-idle section runs under a private Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
bench/setup-peers.sh
cmake --preset release >/dev/null
cmake --build --preset release --target cordane-speed

if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" build/release/bin/cordane-speed "$@"
fi
exec build/release/bin/cordane-speed "$@"

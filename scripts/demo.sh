#!/usr/bin/env bash
# Builds both plug-ins and the command-line host, and shows what each plug-in
# offers a host.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset release
cmake --build --preset release -j "$(nproc)"

host=build/release/bin/cordane-host
for plugin in build/release/plugins/Cordane3.so build/release/plugins/Cordane3FX.so; do
  "$host" info "$plugin"
  echo
done
echo "Plug-ins built in build/release/plugins (install them with: cmake --install build/release)"

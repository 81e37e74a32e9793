#!/usr/bin/env bash
# Builds both plug-ins and the command-line host, shows what each plug-in offers
# a host, and renders a short demo of each edition into WAV files.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset release
cmake --build --preset release -j "$(nproc)"

host=build/release/bin/cordane-host
instrument=build/release/plugins/Cordane3.so
effect=build/release/plugins/Cordane3FX.so
for plugin in "$instrument" "$effect"; do
  "$host" info "$plugin"
  echo
done

demo=build/release/demo
mkdir -p "$demo"
# The instrument plays two chords; the effect then processes that recording.
"$host" render "$instrument" "$demo/cordane3-demo.wav" \
  --note 48:100:0:2 --note 55:90:0:2 --note 60:90:0:2 --note 64:90:0:2 \
  --note 53:100:2:2 --note 57:90:2:2 --note 60:90:2:2 --note 65:90:2:2 --length 6
"$host" render "$effect" "$demo/cordane3fx-demo.wav" --input "$demo/cordane3-demo.wav" --program 19

# The editor windows, drawn offscreen.
"$host" editor "$instrument" --png "$demo/cordane3-editor.png"
"$host" editor "$effect" --png "$demo/cordane3fx-editor.png"

echo
echo "Demo recordings:"
echo "  $(pwd)/$demo/cordane3-demo.wav    (instrument, program 0)"
echo "  $(pwd)/$demo/cordane3fx-demo.wav  (effect, program 19, processing the instrument demo)"
echo "Editor pictures:"
echo "  $(pwd)/$demo/cordane3-editor.png"
echo "  $(pwd)/$demo/cordane3fx-editor.png"
echo "Plug-ins built in build/release/plugins (install them into ~/.vst with: cmake --install build/release)"

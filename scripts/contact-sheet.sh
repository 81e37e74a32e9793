#!/usr/bin/env bash
# Renders every factory program of both editions with cordane-host render-all
# and makes a contact sheet of each: a table of measurements and a PNG of
# labelled spectrograms, one per program.
#   build/release/factory/instrument/contact-sheet.{txt,png}
#   build/release/factory/effect/contact-sheet.{txt,png}
# Extra arguments go to render-all (for example --rate 48000).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release --target Cordane3 Cordane3FX cordane-host cordane-contact-sheet

out=build/release/factory
for edition in instrument effect; do
  plugin=build/release/plugins/Cordane3.so
  [ "$edition" = effect ] && plugin=build/release/plugins/Cordane3FX.so
  rm -rf "${out:?}/$edition"
  build/release/bin/cordane-host render-all "$plugin" "$out/$edition" "$@" >/dev/null
  build/release/bin/cordane-contact-sheet "$out/$edition" >/dev/null
  echo "$out/$edition/contact-sheet.txt"
  echo "$out/$edition/contact-sheet.png"
done

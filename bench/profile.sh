#!/usr/bin/env bash
# Where the time goes: callgrind on each case of `cordane-speed --profile`
# (program 0 of each edition, and the heavy settings), counting only the
# plug-in's processReplacing. Prints the instructions per stereo frame and the
# functions that cost most, and leaves the profiles in build/profile/ for
# callgrind_annotate or kcachegrind. Usage: bench/profile.sh [CASE...]
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v valgrind >/dev/null; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq valgrind
fi
cmake --preset release >/dev/null
cmake --build --preset release --target cordane-speed

seconds=2
cases=("$@")
[ ${#cases[@]} -eq 0 ] && cases=(effect0 instrument0 heavy-reverb heavy-strings heavy-randsine heavy-pwm heavy-effect)
mkdir -p build/profile
for c in "${cases[@]}"; do
  out="build/profile/$c.callgrind"
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='AudioEffect::processClassReplacing*' \
    build/release/bin/cordane-speed --profile "$c" --seconds "$seconds" >/dev/null 2>&1
  total=$(callgrind_annotate "$out" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}')
  frames=$((seconds * 44100))
  echo "=== $c: $((total / frames)) instructions per stereo frame ==="
  callgrind_annotate "$out" | awk '/file:function/ {on=1; getline; next} /^---/ {on=0} on && NF' | head -15 |
    sed -e 's/ \[[^]]*\]$//' -e 's/([^()]*)$//' | cut -c1-120
done

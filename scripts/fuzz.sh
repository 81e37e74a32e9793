#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz: clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one for SECONDS in all, half in
# each edition: the program- and bank-file readers, the MIDI-learn file reader,
# the VST event lists and the Audio Unit class-info state. The file readers
# start from seeds written by the editor's own save routines, the state from
# states the unit's own class-info property gives; what a run finds is kept in
# build/fuzz/corpus/TARGET and used by the next run; a crashing input lands in
# build/fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS] [READER...]     (default 60 s, every reader)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
readers=("$@")
if [ ${#readers[@]} -eq 0 ]; then readers=(program_file bank_file midi_learn_file vst_events au_state); fi
per_edition=$(( (seconds + 1) / 2 ))

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${CORDANE_JOBS:-6}"

out=build/fuzz
bin=$out/fuzz
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
# The engine reads its MIDI-learn file from the settings folder: a private one.
export XDG_CONFIG_HOME=$settings

seeds=$out/seeds
rm -rf "$seeds"
mkdir -p "$seeds" "$out/artifacts"
for edition in instrument effect; do "$bin/cordane_fuzz_seeds_$edition" "$seeds"; done

for reader in "${readers[@]}"; do
  for edition in instrument effect; do
    target=cordane_${reader}_fuzz_$edition
    corpus=$out/corpus/$target
    mkdir -p "$corpus"
    echo "=== $target: ${per_edition} s ==="
    log=$out/$target.log
    from=("$corpus")
    case $reader in
      program_file | bank_file) from+=("$seeds/files") ;;
      au_state) from+=("$seeds/au_state") ;;
    esac
    if ! "$bin/$target" -max_total_time="$per_edition" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$out/artifacts/$target-" "${from[@]}" >"$log" 2>&1; then
      tail -n 60 "$log" >&2
      echo "$target failed; the input is in $out/artifacts/, the whole log in $log" >&2
      exit 1
    fi
    grep -E '^(Done|stat::average_exec_per_sec)' "$log" || true
  done
done

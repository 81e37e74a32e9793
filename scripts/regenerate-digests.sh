#!/usr/bin/env bash
# Records the sound digests of both editions from the output of the current
# tree, into tests/golden/sound-digests-<edition>.txt. This is a deliberate
# step: run it only when a change of output is intended, review the diff of
# the digest files, and say in the commit message why the output changed.
#
#   scripts/regenerate-digests.sh [preset]     (default: release)
#
# The digests must not depend on the build: the script then checks the new
# files in the sanitize build too when that build exists.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${1:-release}
editions=(instrument effect)
targets=()
for edition in "${editions[@]}"; do targets+=("cordane_engine_tests_$edition"); done

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j 6 --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

for edition in "${editions[@]}"; do
  binary="build/$preset/tests/cordane_engine_tests_$edition"
  lines="$work/$edition.lines"
  : >"$lines"
  echo "=== recording the $edition edition ==="
  CORDANE_WRITE_DIGESTS="$lines" "$binary" --gtest_filter='*/SoundDigest.*' --gtest_brief=1
  repeated=$(cut -d' ' -f1 "$lines" | LC_ALL=C sort | uniq -d)
  if [[ -n "$repeated" ]]; then
    echo "case names recorded twice:" >&2
    echo "$repeated" >&2
    exit 1
  fi
  out="tests/golden/sound-digests-$edition.txt"
  {
    echo "# Sound digests of the $edition edition: per case, 64-bit FNV-1a over the raw"
    echo "# bits of every output sample (left, right per frame). Written only by"
    echo "# scripts/regenerate-digests.sh; the commit that changes them says why."
    LC_ALL=C sort "$lines"
  } >"$out"
  echo "$(grep -vc '^#' "$out") digests in $out"
done

# The recorded files pass in every build that is there.
for check in "$preset" sanitize; do
  [[ -d "build/$check" ]] || continue
  [[ "$check" == "$preset" ]] || cmake --build --preset "$check" -j 6 --target "${targets[@]}"
  for edition in "${editions[@]}"; do
    echo "=== checking the $edition edition in the $check build ==="
    "build/$check/tests/cordane_engine_tests_$edition" --gtest_filter='*SoundDigest*' --gtest_brief=1
  done
done

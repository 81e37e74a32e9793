#!/usr/bin/env bash
# Checks that every C++ source of the repository is formatted as .clang-format
# states. Lists the files that differ and exits 1 when there are any; changes
# nothing. Run from anywhere; needs clang-format (Debian: clang-format).
#
#   scripts/check-format.sh            every tracked .cpp and .h file
#   scripts/check-format.sh FILE...    only these
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed" >&2
  exit 2
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi

differ=()
for f in "${files[@]}"; do
  if ! clang-format --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    differ+=("$f")
  fi
done

if [ ${#differ[@]} -gt 0 ]; then
  echo "Not formatted as .clang-format states (${#differ[@]} of ${#files[@]} files):"
  printf '  %s\n' "${differ[@]}"
  echo "Format them with: clang-format -i FILE..."
  exit 1
fi
echo "All ${#files[@]} files are formatted as .clang-format states."

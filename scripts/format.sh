#!/usr/bin/env bash
# Formats the tree's C++ sources with clang-format and the repository's .clang-format.
#   scripts/format.sh          rewrites every file that is not formatted
#   scripts/format.sh --check  changes nothing: lists the files that are not formatted and fails
#                              when there is one
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1-}" in
  '') ;;
  --check) check=true ;;
  *)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac

mapfile -t files < <(find engine world game tools tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | sort)

if ! $check; then
  clang-format -i "${files[@]}"
  exit 0
fi

# Checked side by side, a batch of files per clang-format run.
mapfile -t drifting < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 16 -P "$(nproc)" sh -c 'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh |
  sort)
if [ ${#drifting[@]} -ne 0 ]; then
  echo "Not formatted (scripts/format.sh fixes them):" >&2
  printf '  %s\n' "${drifting[@]}" >&2
  exit 1
fi

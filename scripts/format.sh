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

# Checked side by side, a batch of files per clang-format run; each run names every file of its
# batch that is not formatted.
source scripts/jobs.sh
status=0
report=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 64 -P "$CMAKE_BUILD_PARALLEL_LEVEL" clang-format --dry-run --Werror 2>&1) || status=$?
mapfile -t drifting < <(sed -nE 's/^([^:]+):[0-9]+:[0-9]+: error: .*/\1/p' <<<"$report" | sort -u)
if [ ${#drifting[@]} -ne 0 ]; then
  echo "Not formatted (scripts/format.sh fixes them):" >&2
  printf '  %s\n' "${drifting[@]}" >&2
  exit 1
fi
if [ $status -ne 0 ]; then
  # clang-format failed without naming a file that drifts: its own message says why.
  echo "clang-format failed:" >&2
  echo "$report" >&2
  exit 1
fi
echo "${#files[@]} files checked: all formatted."

#!/usr/bin/env bash
# Checks that the layers include only downwards: engine/ includes nothing of world/, game/ or
# tools/; world/ nothing of game/ or tools/; tools/ nothing of world/ or game/. Lists every
# offending #include line and fails when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
# forbid <layer> <folders it must not include>...
forbid() {
  local layer=$1
  shift
  local folders
  folders=$(IFS='|'; echo "$*")
  # Includes are written from the repository root; a path climbing out with ../ counts too.
  local pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]([.][.]/)*($folders)/"
  local found
  if found=$(grep -rnE --include='*.cpp' --include='*.h' "$pattern" "$layer"); then
    echo "$layer/ includes what it must not ($(printf '%s/ ' "$@" | sed 's/ $//')):" >&2
    echo "$found" | sed 's/^/  /' >&2
    status=1
  fi
}

forbid engine world game tools
forbid world game tools
forbid tools world game
exit $status

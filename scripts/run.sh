#!/usr/bin/env bash
# Installs what is missing, builds every program (Release) and starts the game on the demo data.
# The build takes CMAKE_BUILD_PARALLEL_LEVEL jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

bash scripts/setup.sh

# Configured once: later builds re-run CMake by themselves when a list file has changed. A build
# folder configured otherwise (with the tests, or not for Release), or whose configuring stopped
# before it wrote the build files, is configured again.
configured() {
  local dir=build/release
  grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$dir/CMakeCache.txt" &&
    grep -qx 'KORV_TESTS:BOOL=OFF' "$dir/CMakeCache.txt" &&
    { [ -f "$dir/Makefile" ] || [ -f "$dir/build.ninja" ]; }
} 2>/dev/null
if ! configured; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKORV_TESTS=OFF
fi
cmake --build build/release

exec build/release/bin/korvane

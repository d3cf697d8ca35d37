#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the layers, builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer (errors fatal) and runs every test; the tests
# that need OpenGL run under Xvfb. Every check runs even when an earlier one fails; the command
# fails at the end if any did. The format check and the build take CMAKE_BUILD_PARALLEL_LEVEL jobs,
# the tests CTEST_PARALLEL_LEVEL (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh

phase() { printf '\n== %s ==\n' "$*"; }

phase "Packages"
bash scripts/setup.sh

failed=()
phase "Formatting ($CMAKE_BUILD_PARALLEL_LEVEL jobs)"
bash scripts/format.sh --check || failed+=("formatting")
phase "Layers"
bash scripts/check_layers.sh && echo "Every layer includes only downwards." || failed+=("layers")

phase "Build with sanitizers ($CMAKE_BUILD_PARALLEL_LEVEL jobs)"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DKORV_SANITIZE=ON
cmake --build build/test

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export SDL_AUDIODRIVER=dummy

if ctest --test-dir build/test -N -L gl | grep -q 'Total Tests: [1-9]'; then
  phase "GL tests under Xvfb ($CTEST_PARALLEL_LEVEL jobs)"
  # Mesa's drivers keep allocations alive past exit: leaks are checked in the headless run only.
  # The server must not reset when its last client leaves: the tests connect and leave side by side,
  # and a resetting server refuses the test that connects meanwhile.
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" ctest --test-dir build/test -L gl --output-on-failure ||
    failed+=("GL tests")
fi
phase "Headless tests ($CTEST_PARALLEL_LEVEL jobs)"
ctest --test-dir build/test -LE gl --output-on-failure || failed+=("headless tests")

if [ ${#failed[@]} -ne 0 ]; then
  printf 'Failed: %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "All checks and tests passed."

#!/usr/bin/env bash
# Installs what is missing, builds every program (Release) and starts the game on the demo data.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKORV_TESTS=OFF
cmake --build build/release -j "$(nproc)"

exec build/release/bin/korvane

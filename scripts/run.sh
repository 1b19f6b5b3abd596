#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=Release -DFERROWIND_BENCH=OFF >/dev/null
cmake --build build-run -j "$(nproc)" --target ferrowind
exec build-run/ferrowind

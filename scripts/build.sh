#!/usr/bin/env bash
# Configures and builds the program, its tests and its benchmarks in build/; given target names,
# builds only those (scripts/run.sh builds the program alone).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build build --parallel "$(nproc)" "${targets[@]}"

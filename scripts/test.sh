#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test (the window tests offscreen); then runs
# them all once more under AddressSanitizer and UndefinedBehaviorSanitizer, and runs every fuzz
# target briefly over its saved corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh
(cd build && ctest --output-on-failure --timeout 300)

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUILLFEN_SANITIZE=ON >/dev/null
cmake --build build-sanitize --parallel "$(nproc)"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure --timeout 300)

scripts/fuzz.sh 10

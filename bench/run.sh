#!/usr/bin/env bash
# Builds the program and runs every benchmark, offscreen, printing their tables.
set -euo pipefail
cd "$(dirname "$0")/.."

# What bench_tone compares the program's own sound with.
scripts/install-deps.sh qt6-multimedia-dev libasound2-dev libasound2-plugins
scripts/build.sh

export QT_QPA_PLATFORM=offscreen
# Every benchmark built, bench_share among them: it starts a PostgreSQL server of its own from
# the postgresql package scripts/install-deps.sh installs.
for bench in build/bench/bench_*; do
    [ -f "$bench" ] && [ -x "$bench" ] || continue
    echo "== $(basename "$bench")"
    "$bench"
    echo
done

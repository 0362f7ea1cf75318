#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each over its saved corpus for the given number of seconds (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/install-deps.sh

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQUILLFEN_FUZZ=ON >/dev/null
targets=(configuration memberlist preentries eventorentries tablefile eventdetails timetexts journallayout liverequests
    sharedevent)
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=0
for target in "${targets[@]}"; do
    work=$(mktemp -d)
    cp -r "fuzz/corpus/$target/." "$work/"
    echo "== fuzz_$target for ${seconds} s"
    build-fuzz/fuzz/"fuzz_$target" -max_total_time="$seconds" -timeout=10 "$work" >"$work.log" 2>&1 ||
        { tail -n 40 "$work.log"; exit 1; }
    tail -n 1 "$work.log"
    rm -f "$work.log"
    rm -rf "$work"
done

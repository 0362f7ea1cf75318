#!/usr/bin/env bash
# Installs what is needed, builds, puts the sample configuration beside the program (never over
# the operator's own files) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
# The program alone: the tests and benchmarks are built by scripts/test.sh.
scripts/build.sh quillfen

for sample in resources/sample/*; do
    [ -e "$sample" ] || continue
    target="build/$(basename "$sample")"
    [ -e "$target" ] || cp "$sample" "$target"
done

exec build/quillfen "$@"

#!/usr/bin/env bash
# Builds the program and takes pictures of its windows for a sample event under a virtual
# display, into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh

mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1280x800x24" build/tools/screenshots/quillfen_screenshots resources/sample docs/screenshots
ls docs/screenshots

#!/usr/bin/env bash
# Builds the program and takes pictures of its windows for a sample event under a virtual
# display, into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh chromium
scripts/build.sh

mkdir -p docs/screenshots
pages=$(mktemp -d)
trap 'rm -rf "$pages"' EXIT
xvfb-run -a -s "-screen 0 1280x800x24" build/tools/screenshots/quillfen_screenshots resources/sample docs/screenshots \
    "$pages"

# The pages the program serves to phones, in a real browser: a phone's width, then a laptop's.
shoot() { # page, width, height, picture
    chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size="$2,$3" \
        --screenshot="docs/screenshots/$4.png" "file://$pages/$1" 2>/dev/null
}
shoot results.html 390 844 18-live-results-phone
shoot out.html 390 844 19-live-out-phone
shoot pad.html 390 844 20-live-pad-phone
shoot results.html 1280 800 21-live-results-wide
ls docs/screenshots

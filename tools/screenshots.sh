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

# The results web page and the pages the program serves to phones, in a real browser: on a small
# phone's screen (360 x 640), then a laptop's.
shoot() { # page, width, height, picture
    chromium --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update \
        --disable-sync --no-first-run --hide-scrollbars --window-size="$2,$3" \
        --screenshot="docs/screenshots/$4.png" "file://$pages/$1" 2>/dev/null
}
shoot saved.html 360 640 13-results-html
shoot saved.html 1280 800 14-results-html-wide
shoot results.html 360 640 18-live-results-phone
shoot out.html 360 640 19-live-out-phone
shoot pad.html 360 640 20-live-pad-phone
shoot results.html 1280 800 21-live-results-wide
shoot pad-once.html 360 640 22-live-pad-once-phone
shoot pad-refused.html 360 640 23-live-pad-refused-phone
ls docs/screenshots

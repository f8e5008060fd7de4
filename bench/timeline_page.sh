#!/usr/bin/env bash
# Builds the Linux program and the page writer of the browser tests, and measures the page made by date
# of a roll of 30,000 items over 300 days in Chromium, Firefox and WebKitGTK against the name-ordered
# gallery page of the same items, measured in the same run.
# Usage: bench/timeline_page.sh [COUNT]   (needs tools/install-test-deps.sh to have run)
#   ENGINES=chromium,firefox,webkit  the engines to measure    ROUNDS=1  rounds per page
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target tavo write_timeline_page >/dev/null
node bench/timeline_page.mjs "$PWD/build/linux/tavo" "$PWD/build/linux/tests/browser/write_timeline_page" "$@"

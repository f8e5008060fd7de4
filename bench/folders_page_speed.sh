#!/usr/bin/env bash
# Builds the Linux program and the tests' writer of the folders' page, and measures how fast the
# folders' page of 5,000 folders shows its first screen against the gallery page of 5,000 pictures,
# measured in the same run.
# Usage: bench/folders_page_speed.sh [COUNT]   (needs tools/install-test-deps.sh to have run)
#   ENGINES=chromium  the engines to measure (chromium,firefox,webkit)    ROUNDS=3  rounds per page
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target tavo write_folders_page >/dev/null
node bench/folders_page_speed.mjs "$PWD/build/linux/tavo" "$PWD/build/linux/tests/browser/write_folders_page" "$@"

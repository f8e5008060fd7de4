#!/usr/bin/env bash
# Builds the Linux program and measures its gallery page in headless Chromium at 1,000, 10,000 and
# 100,000 pictures against the earlier selection blink, measured in the same run.
# Usage: bench/page_speed.sh [COUNT...]   (needs tools/install-test-deps.sh to have run)
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target tavo >/dev/null
node bench/page_speed.mjs "$PWD/build/linux/tavo" "$@"

#!/usr/bin/env bash
# Installs what the tests need, builds every preset and runs the whole suite with one summary.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-test-deps.sh
cmake --preset linux >/dev/null
cmake --build --preset linux
ctest --preset linux "$@"

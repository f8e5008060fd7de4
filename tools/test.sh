#!/usr/bin/env bash
# Installs what the tests need, builds every preset and runs the whole suite with one summary.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-test-deps.sh
# The native build, and the same sources with clang's sanitizers and the fuzz targets.
for preset in linux linux-asan; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
# The Windows programs: the 64-bit one runs under Wine in the suite, the 32-bit release is inspected.
for preset in win64 win32; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done
ctest --preset linux "$@"

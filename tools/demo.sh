#!/usr/bin/env bash
# Builds the Linux program and makes the gallery page of a copy of the sample folder.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-test-deps.sh --build-only
cmake --preset linux >/dev/null
cmake --build --preset linux --target tavo >/dev/null
rm -rf build/demo
cp -r samples build/demo
build/linux/tavo build/demo
echo
echo "Open in a browser: file://$PWD/build/demo/!pictures.html"

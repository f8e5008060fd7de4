#!/usr/bin/env bash
# Makes the gallery page of a copy of the sample folder and saves docs/gallery.png and
# docs/zoom.png from headless Chromium (needs tools/install-test-deps.sh to have run).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target tavo >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r samples "$work/Beispiele"
SOURCE_DATE_EPOCH=1767225600 LANG=C.UTF-8 LC_ALL= LC_MESSAGES= build/linux/tavo "$work/Beispiele" >/dev/null
node tools/screenshots.mjs "$work/Beispiele/!pictures.html" docs
echo "docs/gallery.png and docs/zoom.png written"

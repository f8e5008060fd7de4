#!/usr/bin/env bash
# Makes the gallery page of a copy of the sample folder and renders it in Chromium, Firefox and
# WebKitGTK (needs tools/install-test-deps.sh to have run): build/screenshots/ gets the grid and the
# zoom layer from each engine, to compare side by side; docs/gallery.png and docs/zoom.png are
# Chromium's.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target tavo >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r samples "$work/Beispiele"
SOURCE_DATE_EPOCH=1767225600 LANG=C.UTF-8 LC_ALL= LC_MESSAGES= build/linux/tavo "$work/Beispiele" >/dev/null
mkdir -p build/screenshots
node tools/screenshots.mjs "$work/Beispiele/!pictures.html" build/screenshots
cp build/screenshots/gallery-chromium.png docs/gallery.png
cp build/screenshots/zoom-chromium.png docs/zoom.png
echo "build/screenshots/{gallery,zoom}-{chromium,firefox,webkit}.png written; docs/gallery.png and docs/zoom.png from Chromium"

#!/usr/bin/env bash
# Builds the Linux program and measures its gallery page in Chromium, Firefox and WebKitGTK at
# 1,000 and 10,000 pictures against the earlier selection blink, measured in the same run.
# Usage: bench/page_speed.sh [COUNT...]   (needs tools/install-test-deps.sh to have run)
#   ENGINES=chromium,firefox,webkit  the engines to measure    ROUNDS=2  rounds per page
#   PHOTOS=330  also open a folder of that many camera-sized photos without thumbnails, with those
#               of the Linux program and, where Wine and mingw-w64 are installed, with Tavo.exe's
#   COUNT none  only the photo folder, no pages of 1,000 and 10,000 pictures
#   VIDEOS=200  each page holds COUNT pictures and that many videos, against a page of as many pictures
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset linux >/dev/null
cmake --build --preset linux --target tavo >/dev/null
if [ -n "${PHOTOS:-}" ]; then
  # shellcheck source=SCRIPTDIR/tavo_exe.sh
  . bench/tavo_exe.sh
  if tavo_exe_ready "No column of Windows-made thumbnails"; then
    export TAVO_EXE=$tavo_exe TAVO_WINE_HOME=$wine_dir/home
  fi
fi
TAVO_PHOTO_CACHE="${TAVO_PHOTO_CACHE:-$PWD/build/linux/test-photos}" node bench/page_speed.mjs "$PWD/build/linux/tavo" "$@"

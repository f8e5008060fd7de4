#!/usr/bin/env bash
# Installs everything the builds and the tests need on a fresh Debian 12 machine (run as root).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ googletest            # native build and unit tests
  imagemagick webp hyperfine tree             # test pictures, benchmarks
  chromium nodejs fonts-dejavu-core           # the gallery page in a browser (tests/browser, bench/page_speed)
  firefox-esr                                 # the page in Firefox, driven over WebDriver BiDi (tests/browser)
  webkit2gtk-driver                           # the page in WebKitGTK's MiniBrowser through WebKitWebDriver (tests/browser)
  inotify-tools                               # counting the files a page reads (tests/browser/thumbnails)
  fonts-noto-color-emoji fonts-wqy-microhei   # the magnifier and the zoom arrows in tools/screenshots.sh
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix  # Tavo.exe, 32 and 64 bits (with their binutils)
  wine wine64 xvfb xauth xdotool x11-utils    # virtual displays and real key presses (tests/wine, tests/browser)
  fonts-wine libxrender1 libxrandr2 libxi6    # Wine's recommended fonts and X extensions, for readable boxes
  python3-pefile                              # reading the exes' resources (tests/wine/inspect_exe.py)
)
if [ "$(id -u)" = 0 ]; then
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
else
  echo "not root: skipping apt-get install of: ${packages[*]}" >&2
fi

# The browser tests' npm packages, exactly as locked: puppeteer-core drives Debian's Chromium and
# Firefox, selenium-webdriver speaks to WebKitWebDriver; neither downloads a browser of its own.
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/browser --no-audit --no-fund --loglevel=error

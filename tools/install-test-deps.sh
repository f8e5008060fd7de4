#!/usr/bin/env bash
# Installs what the builds and the tests need on a Debian 12 machine (run as root). Only what is
# missing is installed, so a second run starts testing at once; a fresh machine gets everything.
# With --build-only, just what building the Linux program takes (tools/demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(
  cmake ninja-build g++                       # the native build
  pkg-config libvips-dev libwebp-dev          # tavo --thumbnails: libvips, and libwebp's muxer to strip WebP metadata
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev  # tavo --thumbnails: video poster frames
)
packages=(
  "${build_packages[@]}"
  googletest                                  # unit tests
  libvips-tools                               # vipsthumbnail, the reference in bench/thumbnails.sh
  ffmpeg                                      # test clips (H.264, HEVC) and the poster reference in bench/phone_media.sh
  time                                        # peak memory of the Windows posters (tests/wine/wine_media_case.sh)
  libimage-exiftool-perl                      # reading the thumbnails' metadata (tests/e2e/test_thumbnails.py)
  clang libclang-rt-14-dev                    # the linux-asan preset: sanitizers and libFuzzer
  unicode-data                                # the listing-order fuzzer's reference upper case (fuzz/oracles.h)
  imagemagick webp hyperfine tree eatmydata   # test pictures, benchmarks
  chromium nodejs fonts-dejavu-core           # the gallery page in a browser (tests/browser, bench/page_speed)
  firefox-esr                                 # the page in Firefox, driven over WebDriver BiDi (tests/browser)
  webkit2gtk-driver                           # the page in WebKitGTK's MiniBrowser through WebKitWebDriver (tests/browser)
  gstreamer1.0-libav                          # WebKitGTK's H.264 decoder, for the videos on the page (tests/browser/media)
  inotify-tools                               # counting the files a page reads (tests/browser/thumbnails)
  fonts-noto-color-emoji fonts-wqy-microhei   # the magnifier and the zoom arrows in tools/screenshots.sh
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix  # Tavo.exe, 32 and 64 bits (with their binutils)
  wine wine64 xvfb xauth xdotool x11-utils    # virtual displays and real key presses (tests/wine, tests/browser)
  gstreamer1.0-plugins-good gstreamer1.0-libav  # Wine's Media Foundation reads MP4 and MOV and decodes H.264 through them (tests/wine)
  fonts-wine libxrender1 libxrandr2 libxi6    # Wine's recommended fonts and X extensions, for readable boxes
  python3-pefile                              # reading the exes' resources (tests/wine/inspect_exe.py)
  zenity libglib2.0-bin                       # the Linux dialogs and notices; gio launches the desktop entry (tests/desktop)
  dpkg-dev file lintian desktop-file-utils man-db  # the Debian package, built, checked and installed (tests/package)
  strace                                      # the order of flushes and rename (tests/e2e)
  nsis osslsigncode zip                       # the Windows release: installer, signatures, zips (tools/release.sh)
  openssl python3-jsonschema python3-yaml     # a throwaway signing CA, the winget and Scoop manifests checked (tests/release)
  liblnk-utils                                # lnkinfo reads the setup's shortcuts (tests/release)
)

build_only=false
[ "${1:-}" = --build-only ] && build_only=true && packages=("${build_packages[@]}")

# A package counts as present when dpkg has it fully installed.
missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  [ "${status:0:2}" = ii ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "installing: ${missing[*]}" >&2
    apt-get -o DPkg::Lock::Timeout=900 update -qq
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
      "${missing[@]}" >/dev/null
  else
    echo "not root: skipping apt-get install of: ${missing[*]}" >&2
  fi
fi

# The browser tests' npm packages, exactly as locked: puppeteer-core drives Debian's Chromium and
# Firefox, selenium-webdriver speaks to WebKitWebDriver; neither downloads a browser of its own. A
# copy of the lock file in node_modules marks what is there.
$build_only && exit 0
lock=tests/browser/package-lock.json stamp=tests/browser/node_modules/.installed-lock.json
if ! cmp -s "$lock" "$stamp"; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/browser --no-audit --no-fund --loglevel=error
  cp "$lock" "$stamp"
fi

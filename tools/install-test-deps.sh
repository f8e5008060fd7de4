#!/usr/bin/env bash
# Installs everything the builds and the tests need on a fresh Debian 12 machine (run as root).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ googletest            # native build and unit tests
  imagemagick webp hyperfine tree             # test pictures, benchmarks
)
if [ "$(id -u)" = 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
else
  echo "not root: skipping apt-get install of: ${packages[*]}" >&2
fi

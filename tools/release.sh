#!/usr/bin/env bash
# Builds the release into dist/: the Windows setup, the 64- and 32-bit zips, the Debian package,
# SHA256SUMS over them, and the winget and Scoop manifests; the same bytes from every clone of the
# same commit. With TAVO_SIGN_CERT and TAVO_SIGN_KEY (and TAVO_SIGN_PASS) set, both exes, the setup
# and its uninstaller are signed. A step that fails ends the release with an exit code other than 0, a
# line that names the step, and no dist/.
#   tools/release.sh                  the release of this working tree, built in build/release-*
#   tools/release.sh --check [DIR]    the release of the last commit, built in two clones at different
#                                     paths (in DIR, kept, or in a temporary folder), and the two
#                                     SHA256SUMS compared
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: tools/release.sh [--check [DIR]]" >&2
  exit 2
}

# Two clones of the last commit at paths of different lengths, each released on its own; the
# second clone's dist/ must hold the same bytes as the first's. The second path has spaces, which
# every step has to take.
check() {  # [dir]
  local work=${1:-} commit clone missing
  # A machine without the release's tools cannot check it: the check is skipped (77, as CTest takes it).
  missing=$(missing_tool)
  if [ -n "$missing" ]; then
    echo "SKIP: release.sh --check: $missing is missing (tools/install-test-deps.sh installs it)" >&2
    exit 77
  fi
  if [ -z "$work" ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/tavo-release-check.XXXXXX")
    trap 'rm -rf "$work"' EXIT
  fi
  work=$(realpath -m "$work")
  commit=$(git -C "$root" rev-parse HEAD)
  for clone in "$work/a/tavo" "$work/second clone/some where/tavo"; do
    rm -rf "$clone"
    mkdir -p "$(dirname "$clone")"
    git clone -q --shared --no-checkout "$root" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    echo "release.sh --check: releasing $commit in $clone" >&2
    "$clone/tools/release.sh" >"$clone.log" 2>&1 || {
      cat "$clone.log" >&2
      echo "release.sh --check: the release failed in $clone" >&2
      return 1
    }
  done
  if ! diff "$work/a/tavo/dist/SHA256SUMS" "$work/second clone/some where/tavo/dist/SHA256SUMS"; then
    echo "release.sh --check: the two clones' releases differ" >&2
    return 1
  fi
  # The manifests carry the hashes, so they are compared too.
  diff -r "$work/a/tavo/dist" "$work/second clone/some where/tavo/dist" >/dev/null ||
    { echo "release.sh --check: the two clones' dist/ differ" >&2; return 1; }
  echo "release.sh --check: both clones gave the same release:" >&2
  cat "$work/a/tavo/dist/SHA256SUMS"
}

# Configures and builds one preset into a release tree of its own, beside the developers' trees.
build() {  # preset
  local dir=$root/build/release-$1
  cmake --preset "$1" -B "$dir" -DBUILD_TESTING=OFF >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log" >&2
    return 1
  }
  cmake --build "$dir"
}

# A zip of the given files at its top level: the files in name order, each with the commit's time
# and the same attributes, so that the same files give the same zip.
make_zip() {  # zip file...
  /usr/bin/python3 "$root/packaging/make_zip.py" "$@"
}

# The first tool of the release that this machine lacks; nothing when it has them all.
missing_tool() {
  local tool
  for tool in cmake ninja cpack makensis /usr/bin/python3 x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
    command -v "$tool" >/dev/null || { echo "$tool"; return; }
  done
}

# The step the release is in; set before each, named if it fails.
STEP=""

# Runs when the release ends. One that failed names its step and leaves no dist/: a part of a
# release, such as a setup that was never signed, or an earlier one must not be taken for it.
release_ended() {
  local status=$?
  [ "$status" = 0 ] && return
  rm -rf "$root/dist"
  echo "release.sh: FAILED in the step: $STEP (exit $status); no dist/" >&2
}

release() {
  local missing
  missing=$(missing_tool)
  if [ -n "$missing" ]; then
    echo "release.sh: $missing is missing (tools/install-test-deps.sh installs it)" >&2
    exit 1
  fi
  if [ -n "${TAVO_SIGN_CERT:-}${TAVO_SIGN_KEY:-}" ]; then
    [ -n "${TAVO_SIGN_CERT:-}" ] && [ -n "${TAVO_SIGN_KEY:-}" ] ||
      { echo "release.sh: signing needs both TAVO_SIGN_CERT and TAVO_SIGN_KEY" >&2; exit 1; }
    command -v osslsigncode >/dev/null || { echo "release.sh: osslsigncode is missing" >&2; exit 1; }
    # Paths as the caller gave them, before the release changes its folder.
    TAVO_SIGN_CERT=$(realpath "$TAVO_SIGN_CERT") TAVO_SIGN_KEY=$(realpath "$TAVO_SIGN_KEY")
    export TAVO_SIGN_CERT TAVO_SIGN_KEY
  fi
  trap release_ended EXIT
  cd "$root"
  STEP="removing the last dist/"
  rm -rf dist
  # Every date in the release is the last commit's: the package's, the files' in the zips and in the
  # package, the signatures'.
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
  mkdir -p build
  local preset
  for preset in win64 win32 linux; do
    STEP="building the preset $preset"
    build "$preset"
  done
  # shellcheck source=/dev/null
  . build/release-win64/release_identity.sh

  # The files of each Windows build: the program, the README and the copyright statement of the
  # Debian package, as text files for Windows.
  local stage=build/release-stage name
  rm -rf "$stage"
  for preset in win64 win32; do
    STEP="staging the files of $preset"
    mkdir -p "$stage/$preset"
    cp "build/release-$preset/Tavo.exe" "$stage/$preset/Tavo.exe"
    cp README.md "$stage/$preset/README.txt"
    cp build/release-linux/linux/copyright "$stage/$preset/COPYRIGHT.txt"
    if [ -n "${TAVO_SIGN_CERT:-}" ]; then
      STEP="signing the $preset Tavo.exe"
      TAVO_PRODUCT_TITLE=$TAVO_PRODUCT_TITLE TAVO_HOMEPAGE=$TAVO_HOMEPAGE packaging/windows/sign.sh "$stage/$preset/Tavo.exe"
    fi
  done

  local dist=$root/dist base="$TAVO_PRODUCT_NAME-$TAVO_VERSION"
  mkdir -p "$dist"
  STEP="making the setup${TAVO_SIGN_CERT:+ and signing it and its uninstaller}"
  packaging/windows/make_setup.sh build/release-win64/release_identity.sh "$stage/win64" "$dist/$base-setup.exe"
  for preset in win64 win32; do
    STEP="zipping the files of $preset"
    make_zip "$dist/$base-$preset.zip" "$stage/$preset"/{COPYRIGHT.txt,README.txt,Tavo.exe}
  done
  STEP="making the Debian package"
  cpack -G DEB --config build/release-linux/CPackConfig.cmake -B build/release-linux/package >build/release-linux/cpack.log ||
    { cat build/release-linux/cpack.log >&2; return 1; }
  cp build/release-linux/package/tavo_"$TAVO_VERSION"_*.deb "$dist/"

  STEP="writing SHA256SUMS"
  (cd "$dist" && sha256sum -- *.exe *.zip *.deb >SHA256SUMS)
  STEP="writing the manifests"
  /usr/bin/python3 packaging/make_manifests.py build/release-win64/release_identity.sh "$dist"
  echo "release.sh: $dist" >&2
  (cd "$dist" && find . -type f | LC_ALL=C sort) >&2
}

case ${1:-} in
  "") release ;;
  --check)
    [ $# -le 2 ] || usage
    check "${2:-}"
    ;;
  *) usage ;;
esac

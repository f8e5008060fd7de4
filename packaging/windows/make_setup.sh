#!/usr/bin/env bash
# Builds the Windows setup from a folder of the files it installs:
# make_setup.sh IDENTITY STAGE OUTFILE [VERSION]. IDENTITY is the release_identity.sh of a build,
# STAGE holds Tavo.exe (64-bit), README.txt and COPYRIGHT.txt, VERSION replaces the identity's
# (the tests build an older setup with it). With TAVO_SIGN_CERT and TAVO_SIGN_KEY set, the setup and
# its uninstaller are signed (sign.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
identity=$1 stage=$2 outfile=$3
# shellcheck source=/dev/null
. "$identity"
version=${4:-$TAVO_VERSION}
# sign.sh runs inside makensis and names the signed program by these.
export TAVO_PRODUCT_TITLE TAVO_HOMEPAGE
icon=$(realpath "$here/../../res/tavo.ico")
# The finish page's picture, drawn from the icon into a folder of this build's own.
work=$(mktemp -d "${TMPDIR:-/tmp}/tavo-setup.XXXXXX")
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/make_finish_bitmap.py" "$icon" "$work/finish.bmp"
defines=(
  -DVERSION="$version" -DPRODUCT_NAME="$TAVO_PRODUCT_NAME" -DPRODUCT_TITLE="$TAVO_PRODUCT_TITLE"
  -DPUBLISHER="$TAVO_PUBLISHER" -DCOPYRIGHT="$TAVO_COPYRIGHT" -DHOMEPAGE="$TAVO_HOMEPAGE"
  -DSTAGE="$(realpath "$stage")" -DICON="$icon" -DFINISH_BITMAP="$work/finish.bmp" -DOUTFILE="$(realpath -m "$outfile")"
)
if [ -n "${TAVO_SIGN_CERT:-}" ]; then
  defines+=(-DSIGN="$here/sign.sh")
  # makensis runs the signer in the script's folder, where a relative path would name nothing.
  TAVO_SIGN_CERT=$(realpath "$TAVO_SIGN_CERT") TAVO_SIGN_KEY=$(realpath "${TAVO_SIGN_KEY:?}")
  export TAVO_SIGN_CERT TAVO_SIGN_KEY
fi
# -V2: warnings and errors only, and -WX makes a warning fail the build; the script is UTF-8.
# A setup whose signing failed is written already: it is removed, so that no unsigned one is taken.
makensis -V2 -WX -INPUTCHARSET UTF8 "${defines[@]}" "$here/tavo.nsi" || {
  status=$?
  rm -f "$outfile"
  echo "make_setup.sh: makensis failed (exit $status)" >&2
  exit "$status"
}

#!/usr/bin/env bash
# Signs one Windows program in place with the release's certificate: sign.sh FILE. The certificate
# (PEM, with its chain), its key and the key's password come from TAVO_SIGN_CERT, TAVO_SIGN_KEY and
# TAVO_SIGN_PASS (optional); the signing time is SOURCE_DATE_EPOCH, so that the same file signed
# twice is the same file. tools/release.sh signs both exes with it, and the setup and its
# uninstaller through makensis.
set -euo pipefail
file=$1
: "${TAVO_SIGN_CERT:?}" "${TAVO_SIGN_KEY:?}" "${SOURCE_DATE_EPOCH:?}"
options=(-certs "$TAVO_SIGN_CERT" -key "$TAVO_SIGN_KEY" -h sha256 -time "$SOURCE_DATE_EPOCH")
# What Windows shows as the signed program's name, and its address.
[ -n "${TAVO_PRODUCT_TITLE:-}" ] && options+=(-n "$TAVO_PRODUCT_TITLE")
[ -n "${TAVO_HOMEPAGE:-}" ] && options+=(-i "$TAVO_HOMEPAGE")
# The password goes through a pipe, not the command line that every user can list.
[ -n "${TAVO_SIGN_PASS:-}" ] && options+=(-readpass /dev/stdin)
# osslsigncode writes only a new file: one in a folder of its own beside the program, then moved over it.
work=$(mktemp -d "$(dirname "$file")/.signing.XXXXXX")
trap 'rm -rf "$work"' EXIT
printf '%s' "${TAVO_SIGN_PASS:-}" | osslsigncode sign "${options[@]}" -in "$file" -out "$work/signed" >/dev/null
mv -f "$work/signed" "$file"

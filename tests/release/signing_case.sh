#!/usr/bin/env bash
# The signed release: signing_case.sh CLONES_DIR PREFIX_DIR SHOT_DIR. Makes a throwaway certificate
# authority and a code-signing certificate with a password on its key, runs tools/release.sh with
# them in both clones that release.sh --check left in CLONES_DIR (their builds are done, so only the
# packaging runs again), and checks with osslsigncode against that authority: the setup, Tavo.exe in
# both zips, and the Tavo.exe and uninstaller that the setup installs under Wine. Both clones must
# give the same signed files; the second one's path has spaces. First a signer that fails for one
# program after the other must fail the release.
set -euo pipefail
# shellcheck source=SCRIPTDIR/../wine/wine_lib.sh
. "$(dirname "$0")/../wine/wine_lib.sh"

[ $# = 3 ] || {
  echo "usage: signing_case.sh CLONES_DIR PREFIX_DIR SHOT_DIR" >&2
  exit 2
}
CLONES=$(realpath -m "$1") TEMPLATE=$(realpath -m "$2") SHOT_DIR=$(realpath -m "$3")
FAILURE_SHOT=$SHOT_DIR/signed-failure.png
first=$CLONES/a/tavo second="$CLONES/second clone/some where/tavo"

skip_without_wine
for tool in openssl osslsigncode unzip; do
  command -v "$tool" >/dev/null || {
    echo "SKIP: $tool is missing (tools/install-test-deps.sh installs it)" >&2
    exit "$SKIP_CODE"
  }
done
# release.reproducible makes the released clones; where it was skipped (no release tools here) there are none.
[ -f "$first/dist/SHA256SUMS" ] && [ -f "$second/dist/SHA256SUMS" ] || {
  echo "SKIP: no released clones in $CLONES (release.reproducible makes them, where the release's tools are installed)" >&2
  exit "$SKIP_CODE"
}
mkdir -p "$SHOT_DIR"
copy_prefix

# The authority, and a code-signing certificate it issued whose key needs a password.
keys=$WORK/keys
mkdir -p "$keys"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$keys/ca.key" -out "$keys/ca.pem" -days 3650 -subj "/CN=Tavo test CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
openssl req -newkey rsa:2048 -keyout "$keys/signer.key" -passout pass:test-password -out "$keys/signer.csr" \
  -subj "/CN=Tavo test signer" 2>/dev/null
printf '%s\n' basicConstraints=CA:FALSE keyUsage=critical,digitalSignature extendedKeyUsage=codeSigning >"$keys/signer.ext"
openssl x509 -req -in "$keys/signer.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" -set_serial 1 -days 3650 \
  -extfile "$keys/signer.ext" -out "$keys/signer.pem" 2>/dev/null

# A stand-in for osslsigncode, first on PATH, that fails for one kind of program and signs the others.
fake=$WORK/failing-signer
mkdir -p "$fake"
cat >"$fake/osslsigncode" <<'EOF'
#!/usr/bin/env bash
# Fails to sign the kind of program named by FAILING_SIGNATURE (program, uninstaller or setup).
in="" previous=""
for argument; do
  [ "$previous" = -in ] && in=$argument
  previous=$argument
done
case $in in
  */Tavo.exe) kind=program ;;
  *-setup.exe) kind=setup ;;
  *) kind=uninstaller ;; # makensis hands it over under a temporary name
esac
if [ "$1" = sign ] && [ "$kind" = "$FAILING_SIGNATURE" ]; then
  echo "osslsigncode: cannot sign $in (a test's failing signer)" >&2
  exit 1
fi
exec /usr/bin/osslsigncode "$@"
EOF
chmod +x "$fake/osslsigncode"
for failing in "program:signing the win64 Tavo.exe" \
               "uninstaller:making the setup and signing it and its uninstaller" \
               "setup:making the setup and signing it and its uninstaller"; do
  IFS=: read -r kind step <<<"$failing"
  status=0
  PATH=$fake:$PATH FAILING_SIGNATURE=$kind TAVO_SIGN_CERT=$keys/signer.pem TAVO_SIGN_KEY=$keys/signer.key \
    TAVO_SIGN_PASS=test-password "$second/tools/release.sh" >"$WORK/release.log" 2>&1 || status=$?
  [ "$status" != 0 ] || { cat "$WORK/release.log" >&2; fail "the release succeeded although the $kind was not signed"; }
  grep -qF "release.sh: FAILED in the step: $step (exit " "$WORK/release.log" ||
    { cat "$WORK/release.log" >&2; fail "the release that could not sign the $kind does not name the step \"$step\""; }
  [ ! -e "$second/dist" ] || fail "the release that could not sign the $kind left $(find "$second/dist" | tr '\n' ' ')"
  echo "a failing signer for the $kind fails the release in the step: $step"
done

for clone in "$first" "$second"; do
  TAVO_SIGN_CERT=$keys/signer.pem TAVO_SIGN_KEY=$keys/signer.key TAVO_SIGN_PASS=test-password \
    "$clone/tools/release.sh" >"$WORK/release.log" 2>&1 || { cat "$WORK/release.log" >&2; fail "the signed release failed in $clone"; }
done
diff "$first/dist/SHA256SUMS" "$second/dist/SHA256SUMS" || fail "the two clones' signed releases differ"

verify() {  # file
  osslsigncode verify -CAfile "$keys/ca.pem" -in "$1" >"$WORK/verify.log" 2>&1 ||
    { cat "$WORK/verify.log" >&2; fail "the signature of $1 does not verify"; }
  echo "signed: ${1#"$WORK"/}"
}

# The check itself: an unsigned program does not pass it.
! osslsigncode verify -CAfile "$keys/ca.pem" -in "$first/build/release-win64/Tavo.exe" >/dev/null 2>&1 ||
  fail "an unsigned Tavo.exe passes the check"

dist=$first/dist
setup=$(ls "$dist"/*-setup.exe)
verify "$setup"
for zip in "$dist"/*-win64.zip "$dist"/*-win32.zip; do
  unzip -q "$zip" Tavo.exe -d "$WORK/$(basename "$zip" .zip)"
  verify "$WORK/$(basename "$zip" .zip)/Tavo.exe"
done

# The uninstaller exists only inside the setup, signed through makensis; the install writes it out.
"$WINE_LOADER" "$setup" /S /D="$(windows_path "$WORK/Installed")" >"$WORK/setup.log" 2>&1 || fail "the silent setup failed"
verify "$WORK/Installed/uninstall.exe"
verify "$WORK/Installed/Tavo.exe"
echo "PASS: every program of the release is signed"

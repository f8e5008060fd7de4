#!/usr/bin/env bash
# One end-to-end test of Tavo.exe under Wine in a virtual display, on a copy of the run's prefix:
# wine_case.sh CASE PREFIX_DIR TAVO_EXE LINUX_TAVO HOLD_FILE_EXE FILE_ACL_EXE UNIT_TESTS_EXE SHOT_DIR
# Pages are compared byte for byte with the Linux build's page for the same names; SOURCE_DATE_EPOCH
# makes both stamps equal.
set -euo pipefail
# shellcheck source=SCRIPTDIR/wine_lib.sh
. "$(dirname "$0")/wine_lib.sh"

[ $# = 8 ] || {
  echo "usage: wine_case.sh CASE PREFIX_DIR TAVO_EXE LINUX_TAVO HOLD_FILE_EXE FILE_ACL_EXE UNIT_TESTS_EXE SHOT_DIR" >&2
  exit 2
}
CASE=$1
TEMPLATE=$(realpath -m "$2") TAVO_EXE=$(realpath -m "$3") LINUX_TAVO=$(realpath -m "$4")
HOLD_FILE_EXE=$(realpath -m "$5") FILE_ACL_EXE=$(realpath -m "$6") UNIT_TESTS_EXE=$(realpath -m "$7")
FAILURE_SHOT=$8/$CASE-failure.png
EPOCH=1767268800 # 2026-01-01 12:00 UTC
CAPTION="^${TAVO_PRODUCT_TITLE:?}\$"
DIALOG='^Browse for Folder$'
PAGE='!pictures.html'
SCRIPT='_create-Thumbnails.cmd'

# Names that test the order (patterns, case, non-ASCII), both encodings and the skip rules: a
# thumbnail, a GIF among the rest, a folder with a picture's name, a file that is no picture.
SAMPLE_NAMES=("Zebra.jpg" "apple.JPG" "Äpfel im Korb.jpeg" "café.png" "b Ω.png" "Zebra_t.jpg" "vector.svg"
  "anim.gif" "photo.webp" "favicon.ico" "old.jfif" "100% [x] #1.jpg" "a+b&c.png" "😀.png" "東京.jpg" "notes.txt")

setup() {
  skip_without_wine
  skip_without_builds "$TAVO_EXE" "$LINUX_TAVO" "$HOLD_FILE_EXE" "$FILE_ACL_EXE" "$UNIT_TESTS_EXE"
  copy_prefix
}

# The page and the script that Tavo.exe wrote must equal the Linux build's for the same names.
expect_same_as_linux() {  # dir name...
  local dir=$1
  shift
  make_linux_twin "$@"
  cmp "$TWIN/$PAGE" "$dir/$PAGE" || fail "the page differs from the Linux build's page (diff $TWIN/$PAGE)"
  cmp "$TWIN/$SCRIPT" "$dir/$SCRIPT" || fail "the thumbnail script differs from the Linux build's"
}

# Wine's folder dialog was seen to silently miss its start folder on drive Z: when a folder on the way
# there had changed since it was last listed (waiting did not help, listing it again did). Listing each
# folder on the way once more, after the last change, is cheap insurance on drive C: as well.
settle_tree() {  # dir top
  local dir=$1
  while :; do
    ls -a "$dir" >/dev/null
    [ "$dir" = "$2" ] && break
    dir=$(dirname "$dir")
  done
}

# Tavo.exe copied into a folder of pictures, run there, its notice answered.
run_beside_pictures() {  # dir [VAR=value...]
  local dir=$1
  shift
  cp "$TAVO_EXE" "$dir/Tavo.exe"
  start_display
  start_tavo "$dir/Tavo.exe" SOURCE_DATE_EPOCH=$EPOCH "$@"
  answer "$CAPTION" Return
  finish_tavo
}

case_pictures_beside_exe() {
  local dir=$WORK/Pictures
  make_folder "$dir" "${SAMPLE_NAMES[@]}"
  run_beside_pictures "$dir"
  expect_exit 0
  expect_same_as_linux "$dir" "${SAMPLE_NAMES[@]}"
  expect_entries "$dir" "${SAMPLE_NAMES[@]}" folder.jpg Tavo.exe "$PAGE" "$SCRIPT"
}

case_german() {
  # Wine takes the user's regional format from LC_ALL. Where the German locale is not installed it
  # also reads Unix file names as ASCII, so this case keeps to ASCII names; the others cover the rest.
  export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
  local dir=$WORK/Bilder names=("Zebra.jpg" "apple.JPG" "Zebra_t.jpg" "vector.svg" "anim.gif" "100% [x] #1.png")
  make_folder "$dir" "${names[@]}"
  run_beside_pictures "$dir"
  expect_exit 0
  expect_same_as_linux "$dir" "${names[@]}"
  local text
  for text in '<title>Bilder</title>' ' Bilder</h1>' 'Erstellt: 2026-01-01, 12:00h'; do
    grep -qF "$text" "$dir/$PAGE" || fail "no German \"$text\" in the page"
  done
}

case_non_ansi_folder() {
  local dir="$WORK/東京 Ω" names=("写真.jpg" "Ωmega.png" "plain.jpg")
  make_folder "$dir" "${names[@]}"
  run_beside_pictures "$dir"
  expect_exit 0
  expect_same_as_linux "$dir" "${names[@]}"
}

case_long_path() {
  local dir names=("a.jpg" "b.png")
  dir=$WORK/$(printf 'a%.0s' {1..100})/$(printf 'b%.0s' {1..100})/$(printf 'c%.0s' {1..80})
  local windows_dir
  windows_dir=$(windows_path "$dir")
  ((${#windows_dir} > 270)) || fail "the folder's path is too short for this test: $windows_dir"
  make_folder "$dir" "${names[@]}"
  run_beside_pictures "$dir"
  expect_exit 0
  expect_same_as_linux "$dir" "${names[@]}"
}

case_read_only_page() {
  local dir=$WORK/Pictures
  make_folder "$dir" "${SAMPLE_NAMES[@]}"
  printf 'old page' >"$dir/$PAGE"
  printf 'old script' >"$dir/$SCRIPT"
  # Wine shows a file without write permission as read-only.
  chmod 444 "$dir/$PAGE" "$dir/$SCRIPT"
  run_beside_pictures "$dir"
  expect_exit 0
  # The read-only page is replaced and left writable; the read-only script, which gets no attribute
  # reset, stays as it was.
  make_linux_twin "${SAMPLE_NAMES[@]}"
  cmp "$TWIN/$PAGE" "$dir/$PAGE" || fail "the read-only page was not replaced by the new one"
  [[ $(stat -c %A "$dir/$PAGE") == -rw* ]] || fail "the new page is not writable: $(stat -c %A "$dir/$PAGE")"
  [ "$(cat "$dir/$SCRIPT")" = 'old script' ] || fail "the read-only script was replaced"
  [ "$(stat -c %a "$dir/$SCRIPT")" = 444 ] || fail "the script lost its read-only mode"
  expect_entries "$dir" "${SAMPLE_NAMES[@]}" folder.jpg Tavo.exe "$PAGE" "$SCRIPT"
}

case_page_not_written() {
  local dir=$WORK/Pictures
  make_folder "$dir" "${SAMPLE_NAMES[@]}"
  printf 'old page' >"$dir/$PAGE"
  cp "$TAVO_EXE" "$dir/Tavo.exe"
  start_display
  # Another process holds the old page open, so it cannot be replaced.
  mkfifo "$WORK/run/hold"
  "$WINE_LOADER" "$HOLD_FILE_EXE" "$(windows_path "$dir/$PAGE")" <"$WORK/run/hold" >"$WORK/run/hold.log" 2>&1 &
  local hold_fd
  exec {hold_fd}>"$WORK/run/hold"
  local deadline=$((SECONDS + 60))
  until grep -q held "$WORK/run/hold.log"; do
    ((SECONDS < deadline)) || fail "the page was not held open: $(cat "$WORK/run/hold.log")"
    sleep 0.1
  done
  start_tavo "$dir/Tavo.exe" SOURCE_DATE_EPOCH=$EPOCH
  answer "$CAPTION" Return
  finish_tavo
  exec {hold_fd}>&-
  expect_exit 2
  [ "$(cat "$dir/$PAGE")" = 'old page' ] || fail "the old page was changed"
  expect_entries "$dir" "${SAMPLE_NAMES[@]}" folder.jpg Tavo.exe "$PAGE"
}

# The access list (DACL) of a file as SDDL, after giving it the list in the second argument if there is one.
file_acl() {  # file [sddl]
  "$WINE_LOADER" "$FILE_ACL_EXE" "$(windows_path "$1")" "${@:2}" | tr -d '\r'
}

# A replaced page keeps the old page's access list; a new file gets the folder's. Wine keeps no access
# list of its own: it maps the list onto the file's Unix mode and back. That shows only the owner's and
# everyone's rights, not other accounts or the protection from the folder's inheritance, and not every
# list survives the trip (a list without an entry for everyone reads back from mode 770, but is written
# as read access for everyone). Full access for everyone does survive it, so the old page gets that.
case_page_keeps_access_list() {
  local dir=$WORK/Pictures
  make_folder "$dir" "${SAMPLE_NAMES[@]}"
  printf 'old page' >"$dir/$PAGE"
  cp "$TAVO_EXE" "$dir/Tavo.exe"
  start_display
  local default shared
  default=$(file_acl "$dir/$PAGE") || fail "the old page's access list could not be read"
  shared=$(file_acl "$dir/$PAGE" "$(sed 's/([^()]*;;;WD)//' <<<"$default")(A;;FA;;;WD)")
  [ "$shared" != "$default" ] || fail "Wine did not change the access list $default"
  start_tavo "$dir/Tavo.exe" SOURCE_DATE_EPOCH=$EPOCH
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  expect_same_as_linux "$dir" "${SAMPLE_NAMES[@]}"
  local page_acl script_acl
  page_acl=$(file_acl "$dir/$PAGE")
  script_acl=$(file_acl "$dir/$SCRIPT")
  [ "$page_acl" = "$shared" ] || fail "the new page has the access list $page_acl, not the old page's $shared"
  [ "$script_acl" = "$default" ] || fail "the new script has the access list $script_acl, not the folder's $default"
  expect_entries "$dir" "${SAMPLE_NAMES[@]}" folder.jpg Tavo.exe "$PAGE" "$SCRIPT"
}

# Tavo.exe killed while it writes the page, as TerminateProcess or a logoff would end it: the preloaded
# fault shim (tests/e2e/fault_shim.cpp) sends SIGKILL when Wine flushes the temporary page to the disk.
# The old page stays, and the temporary file goes with the last handle on it.
case_killed_while_writing() {
  [ -f "${TAVO_FAULT_SHIM:-}" ] || fail "TAVO_FAULT_SHIM does not name the fault shim (ctest sets it)"
  local dir=$WORK/Pictures
  make_folder "$dir" "${SAMPLE_NAMES[@]}"
  printf 'old page' >"$dir/$PAGE"
  cp "$TAVO_EXE" "$dir/Tavo.exe"
  (cd "$WORK/run" && LD_PRELOAD=$TAVO_FAULT_SHIM TAVO_SHIM_SIGNAL_AT_FSYNC=9 "$WINE_LOADER" "$dir/Tavo.exe") \
    >"$WORK/run/tavo.log" 2>&1 && fail "Tavo.exe was not killed"
  "$WINESERVER" -w
  [ "$(cat "$dir/$PAGE")" = 'old page' ] || fail "the old page was changed"
  expect_entries "$dir" "${SAMPLE_NAMES[@]}" folder.jpg Tavo.exe "$PAGE"
}

# Tavo.exe in a folder without pictures; the dialog opens at "My Pictures" and gets the key. The
# picture folder is on drive C: of this test's own prefix, so that no other process changes a folder
# on the dialog's way to it (see settle_tree).
run_with_dialog() {  # key
  PICTURES="$WINEPREFIX/drive_c/My Pictures"
  PROGRAM=$WORK/program
  make_folder "$PICTURES" "${SAMPLE_NAMES[@]}"
  mkdir "$PROGRAM"
  cp "$TAVO_EXE" "$PROGRAM/Tavo.exe"
  start_display
  settle_tree "$PICTURES" "$WINEPREFIX/drive_c"
  start_tavo "$PROGRAM/Tavo.exe" SOURCE_DATE_EPOCH=$EPOCH 'TAVO_TEST_PICTURES=C:\My Pictures'
  answer "$DIALOG" "$1"
  answer "$CAPTION" Return
  finish_tavo
}

case_dialog_confirm() {
  run_with_dialog Return
  expect_exit 0
  expect_same_as_linux "$PICTURES" "${SAMPLE_NAMES[@]}"
  expect_entries "$PROGRAM" Tavo.exe
}

case_dialog_cancel() {
  run_with_dialog Escape
  expect_exit 1
  expect_entries "$PROGRAM" Tavo.exe
  expect_entries "$PICTURES" "${SAMPLE_NAMES[@]}" folder.jpg
}

# The Windows build of the unit tests; a console program, so no display.
case_unit_tests() {
  (cd "$WORK/run" && "$WINE_LOADER" "$UNIT_TESTS_EXE") || fail "unit tests failed under Wine"
}

setup
"case_$CASE"
echo "PASS: $CASE"

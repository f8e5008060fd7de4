#!/usr/bin/env bash
# One test of the Windows setup under Wine, on a copy of the run's prefix:
#   setup_case.sh CASE PREFIX_DIR WIN64_DIR LINUX_DIR SHOT_DIR
# The setup is made here by packaging/windows/make_setup.sh from WIN64_DIR's Tavo.exe, with the
# identity of LINUX_DIR; WIN64_DIR also holds the tests' start_command_line.exe and hold_file.exe. Wine's shell ignores
# per-user classes, so nothing can click Explorer's menu here: each verb's command is read from the
# registry, filled in as Explorer fills it and started with exactly that command line.
set -euo pipefail
# shellcheck source=SCRIPTDIR/../wine/wine_lib.sh
. "$(dirname "$0")/../wine/wine_lib.sh"
here=$(cd "$(dirname "$0")" && pwd)

[ $# = 5 ] || {
  echo "usage: setup_case.sh CASE PREFIX_DIR WIN64_DIR LINUX_DIR SHOT_DIR" >&2
  exit 2
}
CASE=$1
TEMPLATE=$(realpath -m "$2") WIN64_DIR=$(realpath -m "$3") LINUX_DIR=$(realpath -m "$4") SHOT_DIR=$(realpath -m "$5")
FAILURE_SHOT=$SHOT_DIR/setup-$CASE-failure.png
TAVO_EXE=$WIN64_DIR/Tavo.exe LAUNCH_EXE=$WIN64_DIR/tests/start_command_line.exe HOLD_EXE=$WIN64_DIR/tests/hold_file.exe
IDENTITY=$LINUX_DIR/release_identity.sh
CAPTION="^${TAVO_PRODUCT_TITLE:?}\$"
PAGE='!pictures.html'
CLASSES='HKCU\Software\Classes'
UNINSTALL='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'

setup() {
  skip_without_wine
  local tool
  for tool in makensis lnkinfo convert; do
    command -v "$tool" >/dev/null || {
      echo "SKIP: $tool is missing (tools/install-test-deps.sh installs nsis, liblnk-utils and imagemagick)" >&2
      exit "$SKIP_CODE"
    }
  done
  skip_without_builds "$TAVO_EXE" "$LAUNCH_EXE" "$HOLD_EXE" "$IDENTITY" "$LINUX_DIR/linux/copyright"
  mkdir -p "$SHOT_DIR"
  copy_prefix
  # The display and the test's own Wine server before the first Wine call: a server started without
  # a display keeps later windows from showing.
  start_display
  # shellcheck source=/dev/null
  . "$IDENTITY"
  # The user's profile as Windows names it, and its folder here.
  PROFILE=$(wine_answer cmd /c echo %USERPROFILE%)
  PROFILE_UNIX=$(wine_answer winepath -u "$PROFILE")
  PROFILE_UNIX=${PROFILE_UNIX%/}
  if [ -z "$PROFILE" ] || [ ! -d "$PROFILE_UNIX" ]; then
    fail "no profile folder: Wine named \"$PROFILE\", at \"$PROFILE_UNIX\""
  fi
  INSTDIR_UNIX=$PROFILE_UNIX/AppData/Local/Programs/$TAVO_PRODUCT_NAME
  # Its temporary folder, asked once: a snapshot that asked again, and got no answer from a busy
  # Wine, would list the folder it should leave out and report a change the setup never made.
  local temp
  temp=$(wine_answer cmd /c echo %TEMP%)
  TEMP_UNIX=$(wine_answer winepath -u "$temp")
  TEMP_UNIX=${TEMP_UNIX%/}
  if [ -z "$temp" ] || [ ! -d "$TEMP_UNIX" ]; then
    fail "no temporary folder: Wine named \"$temp\", at \"$TEMP_UNIX\""
  fi
  TEMP_UNIX=$(realpath "$TEMP_UNIX")
}

# A setup of this build's Tavo.exe; with a version, one that claims to be that version, and whose
# README says which it is.
make_setup() {  # setup.exe [version]
  local stage=$WORK/stage-${2:-current}
  mkdir -p "$stage"
  cp "$TAVO_EXE" "$stage/Tavo.exe"
  echo "README of ${2:-the current build}" >"$stage/README.txt"
  cp "$LINUX_DIR/linux/copyright" "$stage/COPYRIGHT.txt"
  "$here/../../packaging/windows/make_setup.sh" "$IDENTITY" "$stage" "$1" ${2:+"$2"} || fail "makensis failed"
}

# Runs the setup silently, as winget does, waits for it and reads what it wrote to the registry.
install() {  # setup.exe
  "$WINE_LOADER" "$1" /S >"$WORK/run/setup.log" 2>&1 || fail "the silent setup failed: $(cat "$WORK/run/setup.log")"
  read_registry
}

# Runs a setup or an uninstaller with its arguments, waits for it and leaves its exit code in STATUS.
run_program() {  # exe argument...
  STATUS=0
  "$WINE_LOADER" "$@" >"$WORK/run/setup.log" 2>&1 || STATUS=$?
}

# The per-user verbs and uninstall entries, read at once: every Wine call costs seconds on a busy machine.
read_registry() {
  local key
  for key in "$CLASSES\\Directory" "$UNINSTALL"; do wine_answer reg query "$key" /s; done >"$WORK/run/registry.txt"
}

# One value of a key ("" for its default value, which reg names in the user's language, as
# "(Default)" or "(Standard)"), as `reg query` printed it.
registry_value() {  # key value|""
  local key=HKEY_CURRENT_USER${1#HKCU}
  awk -v key="$key" -v name="$2" '
    /^HKEY_/ { inside = ($0 == key); next }
    inside && (name == "" ? $0 ~ /^    \([^)]*\)    REG_/ : index($0, "    " name "    REG_") == 1) {
      sub(/^    .*    REG_[A-Z_]*    /, ""); print; found = 1; exit
    }
    END { exit !found }' "$WORK/run/registry.txt" || fail "no value ${2:-(default)} in $1"
}

# What the setup may touch, for comparing before and after: the files of the user's profile (not
# its temporary folder, where an uninstaller runs from a copy of itself that Windows deletes at the
# next start) and the keys and values of the per-user classes and uninstall entries.
snapshot() {
  find "$(realpath "$WINEPREFIX/drive_c/users")" -path "$TEMP_UNIX" -prune -o -print | LC_ALL=C sort
  local key
  for key in "$CLASSES" "$UNINSTALL"; do wine_answer reg query "$key" /s | grep -v '^$' || true; done
}

# The snapshot, and the bytes of every file in the install folder and in the given folders.
state() {  # folder...
  snapshot
  local folder
  for folder in "$INSTDIR_UNIX" "$@"; do
    if [ -d "$folder" ]; then find "$folder" -type f -exec sha256sum {} + | LC_ALL=C sort -k2; fi
  done
}

# Holds a file open without sharing, as a program may, until release_hold.
hold() {  # windows-path
  rm -f "$WORK/run/hold"
  mkfifo "$WORK/run/hold"
  "$WINE_LOADER" "$HOLD_EXE" "$1" <"$WORK/run/hold" >"$WORK/run/hold.log" 2>&1 &
  HOLD_PID=$!
  exec {HOLD_FD}>"$WORK/run/hold"
  local deadline=$((SECONDS + 300))
  until grep -q held "$WORK/run/hold.log"; do
    kill -0 "$HOLD_PID" 2>/dev/null || fail "$1 could not be held open: $(cat "$WORK/run/hold.log")"
    ((SECONDS < deadline)) || fail "$1 was not held open within 60 s"
    sleep 0.1
  done
}

release_hold() {
  exec {HOLD_FD}>&-
  wait "$HOLD_PID" || fail "hold_file ended with an error: $(cat "$WORK/run/hold.log")"
}

# The setup's visible windows, the wizard (whose title ends in a space) and its message box, one
# "id width" a line.
setup_windows() {
  local id
  for id in $(xdotool search --onlyvisible --name "^$TAVO_PRODUCT_NAME .*Setup ?\$" 2>/dev/null || true); do
    echo "$id $(xdotool getwindowgeometry --shell "$id" 2>/dev/null | sed -n 's/^WIDTH=//p')"
  done
}

# Waits for the setup's window that is found by the command (which prints its id) and presses the
# key in it until it is gone.
press_in_setup() {  # key finder...
  local key=$1 id deadline=$((SECONDS + 120))
  shift
  until id=$("$@") && [ -n "$id" ]; do
    kill -0 "$TAVO_PID" 2>/dev/null || fail "the setup ended before its window \"$*\" showed"
    ((SECONDS < deadline)) || fail "the setup's window \"$*\" did not show within 120 s"
    sleep 0.2
  done
  for _ in 1 2 3 4 5; do
    xdotool windowfocus --sync "$id" 2>/dev/null && xdotool key "$key"
    deadline=$((SECONDS + 5))
    while ((SECONDS < deadline)); do
      setup_windows | grep -q "^$id " || return 0
      sleep 0.1
    done
  done
  fail "the setup's window \"$*\" did not close on $key"
}

# The message box: the narrower of two windows.
setup_box() {
  local windows
  windows=$(setup_windows)
  [ "$(wc -l <<<"$windows")" = 2 ] && sort -k2 -n <<<"$windows" | head -n1 | cut -d' ' -f1
}

# The wizard, once it is alone.
setup_wizard() {
  local windows
  windows=$(setup_windows)
  [ -n "$windows" ] && [ "$(wc -l <<<"$windows")" = 1 ] && cut -d' ' -f1 <<<"$windows"
}

# The wizard, once it shows the finish page: Tavo's icon (its sun's colour) in the picture on the
# page's left, where the other pages show nothing but the background.
setup_finish_page() {
  local id
  id=$(setup_wizard) || return 1
  import -display "$DISPLAY" -window "$id" "$WORK/run/wizard.png" 2>/dev/null || return 1
  convert "$WORK/run/wizard.png" -crop 45%x100%+0+0 +repage -format %c histogram:info:- | grep -qi '#FFD23F' || return 1
  echo "$id"
}

# Starts the command line through the launcher, as Explorer starts a verb, in the background.
launch() {  # command-line
  (cd "$WORK/run" && exec "$WINE_LOADER" "$LAUNCH_EXE" --as-explorer "$1") >"$WORK/run/tavo.log" 2>&1 &
  TAVO_PID=$!
}

# A fresh folder of two small photos.
make_pictures() {  # dir
  rm -rf "$1"
  mkdir -p "$1"
  convert -size 800x600 xc:green -quality 90 "$1/green.jpg"
  convert -size 600x800 xc:red -quality 90 "$1/Straße.jpg"
  touch -d '1 hour ago' "$1"/*
}

# Runs one command line on a folder of pictures as Explorer would and checks what it made there:
# the page, and the thumbnails when asked for.
run_on_pictures() {  # command-line folder thumbnails:yes|no [by-date]
  make_pictures "$2"
  echo "starting: $1"
  launch "$1"
  answer "$CAPTION" Return # the completion notice
  finish_tavo
  expect_exit 0
  if [ "$3" = yes ]; then
    expect_entries "$2" green.jpg Straße.jpg green_t.jpg Straße_t.jpg "$PAGE" _create-Thumbnails.cmd
  else
    expect_entries "$2" green.jpg Straße.jpg "$PAGE" _create-Thumbnails.cmd
  fi
  # The page made by date holds its roll as records of percent-encoded addresses.
  local order='<meta name="order" content="by-date">' name=Straße.jpg
  if [ "${4:-}" = by-date ]; then
    grep -qF "$order" "$2/$PAGE" || fail "the page of $2 is not ordered by date"
    name=Stra%C3%9Fe.jpg
  fi
  grep -qF "$name" "$2/$PAGE" || fail "the page of $2 does not show Straße.jpg"
}

expect_equal() {  # what actual expected
  [ "$2" = "$3" ] || fail "$1 is \"$2\", expected \"$3\""
}

# A shortcut's target, arguments and icon, as lnkinfo reads them from the file.
shortcut_field() {  # lnk field
  lnkinfo "$1" | sed -n "s/^\t$2[[:space:]]*: //p"
}

# Silent install, the files, the Apps & Features entry, every verb run as Explorer runs it, the
# shortcuts, then the quiet uninstall, which must leave the profile and the registry as they were.
case_install_use_uninstall() {
  make_setup "$WORK/Tavo-current.exe"
  # Windows always has these two keys; a new Wine prefix has not, and the uninstaller leaves them.
  local key
  for key in "$CLASSES" "$UNINSTALL"; do wine_reg add "$key" /f; done
  local before
  before=$(snapshot)
  install "$WORK/Tavo-current.exe"

  expect_entries "$INSTDIR_UNIX" Tavo.exe README.txt COPYRIGHT.txt uninstall.exe
  cmp "$INSTDIR_UNIX/Tavo.exe" "$TAVO_EXE" || fail "the installed Tavo.exe is not the build's"
  local instdir exe
  instdir=$(registry_value "$UNINSTALL\\$TAVO_PRODUCT_NAME" InstallLocation)
  expect_equal InstallLocation "$instdir" "$PROFILE\\AppData\\Local\\Programs\\$TAVO_PRODUCT_NAME"
  exe="$instdir\\Tavo.exe"
  key="$UNINSTALL\\$TAVO_PRODUCT_NAME"
  expect_equal DisplayName "$(registry_value "$key" DisplayName)" "$TAVO_PRODUCT_NAME"
  expect_equal DisplayVersion "$(registry_value "$key" DisplayVersion)" "$TAVO_VERSION"
  expect_equal Publisher "$(registry_value "$key" Publisher)" "$TAVO_PUBLISHER"
  expect_equal DisplayIcon "$(registry_value "$key" DisplayIcon)" "$exe,0"
  expect_equal UninstallString "$(registry_value "$key" UninstallString)" "\"$instdir\\uninstall.exe\""
  expect_equal QuietUninstallString "$(registry_value "$key" QuietUninstallString)" "\"$instdir\\uninstall.exe\" /S"
  local size kilobytes
  size=$(registry_value "$key" EstimatedSize)
  kilobytes=$(du -sk "$INSTDIR_UNIX" | cut -f1)
  (((size) > kilobytes / 2 && (size) < kilobytes * 2)) || fail "EstimatedSize $size KB for $kilobytes KB installed"

  # The eight verbs, each with its exact command: on a folder with a name beyond ASCII (%1), and on
  # the background of a drive's root (%V), which Explorer passes as E:\. The one for all subfolders
  # is started by case_subfolders_verb.
  local folder="$WORK/Urlaub Ωmega 東京" drive=$WORK/drive verb class text arguments thumbnails order command filled
  ln -sfn "$drive" "$WINEPREFIX/dosdevices/e:"
  for verb in 'Directory:Tavo.MakePage:Make gallery page:"%1":no' \
              'Directory:Tavo.MakePageWithThumbnails:Make gallery page with thumbnails:--thumbnails "%1":yes' \
              'Directory:Tavo.MakePagesForSubfolders:Make gallery pages for all subfolders:--subfolders --thumbnails "%1":' \
              'Directory\Background:Tavo.MakePage:Make gallery page:"%V":no' \
              'Directory\Background:Tavo.MakePageWithThumbnails:Make gallery page with thumbnails:--thumbnails "%V":yes' \
              'Directory:Tavo.MakePageByDate:Make gallery page by date:--by-date --thumbnails "%1":yes:by-date' \
              'Directory:Tavo.MakePagesForSubfoldersByDate:Make gallery pages for all subfolders by date:--subfolders --by-date --thumbnails "%1":' \
              'Directory\Background:Tavo.MakePageByDate:Make gallery page by date:--by-date --thumbnails "%V":yes:by-date'; do
    IFS=: read -r class key text arguments thumbnails order <<<"$verb"
    key="$CLASSES\\$class\\shell\\$key"
    expect_equal "the text of $key" "$(registry_value "$key" "")" "$text"
    expect_equal "the icon of $key" "$(registry_value "$key" Icon)" "$exe,0"
    command=$(registry_value "$key\\command" "")
    expect_equal "the command of $key" "$command" "\"$exe\" $arguments"
    if [ -z "$thumbnails" ]; then
      continue
    elif [ "$class" = Directory ]; then
      [[ $command == *%1* ]] || fail "$key's command has no %1: $command"
      filled=${command//%1/$(windows_path "$folder")}
      run_on_pictures "$filled" "$folder" "$thumbnails" "$order"
    else
      [[ $command == *%V* ]] || fail "$key's command has no %V: $command"
      filled=${command//%V/E:\\}
      run_on_pictures "$filled" "$drive" "$thumbnails" "$order"
    fi
  done

  # Send To starts the shortcut's target with its arguments and the chosen folder; the Start-menu
  # entry starts the program without any.
  local programs=$PROFILE_UNIX/AppData/Roaming/Microsoft/Windows
  local send_to="$programs/SendTo/Tavo gallery page with thumbnails.lnk" start_menu="$programs/Start Menu/Programs/$TAVO_PRODUCT_NAME.lnk"
  expect_equal "the Send To target" "$(shortcut_field "$send_to" "Local path")" "$exe"
  expect_equal "the Send To arguments" "$(shortcut_field "$send_to" "Command line arguments")" "--thumbnails"
  expect_equal "the Send To icon" "$(shortcut_field "$send_to" "Icon location")" "$exe"
  expect_equal "the Start-menu target" "$(shortcut_field "$start_menu" "Local path")" "$exe"
  expect_equal "the Start-menu arguments" "$(shortcut_field "$start_menu" "Command line arguments")" ""
  run_on_pictures "\"$(shortcut_field "$send_to" "Local path")\" $(shortcut_field "$send_to" "Command line arguments") \"$(windows_path "$folder")\"" \
    "$folder" yes

  # The quiet uninstall as Apps & Features or winget starts it: the uninstaller copies itself to the
  # temporary folder and returns at once, so the test waits until that copy has ended too.
  launch "$(registry_value "$UNINSTALL\\$TAVO_PRODUCT_NAME" QuietUninstallString)"
  finish_tavo
  expect_exit 0
  wait_wine_programs
  [ ! -e "$INSTDIR_UNIX" ] || fail "the uninstaller left $(find "$INSTDIR_UNIX" | tr '\n' ' ')"
  diff <(echo "$before") <(snapshot) || fail "the uninstaller left the files or keys above (> is after)"
  [ -f "$folder/$PAGE" ] && [ -f "$drive/green_t.jpg" ] || fail "the uninstaller removed the user's pages or thumbnails"
}

# An install over an older version replaces it: one entry, the new version, the new files.
case_install_over_older() {
  make_setup "$WORK/Tavo-older.exe" 0.9.0.0
  make_setup "$WORK/Tavo-current.exe"
  install "$WORK/Tavo-older.exe"
  expect_equal "the older DisplayVersion" "$(registry_value "$UNINSTALL\\$TAVO_PRODUCT_NAME" DisplayVersion)" 0.9.0.0
  grep -q "README of 0.9.0.0" "$INSTDIR_UNIX/README.txt" || fail "the older setup did not install its README"
  install "$WORK/Tavo-current.exe"
  local entries
  entries=$(grep -c '\\Uninstall\\[^\\]*$' "$WORK/run/registry.txt")
  expect_equal "the number of uninstall entries" "$entries" 1
  expect_equal "the DisplayVersion" "$(registry_value "$UNINSTALL\\$TAVO_PRODUCT_NAME" DisplayVersion)" "$TAVO_VERSION"
  grep -q "README of the current build" "$INSTDIR_UNIX/README.txt" || fail "the README was not replaced"
  expect_entries "$INSTDIR_UNIX" Tavo.exe README.txt COPYRIGHT.txt uninstall.exe
}

# Where Tavo speaks German, so do its verbs and its Send To shortcut.
case_german() {
  export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
  make_setup "$WORK/Tavo-current.exe"
  install "$WORK/Tavo-current.exe"
  expect_equal "the German page verb" "$(registry_value "$CLASSES\\Directory\\shell\\Tavo.MakePage" "")" "Galerieseite erstellen"
  expect_equal "the German thumbnail verb" \
    "$(registry_value "$CLASSES\\Directory\\Background\\shell\\Tavo.MakePageWithThumbnails" "")" "Galerieseite mit Thumbnails erstellen"
  # Beyond ASCII, `reg query` writes in the console's code page unless the locale de_DE.UTF-8 is
  # generated; `reg export` writes UTF-16 whatever the locale.
  wine_reg export "$CLASSES\\Directory\\shell\\Tavo.MakePagesForSubfolders" "$(windows_path "$WORK/run/verb.reg")" /y
  expect_equal "the German subfolders verb" "$(iconv -f UTF-16 -t UTF-8 "$WORK/run/verb.reg" | tr -d '\r' | sed -n 's/^@="\(.*\)"$/\1/p' | head -n1)" \
    "Galerieseiten für alle Unterordner erstellen"
  local send_to
  send_to=$(find "$WINEPREFIX/drive_c/users" -path '*/SendTo/*.lnk' -printf '%f\n')
  expect_equal "the Send To shortcut" "$send_to" "Tavo-Galerieseite mit Thumbnails.lnk"
}

# An upgrade while a file of the install is in use, and an uninstall while Tavo.exe is: each fails
# with an exit code other than 0 and leaves the install, its files and its entries as they were. Then,
# with nothing held, the upgrade goes through.
case_in_use() {
  make_setup "$WORK/Tavo-older.exe" 0.9.0.0
  make_setup "$WORK/Tavo-current.exe"
  install "$WORK/Tavo-older.exe"
  local instdir before file
  instdir=$(registry_value "$UNINSTALL\\$TAVO_PRODUCT_NAME" InstallLocation)
  before=$(state)
  # The first file the setup writes, and the last one, before which nothing may have been replaced.
  for file in Tavo.exe COPYRIGHT.txt; do
    hold "$instdir\\$file"
    run_program "$WORK/Tavo-current.exe" /S
    release_hold
    [ "$STATUS" != 0 ] || fail "the setup reported success while $file was in use"
    diff <(echo "$before") <(state) || fail "the setup changed the above while $file was in use (> is after)"
  done
  # Started so that it is waited for (the quiet uninstall string returns at once, whatever follows).
  hold "$instdir\\Tavo.exe"
  run_program "$INSTDIR_UNIX/uninstall.exe" /S "_?=$instdir"
  release_hold
  [ "$STATUS" != 0 ] || fail "the uninstaller reported success while Tavo.exe was in use"
  diff <(echo "$before") <(state) || fail "the uninstaller changed the above while Tavo.exe was in use (> is after)"

  install "$WORK/Tavo-current.exe"
  expect_equal "the DisplayVersion" "$(registry_value "$UNINSTALL\\$TAVO_PRODUCT_NAME" DisplayVersion)" "$TAVO_VERSION"
  cmp "$INSTDIR_UNIX/Tavo.exe" "$TAVO_EXE" || fail "the upgrade did not install the build's Tavo.exe"
}

# Makes the folder take no new file while its files can still be replaced, as a folder whose access
# list lets the user change files but not add any: a folder without write permission, or, for root,
# whom that does not stop, an immutable one. The test is skipped where neither can be made.
lock_folder() {  # folder
  if [ "$(id -u)" = 0 ]; then
    if ! chattr +i "$1" 2>/dev/null; then
      echo "SKIP: root cannot make $1 immutable here (chattr +i needs CAP_LINUX_IMMUTABLE and a file system that has it)" >&2
      exit "$SKIP_CODE"
    fi
  else
    chmod a-w "$1"
  fi
  LOCKED=$1
  # Unlocked whatever ends the test, or its folder could not be removed.
  trap 'unlock_folder; stop_all' EXIT
  if touch "$1/probe" 2>/dev/null; then
    rm -f "$1/probe"
    unlock_folder
    echo "SKIP: $1 still takes new files after it was locked" >&2
    exit "$SKIP_CODE"
  fi
}

unlock_folder() {
  [ -n "${LOCKED:-}" ] || return 0
  if [ "$(id -u)" = 0 ]; then chattr -i "$LOCKED"; else chmod u+w "$LOCKED"; fi
  LOCKED=
}

# The zip unpacked into a folder that takes no new file: the setup could replace Tavo.exe, README.txt
# and COPYRIGHT.txt but not add its uninstaller, so it refuses before changing anything (and no
# longer replaces the three files and then says that nothing was changed). Once the folder takes
# files again, the same setup goes through.
case_folder_takes_no_new_file() {
  make_setup "$WORK/Tavo-current.exe"
  local folder=$WORK/zip-unpacked file before
  mkdir -p "$folder"
  for file in Tavo.exe README.txt COPYRIGHT.txt; do echo "theirs: $file" >"$folder/$file"; done
  before=$(state "$folder")
  lock_folder "$folder"
  run_program "$WORK/Tavo-current.exe" /S "/D=$(windows_path "$folder")"
  unlock_folder
  [ "$STATUS" != 0 ] || fail "the setup into a folder that takes no new file reported success"
  diff <(echo "$before") <(state "$folder") || fail "the setup into a folder that takes no new file changed the above (> is after)"
  run_program "$WORK/Tavo-current.exe" /S "/D=$(windows_path "$folder")"
  [ "$STATUS" = 0 ] || fail "the setup into the unlocked folder failed: $(cat "$WORK/run/setup.log")"
  expect_entries "$folder" Tavo.exe README.txt COPYRIGHT.txt uninstall.exe
  cmp "$folder/Tavo.exe" "$TAVO_EXE" || fail "the setup into the unlocked folder did not install the build's Tavo.exe"
}

# /D= as winget --location passes it: a folder that holds anything but an install is refused with an
# exit code other than 0 and left as it was, with nothing registered; an empty folder or the zip
# unpacked takes the install. An install's own folder, into which its user put a file, takes the
# upgrade, counts only the install's files, and keeps that file when it is uninstalled.
case_folder_of_other_files() {
  make_setup "$WORK/Tavo-current.exe"
  local entry name files outcome folder file before
  mkdir -p "$WORK/folders"
  for entry in "other-program:uninstall.exe README.txt COPYRIGHT.txt:refused" \
               "tavo-and-a-stranger:Tavo.exe README.txt notes.txt:refused" \
               "empty::installed" \
               "zip-unpacked:Tavo.exe README.txt COPYRIGHT.txt:installed"; do
    IFS=: read -r name files outcome <<<"$entry"
    folder=$WORK/folders/$name
    mkdir -p "$folder"
    for file in $files; do echo "theirs: $file" >"$folder/$file"; done
    before=$(state "$folder")
    run_program "$WORK/Tavo-current.exe" /S "/D=$(windows_path "$folder")"
    if [ "$outcome" = refused ]; then
      [ "$STATUS" != 0 ] || fail "the setup into $name reported success"
      diff <(echo "$before") <(state "$folder") || fail "the setup into $name changed the above (> is after)"
    else
      [ "$STATUS" = 0 ] || fail "the setup into $name failed: $(cat "$WORK/run/setup.log")"
      expect_entries "$folder" Tavo.exe README.txt COPYRIGHT.txt uninstall.exe
      grep -q "README of the current build" "$folder/README.txt" || fail "the setup into $name did not install its README"
    fi
    echo "the setup into $name: $outcome"
  done

  # The last one is the registered install now; the upgrade goes where it is.
  head -c 8M /dev/zero >"$folder/my photos.zip"
  install "$WORK/Tavo-current.exe"
  expect_equal InstallLocation "$(registry_value "$UNINSTALL\\$TAVO_PRODUCT_NAME" InstallLocation)" "$(windows_path "$folder")"
  local bytes=0 size
  for file in Tavo.exe README.txt COPYRIGHT.txt uninstall.exe; do bytes=$((bytes + $(stat -c %s "$folder/$file"))); done
  size=$(registry_value "$UNINSTALL\\$TAVO_PRODUCT_NAME" EstimatedSize)
  expect_equal "EstimatedSize (KB)" "$((size))" "$(((bytes + 1023) / 1024))"
  launch "$(registry_value "$UNINSTALL\\$TAVO_PRODUCT_NAME" QuietUninstallString)"
  finish_tavo
  wait_wine_programs
  expect_entries "$folder" "my photos.zip"
}

# The setup as a person starts it: the refusal of a folder of other files is a box, after which the
# wizard says the install was aborted; an install that goes through ends on the finish page, which
# shows the picture drawn from Tavo's icon.
case_interactive() {
  make_setup "$WORK/Tavo-current.exe"
  local folder=$WORK/other-program before
  mkdir -p "$folder"
  echo theirs >"$folder/README.txt"
  before=$(state "$folder")
  (exec "$WINE_LOADER" "$WORK/Tavo-current.exe" "/D=$(windows_path "$folder")") >"$WORK/run/tavo.log" 2>&1 &
  TAVO_PID=$!
  press_in_setup Return setup_box
  press_in_setup Return setup_wizard # its Cancel, the only button left
  finish_tavo
  [ "$TAVO_EXIT" != 0 ] || fail "the refused setup ended with 0"
  diff <(echo "$before") <(state "$folder") || fail "the refused setup changed the above (> is after)"

  (exec "$WINE_LOADER" "$WORK/Tavo-current.exe") >"$WORK/run/tavo.log" 2>&1 &
  TAVO_PID=$!
  press_in_setup Return setup_finish_page # Finish
  finish_tavo
  expect_exit 0
  expect_entries "$INSTDIR_UNIX" Tavo.exe README.txt COPYRIGHT.txt uninstall.exe
}

# The verb for all subfolders, started as Explorer starts it on a folder of folders of pictures: the
# folders' page in that folder, a gallery page and thumbnails in each folder of pictures.
case_subfolders_verb() {
  make_setup "$WORK/Tavo-current.exe"
  install "$WORK/Tavo-current.exe"
  local instdir command
  instdir=$(registry_value "$UNINSTALL\\$TAVO_PRODUCT_NAME" InstallLocation)
  command=$(registry_value "$CLASSES\\Directory\\shell\\Tavo.MakePagesForSubfolders\\command" "")
  expect_equal "the command for all subfolders" "$command" "\"$instdir\\Tavo.exe\" --subfolders --thumbnails \"%1\""
  "$WINE_LOADER" "$LAUNCH_EXE" "\"$instdir\\Tavo.exe\" --help" >"$WORK/run/help.txt" 2>&1 || true
  if ! grep -q -- --subfolders "$WORK/run/help.txt"; then
    echo "SKIP: the verb's command is right, but this build's Tavo.exe has no --subfolders (its --help does not name it), so the verb is not started" >&2
    exit "$SKIP_CODE"
  fi
  local archive="$WORK/Archiv Ω" day
  make_pictures "$archive/2024/Day 1"
  make_pictures "$archive/2024/Day 2"
  launch "${command//%1/$(windows_path "$archive")}"
  # Every notice the run shows is answered until it ends.
  local deadline=$((SECONDS + 300))
  while kill -0 "$TAVO_PID" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "Tavo.exe --subfolders did not end within 300 s"
    [ -z "$(tavo_windows "$CAPTION")" ] || answer "$CAPTION" Return
    sleep 0.2
  done
  finish_tavo
  expect_exit 0
  [ -f "$archive/!folders.html" ] || fail "no !folders.html in the folder the verb was started on"
  for day in "Day 1" "Day 2"; do
    [ -f "$archive/2024/$day/$PAGE" ] && [ -f "$archive/2024/$day/green_t.jpg" ] ||
      fail "no page or thumbnail in 2024/$day: $(find "$archive/2024/$day" -mindepth 1 -printf '%f|')"
  done
}

setup
"case_$CASE"
echo "PASS: setup $CASE"

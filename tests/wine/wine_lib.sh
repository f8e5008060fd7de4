# Shared steps of the Wine tests, sourced by wine_prefix.sh, wine_case.sh, wine_thumbnail_case.sh and
# wine_media_case.sh: the Wine environment, a virtual display, Tavo.exe started in the background and its windows found and
# answered with xdotool, and the checks of what it left in a folder.
# shellcheck shell=bash disable=SC2034  # TAVO_EXIT and WINDOW are this file's results for its callers

WINE_LOADER=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
SKIP_CODE=77  # CTest's SKIP_RETURN_CODE for these tests

fail() {
  report_failure "$*"
  exit 1
}

# Says why the test ends, with what tells most about it: a picture of the screen, for a window that
# did not come or did not go, and what the program and Wine wrote.
report_failure() {  # message
  echo "FAIL: $1" >&2
  if [ -n "${DISPLAY:-}" ] && [ -n "${FAILURE_SHOT:-}" ] && command -v import >/dev/null; then
    import -display "$DISPLAY" -window root "$FAILURE_SHOT" 2>/dev/null && echo "screen: $FAILURE_SHOT" >&2
  fi
  if [ -s "${WORK:-}/run/stdout" ]; then sed 's/^/output: /' "$WORK/run/stdout" >&2; fi
  if [ -s "${WORK:-}/run/tavo.log" ]; then sed 's/^/wine: /' "$WORK/run/tavo.log" >&2; fi
}

# Every command that ends a script under set -e says so: which command, its exit code, the line and
# the calls that led there. Without it a command that fails early (a Wine call, cp, winepath) ends
# the test with no output at all. set -E hands the trap to functions and subshells; where set -e is
# off (in a command substitution) a failure ends nothing and is told, if it matters, by the command
# that used it.
on_error() {
  local status=$? i calls=""
  [[ $- == *e* ]] || return 0
  for ((i = 1; i < ${#FUNCNAME[@]} - 1; i++)); do
    calls+=", in ${FUNCNAME[i]} called from ${BASH_SOURCE[i + 1]##*/}:${BASH_LINENO[i]}"
  done
  report_failure "\"$BASH_COMMAND\" exited with $status at ${BASH_SOURCE[1]##*/}:${BASH_LINENO[0]}$calls"
}
set -E
trap on_error ERR

# Ends the test as skipped when this machine cannot run Wine in a virtual display at all.
skip_without_wine() {
  local tool
  for tool in "$WINE_LOADER" "$WINESERVER" Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is missing, so Tavo.exe cannot run on this machine (tools/install-test-deps.sh installs it)" >&2
      exit "$SKIP_CODE"
    fi
  done
}

# Ends the test as skipped when one of these files has not been built.
skip_without_builds() {  # file...
  local file
  for file; do
    if [ ! -f "$file" ]; then
      echo "SKIP: $file is missing: build the win64 preset first (tools/test.sh does)" >&2
      exit "$SKIP_CODE"
    fi
  done
}

# Ends the test as skipped when the clips and photos of a phone cannot be made here, or when Wine's
# Media Foundation, which decodes through GStreamer, has no H.264 decoder (64-bit Wine loads the
# 64-bit GStreamer plugins).
skip_without_media_tools() {
  local tool
  for tool in ffmpeg ffprobe convert identify vips; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is missing (tools/install-test-deps.sh installs ffmpeg, imagemagick, libvips-tools and gstreamer1.0-libav)" >&2
      exit "$SKIP_CODE"
    fi
  done
  if [ ! -f /usr/lib/x86_64-linux-gnu/gstreamer-1.0/libgstlibav.so ]; then
    echo "SKIP: GStreamer has no H.264 decoder, so Wine's Media Foundation cannot decode clips (tools/install-test-deps.sh installs gstreamer1.0-libav)" >&2
    exit "$SKIP_CODE"
  fi
}

# A work folder of the test's own ($WORK) with a copy of the booted prefix ($TEMPLATE/prefix), which
# every later Wine call uses; stop_all runs when the test ends.
copy_prefix() {
  [ -d "$TEMPLATE/prefix" ] || fail "no Wine prefix in $TEMPLATE: the test wine.prefix makes it"
  rm -f "$FAILURE_SHOT"
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavo-wine.XXXXXX")
  trap stop_all EXIT
  cp -a "$TEMPLATE/prefix" "$WORK/prefix"
  mkdir "$WORK/home" "$WORK/run"
  wine_env "$WORK/prefix" "$WORK/home"
}

# The environment of every Wine call: a prefix of this test and a home that is no user's. Without the
# override Wine's first start waits for a download of its .NET and HTML engines.
wine_env() {  # prefix home
  export WINEPREFIX=$1 HOME=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # English and UTF-8 unless a case asks for another regional format.
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  unset WINEARCH WINEDLLPATH
}

# A private X server; -displayfd lets it pick a free display number itself, and -noreset keeps it from
# resetting, and refusing new clients meanwhile, whenever its last client leaves. Files of the run
# itself go to $WORK/run, so that they change no folder a test works in.
start_display() {
  local number_file=$WORK/run/display
  mkdir -p "$WORK/run"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$number_file" 2>"$WORK/run/xvfb.log" &
  XVFB_PID=$!
  local deadline=$((SECONDS + 20))
  until [ -s "$number_file" ]; do
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/run/xvfb.log")"
    ((SECONDS < deadline)) || fail "Xvfb gave no display number"
    sleep 0.1
  done
  DISPLAY=":$(head -n1 "$number_file")"
  export DISPLAY
  start_wine_server
}

# Starts this test's Wine server, which then serves every Wine call of the test until stop_all ends it
# (-p: it never ends by itself). Without it each Wine call starts a server that shuts itself down a few
# seconds after the call's last program ended: it first tells Wine's services to end and closes its
# socket, then ends every program left. A call that connected just before that, and had not yet
# started its first thread when it began, is ended silently with exit code 0 (Wine's log empty), and
# one that connects during it waits for the server to go; under load the next call of a test often
# comes seconds after the last, right into that. The display is set first: the first program of the
# server starts Wine's desktop, which stays with the server and shows the windows of every later one.
start_wine_server() {
  "$WINESERVER" -p || fail "the Wine server did not start (exit $?): is one of this prefix's servers still running?"
}

# The Windows programs running in this test's prefix, one a line, besides Wine's own services, which
# a persistent server keeps running.
wine_programs() {
  local process command
  for process in /proc/[0-9]*; do
    [[ $(readlink "$process/exe" 2>/dev/null) == /usr/lib/wine/wine64* ]] || continue
    grep -qzxF "WINEPREFIX=$WINEPREFIX" "$process/environ" 2>/dev/null || continue
    command=$(tr '\0' ' ' <"$process/cmdline" 2>/dev/null) || continue
    case $command in
      "") ;;
      'C:\windows\system32\services.exe'* | 'C:\windows\system32\winedevice.exe'* | 'C:\windows\system32\plugplay.exe'*) ;;
      'C:\windows\system32\svchost.exe'* | 'C:\windows\system32\rpcss.exe'* | 'C:\windows\system32\explorer.exe'*) ;;
      'C:\windows\system32\conhost.exe'*) ;;
      *) echo "$command" ;;
    esac
  done
}

# Waits until every program of this test's prefix has ended, as one must after a program that
# returns at once and goes on from a copy of itself (an uninstaller does).
wait_wine_programs() {
  local deadline=$((SECONDS + 300)) running
  while running=$(wine_programs) && [ -n "$running" ]; do
    ((SECONDS < deadline)) || fail "programs still running after 300 s: $(tr '\n' '|' <<<"$running")"
    sleep 0.2
  done
}

# Stops what this test started: its own prefix's Wine processes and its own X server.
stop_all() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then "$WINESERVER" -k 2>/dev/null || true; fi
  if [ -n "${XVFB_PID:-}" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  if [ -n "${WORK:-}" ]; then rm -rf "$WORK"; fi
}

# What a Wine console program that always prints something (cmd's echo, reg's query, winepath)
# printed, without carriage returns. On a busy machine Wine now and then ends such a call with
# nothing printed and exit code 0, and a test would take the empty answer for the program's own; it
# is asked again, and the test fails only when three calls in a row say nothing.
wine_answer() {  # program argument...
  local output try
  for try in 1 2 3; do
    output=$("$WINE_LOADER" "$@" 2>/dev/null | tr -d '\r') || true
    if [ -n "$output" ]; then
      printf '%s\n' "$output"
      return 0
    fi
    echo "note: wine $* printed nothing (call $try of 3)" >&2
  done
  fail "wine $* printed nothing three times"
}

# Wine's reg with these arguments. reg writes why it failed to its standard output, so that output
# is kept for the failure instead of being thrown away with the success message.
wine_reg() {  # argument...
  local output
  output=$("$WINE_LOADER" reg "$@" 2>&1) || fail "wine reg $* ended with $?: $(tr -d '\r' <<<"$output")"
}

# The Windows form of a Unix path, on the drive Z: that Wine maps to /.
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

# Starts Tavo.exe in the background; extra VAR=value arguments go into its environment.
start_tavo() {  # exe [VAR=value ...]
  local exe=$1
  shift
  mkdir -p "$WORK/run"
  (cd "$WORK/run" && exec env "$@" "$WINE_LOADER" "$exe") >"$WORK/run/tavo.log" 2>&1 &
  TAVO_PID=$!
}

# The ids of Tavo's visible windows whose title matches the regular expression, one a line. xdotool
# takes one pattern a search, so the class is searched and the titles are matched here.
tavo_windows() {  # title-regex
  local id
  for id in $(xdotool search --onlyvisible --class '^tavo\.exe$' 2>/dev/null || true); do
    if [[ $(xdotool getwindowname "$id" 2>/dev/null) =~ $1 ]]; then echo "$id"; fi
  done
}

# Waits for a visible Tavo window with a matching title and leaves its id in WINDOW.
wait_window() {  # title-regex [seconds]
  local deadline=$((SECONDS + ${2:-60})) ids
  while :; do
    ids=$(tavo_windows "$1")
    if [ -n "$ids" ]; then
      WINDOW=${ids%%$'\n'*}
      return
    fi
    if ! kill -0 "$TAVO_PID" 2>/dev/null; then
      local code=0
      wait "$TAVO_PID" || code=$?
      fail "Tavo.exe ended with exit code $code before a window \"$1\" showed"
    fi
    ((SECONDS < deadline)) || fail "no window \"$1\" within ${2:-60} s"
    sleep 0.2
  done
}

# Waits for the window titled so, then presses the key in it until the window is gone. A key goes
# only to that window: when it cannot be focused any more, nothing is pressed.
answer() {  # title-regex key
  wait_window "$1"
  local _
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null && xdotool key "$2"
    local deadline=$((SECONDS + 5))
    while ((SECONDS < deadline)); do
      grep -qx "$WINDOW" <<<"$(tavo_windows "$1")" || return 0
      sleep 0.1
    done
  done
  fail "window \"$1\" did not close on $2"
}

# Waits for Tavo.exe to end and leaves its exit code in TAVO_EXIT; no window may be left open.
finish_tavo() {
  local deadline=$((SECONDS + 60))
  while kill -0 "$TAVO_PID" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "Tavo.exe did not end; windows: $(tavo_windows . | tr '\n' ' ')"
    sleep 0.1
  done
  TAVO_EXIT=0
  wait "$TAVO_PID" || TAVO_EXIT=$?
}

# Nothing but these entries in the folder: no temporary file left, nothing written elsewhere.
expect_entries() {  # dir entry...
  local dir=$1
  shift
  local actual expected
  actual=$(find "$dir" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort)
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
  [ "$actual" = "$expected" ] || fail "$dir holds: $(echo "$actual" | tr '\n' '|'), expected: $(echo "$expected" | tr '\n' '|')"
}

expect_exit() {
  [ "$TAVO_EXIT" = "$1" ] || fail "exit code $TAVO_EXIT, expected $1"
}

# A folder holding empty files of these names (only names matter to the page) and a folder "folder.jpg".
make_folder() {  # dir name...
  local dir=$1 name
  shift
  mkdir -p "$dir/folder.jpg"
  for name in "$@"; do : >"$dir/$name"; done
}

# The Linux build's output for a folder of the same names, in $TWIN; EPOCH fixes its stamps.
make_linux_twin() {  # name...
  TWIN=$WORK/linux
  rm -rf "$TWIN"
  make_folder "$TWIN" "$@"
  # Without the display it shows no notice box beside the Windows program's windows.
  env -u DISPLAY -u WAYLAND_DISPLAY SOURCE_DATE_EPOCH="$EPOCH" "$LINUX_TAVO" "$TWIN" >/dev/null || fail "the Linux build failed on the twin folder"
}

# The red, green and blue (0 to 255) of one pixel.
colour_at() {  # file x y
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

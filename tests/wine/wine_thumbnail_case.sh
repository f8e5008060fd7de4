#!/usr/bin/env bash
# One end-to-end test of Tavo.exe's thumbnails and command line under Wine in a virtual display, on a
# copy of the run's prefix:
# wine_thumbnail_case.sh CASE PREFIX_DIR TAVO_EXE LINUX_TAVO HOLD_FILE_EXE START_COMMAND_LINE_EXE SHOT_DIR
# What Wine's imaging component does differently from Windows' is a case of its own, which skips
# with a message naming what a real Windows must be checked for.
set -euo pipefail
# shellcheck source=SCRIPTDIR/wine_lib.sh
. "$(dirname "$0")/wine_lib.sh"

[ $# = 7 ] || {
  echo "usage: wine_thumbnail_case.sh CASE PREFIX_DIR TAVO_EXE LINUX_TAVO HOLD_FILE_EXE START_COMMAND_LINE_EXE SHOT_DIR" >&2
  exit 2
}
CASE=$1
TEMPLATE=$(realpath -m "$2") TAVO_EXE=$(realpath -m "$3") LINUX_TAVO=$(realpath -m "$4")
HOLD_FILE_EXE=$(realpath -m "$5") START_EXE=$(realpath -m "$6") SHOT_DIR=$(realpath -m "$7")
FAILURE_SHOT=$SHOT_DIR/$CASE-failure.png
EPOCH=1767268800 # 2026-01-01 12:00 UTC
CAPTION="^${TAVO_PRODUCT_TITLE:?}\$"
PROGRESS="^Thumbnails - ${TAVO_PRODUCT_TITLE}\$"
PAGE='!pictures.html'
SCRIPT='_create-Thumbnails.cmd'

setup() {
  skip_without_wine
  local tool
  for tool in convert identify exiftool import; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is missing (tools/install-test-deps.sh installs imagemagick and libimage-exiftool-perl)" >&2
      exit "$SKIP_CODE"
    fi
  done
  skip_without_builds "$TAVO_EXE" "$LINUX_TAVO" "$HOLD_FILE_EXE" "$START_EXE"
  mkdir -p "$SHOT_DIR"
  copy_prefix
}

# Starts Tavo.exe with these arguments from a console-less parent that hands it its standard output
# and error, as cmd does with redirections; they end up in $WORK/run/stdout and $WORK/run/tavo.log.
start_tavo_with() {  # argument...
  (cd "$WORK/run" && exec env SOURCE_DATE_EPOCH=$EPOCH "$WINE_LOADER" "$TAVO_EXE" "$@") \
    >"$WORK/run/stdout" 2>"$WORK/run/tavo.log" &
  TAVO_PID=$!
}

# Starts Tavo.exe with exactly this command line, through CreateProcessW as Explorer does; options
# of the launcher (start_command_line.cpp) come first. Output as with start_tavo_with.
start_command_line() {  # [option...] "command line"
  (cd "$WORK/run" && exec env SOURCE_DATE_EPOCH=$EPOCH "$WINE_LOADER" "$START_EXE" "$@") </dev/null \
    >"$WORK/run/stdout" 2>"$WORK/run/tavo.log" &
  TAVO_PID=$!
}

# As start_tavo_with, and Tavo.exe's peak resident memory in MiB goes to $WORK/run/peak.
start_tavo_measured() {  # argument...
  (cd "$WORK/run" && exec env SOURCE_DATE_EPOCH=$EPOCH /usr/bin/python3 -c '
import resource, subprocess, sys
code = subprocess.call(sys.argv[2:])
with open(sys.argv[1], "w") as peak:
    peak.write("%d\n" % (resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024))
sys.exit(code)' "$WORK/run/peak" "$WINE_LOADER" "$TAVO_EXE" "$@") >"$WORK/run/stdout" 2>"$WORK/run/tavo.log" &
  TAVO_PID=$!
}

# The pictures of the main cases: a camera photo lying on its side (red on top, blue below, stored
# 800 x 600 with orientation 6: turn a quarter clockwise to show) with a GPS position and the camera's
# make, a plain 4000 x 3000 photo with a name outside ASCII, a screenshot PNG with EXIF, a WebP and a
# file that is no picture.
make_pictures() {  # dir
  local dir=$1
  mkdir -p "$dir"
  convert -size 800x300 xc:red -size 800x300 xc:blue -append -quality 90 "$dir/photo.jpg"
  exiftool -q -overwrite_original -Orientation#=6 -GPSLatitude=48.137 -GPSLatitudeRef=N -GPSLongitude=11.575 \
    -GPSLongitudeRef=E -Make='Camera Maker' -Model='Model 1' "$dir/photo.jpg"
  convert -size 4000x3000 plasma:fractal -quality 90 "$dir/Straße 東京.jpg"
  convert -size 1000x400 gradient:white-black "$dir/Screen Shot.png"
  exiftool -q -q -overwrite_original -GPSLatitude=48.137 -GPSLatitudeRef=N -Make='Camera Maker' "$dir/Screen Shot.png"
  convert -size 2000x200 gradient:yellow-green "$dir/pano.webp"
  printf '\xff\xd8\xff\xe0 not really a picture' >"$dir/broken.jpg"
  touch -d '1 hour ago' "$dir"/*
}

expect_in() {  # file text
  grep -qF -- "$2" "$1" || fail "no \"$2\" in $(basename "$1"): $(cat "$1")"
}

# From a console: every thumbnail it can make, upright, small, without metadata; the WebP and the
# broken file named and skipped; the pictures untouched; then a second run that makes nothing.
case_thumbnails() {
  local dir=$WORK/Pictures
  make_pictures "$dir"
  local pictures=(photo.jpg "Straße 東京.jpg" "Screen Shot.png" pano.webp broken.jpg) before
  before=$(cd "$dir" && sha256sum -- "${pictures[@]}")
  start_display
  start_tavo_with --thumbnails "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  local thumbnails=(photo_t.jpg "Straße 東京_t.jpg" "Screen Shot_t.png")
  expect_entries "$dir" "${pictures[@]}" "${thumbnails[@]}" "$PAGE" "$SCRIPT"
  [ "$(cd "$dir" && sha256sum -- "${pictures[@]}")" = "$before" ] || fail "a picture was changed"
  local name expected actual
  for name in "photo_t.jpg:JPEG 144 192" "Straße 東京_t.jpg:JPEG 256 192" "Screen Shot_t.png:PNG 480 192"; do
    expected=${name#*:}
    actual=$(identify -format '%m %w %h' "$dir/${name%%:*}")
    [ "$actual" = "$expected" ] || fail "${name%%:*} is $actual, expected $expected"
    local private
    private=$(exiftool -s -G "$dir/${name%%:*}" | grep -E '^\[(EXIF|XMP|IPTC|ICC_Profile|MakerNotes)\]|GPS|Make' || true)
    [ -z "$private" ] || fail "${name%%:*} keeps metadata: $private"
  done
  # Upright: the red top of the photo lying on its side is now on the right.
  local right left
  read -r -a right <<<"$(colour_at "$dir/photo_t.jpg" 130 96)"
  read -r -a left <<<"$(colour_at "$dir/photo_t.jpg" 12 96)"
  ((right[0] > right[2] + 120 && left[2] > left[0] + 120)) || fail "photo_t.jpg is not upright: right ${right[*]}, left ${left[*]}"
  expect_in "$WORK/run/tavo.log" "tavo: cannot make a thumbnail of broken.jpg: "
  expect_in "$WORK/run/tavo.log" "tavo: cannot make a thumbnail of pano.webp: this system has no WebP encoder"
  # One progress line for each thumbnail made, counted over all five; a failure has its own line
  # instead, so "5/5" shows only where the last picture to finish was made.
  [ "$(grep -c '^Thumbnail [1-5]/5: ' "$WORK/run/tavo.log")" = 3 ] || fail "not three progress lines: $(cat "$WORK/run/tavo.log")"
  expect_in "$WORK/run/stdout" "Thumbnails: 3 made, 0 up to date, 2 failed."
  # The page is the one the folder gets without thumbnails, which are no pictures of it.
  make_linux_twin "${pictures[@]}"
  cmp "$TWIN/$PAGE" "$dir/$PAGE" || fail "the page differs from the Linux build's page (diff $TWIN/$PAGE)"

  local times
  times=$(cd "$dir" && stat -c '%n %Y.%y' -- *_t.*)
  start_tavo_with --thumbnails "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  expect_in "$WORK/run/stdout" "Thumbnails: 0 made, 3 up to date, 2 failed."
  [ "$(cd "$dir" && stat -c '%n %Y.%y' -- *_t.*)" = "$times" ] || fail "the second run changed a thumbnail"
}

# A phone's folder: an H.264 clip, a Live Photo (IMG_1.JPG with its clip IMG_1.MOV), a HEIC photo and
# a JPEG. Wine's Media Foundation decodes the clip; its imaging component has no HEIF decoder, as a
# Windows without the HEIF Image Extensions. The clip gets a poster in the thumbnail box, the JPEGs
# their thumbnails, the Live Photo's clip no stand-in (the page shows its photo); the HEIC is named
# once with the extension to install, and the summary says once what to install. A failed thumbnail
# leaves the exit code to the page, which lists the clip and the HEIC as the Linux build's does. A
# second run makes nothing.
case_phone_media() {
  skip_without_media_tools
  local dir=$WORK/Phone
  mkdir -p "$dir"
  # 3 s of 640 x 360, red above blue.
  ffmpeg -loglevel error -y -f lavfi \
    -i 'color=c=red:s=640x180:r=25:d=3[top];color=c=blue:s=640x180:r=25:d=3[bottom];[top][bottom]vstack' \
    -c:v libx264 -pix_fmt yuv420p "$dir/clip.mp4"
  convert -size 640x480 gradient:red-blue -quality 90 "$dir/IMG_1.JPG"
  ffmpeg -loglevel error -y -f lavfi -i 'testsrc=size=320x240:rate=30:duration=2' -c:v libx264 -pix_fmt yuv420p \
    "$dir/IMG_1.MOV"
  vips heifsave "$dir/IMG_1.JPG" "$dir/IMG_2.HEIC" --Q 50
  convert -size 400x300 xc:green -quality 90 "$dir/photo.jpg"
  touch -d '1 hour ago' "$dir"/*
  local media=(clip.mp4 IMG_1.JPG IMG_1.MOV IMG_2.HEIC photo.jpg)
  local stand_ins=(clip_t.mp4.jpg IMG_1_t.JPG photo_t.jpg)
  start_display
  start_tavo_with --thumbnails "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  expect_entries "$dir" "${media[@]}" "${stand_ins[@]}" "$PAGE" "$SCRIPT"
  local name expected actual
  for name in "clip_t.mp4.jpg:JPEG 341 192" "IMG_1_t.JPG:JPEG 256 192" "photo_t.jpg:JPEG 256 192"; do
    expected=${name#*:}
    actual=$(identify -format '%m %w %h' "$dir/${name%%:*}")
    [ "$actual" = "$expected" ] || fail "${name%%:*} is $actual, expected $expected"
  done
  local upper lower
  read -r -a upper <<<"$(colour_at "$dir/clip_t.mp4.jpg" 170 30)"
  read -r -a lower <<<"$(colour_at "$dir/clip_t.mp4.jpg" 170 160)"
  ((upper[0] > 200 && upper[2] < 60 && lower[2] > 200 && lower[0] < 60)) ||
    fail "clip_t.mp4.jpg is not the clip's frame: top ${upper[*]}, bottom ${lower[*]}"
  local reason="this system has no HEIF decoder (install the HEIF Image Extensions), so no stand-in is made"
  expect_in "$WORK/run/tavo.log" "tavo: cannot make a thumbnail of IMG_2.HEIC: $reason"
  [ "$(grep -c 'cannot make a thumbnail' "$WORK/run/tavo.log")" = 1 ] || fail "not one failure line: $(cat "$WORK/run/tavo.log")"
  expect_in "$WORK/run/stdout" "Thumbnails: 3 made, 0 up to date, 1 failed."
  expect_in "$WORK/run/stdout" 'HEIC and HEIF photos need the "HEIF Image Extensions": install them from the Microsoft Store'
  [ "$(grep -ci 'install' "$WORK/run/stdout")" = 1 ] || fail "the summary does not name one extension once: $(cat "$WORK/run/stdout")"
  expect_in "$dir/$PAGE" 'clip.mp4'
  expect_in "$dir/$PAGE" 'IMG_2.HEIC'
  make_linux_twin "${media[@]}"
  cmp "$TWIN/$PAGE" "$dir/$PAGE" || fail "the page differs from the Linux build's page (diff $TWIN/$PAGE)"

  local times
  times=$(cd "$dir" && stat -c '%n %Y.%y' -- "${stand_ins[@]}")
  start_tavo_with --thumbnails "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  expect_in "$WORK/run/stdout" "Thumbnails: 0 made, 3 up to date, 1 failed."
  [ "$(cd "$dir" && stat -c '%n %Y.%y' -- "${stand_ins[@]}")" = "$times" ] || fail "the second run changed a stand-in"
}

# --by-date on a phone's roll made with exiftool, ffmpeg and libvips (tests/e2e/by_date_roll.py): in
# the same zone, with summer time on both sides of the roll, Tavo.exe writes the page the Linux
# program writes for a copy of the folder (file times kept), byte for byte.
case_by_date() {
  skip_without_media_tools
  command -v exiftool >/dev/null || { echo "SKIP: exiftool is missing" >&2; exit "$SKIP_CODE"; }
  export TZ=Europe/Berlin
  local dir=$WORK/Roll twin=$WORK/linux/Roll
  /usr/bin/python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import by_date_roll; by_date_roll.make_roll(sys.argv[2])' \
    "$(dirname "$0")/../e2e" "$dir"
  mkdir -p "$WORK/linux"
  cp -a "$dir" "$twin"
  start_display
  start_tavo_with --by-date "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  env -u DISPLAY -u WAYLAND_DISPLAY SOURCE_DATE_EPOCH="$EPOCH" "$LINUX_TAVO" --by-date "$twin" >/dev/null ||
    fail "the Linux build failed on the twin folder"
  cmp "$twin/$PAGE" "$dir/$PAGE" || fail "the page differs from the Linux build's page (diff $twin/$PAGE $dir/$PAGE)"
}

# --subfolders --thumbnails over a small tree: pages and thumbnails in every folder of pictures, the
# folders' page at the top, nothing in a folder with the hidden attribute or in the recycle bin; a
# page is the one a run over its folder alone writes.
case_subfolders() {
  local top=$WORK/Tree
  mkdir -p "$top/2024/Italy/Day 2" "$top/2024/empty" "$top/Hidden" "$top/\$RECYCLE.BIN"
  convert -size 400x300 plasma:fractal -quality 90 "$top/a.jpg"
  cp "$top/a.jpg" "$top/2024/Italy/b.jpg"
  convert -size 300x400 gradient:white-black "$top/2024/Italy/Day 2/c.png"
  cp "$top/a.jpg" "$top/Hidden/h.jpg"
  cp "$top/a.jpg" "$top/\$RECYCLE.BIN/r.jpg"
  # After the display: attrib, the server's first program, starts Wine's desktop, which shows Tavo.exe's
  # windows too.
  start_display
  "$WINE_LOADER" attrib +h "$(windows_path "$top/Hidden")" || fail "attrib +h failed"
  start_tavo_with --subfolders --thumbnails "$(windows_path "$top")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  expect_entries "$top" a.jpg a_t.jpg 2024 Hidden '$RECYCLE.BIN' "$PAGE" "$SCRIPT" '!folders.html'
  expect_entries "$top/2024" Italy empty
  expect_entries "$top/2024/Italy" b.jpg b_t.jpg "Day 2" "$PAGE" "$SCRIPT"
  expect_entries "$top/2024/Italy/Day 2" c.png c_t.png "$PAGE" "$SCRIPT"
  expect_entries "$top/Hidden" h.jpg
  expect_entries "$top/\$RECYCLE.BIN" r.jpg
  expect_in "$WORK/run/stdout" "Thumbnails: 3 made, 0 up to date, 0 failed."
  # The progress names a picture by its path from the top; its number is its place in the order the
  # thumbnails were finished in, which differs from run to run.
  grep -qE '^Thumbnail [1-3]/3: 2024/Italy/Day 2/c_t\.png' "$WORK/run/tavo.log" ||
    fail "no progress line for 2024/Italy/Day 2/c_t.png: $(cat "$WORK/run/tavo.log")"
  [ "$(identify -format '%m %w %h' "$top/2024/Italy/Day 2/c_t.png")" = "PNG 144 192" ] || fail "c_t.png is no thumbnail"
  cp "$top/2024/Italy/Day 2/$PAGE" "$WORK/tree-page.html"
  start_tavo_with "$(windows_path "$top/2024/Italy/Day 2")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  cmp "$WORK/tree-page.html" "$top/2024/Italy/Day 2/$PAGE" || fail "the tree's page differs from the folder's own"
}

# A picture that another program holds open without sharing cannot be read: it is named with the
# system's reason and skipped, and the others are still made.
case_locked_picture() {
  local dir=$WORK/Locked
  mkdir -p "$dir"
  convert -size 400x300 xc:green -quality 90 "$dir/free.jpg"
  cp "$dir/free.jpg" "$dir/locked.jpg"
  start_display
  mkfifo "$WORK/run/hold"
  "$WINE_LOADER" "$HOLD_FILE_EXE" "$(windows_path "$dir/locked.jpg")" <"$WORK/run/hold" >"$WORK/hold.log" 2>&1 &
  local hold_fd deadline=$((SECONDS + 60))
  exec {hold_fd}>"$WORK/run/hold"
  until grep -q held "$WORK/hold.log"; do
    ((SECONDS < deadline)) || fail "the picture was not held open: $(cat "$WORK/hold.log")"
    sleep 0.1
  done
  start_tavo_with --thumbnails "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  exec {hold_fd}>&-
  expect_exit 0
  expect_in "$WORK/run/tavo.log" "tavo: cannot make a thumbnail of locked.jpg: "
  expect_in "$WORK/run/stdout" "Thumbnails: 1 made, 0 up to date, 1 failed."
  expect_entries "$dir" free.jpg locked.jpg free_t.jpg "$PAGE" "$SCRIPT"
}

# A named folder gets its page, with no thumbnails unless asked; an unknown option gets the usage.
case_folder_argument() {
  local dir="$WORK/Named folder Ω" names=("a.jpg" "b.png" "Zebra_t.jpg" "c.svg")
  mkdir -p "$dir"
  for name in "${names[@]}"; do : >"$dir/$name"; done
  start_display
  start_tavo_with "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  make_linux_twin "${names[@]}"
  cmp "$TWIN/$PAGE" "$dir/$PAGE" || fail "the page differs from the Linux build's page (diff $TWIN/$PAGE)"
  expect_entries "$dir" "${names[@]}" "$PAGE" "$SCRIPT"
  expect_entries "$WORK/run" stdout tavo.log display xvfb.log

  start_tavo_with --bogus
  finish_tavo
  expect_exit 2
  expect_in "$WORK/run/tavo.log" "Tavo.exe: unknown option --bogus"
  expect_in "$WORK/run/tavo.log" "usage: Tavo.exe [--subfolders] [--thumbnails] [--by-date | --by-name] [FOLDER]"
}

# A quoted folder that ends in a backslash, as Explorer passes a drive root ("E:\") and people type a
# folder ("D:\Photos\Trip\"): Windows' argument rules leave E:" and ...\Trip", which still name the folder.
case_folder_argument_ending_in_backslash() {
  local root=$WORK/Drive trip="$WORK/Photos/Trip Ω" names=("a.jpg" "b.png")
  make_folder "$root" "${names[@]}"
  make_folder "$trip" "${names[@]}"
  ln -s "$root" "$WINEPREFIX/dosdevices/e:"
  make_linux_twin "${names[@]}"
  start_display
  local exe
  exe=$(windows_path "$TAVO_EXE")
  start_command_line "\"$exe\" \"E:\\\""
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  cmp "$TWIN/$PAGE" "$root/$PAGE" || fail "the drive root's page differs from the Linux build's page (diff $TWIN/$PAGE)"
  start_command_line "\"$exe\" --thumbnails \"$(windows_path "$trip")\\\""
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  cmp "$TWIN/$PAGE" "$trip/$PAGE" || fail "the folder's page differs from the Linux build's page (diff $TWIN/$PAGE)"
}

# Started by a script host with its standard output in a file and no standard error at all: the
# summary and the failure go into the file, and no box waits for them, so the first box is the
# completion notice, shown after the summary was written.
case_output_without_error() {
  local dir=$WORK/Redirected
  mkdir -p "$dir"
  convert -size 400x300 xc:green -quality 90 "$dir/good.jpg"
  printf 'no picture' >"$dir/broken.jpg"
  start_display
  start_command_line --without-error-output "\"$(windows_path "$TAVO_EXE")\" --thumbnails \"$(windows_path "$dir")\""
  wait_window "$CAPTION"
  expect_in "$WORK/run/stdout" "tavo: cannot make a thumbnail of broken.jpg: "
  expect_in "$WORK/run/stdout" "Thumbnails: 1 made, 0 up to date, 1 failed."
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  expect_entries "$dir" good.jpg broken.jpg good_t.jpg "$PAGE" "$SCRIPT"
}

# Files over 2 GiB (sparse, so they take no disk) beside a small photo: one holds nothing but zeros, one
# is a photo followed by zeros. Each is read only as far as its decoder needs, never copied whole
# (which a 32-bit Tavo.exe cannot even hold): the first is named as failed, the others are made, and
# Tavo.exe's memory stays far below the files' size.
case_big_files() {
  local dir=$WORK/Big
  mkdir -p "$dir"
  convert -size 400x300 xc:green -quality 90 "$dir/small.jpg"
  convert -size 400x300 xc:blue -quality 90 "$dir/long tail.jpg"
  : >"$dir/zeros.jpg"
  truncate -s 2100M "$dir/zeros.jpg" "$dir/long tail.jpg"
  start_display
  start_tavo_measured --thumbnails "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  expect_in "$WORK/run/tavo.log" "tavo: cannot make a thumbnail of zeros.jpg: "
  expect_in "$WORK/run/stdout" "Thumbnails: 2 made, 0 up to date, 1 failed."
  expect_entries "$dir" small.jpg "long tail.jpg" zeros.jpg small_t.jpg "long tail_t.jpg" "$PAGE" "$SCRIPT"
  local peak
  peak=$(cat "$WORK/run/peak")
  ((peak < 512)) || fail "Tavo.exe took $peak MiB for files of 2100 MiB: they were read whole"
}

# Started as Explorer starts it, with no console and no handles: the progress dialog shows, is
# photographed, and its Cancel stops the run between two pictures. The broken file, first in the
# page's order, is named in a box before the completion notice. The thumbnails made so far are
# whole, no temporary file is left, and the page is written for the folder as it is.
case_progress_dialog_cancel() {
  local dir=$WORK/Many count=60 i
  mkdir -p "$dir"
  convert -size 4000x3000 plasma:fractal -quality 90 "$dir/IMG_1.jpg"
  for ((i = 2; i <= count; i++)); do cp "$dir/IMG_1.jpg" "$dir/IMG_$i.jpg"; done
  printf 'no picture' >"$dir/broken.jpg"
  start_display
  (cd "$WORK/run" && exec env SOURCE_DATE_EPOCH=$EPOCH "$WINE_LOADER" start /wait /unix "$TAVO_EXE" --thumbnails \
    "$(windows_path "$dir")") </dev/null >"$WORK/run/tavo.log" 2>&1 &
  TAVO_PID=$!
  wait_window "$PROGRESS"
  import -display "$DISPLAY" -window "$WINDOW" "$SHOT_DIR/progress_dialog.png" || fail "the progress dialog could not be photographed"
  # The Cancel button sits in the dialog's lower right corner; a click is what a user does.
  local width height
  read -r width height < <(xdotool getwindowgeometry "$WINDOW" | sed -n 's/^ *Geometry: \([0-9]*\)x\([0-9]*\)$/\1 \2/p')
  xdotool mousemove --window "$WINDOW" $((width - 56)) $((height - 24)) click 1
  answer "$CAPTION" Return # the box naming broken.jpg
  answer "$CAPTION" Return # the completion notice
  finish_tavo
  expect_exit 0
  local made
  made=$(find "$dir" -name 'IMG_*_t.jpg' | wc -l)
  ((made < count)) || fail "Cancel did not stop the run: all $count thumbnails were made"
  local thumbnails=()
  mapfile -t thumbnails < <(cd "$dir" && ls -- *_t.jpg 2>/dev/null)
  for name in "${thumbnails[@]}"; do
    [ "$(identify -format '%w %h' "$dir/$name")" = "256 192" ] || fail "$name is not a whole thumbnail"
  done
  local pictures=()
  for ((i = 1; i <= count; i++)); do pictures+=("IMG_$i.jpg"); done
  expect_entries "$dir" "${pictures[@]}" broken.jpg "${thumbnails[@]}" "$PAGE" "$SCRIPT"
  echo "Cancel stopped the run after $made of $count thumbnails; dialog: $SHOT_DIR/progress_dialog.png"
}

# Flat colours keep their values (pictures without a colour profile are sRGB already); a photo that
# only has a thumbnail's name (larger than any thumbnail, if smaller than a screen) is kept and named;
# a picture dated in the future keeps its thumbnail in the next run, until it is edited.
case_colours_and_own_files() {
  local dir=$WORK/Colours name rgb
  mkdir -p "$dir"
  for name in "blue.jpg:0,0,254" "sky.jpg:74,125,214" "green.jpg:0,200,0" "red.png:255,0,0"; do
    convert -size 400x300 "xc:rgb(${name#*:})" -quality 95 "$dir/${name%%:*}"
  done
  convert -size 400x300 xc:white -quality 90 "$dir/beach.jpg"
  convert -size 800x600 plasma:fractal -quality 90 "$dir/beach_t.jpg"
  cp "$dir/beach.jpg" "$dir/future.jpg"
  touch -d '1 hour ago' "$dir"/*
  touch -d '2 hours ago' "$dir/beach_t.jpg"
  touch -d 'next year' "$dir/future.jpg"
  local photo
  photo=$(sha256sum <"$dir/beach_t.jpg")
  start_display
  start_tavo_with --thumbnails "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  expect_in "$WORK/run/tavo.log" "tavo: cannot make a thumbnail of beach_t.jpg: kept: larger than a thumbnail"
  expect_in "$WORK/run/stdout" "Thumbnails: 5 made, 0 up to date, 1 failed."
  [ "$(sha256sum <"$dir/beach_t.jpg")" = "$photo" ] || fail "the photo named beach_t.jpg was replaced"
  local thumbnail given got channel
  for name in "blue_t.jpg:0 0 254" "sky_t.jpg:74 125 214" "green_t.jpg:0 200 0" "red_t.png:255 0 0"; do
    thumbnail=${name%%:*}
    read -r -a given <<<"${name#*:}"
    read -r -a got <<<"$(colour_at "$dir/$thumbnail" 128 96)"
    for channel in 0 1 2; do
      ((got[channel] - given[channel] <= 8 && given[channel] - got[channel] <= 8)) ||
        fail "$thumbnail is ${got[*]}, its picture ${given[*]}"
    done
  done

  start_tavo_with --thumbnails "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  expect_in "$WORK/run/stdout" "Thumbnails: 0 made, 5 up to date, 1 failed."

  cp "$dir/blue.jpg" "$dir/future.jpg"
  touch "$dir/future.jpg"
  start_tavo_with --thumbnails "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  expect_in "$WORK/run/stdout" "Thumbnails: 1 made, 4 up to date, 1 failed."
}

# What Windows' imaging component does and Wine's does not: the JPEG encoder's ImageQuality (Wine 8
# keeps its default, 75) and a scaler that averages (Wine 8 picks the nearest pixel, whatever mode is
# asked for). A fine chessboard shows the scaler: averaged it becomes an even grey, picked it stays
# black and white. The case passes where both are as on Windows, and skips naming what differs.
case_windows_imaging_quality() {
  local dir=$WORK/Quality
  mkdir -p "$dir"
  convert -size 4000x3000 pattern:gray50 -quality 95 "$dir/chessboard.jpg"
  start_display
  start_tavo_with --thumbnails "$(windows_path "$dir")"
  answer "$CAPTION" Return
  finish_tavo
  expect_exit 0
  [ "$(identify -format '%m %w %h' "$dir/chessboard_t.jpg")" = "JPEG 256 192" ] || fail "no 256 x 192 thumbnail"
  local quality spread lacking=()
  quality=$(identify -format '%Q' "$dir/chessboard_t.jpg")
  spread=$(identify -format '%[fx:int(100*standard_deviation)]' "$dir/chessboard_t.jpg")
  [ "$quality" = 80 ] || lacking+=("the JPEG encoder wrote quality $quality where ImageQuality 0.8 asks for 80")
  ((spread < 10)) || lacking+=("the scaler left a 1-pixel chessboard black and white (deviation $spread %) instead of averaging it to grey")
  if ((${#lacking[@]})); then
    printf 'SKIP: this imaging component is not Windows'"'"' here: %s. On a real Windows check that a thumbnail made by Tavo.exe --thumbnails has quality 80 (identify -format %%Q) and that a chessboard photo becomes even grey.\n' \
      "$(printf '%s; ' "${lacking[@]}" | sed 's/; $//')" >&2
    exit "$SKIP_CODE"
  fi
}

setup
"case_$CASE"
echo "PASS: $CASE"

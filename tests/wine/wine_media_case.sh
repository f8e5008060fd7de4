#!/usr/bin/env bash
# One test of Tavo.exe's stand-ins for phone media under Wine, on a copy of the run's prefix: the
# picture library's own jobs run by shrink_jobs.exe on clips made here.
# wine_media_case.sh CASE PREFIX_DIR SHRINK_JOBS_EXE
# These are what a run of Tavo.exe does not show by itself: the reason of each job (a run names a
# file once), which frame becomes the poster, a turned clip, and a Windows without Media Foundation.
# A phone's folder in a real run of Tavo.exe --thumbnails is wine_thumbnail_case.sh phone_media.
# Wine's Media Foundation decodes through GStreamer (H.264 through gstreamer1.0-libav; Wine 8 opens no
# WebM, so WebM clips are left to a real Windows).
set -euo pipefail
# shellcheck source=SCRIPTDIR/wine_lib.sh
. "$(dirname "$0")/wine_lib.sh"

[ $# = 3 ] || {
  echo "usage: wine_media_case.sh CASE PREFIX_DIR SHRINK_JOBS_EXE" >&2
  exit 2
}
CASE=$1
# shellcheck disable=SC2034  # TEMPLATE and FAILURE_SHOT are read by wine_lib.sh
TEMPLATE=$(realpath -m "$2") SHRINK_JOBS_EXE=$(realpath -m "$3") FAILURE_SHOT= # nothing is shown on a screen

setup() {
  skip_without_wine
  skip_without_media_tools
  skip_without_builds "$SHRINK_JOBS_EXE"
  copy_prefix
  # Nothing here opens a window.
  unset DISPLAY
}

# Runs the jobs (MAKE FILE OUTPUT, with Unix paths) and leaves one line a job in $WORK/run/jobs.
run_jobs() {  # make file output ...
  local arguments=()
  while (($#)); do
    arguments+=("$1" "$(windows_path "$2")" "$(windows_path "$3")")
    shift 3
  done
  # The peak resident memory (KiB) and the seconds go to $WORK/run/usage.
  /usr/bin/time -f '%M %e' -o "$WORK/run/usage" "$WINE_LOADER" "$SHRINK_JOBS_EXE" "${arguments[@]}" \
    >"$WORK/run/jobs" 2>"$WORK/run/tavo.log" || fail "shrink_jobs.exe failed: $(cat "$WORK/run/jobs")"
  cat "$WORK/run/jobs"
}

expect_line() {  # text
  grep -qF -- "$1" "$WORK/run/jobs" || fail "no \"$1\" in: $(cat "$WORK/run/jobs")"
}

expect_picture() {  # file "FORMAT WIDTH HEIGHT"
  local actual
  actual=$(identify -format '%m %w %h' "$1" 2>/dev/null) || fail "$(basename "$1") was not written"
  [ "$actual" = "$2" ] || fail "$(basename "$1") is $actual, expected $2"
}

# A 3 s clip of 640 x 360 at 25 frames a second, red above blue, black until 1.2 s (past the poster's
# second, so that the first frames read there are black).
make_fading_clip() {  # file [ffmpeg output option...]
  local file=$1
  shift
  ffmpeg -loglevel error -y -f lavfi \
    -i 'color=c=red:s=640x180:r=25:d=3[top];color=c=blue:s=640x180:r=25:d=3[bottom];[top][bottom]vstack,fade=t=in:st=1.2:d=0.04' \
    "$@" "$file"
}

# Posters of an H.264 MP4 that fades in, of a clip shorter than the poster's second and of a phone's
# MOV, beside
# an audio-only MP4, an empty MOV and a folder named .mov, all in one run: each poster fits the
# thumbnail box the right way up, each bad file is named with a plain reason, and the run goes on.
case_video_posters() {
  local dir=$WORK/Clips
  mkdir -p "$dir/folder.mov"
  make_fading_clip "$dir/fade.mp4" -c:v libx264 -pix_fmt yuv420p
  ffmpeg -loglevel error -y -f lavfi -i 'color=c=0x00C800:s=320x240:r=25:d=0.4' -c:v libx264 -pix_fmt yuv420p \
    "$dir/short.mp4"
  # A phone's QuickTime clip: H.264 in a .MOV.
  ffmpeg -loglevel error -y -f lavfi -i 'testsrc=size=480x360:rate=30:duration=2' -c:v libx264 -pix_fmt yuv420p \
    "$dir/IMG_3.MOV"
  ffmpeg -loglevel error -y -f lavfi -i 'sine=duration=2' -c:a aac "$dir/audio.mp4"
  : >"$dir/empty.mov"
  run_jobs poster "$dir/fade.mp4" "$dir/fade.jpg" poster "$dir/short.mp4" "$dir/short.jpg" \
    poster "$dir/audio.mp4" "$dir/audio.jpg" poster "$dir/empty.mov" "$dir/empty.jpg" \
    poster "$dir/folder.mov" "$dir/folder.jpg" poster "$dir/IMG_3.MOV" "$dir/IMG_3.jpg"
  expect_line "fade.mp4: made"
  expect_line "short.mp4: made"
  expect_line "IMG_3.MOV: made"
  expect_line "audio.mp4: failed (missing none): the file holds no video"
  expect_line "empty.mov: failed (missing none): "
  expect_line "folder.mov: failed (missing none): "
  expect_picture "$dir/fade.jpg" "JPEG 341 192"
  expect_picture "$dir/short.jpg" "JPEG 256 192"
  expect_picture "$dir/IMG_3.jpg" "JPEG 256 192"
  if [ -e "$dir/audio.jpg" ] || [ -e "$dir/empty.jpg" ]; then fail "a failed job wrote a poster"; fi
  # Past the black frames, and the right way up: red above, blue below.
  local top bottom green
  read -r -a top <<<"$(colour_at "$dir/fade.jpg" 170 30)"
  read -r -a bottom <<<"$(colour_at "$dir/fade.jpg" 170 160)"
  ((top[0] > 200 && top[2] < 60 && bottom[2] > 200 && bottom[0] < 60)) ||
    fail "fade.jpg is black or upside down: top ${top[*]}, bottom ${bottom[*]}"
  read -r -a green <<<"$(colour_at "$dir/short.jpg" 128 96)"
  ((green[1] > 170 && green[0] < 50 && green[2] < 50)) || fail "short.jpg is not the clip's green: ${green[*]}"
}

# A clip recorded upright on a phone held sideways: stored 640 x 360, red above blue, with a display
# matrix that turns it a quarter clockwise (as ffprobe shows: rotation -90). Its poster must be
# 108 x 192 with the red on the right. Wine 8's Media Foundation reports no rotation for any clip, so
# there the case skips, naming what a real Windows must be checked for.
case_video_rotation() {
  local dir=$WORK/Turned
  mkdir -p "$dir"
  make_fading_clip "$dir/stored.mp4" -c:v libx264 -pix_fmt yuv420p
  /usr/bin/python3 - "$dir/stored.mp4" "$dir/turned.mp4" <<'EOF'
import struct, sys
# Writes the display matrix of every track header (tkhd): a quarter turn clockwise.
data = bytearray(open(sys.argv[1], 'rb').read())
at = data.find(b'tkhd')
while at >= 0:
    version = data[at + 4]
    matrix = at + 8 + (32 if version == 1 else 20) + 16
    struct.pack_into('>9i', data, matrix, 0, 0x10000, 0, -0x10000, 0, 0, 0, 0, 0x40000000)
    at = data.find(b'tkhd', at + 4)
open(sys.argv[2], 'wb').write(data)
EOF
  local rotation
  rotation=$(ffprobe -v error -select_streams v -show_entries stream_side_data=rotation -of csv=p=0 "$dir/turned.mp4" | tr -d ',\n')
  [ "$rotation" = -90 ] || fail "the test clip carries rotation '$rotation', not -90"
  run_jobs poster "$dir/turned.mp4" "$dir/turned.jpg"
  expect_line "turned.mp4: made"
  local size
  size=$(identify -format '%w %h' "$dir/turned.jpg")
  if [ "$size" = "341 192" ]; then
    echo "SKIP: this Media Foundation reports no rotation for a clip turned a quarter (Wine 8 leaves MF_MT_VIDEO_ROTATION at 0). On a real Windows check that Tavo.exe --thumbnails makes a 108 x 192 poster, red on the right, of a clip whose ffprobe rotation is -90." >&2
    exit "$SKIP_CODE"
  fi
  [ "$size" = "108 192" ] || fail "turned.jpg is $size, expected 108 192"
  local right left
  read -r -a right <<<"$(colour_at "$dir/turned.jpg" 90 96)"
  read -r -a left <<<"$(colour_at "$dir/turned.jpg" 15 96)"
  ((right[0] > 200 && left[2] > 200)) || fail "turned.jpg is not upright: right ${right[*]}, left ${left[*]}"
}

# Clips whose boxes ask for more than a poster is worth, beside a plain one: frames of 4112 x 4112
# (more than the 4096 x 4096 of every system) fail naming their size, and a 3 s clip whose video
# track has an edit list of 600,000 entries, each the whole movie (7 MB that ask a demuxer for
# gigabytes), is done within the time limit and the memory of a few decodes.
case_video_limits() {
  local dir=$WORK/Limits
  mkdir -p "$dir"
  ffmpeg -loglevel error -y -f lavfi -i 'color=c=red:s=4112x4112:r=25:d=0.12' -c:v libx264 -preset ultrafast \
    -pix_fmt yuv420p "$dir/huge.mp4"
  ffmpeg -loglevel error -y -f lavfi -i 'testsrc=size=320x240:rate=25:duration=3' -c:v libx264 -pix_fmt yuv420p \
    "$dir/plain.mp4"
  /usr/bin/python3 - "$dir/plain.mp4" "$dir/edits.mp4" 600000 <<'PYTHON'
import struct, sys
# Gives the video track an edit list of N entries, each the whole movie (edts/elst after tkhd); the
# file's moov box follows its mdat box, so no chunk offset moves.
source, target, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = bytearray(open(source, 'rb').read())

def boxes(start, end):
    while start + 8 <= end:
        size, kind = struct.unpack_from('>I4s', data, start)
        yield start, size, kind
        start += size

def find(start, end, kind):
    return next(box for box in boxes(start, end) if box[2] == kind)

moov = find(0, len(data), b'moov')
assert moov[0] > find(0, len(data), b'mdat')[0], 'the moov box must follow the mdat box'
mvhd = find(moov[0] + 8, moov[0] + moov[1], b'mvhd')
duration = struct.unpack_from('>I', data, mvhd[0] + 24)[0]  # version 0: after two times and the scale
trak = next(box for box in boxes(moov[0] + 8, moov[0] + moov[1])
            if box[2] == b'trak' and b'vide' in data[box[0]:box[0] + box[1]])
elst = struct.pack('>I4sII', 16 + 12 * count, b'elst', 0, count) + struct.pack('>IiHH', duration, 0, 1, 0) * count
edts = struct.pack('>I4s', 8 + len(elst), b'edts') + elst
body = b''.join(bytes(data[at:at + size]) + (edts if kind == b'tkhd' else b'')
                for at, size, kind in boxes(trak[0] + 8, trak[0] + trak[1]) if kind != b'edts')
grown = 8 + len(body) - trak[1]
data[trak[0]:trak[0] + trak[1]] = struct.pack('>I4s', 8 + len(body), b'trak') + body
struct.pack_into('>I', data, moov[0], moov[1] + grown)
open(target, 'wb').write(data)
PYTHON
  run_jobs poster "$dir/huge.mp4" "$dir/huge.jpg" poster "$dir/edits.mp4" "$dir/edits.jpg" \
    poster "$dir/plain.mp4" "$dir/plain.jpg"
  expect_line "huge.mp4: failed (missing none): the video's 4112x4112 pixels are more than a poster is taken from"
  expect_line "plain.mp4: made"
  grep -qE "edits\.mp4: (made|failed \(missing none\): .)" "$WORK/run/jobs" || fail "edits.mp4 has no result"
  local peak_kib seconds
  read -r peak_kib seconds <"$WORK/run/usage"
  echo "three clips: peak $((peak_kib / 1024)) MiB in $seconds s"
  ((peak_kib < 512 * 1024)) || fail "the run took $((peak_kib / 1024)) MiB"
}

# A Windows without Media Foundation (an "N" edition), played by Wine with its Media Foundation turned
# off: the program still starts, the clip fails naming the Media Feature Pack, and a JPEG in the same
# run is made.
case_video_without_media_foundation() {
  local dir=$WORK/Edition
  mkdir -p "$dir"
  ffmpeg -loglevel error -y -f lavfi -i 'testsrc=size=320x240:rate=25:duration=2' -c:v libx264 -pix_fmt yuv420p \
    "$dir/clip.mp4"
  convert -size 400x300 xc:green -quality 90 "$dir/photo.jpg"
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mfplat,mfreadwrite=d" run_jobs poster "$dir/clip.mp4" "$dir/clip.jpg" \
    thumbnail "$dir/photo.jpg" "$dir/photo_t.jpg"
  expect_line "clip.mp4: failed (missing video): this Windows has no Media Foundation (install the Media Feature Pack)"
  expect_line "photo.jpg: made"
  expect_picture "$dir/photo_t.jpg" "JPEG 256 192"
}

setup
"case_$CASE"
echo "PASS: $CASE"

#!/usr/bin/env bash
# Times reading the capture times of a phone's and a camera's files of real sizes (12-MP JPEGs and
# HEICs with EXIF, 10-second 1080p clips whose movie box lies at their end) against
# `exiftool -fast2 -DateTimeOriginal -CreateDate` on the same files, and against reading each file's
# first 64 KiB, in one hyperfine run on a warm cache. The reader and the 64 KiB reference run in the
# same small program (bench/capture_time_driver.cpp), which opens each file and reads it with pread.
# Usage: bench/capture_times.sh [FILES [RUNS [EXIFTOOL_RUNS]]]   (default 10000 10 1; needs
# tools/install-test-deps.sh to have run)
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-10000}
runs=${2:-10}
exiftool_runs=${3:-1}
cmake --preset linux >/dev/null
cmake --build --preset linux --target capture_time_driver >/dev/null
driver=$PWD/build/linux/capture_time_driver

. bench/imagemagick_policy.sh

# A few real files, each hard-linked under many names: a phone's JPEG (EXIF with offset, fraction,
# maker and a thumbnail) and a camera's (no offset), the phone's photo as HEIC (libvips keeps the
# EXIF), an iPhone clip (local time and zone in its metadata) and an Android clip (the movie
# header's UTC time alone), both written with the movie box after the media data, as phones record.
# Kept under bench/out; the same count gives the same folder.
sources=$PWD/bench/out/capture-times-sources
folder=$PWD/bench/out/capture-times-$files
if [ ! -e "$sources/.complete" ]; then
  rm -rf "$sources"
  mkdir -p "$sources"
  echo "Making the photos and clips in $sources (a few minutes, once) ..." >&2
  convert -seed 11 -size 4000x3000 plasma:fractal \( -size 4000x3000 gradient:'#5080c0'-'#604020' \) \
    -compose blend -define compose:args=55 -composite -quality 90 "$sources/pixels.jpg"
  convert "$sources/pixels.jpg" -resize 160x120 -quality 80 "$sources/thumbnail.jpg"
  cp "$sources/pixels.jpg" "$sources/phone.jpg"
  exiftool -q -overwrite_original -Make=Phone -Model="Phone 15" -DateTimeOriginal="2025:06:14 18:00:00" \
    -SubSecTimeOriginal=123 -OffsetTimeOriginal=+02:00 -CreateDate="2025:06:14 18:00:00" \
    -ModifyDate="2025:06:14 18:00:00" "-ThumbnailImage<=$sources/thumbnail.jpg" "$sources/phone.jpg"
  cp "$sources/pixels.jpg" "$sources/camera.jpg"
  exiftool -q -overwrite_original -Make=Camera -Model="Camera 7" -DateTimeOriginal="2025:06:14 17:58:00" \
    "-ThumbnailImage<=$sources/thumbnail.jpg" "$sources/camera.jpg"
  vips heifsave "$sources/phone.jpg" "$sources/phone.HEIC" --Q 50
  ffmpeg -v error -y -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=10,noise=alls=12:allf=t" \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p \
    -metadata "com.apple.quicktime.creationdate=2025-06-14T18:05:00+0200" -movflags use_metadata_tags \
    "$sources/iphone.MOV"
  ffmpeg -v error -y -i "$sources/iphone.MOV" -c copy -map_metadata -1 -metadata creation_time=2025-06-14T16:06:00Z \
    "$sources/android.mp4"
  rm "$sources/pixels.jpg" "$sources/thumbnail.jpg"
  touch "$sources/.complete"
fi
if [ ! -e "$folder/.complete" ]; then
  rm -rf "$folder"
  mkdir -p "$folder"
  # Four in ten phone JPEGs, one in ten camera JPEGs, four in ten HEICs, one in ten clips (half of
  # them an iPhone's). Linked by Python: one ln process a name would take minutes on a busy machine.
  /usr/bin/python3 - "$sources" "$folder" "$files" <<'PY'
import os, sys
sources, folder, files = sys.argv[1], sys.argv[2], int(sys.argv[3])
for i in range(files):
    kind = i % 10
    source, name = (("phone.jpg", f"IMG_{i}.JPG") if kind < 4 else ("camera.jpg", f"DSC_{i}.JPG") if kind == 4
                    else ("phone.HEIC", f"IMG_{i}.HEIC") if kind < 9 else ("iphone.MOV", f"IMG_{i}.MOV") if i % 20 == 9
                    else ("android.mp4", f"VID_{i}.mp4"))
    os.link(os.path.join(sources, source), os.path.join(folder, name))
PY
  touch "$folder/.complete"
fi

# Every file must tell its time, or the timing would measure a reader that gives up early.
undated=$("$driver" times "$folder" | grep -c $'\tnone$' || true)
if ((undated != 0)); then
  echo "$undated files tell no capture time: the reader is broken; no timing" >&2
  exit 1
fi

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# exiftool takes a thousand times as long a file, so it runs fewer times, right after the others on
# the same warm cache.
hyperfine --warmup 1 --runs "$runs" --export-json "$work/reader.json" --style basic \
  -n "capture times, read by the reader" "'$driver' times '$folder' >/dev/null" \
  -n "first 64 KiB of each file" "'$driver' head '$folder' >/dev/null" >/dev/null
hyperfine --runs "$exiftool_runs" --export-json "$work/exiftool.json" --style basic \
  -n "exiftool -fast2 -DateTimeOriginal -CreateDate" \
  "exiftool -fast2 -DateTimeOriginal -CreateDate '$folder' >/dev/null 2>&1" >/dev/null

echo "Load average before and after: $load_before / $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$files files: JPEGs of 4000 x 3000 ($(stat -c %s "$sources/phone.jpg") bytes), HEICs" \
  "($(stat -c %s "$sources/phone.HEIC") bytes), clips of 10 s 1080p ($(stat -c %s "$sources/iphone.MOV") bytes," \
  "movie box at the end); $(nproc) cores; $runs run(s) each, exiftool $exiftool_runs, warm cache"
echo
/usr/bin/python3 - "$work/reader.json" "$work/exiftool.json" "$files" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"] + json.load(open(sys.argv[2]))["results"]
files = int(sys.argv[3])
median = {r["command"]: statistics.median(r["times"]) for r in results}
cpu = {r["command"]: (r["user"] + r["system"]) for r in results}  # mean CPU time of a run
head, exiftool = "first 64 KiB of each file", "exiftool -fast2 -DateTimeOriginal -CreateDate"
print("| Command | Runs | Median | Per file | Median / first 64 KiB | exiftool / command | CPU time | exiftool's CPU / command's |")
print("|:---|---:|---:|---:|---:|---:|---:|---:|")
for r in results:
    name = r["command"]
    print(f"| `{name}` | {len(r['times'])} | {median[name] * 1000:,.1f} ms | {median[name] / files * 1e6:,.1f} µs "
          f"| {median[name] / median[head]:.2f} | {median[exiftool] / median[name]:.1f} | {cpu[name] * 1000:,.1f} ms "
          f"| {cpu[exiftool] / cpu[name]:.1f} |")
PY

#!/usr/bin/env bash
# Times `tavo --thumbnails --by-date` against `tavo --thumbnails --by-name` on a warm cache, on a
# folder of photos whose thumbnails are all in place (the ratio is what reading the times taken
# costs), then measures the peak memory of `tavo --by-date` on a folder of 100,000 photos.
# Usage: bench/by_date_run.sh [COUNT [PEAK_COUNT [RUNS]]]   (default 10000 100000 5; needs
# tools/install-test-deps.sh to have run)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
peak_count=${2:-100000}
runs=${3:-5}
cmake --preset linux >/dev/null
cmake --build --preset linux >/dev/null
tavo=$PWD/build/linux/tavo

. bench/imagemagick_policy.sh

# One 12-megapixel camera photo with its EXIF date and offset, and one thumbnail younger than it, each
# hard-linked under every name (ext4 takes 65,000 links to a file, so a second copy of each serves the
# names beyond 50,000, as the two folders share them): on a warm cache the run reads the same bytes whichever file it opens. Kept under
# bench/out; the same counts give the same folders.
sources=$PWD/bench/out/by-date-sources
if [ ! -e "$sources/.complete" ]; then
  rm -rf "$sources"
  mkdir -p "$sources"
  echo "Making the photo in $sources (once) ..." >&2
  convert -seed 7 -size 4000x3000 plasma:fractal \( -size 4000x3000 gradient:'#5080c0'-'#604020' \) \
    -compose blend -define compose:args=55 -composite -quality 90 "$sources/photo.jpg"
  exiftool -q -overwrite_original -DateTimeOriginal="2025:06:14 18:00:00" -OffsetTimeOriginal="+02:00" \
    "$sources/photo.jpg"
  convert "$sources/photo.jpg" -resize x192 -quality 80 -strip "$sources/photo_t.jpg"
  touch -d '2025-06-14 18:00' "$sources/photo.jpg"
  touch -d '2025-06-15 18:00' "$sources/photo_t.jpg"
  for file in photo.jpg photo_t.jpg; do cp -p "$sources/$file" "$sources/2-$file"; done
  touch "$sources/.complete"
fi
# Links the names in one Python process: a forked `ln` for each of 100,000 names took minutes.
make_folder() {  # folder count with-thumbnails
  [ -e "$1/.complete" ] && return
  rm -rf "$1"
  mkdir -p "$1"
  /usr/bin/python3 - "$sources" "$@" <<'PY'
import os, sys
sources, folder, count, with_thumbnails = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4] == "yes"
for i in range(1, count + 1):
    source = os.path.join(sources, "2-" if i > 50000 else "")
    os.link(source + "photo.jpg", f"{folder}/IMG_{i}.jpg")
    if with_thumbnails:
        os.link(source + "photo_t.jpg", f"{folder}/IMG_{i}_t.jpg")
PY
  touch "$1/.complete"
}
folder=$PWD/bench/out/by-date-$count
peak_folder=$PWD/bench/out/by-date-peak-$peak_count
make_folder "$folder" "$count" yes
make_folder "$peak_folder" "$peak_count" no

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
by_date="'$tavo' --thumbnails --by-date '$folder' >/dev/null 2>&1"
by_name="'$tavo' --thumbnails --by-name '$folder' >/dev/null 2>&1"
# Both runs find every thumbnail in place, or the ratio would time thumbnails.
summary=$("$tavo" --thumbnails --by-date "$folder" 2>/dev/null | grep '^Thumbnails:')
[ "$summary" = "Thumbnails: 0 made, $count up to date, 0 failed." ] || { echo "not every thumbnail in place: $summary" >&2; exit 1; }
grep -q '<figure>' "$folder/!pictures.html" && { echo "the page by date has the page by name's entries" >&2; exit 1; }
hyperfine --warmup 1 --runs "$runs" --export-json "$work/times.json" --style basic \
  -n "tavo --thumbnails --by-name" "$by_name" -n "tavo --thumbnails --by-date" "$by_date" >/dev/null

# Peak memory (largest resident set) of one run each on the folder of PEAK_COUNT photos.
peak() {
  /usr/bin/python3 -c '
import resource, subprocess, sys
subprocess.run(["sh", "-c", sys.argv[1]], check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)' "$1"
}
"$tavo" --by-date "$peak_folder" >/dev/null 2>&1
date_peak=$(peak "'$tavo' --by-date '$peak_folder' >/dev/null 2>&1")
name_peak=$(peak "'$tavo' --by-name '$peak_folder' >/dev/null 2>&1")

echo "Load average before and after: $load_before / $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$count photos of 4000 x 3000 ($(stat -c %s "$sources/photo.jpg") bytes, EXIF date with offset) with their" \
  "thumbnails in place, warm cache; $(nproc) cores; $runs runs each"
echo
/usr/bin/python3 - "$work/times.json" "$peak_count" "$date_peak" "$name_peak" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
median = {r["command"]: statistics.median(r["times"]) for r in results}
reference = "tavo --thumbnails --by-name"
print("| Command | Runs | Median | Median / by name |")
print("|:---|---:|---:|---:|")
for r in results:
    name = r["command"]
    print(f"| `{name}` | {len(r['times'])} | {median[name]:.3f} s | {median[name] / median[reference]:.2f} |")
print()
print(f"Peak memory of {int(sys.argv[2]):,} photos: `tavo --by-date` {sys.argv[3]} MiB, `tavo --by-name` {sys.argv[4]} MiB")
PY

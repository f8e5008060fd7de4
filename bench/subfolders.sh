#!/usr/bin/env bash
# Times `tavo --subfolders` against running `tavo` once per folder over the same tree, in one
# hyperfine run each: (1) a tree of 2,000 folders of 50 empty pictures each (100,000 names, hard links
# to two empty files), with the peak memory of the tree run, and the tree run under eatmydata, which
# turns its flushes to the disk into no-ops (most of a run is the disk writing the pages safely); (2) with thumbnails, 10 folders of 12
# camera-sized photos against one folder of the same 120 photos. Prints medians and the ratios.
# Usage: bench/subfolders.sh [RUNS]   (default 3; needs hyperfine, eatmydata and ImageMagick, as
# tools/install-test-deps.sh installs them; builds the Linux preset)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
cmake --preset linux >/dev/null
cmake --build --preset linux --target tavo tavo_vips >/dev/null
tavo=$PWD/build/linux/tavo

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# (1) 40 year folders, each with 50 pictures and 49 trips of 50 pictures: 2,000 folders. The list of
# folders feeds the reference, so that finding them is not part of what it measures.
tree=$work/tree
/usr/bin/python3 - "$tree" "$work/folders.txt" <<'PY'
import os, sys
top, listing = sys.argv[1], sys.argv[2]
os.makedirs(top)
sources = [os.path.join(top, f".empty{i}") for i in range(2)]  # ext4 takes 65,000 links to one file
for source in sources:
    open(source, "wb").close()
with open(listing, "w") as folders:
    for year in range(40):
        for trip in range(50):
            folder = os.path.join(top, f"{2000 + year}", *([f"Trip {trip:02d} Straße"] if trip else []))
            os.makedirs(folder, exist_ok=True)
            folders.write(folder + "\n")
            for i in range(50):
                os.link(sources[i % 2], os.path.join(folder, f"IMG_{i:04d}.jpg"))
PY
hyperfine --warmup 1 --runs "$runs" --export-json "$work/tree.json" --style basic \
  -n "tavo --subfolders" "'$tavo' --subfolders '$tree' >/dev/null" \
  -n "tavo --subfolders, flushes skipped" "eatmydata '$tavo' --subfolders '$tree' >/dev/null" \
  -n "tavo once per folder" "while read -r folder; do '$tavo' \"\$folder\" >/dev/null; done <'$work/folders.txt'" \
  >/dev/null
peak_kib=$(/usr/bin/time -f %M "$tavo" --subfolders "$tree" 2>&1 >/dev/null | tail -1)
pages=$(find "$tree" -name '!pictures.html' | wc -l)

# (2) Camera-sized photos (4000 x 3000 plasma fractals at quality 90, 2 to 5 MB), made once and kept
# under bench/out; the 120 are hard links to 12 of them, so every folder decodes the same work.
. bench/imagemagick_policy.sh
photos=$PWD/bench/out/subfolders-photos
if [ ! -e "$photos/.complete" ]; then
  rm -rf "$photos" && mkdir -p "$photos"
  for i in $(seq 0 11); do
    convert -seed "$i" -size 4000x3000 plasma:fractal -quality 90 "$photos/$i.jpg"
  done
  touch "$photos/.complete"
fi
one=$work/one
mkdir "$one"
for folder in $(seq 1 10); do
  mkdir -p "$work/ten/Folder $folder"
  for i in $(seq 0 11); do
    ln "$photos/$i.jpg" "$work/ten/Folder $folder/IMG_$i.jpg"
    ln "$photos/$i.jpg" "$one/IMG_${folder}_$i.jpg"
  done
done
ls -d "$work/ten"/*/ >"$work/ten.txt"
hyperfine --runs "$runs" --export-json "$work/thumbnails.json" --style basic \
  --prepare "find '$work/one' '$work/ten' -name '*_t.jpg' -delete" \
  -n "one folder of 120: tavo --thumbnails" "'$tavo' --thumbnails '$one' >/dev/null 2>&1" \
  -n "10 folders of 12: tavo --subfolders --thumbnails" "'$tavo' --subfolders --thumbnails '$work/ten' >/dev/null 2>&1" \
  -n "10 folders of 12: tavo --thumbnails once per folder" \
  "while read -r folder; do '$tavo' --thumbnails \"\$folder\" >/dev/null 2>&1; done <'$work/ten.txt'" \
  >/dev/null

echo "Tree of $pages folders of 50 pictures; peak memory of tavo --subfolders $((peak_kib / 1024)) MiB"
echo
# Medians: a shared machine's stalls only ever add time, and a few of them move a mean a lot.
/usr/bin/python3 - "$work/tree.json" "$work/thumbnails.json" <<'PY'
import json, statistics, sys
for path in sys.argv[1:]:
    results = {r["command"]: r["times"] for r in json.load(open(path))["results"]}
    median = {name: statistics.median(times) for name, times in results.items()}
    reference = next(iter(median.values())) if "thumbnails" in path else median["tavo once per folder"]
    label = "first row" if "thumbnails" in path else "once per folder"
    print(f"| Command | Runs | Median | Min | Median / {label} |")
    print("|:---|---:|---:|---:|---:|")
    for name, times in results.items():
        print(f"| `{name}` | {len(times)} | {median[name]:.2f} s | {min(times):.2f} s | {median[name] / reference:.2f} |")
    print()
PY

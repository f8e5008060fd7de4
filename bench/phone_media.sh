#!/usr/bin/env bash
# Times `tavo --thumbnails` on a phone's folder (HEIC photos of 4032 x 3024, 10-second 1080p H.264
# clips, some of them Live Photo pairs) against the same stand-ins made one file at a time by
# vipsthumbnail (a HEIC's thumbnail and its display copy) and ffmpeg (a clip's poster), in one
# hyperfine run; then a second `tavo --thumbnails` that finds every stand-in in place, against the
# page alone. Reports times, ratios and tavo's peak memory.
# Usage: bench/phone_media.sh [PHOTOS [CLIPS [PAIRS [RUNS]]]]   (default 100 20 4 1; needs
# tools/install-test-deps.sh to have run)
set -euo pipefail
cd "$(dirname "$0")/.."
photos=${1:-100}
clips=${2:-20}
pairs=${3:-4}
runs=${4:-1}
((pairs <= photos && pairs <= clips)) || { echo "PAIRS must be at most PHOTOS and CLIPS" >&2; exit 2; }
cmake --preset linux >/dev/null
cmake --build --preset linux >/dev/null
tavo=$PWD/build/linux/tavo

. bench/imagemagick_policy.sh

# One photo-like HEIC (a seeded plasma fractal blended with a sky-to-ground gradient, encoded by
# libvips at quality 50: some 20 s of CPU) and one clip (the moving test pattern with noise, so that
# the encoder has real work), each hard-linked under every name: decoding costs the same whichever
# file it reads. The first PAIRS clips take the names of photos, as Live Photos do. Kept under
# bench/out; the same counts give the same folder.
sources=$PWD/bench/out/phone-media-sources
folder=$PWD/bench/out/phone-media-$photos-$clips-$pairs
if [ ! -e "$folder/.complete" ]; then
  rm -rf "$folder"
  mkdir -p "$sources" "$folder"
  if [ ! -e "$sources/photo.HEIC" ]; then
    echo "Making the photo and the clip in $sources (a minute or two, once) ..." >&2
    convert -seed 7 -size 4032x3024 plasma:fractal \( -size 4032x3024 gradient:'#5080c0'-'#604020' \) \
      -compose blend -define compose:args=55 -composite -quality 95 "$sources/photo.jpg"
    vips heifsave "$sources/photo.jpg" "$sources/photo.HEIC" --Q 50
  fi
  if [ ! -e "$sources/clip.mp4" ]; then
    ffmpeg -v error -y -f lavfi -i "testsrc2=size=1920x1080:rate=30:duration=10,noise=alls=12:allf=t" \
      -c:v libx264 -preset veryfast -pix_fmt yuv420p "$sources/clip.mp4"
  fi
  for i in $(seq -w 1 "$photos"); do ln "$sources/photo.HEIC" "$folder/IMG_$((10#$i + 1000)).HEIC"; done
  for i in $(seq 1 "$clips"); do
    if ((i <= pairs)); then
      ln "$sources/clip.mp4" "$folder/IMG_$((i + 1000)).MOV"
    else
      ln "$sources/clip.mp4" "$folder/VID_$((i + 1000)).mp4"
    fi
  done
  touch "$folder/.complete"
fi

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/reference"

# The same stand-ins from each: a HEIC's thumbnail at most 768 x 192 at quality 80 and its display
# copy at most 2560 x 2560 at quality 85, and a clip's poster a second in, at most 768 x 192 (none
# for the clip of a Live Photo, which shows with its photo); never enlarged, metadata stripped. The reference starts one program per file.
stand_ins="'$folder'/*_[tw].*.jpg"
tavo_run="'$tavo' --thumbnails '$folder' >/dev/null 2>&1"
page_run="'$tavo' '$folder' >/dev/null 2>&1"
cat >"$work/reference.sh" <<SH
set -e
for photo in '$folder'/*.HEIC; do
  name=\$(basename "\$photo")
  vipsthumbnail "\$photo" --size '768x192>' -o "$work/reference/\${name%.*}_t.\${name##*.}.jpg[Q=80,strip]"
  vipsthumbnail "\$photo" --size '2560x2560>' -o "$work/reference/\${name%.*}_w.\${name##*.}.jpg[Q=85,strip]"
done
for clip in '$folder'/*.MOV '$folder'/*.mp4; do
  name=\$(basename "\$clip")
  [ -e "\${clip%.*}.HEIC" ] && continue  # a Live Photo's clip: shown with the photo, no poster of its own
  ffmpeg -v error -y -ss 1 -i "\$clip" -frames:v 1 -vf "scale=w=768:h=192:force_original_aspect_ratio=decrease" \
    -map_metadata -1 -q:v 3 "$work/reference/\${name%.*}_t.\${name##*.}.jpg"
done
SH
reference_run="bash '$work/reference.sh'"

# The stand-ins tavo makes: without them the ratio would time nothing.
eval "rm -f $stand_ins"
eval "$tavo_run" || true
made=$(find "$folder" -name '*_[tw].*.jpg' | wc -l)
expected=$((2 * photos + clips - pairs))
if ((made != expected)); then
  echo "tavo --thumbnails made $made of the $expected stand-ins: this build does not make them all; no timing" >&2
  exit 1
fi

hyperfine --runs "$runs" --export-json "$work/times.json" --style basic \
  --prepare "rm -f $stand_ins" -n "tavo --thumbnails" "$tavo_run" \
  --prepare "rm -f '$work'/reference/*" -n "vipsthumbnail and ffmpeg, one file at a time" "$reference_run" \
  --prepare "true" -n "tavo --thumbnails, every stand-in in place" "$tavo_run" \
  --prepare "true" -n "tavo, the page alone" "$page_run" >/dev/null

# Peak memory (largest resident set) of one run each, tavo's from a folder without stand-ins.
peak() {
  /usr/bin/python3 -c '
import resource, subprocess, sys
subprocess.run(["sh", "-c", sys.argv[1]], check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)' "$1"
}
eval "rm -f $stand_ins"
tavo_peak=$(peak "$tavo_run")
reference_peak=$(peak "$reference_run")
idle_peak=$(peak "$tavo_run")
page_peak=$(peak "$page_run")

echo "Load average before and after: $load_before / $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$photos HEIC photos of 4032 x 3024 ($(stat -c %s "$sources/photo.HEIC") bytes each), $clips clips of 10 s" \
  "1080p H.264 ($(stat -c %s "$sources/clip.mp4") bytes each), $pairs of them Live Photo pairs; $made stand-ins;" \
  "$(nproc) cores; $runs run(s) each"
echo
/usr/bin/python3 - "$work/times.json" "$((photos + clips))" "$tavo_peak" "$reference_peak" "$idle_peak" "$page_peak" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
files = int(sys.argv[2])
peaks = sys.argv[3:]
median = {r["command"]: statistics.median(r["times"]) for r in results}
cpu = {r["command"]: r["user"] + r["system"] for r in results}
reference = "vipsthumbnail and ffmpeg, one file at a time"
print("| Command | Runs | Median | Median / reference | CPU time | CPU / reference | Peak memory |")
print("|:---|---:|---:|---:|---:|---:|---:|")
for r, peak in zip(results, peaks):
    name = r["command"]
    print(f"| `{name}` | {len(r['times'])} | {median[name]:.2f} s | {median[name] / median[reference]:.3f} "
          f"| {cpu[name]:.2f} s | {cpu[name] / cpu[reference]:.3f} | {peak} MiB |")
print()
beyond = median["tavo --thumbnails, every stand-in in place"] - median["tavo, the page alone"]
print(f"Every stand-in in place: {beyond:.3f} s beyond the page, {beyond / files * 1000:.3f} s per 1,000 files")
PY

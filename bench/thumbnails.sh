#!/usr/bin/env bash
# Times `tavo --thumbnails` on a folder of camera-sized photos and screenshots against vipsthumbnail
# and ImageMagick's mogrify making the same thumbnails of the same files, in one hyperfine run, and
# a second `tavo --thumbnails` that finds nothing to do; where Wine and the cross compiler are
# installed, `Tavo.exe --thumbnails` under Wine too. Reports medians, ratios and peak memory.
# Usage: bench/thumbnails.sh [PHOTOS [SCREENSHOTS [RUNS]]]   (default 300 30 3; needs
# tools/install-test-deps.sh to have run)
set -euo pipefail
cd "$(dirname "$0")/.."
photos=${1:-300}
screenshots=${2:-30}
runs=${3:-3}
cmake --preset linux >/dev/null
cmake --build --preset linux --target tavo >/dev/null
tavo=$PWD/build/linux/tavo

. bench/imagemagick_policy.sh

# Photo-like pictures: a few seeded plasma fractals blended with a sky-to-ground gradient (2 to 5 MB
# at quality 90, like camera JPEGs), each photo one of them rolled, mirrored and tinted by its
# number. Screenshots: window-like boxes and text lines at seeded places. Making them takes
# minutes, so they are kept under bench/out; the same counts give the same files.
bases=$PWD/bench/out/thumbnail-bases
folder=$PWD/bench/out/thumbnails-$photos-$screenshots
make_base() {
  convert -seed "$1" -size 4000x3000 plasma:fractal \( -size 4000x3000 gradient:'#5080c0'-'#604020' \) \
    -compose blend -define compose:args=55 -composite -quality 95 "$bases/$1.jpg"
}
make_photo() {
  local i=$((10#$1)) mirror=()
  ((i % 2)) && mirror=(-flop)
  convert "$bases/$((i % 12)).jpg" -roll "+$((i * 397 % 4000))+$((i * 211 % 3000))" "${mirror[@]}" \
    -modulate "$((90 + i % 20)),$((80 + i % 40)),$((80 + i * 7 % 40))" -quality 90 "$folder/IMG_$1.jpg"
}
make_screenshot() {
  local i=$((10#$1)) draw=() y
  RANDOM=$i
  for ((box = 0; box < 6; box++)); do
    draw+=(-fill "rgb($((RANDOM % 256)),$((RANDOM % 256)),$((RANDOM % 256)))"
      -draw "rectangle $((RANDOM % 1500)),$((RANDOM % 800)) $((400 + RANDOM % 1520)),$((250 + RANDOM % 830))")
  done
  for ((y = 60; y < 1060; y += 40)); do
    draw+=(-fill black -draw "text $((20 + RANDOM % 200)),$y 'Line $y of window $i: $RANDOM $RANDOM $RANDOM'")
  done
  convert -size 1920x1080 xc:'#ececec' -font DejaVu-Sans -pointsize 22 "${draw[@]}" "$folder/Screenshot $1.png"
}
export -f make_base make_photo make_screenshot
export bases folder
if [ ! -e "$folder/.complete" ]; then
  rm -rf "$folder"
  mkdir -p "$bases" "$folder"
  echo "Making $photos photos and $screenshots screenshots in $folder (minutes, once) ..." >&2
  for i in $(seq 0 11); do [ -e "$bases/$i.jpg" ] || echo "$i"; done | xargs -P "$(nproc)" -I{} bash -c 'make_base {}'
  seq -w 1 "$photos" | xargs -P "$(nproc)" -I{} bash -c 'make_photo {}'
  seq -w 1 "$screenshots" | xargs -P "$(nproc)" -I{} bash -c 'make_screenshot {}'
  touch "$folder/.complete"
fi

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Tavo.exe under Wine: the same photos through Wine's imaging component. One Wine server serves
# every run, as a Windows that is already up would.
exe_command=()
# shellcheck source=SCRIPTDIR/tavo_exe.sh
. bench/tavo_exe.sh
if tavo_exe_ready "No Tavo.exe row"; then
  env -u DISPLAY HOME="$wine_dir/home" /usr/lib/wine/wineserver -p
  trap 'rm -rf "$work"; /usr/lib/wine/wineserver -k' EXIT
  exe_run="env -u DISPLAY HOME='$wine_dir/home' /usr/lib/wine/wine64 '$tavo_exe' --thumbnails 'Z:${folder//\//\\}' >/dev/null 2>&1"
  exe_command=(--prepare "rm -f '$folder'/*_t.*" -n "Tavo.exe --thumbnails (Wine)" "$exe_run")
fi
mkdir "$work/vips" "$work/mogrify"
# The same thumbnails from each: at most 768 x 192, never enlarged, sRGB, JPEG quality 80,
# metadata stripped. vipsthumbnail goes through the files one by one, with its threads inside each
# picture; mogrify gets the size hint that lets libjpeg shrink while decoding (twice the thumbnail).
tavo_run="'$tavo' --thumbnails '$folder' >/dev/null 2>&1"
vips_run="vipsthumbnail --size '768x192>' --export-profile srgb -o '$work/vips/%s_t.jpg[Q=80,strip]' '$folder'/*.jpg"
magick_run="mogrify -path '$work/mogrify' -define jpeg:size=512x384 -thumbnail '768x192>' -quality 80 '$folder'/*.jpg"
# Without screenshots there is no PNG to name.
if ((screenshots)); then
  vips_run+=" && vipsthumbnail --size '768x192>' --export-profile srgb -o '$work/vips/%s_t.png[strip]' '$folder'/*.png"
  magick_run+=" && mogrify -path '$work/mogrify' -thumbnail '768x192>' '$folder'/*.png"
fi
hyperfine --runs "$runs" --export-json "$work/times.json" --style basic \
  --prepare "rm -f '$folder'/*_t.*" -n "tavo --thumbnails" "$tavo_run" \
  --prepare "true" -n "tavo --thumbnails, nothing to do" "$tavo_run" \
  --prepare "rm -f '$work'/vips/*" -n "vipsthumbnail" "$vips_run" \
  --prepare "rm -f '$work'/mogrify/*" -n "mogrify" "$magick_run" "${exe_command[@]}" >/dev/null

# Peak memory (largest resident set) of one run each, tavo's from a folder without thumbnails.
peak() {
  /usr/bin/python3 -c '
import resource, subprocess, sys
subprocess.run(["sh", "-c", sys.argv[1]], check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024)' "$1"
}
rm -f "$folder"/*_t.*
tavo_peak=$(peak "$tavo_run")
made=$(find "$folder" -name '*_t.*' | wc -l)
idle_peak=$(peak "$tavo_run")
vips_peak=$(peak "$vips_run")
magick_peak=$(peak "$magick_run")
exe_peak=() exe_made=""
if ((${#exe_command[@]})); then
  rm -f "$folder"/*_t.*
  exe_peak=("$(peak "$exe_run")")
  exe_made="; Tavo.exe made $(find "$folder" -name '*_t.*' | wc -l)"
fi

echo "Load average before and after: $load_before / $(cut -d' ' -f1-3 /proc/loadavg)"
echo "$photos photos of 4000 x 3000 ($(du -sm --exclude='*.png' "$folder" | cut -f1) MB) and $screenshots screenshots" \
  "of 1920 x 1080; $made thumbnails$exe_made; $(nproc) cores; $runs runs each"
echo
/usr/bin/python3 - "$work/times.json" "$tavo_peak" "$idle_peak" "$vips_peak" "$magick_peak" "${exe_peak[@]}" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
peaks = sys.argv[2:]
median = {r["command"]: statistics.median(r["times"]) for r in results}
reference = median["vipsthumbnail"]
# CPU time (user and system, mean of the runs) tells how much work each does, whatever else runs.
cpu = {r["command"]: r["user"] + r["system"] for r in results}
print("| Command | Runs | Median | Min | Median / vipsthumbnail | vipsthumbnail / command | CPU time "
      "| CPU / vipsthumbnail | Peak memory |")
print("|:---|---:|---:|---:|---:|---:|---:|---:|---:|")
for r, peak in zip(results, peaks):
    name, times = r["command"], r["times"]
    print(f"| `{name}` | {len(times)} | {median[name]:.2f} s | {min(times):.2f} s | {median[name] / reference:.3f} "
          f"| {reference / median[name]:.2f} | {cpu[name]:.2f} s | {cpu[name] / cpu['vipsthumbnail']:.3f} | {peak} MiB |")
print()
print(f"Second run / first run: {median['tavo --thumbnails, nothing to do'] / median['tavo --thumbnails']:.4f}")
exe = "Tavo.exe --thumbnails (Wine)"
if exe in median:
    print(f"Tavo.exe under Wine / tavo: {median[exe] / median['tavo --thumbnails']:.2f} "
          f"(CPU time {cpu[exe] / cpu['tavo --thumbnails']:.2f})")
PY

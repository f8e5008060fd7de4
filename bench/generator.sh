#!/usr/bin/env bash
# Times the Linux program on a folder of 100,000 picture names against two references measured
# in the same run: listing the folder (ls -f) and writing an HTML listing of it (tree -H). A third row
# runs tavo under eatmydata, which turns its flushes to the disk into no-ops: the difference is what
# the power-cut safety costs. The folder lies under TMPDIR, which should be a disk, not a tmpfs.
# Usage: bench/generator.sh [COUNT]   (needs hyperfine, tree and eatmydata; builds the Linux preset)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-100000}
cmake --preset linux >/dev/null
cmake --build --preset linux --target tavo >/dev/null
tavo=$PWD/build/linux/tavo

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
folder=$work/pictures
mkdir "$folder"
# Empty files under every pattern in mixed case, one in ten a thumbnail, with spaces and
# letters outside ASCII; the names come from one Python call to keep the set-up quick.
/usr/bin/python3 - "$folder" "$count" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
extensions = ["jpg", "JPEG", "jfif", "Svg", "png", "GIF", "webp", "ico"]
words = ["Urlaub", "Straße", "Café", "Ωmega", "東京", "photo", "Bild", "snap"]
for i in range(count):
    name = f"{words[i % 8]} {i:06d}{'_t' if i % 10 == 0 else ''}.{extensions[(i // 8) % 8]}"
    open(os.path.join(folder, name), "wb").close()
PY

pattern='*.jpg|*.jpeg|*.jfif|*.svg|*.png|*.gif|*.webp|*.ico'
# Thirty runs each at 100,000 names; fewer on larger folders, where one run of tree takes seconds.
runs=$((count > 300000 ? 10 : 30))
hyperfine --warmup 2 --min-runs "$runs" --export-json "$work/times.json" --style basic \
  -n "ls -f" "ls -f '$folder' >/dev/null" \
  -n "tavo" "'$tavo' '$folder' >/dev/null" \
  -n "tavo, flushes skipped" "eatmydata '$tavo' '$folder' >/dev/null" \
  -n "tree -H" "tree -H . -P '$pattern' --ignore-case -o '$work/tree.html' '$folder'" >/dev/null

peak_kib=$(/usr/bin/python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$tavo" "$folder")

echo "Folder of $count names; page $(stat -c %s "$folder/!pictures.html") bytes; peak memory of tavo $((peak_kib / 1024)) MiB"
echo
# Medians: a shared machine's stalls only ever add time, and a few of them move a mean a lot.
/usr/bin/python3 - "$work/times.json" <<'PY'
import json, statistics, sys
results = {r["command"]: r["times"] for r in json.load(open(sys.argv[1]))["results"]}
median = {name: statistics.median(times) * 1000 for name, times in results.items()}
print("| Command | Runs | Median | Min | Median / `ls -f` | `tree -H` / command |")
print("|:---|---:|---:|---:|---:|---:|")
for name, times in results.items():
    print(f"| `{name}` | {len(times)} | {median[name]:.1f} ms | {min(times) * 1000:.1f} ms "
          f"| {median[name] / median['ls -f']:.2f} | {median['tree -H'] / median[name]:.2f} |")
PY

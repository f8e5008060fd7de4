#!/usr/bin/env bash
# Runs the tests of one CTest label N times while other work keeps every core busy, and prints how
# many runs passed: tools/stress.sh LABEL [RUNS] [PRESET]  (defaults: 20 runs, preset linux). The
# label is run from the preset's build tree also where the default run leaves it out (race).
# A test that waits for a window, a browser or a timer must pass every run. The load is one busy
# loop per core (stress-ng --cpu when installed, else yes); a run's failed tests and their output are
# kept in build/PRESET/stress/LABEL-RUN.log. The exit code is 0 only when every run passed.
# EXCLUDE=REGEX leaves out the tests whose names match: EXCLUDE='^release\.signed$' runs the wine
# label without the signed release, whose clones take two release builds (some ten minutes under load).
set -euo pipefail
cd "$(dirname "$0")/.."

label=${1:?usage: tools/stress.sh LABEL [RUNS] [PRESET]}
runs=${2:-20}
preset=${3:-linux}
logs=build/$preset/stress
mkdir -p "$logs"

load=()
stop_load() {
  for pid in "${load[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${load[@]}"; do wait "$pid" 2>/dev/null || true; done
  load=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM
cores=$(nproc)
if command -v stress-ng >/dev/null; then
  stress-ng --cpu "$cores" --quiet >/dev/null 2>&1 &
  load+=($!)
else
  for ((core = 0; core < cores; core++)); do
    yes >/dev/null &
    load+=($!)
  done
fi

passed=0
started=$SECONDS
for ((run = 1; run <= runs; run++)); do
  run_started=$SECONDS
  log=$logs/$label-$run.log
  if ctest --test-dir "build/$preset" -L "^$label\$" ${EXCLUDE:+-E "$EXCLUDE"} --no-tests=error --output-on-failure >"$log" 2>&1; then
    passed=$((passed + 1))
    verdict=passed
    # A skipped test passes in CTest's count; say so, since it did not test anything.
    skipped=$(grep -c '\*\*\*Skipped\|Not Run' "$log" || true)
    [ "$skipped" -eq 0 ] || verdict="passed, $skipped skipped"
    rm -f "$log"
  else
    verdict="FAILED (see $log)"
  fi
  echo "run $run of $runs: $verdict in $((SECONDS - run_started)) s"
done
echo "$label${EXCLUDE:+ without $EXCLUDE}: $passed of $runs runs passed under load ($cores busy loops), $((SECONDS - started)) s in all"
[ "$passed" -eq "$runs" ]

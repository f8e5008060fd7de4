#!/usr/bin/env bash
# A short fixed-time run of one fuzz target from its seed corpus: fuzz_briefly.sh FUZZER SEED_DIR SECONDS
# New inputs go to a scratch folder, so the corpus in the repository stays as it is; a crash leaves its
# input in the current folder (the build tree's) and fails the test.
set -euo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# libFuzzer ends with 77 on a finding by default, which CTest would read as a skip.
"$1" -max_total_time="$3" -error_exitcode=1 -timeout_exitcode=1 -print_final_stats=1 "$scratch" "$2"

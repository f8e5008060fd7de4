#!/usr/bin/env bash
# Runs a command of the sanitized tests when the file it needs from the linux-asan build is there, and
# skips (exit 77) with a message when it is not: run_built.sh FILE COMMAND [ARG...]
set -euo pipefail
if [ ! -e "$1" ]; then
  echo "skipped: $1 is missing: build the linux-asan preset first (tools/test.sh does)"
  exit 77
fi
shift
exec "$@"

#!/usr/bin/env bash
# Runs every libFuzzer target in DIR for SECONDS each; any crash, leak or sanitizer report fails.
set -euo pipefail
dir=$1; secs=${2:-60}
shopt -s nullglob
status=0
for f in "$dir"/fuzz_*; do
  name=$(basename "$f")
  corpus="build-fuzz/corpus/$name"; mkdir -p "$corpus"
  seeds="tests/fuzz/seeds/${name#fuzz_}"
  echo "== $name for ${secs}s"
  if [ -d "$seeds" ]; then
    "$f" -max_total_time="$secs" -rss_limit_mb=2048 "$corpus" "$seeds" >"build-fuzz/$name.log" 2>&1 || { status=1; tail -40 "build-fuzz/$name.log"; }
  else
    "$f" -max_total_time="$secs" -rss_limit_mb=2048 "$corpus" >"build-fuzz/$name.log" 2>&1 || { status=1; tail -40 "build-fuzz/$name.log"; }
  fi
  tail -1 "build-fuzz/$name.log"
done
exit $status

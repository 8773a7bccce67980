#!/usr/bin/env bash
# Runs every libFuzzer target in DIR for SECONDS each, all at the same time (each target gets its
# full time whatever the number of cores); any crash, leak or sanitizer report fails.
set -euo pipefail
dir=$1; secs=${2:-60}
shopt -s nullglob
pids=(); names=()
for f in "$dir"/fuzz_*; do
  name=$(basename "$f")
  corpus="build-fuzz/corpus/$name"; mkdir -p "$corpus"
  seeds="tests/fuzz/seeds/${name#fuzz_}"
  echo "== $name for ${secs}s"
  inputs=("$corpus")
  [ -d "$seeds" ] && inputs+=("$seeds")
  "$f" -max_total_time="$secs" -rss_limit_mb=2048 "${inputs[@]}" >"build-fuzz/$name.log" 2>&1 &
  pids+=($!); names+=("$name")
done
if [ ${#pids[@]} -eq 0 ]; then
  echo "no fuzz targets in $dir" >&2
  exit 1
fi
status=0
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "$name: $(tail -1 "build-fuzz/$name.log")"
  else
    status=1
    echo "$name FAILED:"; tail -40 "build-fuzz/$name.log"
  fi
done
exit $status

#!/usr/bin/env bash
# Builds the fuzz targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each for the given number of seconds (default 60) over a copy of its seed corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$root/tools/setup.sh"

build=${VUMO_FUZZ_BUILD_DIR:-$root/build-fuzz}
options=()
if [ "${CI:-}" = true ]; then options+=(-DVUMO_WERROR=ON); fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DVUMO_FUZZ=ON -DBUILD_TESTING=OFF \
  -DVUMO_SANITIZE=address,undefined "${options[@]}"
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
for target in "$build"/fuzz/fuzz_*; do
  name=$(basename "$target")
  corpus=$(mktemp -d)
  cp -r "$root/fuzz/corpus/${name#fuzz_}/." "$corpus/" 2>/dev/null || true
  echo "-- $name for $seconds s"
  status=0
  "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" >"$corpus.log" 2>&1 || status=$?
  grep -E 'stat::number_of_executed_units|DONE|ERROR|SUMMARY' "$corpus.log" || true
  if [ "$status" -ne 0 ]; then tail -n 60 "$corpus.log" >&2; fi
  rm -f "$corpus.log"
  rm -rf "$corpus"
  if [ "$status" -ne 0 ]; then
    echo "$name failed" >&2
    exit "$status"
  fi
done

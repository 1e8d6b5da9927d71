#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each for the given number of seconds (default 60) over a copy of its seed corpus, side by side, one
# target per core, so that each has a core for its seconds.
#   tools/fuzz.sh [seconds] [target...]   only the named targets (e.g. fuzz_picture_tga) when given
# VUMO_FUZZ_JOBS runs that many targets at once instead (default: the number of cores).
# VUMO_FUZZ_SEED fixes libFuzzer's seed so that a run can be repeated (default: a new seed each run).
# A crashing input is kept in $build/artifacts/<target>/ and its report printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
"$root/tools/setup.sh" --test

build=$root/build-fuzz
options=()
if [ "${CI:-}" = true ]; then options+=(-DVUMO_WERROR=ON); fi
(cd "$root" && cmake --preset fuzz "${options[@]}" && cmake --build --preset fuzz -j "$(nproc)")

targets=()
if [ $# -gt 0 ]; then
  for name in "$@"; do targets+=("$build/fuzz/$name"); done
else
  targets=("$build"/fuzz/fuzz_*)
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# Runs one target and leaves its summary in $logs/<name>.summary and its status in $logs/<name>.status.
run() {
  local target=$1 name corpus artifacts status=0
  name=$(basename "$target")
  corpus=$(mktemp -d)
  artifacts=$build/artifacts/$name
  mkdir -p "$artifacts"
  cp -r "$root/fuzz/corpus/${name#fuzz_}/." "$corpus/" 2>/dev/null || true
  "$target" -max_total_time="$seconds" -timeout=30 -seed="${VUMO_FUZZ_SEED:-0}" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" >"$logs/$name.log" 2>&1 || status=$?
  {
    echo "-- $name for $seconds s"
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb|DONE|ERROR|SUMMARY' "$logs/$name.log" || true
    if [ "$status" -ne 0 ]; then tail -n 60 "$logs/$name.log"; fi
  } >"$logs/$name.summary"
  echo "$status" >"$logs/$name.status"
  rm -rf "$corpus"
}

jobs=${VUMO_FUZZ_JOBS:-$(nproc)}
for target in "${targets[@]}"; do
  if [ ! -x "$target" ]; then
    echo "no fuzz target $target" >&2
    exit 2
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run "$target" &
done
wait

failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  cat "$logs/$name.summary"
  if [ "$(cat "$logs/$name.status")" -ne 0 ]; then
    echo "$name failed" >&2
    failed=1
  fi
done
exit "$failed"

#!/usr/bin/env bash
# Runs every figure of the design's table that has a benchmark, several runs each, and writes
# docs/PERFORMANCE.md: the machine, the date, the median of each figure beside its target, and by how
# much a figure misses. The notes under "## Notes" in that file are kept from one run to the next.
#   tools/bench.sh [runs]          (default 5; VUMO_BENCH_SOAK_SECONDS for the loaded music, default 600;
#                                   VUMO_BENCH_OUT keeps the benchmarks' outputs in that directory;
#                                   VUMO_BENCH_BASELINE, the build directory of an older commit, times
#                                   that build's start-up in turn with this one's)
# Run it on an otherwise idle machine: every figure is a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
soak=${VUMO_BENCH_SOAK_SECONDS:-600}
"$root/tools/setup.sh" --test

build=${VUMO_BUILD_DIR:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

# The benchmarks' own outputs go to VUMO_BENCH_OUT when it names a directory, else they are dropped.
if [ -n "${VUMO_BENCH_OUT:-}" ]; then
  out=$VUMO_BENCH_OUT
  mkdir -p "$out"
else
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
export SDL_AUDIODRIVER=dummy
json() { echo "--benchmark_format=json --benchmark_out_format=json --benchmark_out=$out/$1.json"; }

echo "== sound: effect latency, refill, mix (5 repetitions each)"
# shellcheck disable=SC2046
"$build/bench/bench_sound" --benchmark_filter='EffectLatency|RefillOneHalf|MixOnePeriod' $(json sound) >/dev/null
echo "== sound: the music heard through the disk driver with every core busy, $soak s"
# shellcheck disable=SC2046
VUMO_SOAK_SECONDS=$soak "$build/bench/bench_music" $(json music) >/dev/null 2>&1
echo "== frame pacing, $runs runs of 2,000 frames each way"
# shellcheck disable=SC2046
"$root/tests/run_with_display.sh" "$build/bench/bench_pacing" --benchmark_repetitions="$runs" $(json pacing) \
  >/dev/null
echo "== frame pacing with the rasteriser single-threaded, $runs runs"
# shellcheck disable=SC2046
LP_NUM_THREADS=0 "$root/tests/run_with_display.sh" "$build/bench/bench_pacing" --benchmark_filter=SleepsThenSpins \
  --benchmark_repetitions="$runs" $(json pacing_single) >/dev/null
echo "== drawing one game frame, single-threaded and default rasteriser"
# shellcheck disable=SC2046
LP_NUM_THREADS=0 "$root/tests/run_with_display.sh" "$build/bench/bench_drawing" \
  --benchmark_repetitions="$runs" $(json drawing_single) >/dev/null
# shellcheck disable=SC2046
"$root/tests/run_with_display.sh" "$build/bench/bench_drawing" --benchmark_repetitions="$runs" \
  $(json drawing_default) >/dev/null
# The game's frames, only the changed area redrawn against the whole frame, at 1 x (a 1024 x 768
# display), at 2 x and in full screen (1920 x 1080), each with default and single-threaded rasterising;
# then one and two rasteriser threads for the changed area alone, at 1 x and in full screen.
redraw() { # json name, display, rasteriser threads ("" for the default), then bench_redraw's words
  local name=$1 screen=$2 threads=$3
  shift 3
  echo "== the game's frames: $name, $runs runs"
  # shellcheck disable=SC2046
  env ${threads:+LP_NUM_THREADS=$threads} VUMO_SCREEN="$screen" "$root/tests/run_with_display.sh" \
    "$build/bench/bench_redraw" --benchmark_repetitions="$runs" --benchmark_enable_random_interleaving=true \
    "$@" $(json "$name") >/dev/null
}
redraw redraw_1x 1024x768x24 ""
redraw redraw_1x_single 1024x768x24 0
redraw redraw_2x 1920x1080x24 ""
redraw redraw_2x_single 1920x1080x24 0
redraw redraw_full 1920x1080x24 "" --full-screen
redraw redraw_full_single 1920x1080x24 0 --full-screen
redraw redraw_1x_one_thread 1024x768x24 1 --benchmark_filter=partial:1
redraw redraw_1x_two_threads 1024x768x24 2 --benchmark_filter=partial:1
redraw redraw_full_one_thread 1920x1080x24 1 --benchmark_filter=partial:1 --full-screen
redraw redraw_full_two_threads 1920x1080x24 2 --benchmark_filter=partial:1 --full-screen
echo "== start-up, $((2 * runs)) runs"
"$root/tests/run_with_accessibility.sh" "$build/bench/bench_startup" $((2 * runs)) 2>/dev/null | tee "$out/startup.txt"
if [ -n "${VUMO_BENCH_BASELINE:-}" ]; then
  echo "== start-up in turn with the build in $VUMO_BENCH_BASELINE, $((2 * runs)) runs each"
  # shellcheck disable=SC2016
  "$root/tests/run_with_accessibility.sh" bash -c 'for _ in $(seq "$3"); do
      "$1/bench/bench_startup" 1 | sed -n "s/^run 1: /this /p"
      "$2/bench/bench_startup" 1 | sed -n "s/^run 1: /baseline /p"
    done' startup "$build" "$VUMO_BENCH_BASELINE" $((2 * runs)) 2>/dev/null | tee "$out/startup_pairs.txt"
fi
echo "== resident memory while playing, $runs runs"
"$root/tests/run_with_accessibility.sh" "$root/tools/resident_memory.sh" "$build" "$runs" 2>/dev/null |
  tee "$out/memory.txt"

python3 "$root/tools/performance_table.py" "$out" "$root/docs/PERFORMANCE.md" "$soak"
echo "wrote docs/PERFORMANCE.md"

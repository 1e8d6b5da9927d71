#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs every figure of the design's tables that has a benchmark, several runs each, and writes
# docs/PERFORMANCE.md: the machine, the date, the median of each figure beside its target and beside
# the peer's (frozen-bubble's 1-player game, measured the same way), by how much a figure misses, and
# how long each stage of this script took. The notes under "## Notes" in that file are kept from one
# run to the next. The game's scenes, start-up and memory are measured once per renderer, asked for
# through VUMO_RENDERER (gl, then software).
#   tools/bench.sh [--quick] [runs]  (default 3 runs; --quick: 1 run and 30 s of loaded music, a first
#                                     look; VUMO_BENCH_SOAK_SECONDS for the loaded music, default 120,
#                                     600 for the design's full window, eight minutes more;
#                                     VUMO_BENCH_OUT keeps the benchmarks' outputs in that directory;
#                                     VUMO_BENCH_BASELINE, the build directory of an older commit, times
#                                     that build's start-up in turn with this one's)
# Run it on an otherwise idle machine: every figure is a time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=
if [ "${1:-}" = --quick ]; then
  quick=1
  shift
fi
runs=${1:-${quick:+1}}
runs=${runs:-3}
soak=${VUMO_BENCH_SOAK_SECONDS:-${quick:+30}}
soak=${soak:-120}
renderers=(gl software)

# The benchmarks' own outputs go to VUMO_BENCH_OUT when it names a directory, else they are dropped.
if [ -n "${VUMO_BENCH_OUT:-}" ]; then
  out=$VUMO_BENCH_OUT
  mkdir -p "$out"
else
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
fi
# Each stage's seconds, for the table's last section.
: >"$out/stages.txt"
stage_name=
stage_start=$SECONDS
bench_start=$SECONDS
stage() {
  if [ -n "$stage_name" ]; then
    echo "$((SECONDS - stage_start)) $stage_name" >>"$out/stages.txt"
    echo "   ($((SECONDS - stage_start)) s)"
  fi
  stage_name=$1
  stage_start=$SECONDS
  [ -n "$stage_name" ] && echo "== $stage_name"
  return 0
}

stage "set-up and Release build"
"$root/tools/setup.sh" --bench
build=${VUMO_BUILD_DIR:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
cmake --build "$build" -j "$(nproc)" --target vumo_frame_counter
export SDL_AUDIODRIVER=dummy
json() { echo "--benchmark_format=json --benchmark_out_format=json --benchmark_out=$out/$1.json"; }

stage "sound: effect latency, refill, mix (5 repetitions each)"
# shellcheck disable=SC2046
"$build/bench/bench_sound" --benchmark_filter='EffectLatency|RefillOneHalf|MixOnePeriod' $(json sound) >/dev/null
stage "sound: the music heard through the disk driver with every core busy, $soak s"
# shellcheck disable=SC2046
VUMO_SOAK_SECONDS=$soak "$build/bench/bench_music" $(json music) >/dev/null 2>&1
# The busy-wait build spins every frame whole, the same time in every run: once is enough.
stage "frame pacing, $runs runs of 2,000 frames, and one of the busy-wait"
# shellcheck disable=SC2046
"$root/tests/run_with_display.sh" "$build/bench/bench_pacing" --benchmark_filter=SleepsThenSpins \
  --benchmark_repetitions="$runs" $(json pacing) >/dev/null
# shellcheck disable=SC2046
"$root/tests/run_with_display.sh" "$build/bench/bench_pacing" --benchmark_filter=SpinsTheWholeWait \
  $(json pacing_busy) >/dev/null
# One run: its one figure is a ratio of CPU times, and three runs would take a minute and a half.
stage "frame pacing with the rasteriser single-threaded, 1 run"
# shellcheck disable=SC2046
LP_NUM_THREADS=0 "$root/tests/run_with_display.sh" "$build/bench/bench_pacing" --benchmark_filter=SleepsThenSpins \
  $(json pacing_single) >/dev/null
stage "drawing one game frame, single-threaded and default rasteriser, $runs runs"
# shellcheck disable=SC2046
LP_NUM_THREADS=0 "$root/tests/run_with_display.sh" "$build/bench/bench_drawing" \
  --benchmark_repetitions="$runs" $(json drawing_single) >/dev/null
# shellcheck disable=SC2046
"$root/tests/run_with_display.sh" "$build/bench/bench_drawing" --benchmark_repetitions="$runs" \
  $(json drawing_default) >/dev/null

stage "the peer: frozen-bubble's 1-player game, $runs runs of 10 s"
"$root/tests/run_with_accessibility.sh" "$root/bench/real_program.sh" peer-play "$build" "$runs" 10 \
  2>/dev/null | tee "$out/peer.txt"

# The game's own scenes in its frame loop (bench_redraw), only the changed area redrawn: at 1 x (a
# 1024 x 768 display) and in full screen on 1920 x 1080, once per renderer.
for renderer in "${renderers[@]}"; do
  for size in 1x full; do
    screen=1024x768x24 words=()
    if [ "$size" = full ]; then screen=1920x1080x24 words=(--full-screen); fi
    stage "the game's scenes, $size, VUMO_RENDERER=$renderer, $runs runs"
    # shellcheck disable=SC2046
    VUMO_RENDERER=$renderer VUMO_SCREEN=$screen "$root/tests/run_with_display.sh" "$build/bench/bench_redraw" \
      --benchmark_filter='(StillScreen|PointerMoving|GameInPlay)/partial:1' --benchmark_repetitions="$runs" \
      --benchmark_enable_random_interleaving=true "${words[@]}" $(json "redraw_${size}_$renderer") >/dev/null
  done
  stage "the real program's start screen, pointer still, VUMO_RENDERER=$renderer, $runs runs of 10 s"
  VUMO_RENDERER=$renderer "$root/tests/run_with_accessibility.sh" "$root/bench/real_program.sh" start-screen \
    "$build" "$runs" 10 2>/dev/null | tee "$out/start_screen_$renderer.txt"
  stage "the real program in play, VUMO_RENDERER=$renderer, $runs runs of 10 s"
  VUMO_RENDERER=$renderer "$root/tests/run_with_accessibility.sh" "$root/bench/real_program.sh" play "$build" \
    "$runs" 10 2>/dev/null | tee "$out/play_$renderer.txt"
  stage "start-up, VUMO_RENDERER=$renderer, $((2 * runs)) runs"
  VUMO_RENDERER=$renderer "$root/tests/run_with_accessibility.sh" "$build/bench/bench_startup" $((2 * runs)) \
    2>/dev/null | tee "$out/startup_$renderer.txt"
  stage "resident memory while playing, VUMO_RENDERER=$renderer, $runs runs"
  VUMO_RENDERER=$renderer "$root/tests/run_with_accessibility.sh" "$root/tools/resident_memory.sh" "$build" \
    "$runs" 2>/dev/null | tee "$out/memory_$renderer.txt"
done

if [ -n "${VUMO_BENCH_BASELINE:-}" ]; then
  stage "start-up in turn with the build in $VUMO_BENCH_BASELINE, $((2 * runs)) runs each"
  # shellcheck disable=SC2016
  "$root/tests/run_with_accessibility.sh" bash -c 'for _ in $(seq "$3"); do
      "$1/bench/bench_startup" 1 | sed -n "s/^run 1: /this /p"
      "$2/bench/bench_startup" 1 | sed -n "s/^run 1: /baseline /p"
    done' startup "$build" "$VUMO_BENCH_BASELINE" $((2 * runs)) 2>/dev/null | tee "$out/startup_pairs.txt"
fi
stage ""
echo "$((SECONDS - bench_start)) all" >>"$out/stages.txt"

python3 "$root/tools/performance_table.py" "$out" "$root/docs/PERFORMANCE.md" "$soak" "$runs" "${renderers[@]}"
echo "wrote docs/PERFORMANCE.md ($((SECONDS - bench_start)) s)"

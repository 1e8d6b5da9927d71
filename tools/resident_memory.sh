#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Resident memory of the real program in the middle of a scripted game (tests/play_once.sh), in a
# copy of the build's runtime directory so that the build's preferences stay untouched. Prints one
# line per run and the median in MB. Needs a display with an accessibility bus:
#   tests/run_with_accessibility.sh tools/resident_memory.sh [build directory] [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-5}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

values=$(mktemp)
trap 'rm -f "$values"' EXIT
for run in $(seq "$runs"); do
  dir=$(mktemp -d)
  cp "$build/vumo" "$dir/vumo"
  for name in data help url.ini; do ln -s "$build/$name" "$dir/$name"; done
  PLAY_ONCE_DURING="awk '/^VmRSS:/ { print \$2 }' /proc/\$VUMO_PID/status >>'$values'" \
    "$root/tests/play_once.sh" "$dir" 7 || echo "run $run: the game did not end cleanly" >&2
  rm -rf "$dir"
  echo "run $run: $(tail -n 1 "$values" | awk '{ printf "%.1f", $1 / 1024 }') MB"
done
[ -s "$values" ] || exit 1
sort -n "$values" | awk '{ v[NR] = $1 } END { printf "resident memory while playing: median %.1f MB of %d runs\n", v[int((NR + 1) / 2)] / 1024, NR }'

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What a whole program costs as a player runs it, measured from outside the process the same way for
# the game and for its peer: the process's CPU time (utime + stime of /proc/PID/stat) over a fixed
# window divided by the frames it presented in that window, counted by the preloaded frame counter
# (tools/frame_counter.cpp: every buffer swap or screen update, SDL 2 or SDL 1.2), and its resident
# size at the window's end. Each program runs with a home of its own, so no player's files are read or
# written. One line per run:
#   run N: C ms CPU per frame, P % of a core, F frames a second, R MB resident
# Needs a display with an accessibility bus and the build's frame counter:
#   tests/run_with_accessibility.sh bench/real_program.sh SCENE BUILD_DIRECTORY [runs] [seconds]
# SCENE is one of
#   peer-play     frozen-bubble's 1-player game, entered through its menu with the keyboard (its first
#                 item, then the first of the 1-player menu), aimed and fired every 3 s;
#   start-screen  the game as it starts: the start-up dialog answered, then the start screen with the
#                 pointer still over it;
#   play          the game's 1-player game, as the peer's is played: Play pressed, then a throw every
#                 3 s (the ball grabbed at its anchor, pulled 14 pixels down and let go).
# The environment passes on to the program (VUMO_RENDERER among it).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
scene=$1
build=$(cd "$2" && pwd)
runs=${3:-5}
seconds=${4:-10}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
counter=$build/tools/libvumo_frame_counter.so
[ -f "$counter" ] || {
  echo "no frame counter in $build: build its vumo_frame_counter target" >&2
  exit 2
}
ticks_per_second=$(getconf CLK_TCK)

cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
frames() { od -An -tu8 "$1" | tr -d ' '; }

# The first window of the process at least 640 x 480 (the frame, or the frame enlarged), within 15 s.
game_window() {
  for _ in $(seq 150); do
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
      if xdotool getwindowgeometry "$id" 2>/dev/null |
        awk -F '[ x]+' '/Geometry:/ { found = $3 >= 640 && $4 >= 480 } END { exit !found }'; then
        echo "$id"
        return 0
      fi
    done
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

for run in $(seq "$runs"); do
  dir=$(mktemp -d)
  count=$dir/frames
  export HOME=$dir XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data
  case $scene in
    peer-play)
      (cd "$dir" && VUMO_FRAME_COUNT=$count LD_PRELOAD=$counter exec /usr/games/frozen-bubble --no-sound \
        --no-fullscreen >"$dir/output" 2>&1) &
      program=$!
      window=$(game_window "$program") || window=
      if [ -n "$window" ]; then
        # The menu takes keys once its opening has run.
        sleep 3
        xdotool key --window "$window" Return sleep 1.5 key --window "$window" Return >/dev/null 2>&1
        sleep 3
        # Aim and fire every 3 s through the window, as a player does, for as long as the window lasts.
        (while kill -0 "$program" 2>/dev/null; do
          xdotool keydown --window "$window" Left sleep 0.4 keyup --window "$window" Left \
            keydown --window "$window" Up sleep 0.1 keyup --window "$window" Up sleep 1 \
            keydown --window "$window" Right sleep 0.4 keyup --window "$window" Right sleep 1.1 \
            >/dev/null 2>&1 || break
        done) &
      fi
      ;;
    start-screen | play)
      cp "$build/vumo" "$dir/vumo"
      for name in data help url.ini; do ln -s "$build/$name" "$dir/$name"; done
      (cd "$dir" && VUMO_FRAME_COUNT=$count LD_PRELOAD=$counter exec ./vumo >"$dir/output" 2>&1) &
      program=$!
      "$root/tests/dialog_driver.py" "Welcome to Vumo!" press:Ok >/dev/null 2>&1 || true
      window=$(game_window "$program") || window=
      if [ -n "$window" ] && [ "$scene" = start-screen ]; then
        xdotool mousemove --window "$window" 300 380
        sleep 3
      elif [ -n "$window" ]; then
        # Each step held for a few frames: the game reads the button once a frame.
        xdotool mousemove --window "$window" 420 440 sleep 0.2 mousedown 1 sleep 0.3 mouseup 1 sleep 0.2 \
          mousemove --window "$window" 300 470 >/dev/null 2>&1
        # The first row falls and the ball comes back.
        sleep 2
        (while kill -0 "$program" 2>/dev/null; do
          xdotool mousemove --window "$window" 171 323 sleep 0.2 mousedown 1 sleep 0.2 \
            mousemove_relative -- 0 7 sleep 0.1 mousemove_relative -- 0 7 sleep 0.2 mouseup 1 sleep 0.2 \
            mousemove --window "$window" 300 470 sleep 2.1 >/dev/null 2>&1 || break
        done) &
      fi
      ;;
    *)
      echo "unknown scene $scene" >&2
      exit 2
      ;;
  esac
  if [ -z "$window" ] || [ ! -s "$count" ]; then
    echo "run $run: no game window" >&2
  else
    frames_before=$(frames "$count")
    ticks_before=$(cpu_ticks "$program")
    sleep "$seconds"
    frames_after=$(frames "$count")
    ticks_after=$(cpu_ticks "$program")
    resident=$(awk '/^VmRSS:/ { print $2 }' "/proc/$program/status")
    awk -v run="$run" -v frames=$((frames_after - frames_before)) -v ticks=$((ticks_after - ticks_before)) \
      -v hz="$ticks_per_second" -v seconds="$seconds" -v kb="$resident" 'BEGIN {
        cpu_ms = 1000 * ticks / hz
        printf "run %d: %.3f ms CPU per frame, %.2f %% of a core, %.1f frames a second, %.1f MB resident\n",
          run, frames ? cpu_ms / frames : 0, 100 * cpu_ms / (1000 * seconds), frames / seconds, kb / 1024 }'
  fi
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$dir"
done

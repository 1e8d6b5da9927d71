#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One scripted game of the real program on the current display: answers the start-up dialog with Ok,
# presses Play, throws the ball once, lets the game run, presses Quit and waits for the program to
# end; any message box the program shows meanwhile is answered with OK, as a player would. The program is DIRECTORY/vumo (a copy of the build's runtime directory), or PROGRAM (an installed
# one); it runs in DIRECTORY, its standard error in DIRECTORY/stderr. Exits with the program's status;
# 124 when it did not end in time, 125 when it ended well but no game window appeared. With
# PLAY_ONCE_DURING set, that command runs in the middle of the game with VUMO_PID in its environment.
#   tests/play_once.sh DIRECTORY [seconds of play, default 7: some 500 frames] [PROGRAM]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
seconds=${2:-7}
executable=${3:-./vumo}
export CANCEL_LABEL=Quit

(cd "$dir" && exec "$executable" 2>"$dir/stderr") &
program=$!
answer_boxes() {
  while kill -0 "$program" 2>/dev/null; do
    "$here/dialog_driver.py" --box press:OK >/dev/null 2>&1
  done
}
answer_boxes &
answerer=$!
trap 'kill "$answerer" 2>/dev/null; pkill -P "$answerer" 2>/dev/null' EXIT
"$here/dialog_driver.py" "Welcome to Vumo!" press:Ok >/dev/null 2>&1

window=
for _ in $(seq 150); do
  for id in $(xdotool search --onlyvisible --pid "$program" 2>/dev/null); do
    if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 640x480'; then window=$id; fi
  done
  [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done

# The window's (x, y), then a moment for the game to read the pointer in a frame or two.
point() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.1; }
# Held for a few frames: the game sees the button only in the frames that read it down.
click() { point "$1" "$2" && xdotool mousedown 1 sleep 0.3 mouseup 1 sleep 0.1; }

if [ -n "$window" ]; then
  click 420 440 # Play
  point 300 470
  sleep 1.5 # the first row falls and the ball comes back
  # Grab the ball at its anchor, pull it 14 pixels down and let go.
  point 171 323
  xdotool sleep 0.2 mousedown 1 sleep 0.2 mousemove_relative -- 0 7 sleep 0.1 mousemove_relative -- 0 7 \
    sleep 0.2 mouseup 1 sleep 0.2
  point 300 470
  sleep "$(awk -v s="$seconds" 'BEGIN { print (s > 2.5 ? s - 2.5 : 0) / 2 }')"
  if [ -n "${PLAY_ONCE_DURING:-}" ]; then VUMO_PID=$program sh -c "$PLAY_ONCE_DURING"; fi
  sleep "$(awk -v s="$seconds" 'BEGIN { print (s > 2.5 ? s - 2.5 : 0) / 2 }')"
  # Quit, again while the program runs: a starved game can draw fewer frames than a press lasts.
  for _ in $(seq 10); do
    click 580 440
    for _ in $(seq 30); do
      kill -0 "$program" 2>/dev/null || break 2
      sleep 0.1
    done
  done
fi

for _ in $(seq 300); do
  if ! kill -0 "$program" 2>/dev/null; then
    wait "$program"
    status=$?
    [ -n "$window" ] || [ "$status" != 0 ] || exit 125
    exit "$status"
  fi
  sleep 0.1
done
# The program and the processes it started (SDL's own message box, where GTK's cannot be shown, runs
# in a child process), which would otherwise outlive the program and hold the caller's output open.
for stat in /proc/[0-9]*/stat; do
  line=$(cat "$stat" 2>/dev/null) || continue
  read -r _ parent _ <<<"${line##*) }"
  [ "$parent" = "$program" ] && kill -9 "${stat//[^0-9]/}" 2>/dev/null
done
kill -9 "$program" 2>/dev/null
wait "$program" 2>/dev/null
exit 124

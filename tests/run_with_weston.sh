#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command under a Weston compositor of its own, nested in the current X display (run it inside
# tests/run_with_display.sh): Weston's output is one X window covering that display's screen, so the
# screen can be read back and keys typed with X's tools, which Weston hands to the Wayland window that
# has the focus. Weston's headless back end has no seat, and SDL 2.26 cannot start without one. The
# command finds WAYLAND_DISPLAY set, XWAYLAND_DISPLAY naming Weston's Xwayland server and
# WESTON_OUTPUT_WINDOW the X window that shows the output.
set -euo pipefail
# shellcheck source=tests/stop_process.sh
source "$(dirname "$0")/stop_process.sh"

size=$(xdotool getdisplaygeometry)
runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
weston --backend=x11-backend.so --use-pixman --width="${size% *}" --height="${size#* }" \
  --socket=weston --xwayland --no-config --idle-time=0 --log="$runtime/weston.log" >/dev/null 2>&1 &
compositor=$!
cleanup() {
  stop_process "$compositor"
  rm -rf "$runtime"
}
trap cleanup EXIT

for _ in $(seq 100); do
  if [ -S "$runtime/weston" ] && grep -q 'xserver listening' "$runtime/weston.log" 2>/dev/null &&
    WESTON_OUTPUT_WINDOW=$(xdotool search --class weston 2>/dev/null | head -1) && [ -n "$WESTON_OUTPUT_WINDOW" ]; then
    break
  fi
  sleep 0.1
done
if [ -z "${WESTON_OUTPUT_WINDOW:-}" ]; then
  echo "Weston did not start:" >&2
  cat "$runtime/weston.log" >&2
  exit 1
fi
export WAYLAND_DISPLAY=weston WESTON_OUTPUT_WINDOW
XWAYLAND_DISPLAY=$(grep -o 'xserver listening on display :[0-9]*' "$runtime/weston.log" | grep -o ':[0-9]*')
export XWAYLAND_DISPLAY
"$@"

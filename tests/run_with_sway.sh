#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command under a sway compositor of its own, nested in the current X display (run it inside
# tests/run_with_display.sh): its output is one X window covering that display's screen, so the screen
# can be read back and keys typed with X's tools reach the Wayland window that has the focus. Sway
# offers xdg-foreign, which Weston 10 lacks, and its IPC tells which windows it shows and where. Sway
# will not run as root, so there it runs as nobody, in a runtime directory of that user's. The command
# finds WAYLAND_DISPLAY set and SWAYSOCK naming sway's IPC socket.
set -euo pipefail
# shellcheck source=tests/stop_process.sh
source "$(dirname "$0")/stop_process.sh"

runtime=$(mktemp -d)
chmod 700 "$runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$runtime"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
export XDG_RUNTIME_DIR=$runtime
size=$(xdotool getdisplaygeometry)
printf 'xwayland disable\noutput * mode %sx%s\n' "${size% *}" "${size#* }" >"$runtime/config"
WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  "${as_user[@]}" sway --config "$runtime/config" >"$runtime/sway.log" 2>&1 &
compositor=$!
cleanup() {
  stop_process "$compositor"
  rm -rf "$runtime"
}
trap cleanup EXIT

SWAYSOCK=
for _ in $(seq 100); do
  SWAYSOCK=$(find "$runtime" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
  if [ -n "$SWAYSOCK" ] && [ -S "$runtime/wayland-1" ] && SWAYSOCK=$SWAYSOCK swaymsg -t get_outputs >/dev/null 2>&1; then
    break
  fi
  SWAYSOCK=
  sleep 0.1
done
if [ -z "$SWAYSOCK" ]; then
  echo "sway did not start:" >&2
  cat "$runtime/sway.log" >&2
  exit 1
fi
export WAYLAND_DISPLAY=wayland-1 SWAYSOCK
"$@"

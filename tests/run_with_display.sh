#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on its own Xvfb server, so tests never share or need the user's display.
# Xvfb picks a free display number itself (-displayfd), which is safe when tests run in parallel.
# The screen is 1024 x 768 at 24 bits unless VUMO_SCREEN gives another, as WIDTHxHEIGHTxDEPTH.
# The server never resets when its last client leaves: a test connects anew between two programs, and
# would otherwise now and then meet the server in the middle of its reset, refusing connections.
set -euo pipefail
# shellcheck source=tests/stop_process.sh
source "$(dirname "$0")/stop_process.sh"

work=$(mktemp -d)
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${VUMO_SCREEN:-1024x768x24}" -nolisten tcp -noreset +extension GLX 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
cleanup() {
  stop_process "$server"
  rm -rf "$work"
}
trap cleanup EXIT

if ! read -r -t 20 number <"$work/display"; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$number"
"$@"

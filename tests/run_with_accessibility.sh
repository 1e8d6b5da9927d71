#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on its own Xvfb server inside its own D-Bus session, where the accessibility bus
# starts on demand: GTK windows of the command then show in the accessibility tree (AT-SPI). The
# accessibility bus puts its socket in the runtime directory, so each run gets one of its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runtime=$(mktemp -d)
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$here/run_with_display.sh" "$@"

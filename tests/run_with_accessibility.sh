#!/usr/bin/env bash
# Runs a command on its own Xvfb server inside its own D-Bus session, where the accessibility bus
# starts on demand: GTK windows of the command then show in the accessibility tree (AT-SPI).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
exec dbus-run-session -- "$here/run_with_display.sh" "$@"

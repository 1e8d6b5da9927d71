#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the machine with what playing needs, builds Vumo! (without its tests) and starts it from the
# build tree, where its data files are made.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"

build=${VUMO_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DBUILD_TESTING=OFF
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/vumo" ]; then
  exec "$build/vumo"
fi
echo "The build did not make $build/vumo." >&2
exit 1

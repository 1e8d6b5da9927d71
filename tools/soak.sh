#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The soak run, by hand and outside CI (several minutes): the address- and undefined-behaviour-
# sanitizer build of the program, played by tools/soak_player.py for 20,000 frames on its own Xvfb
# under its own D-Bus session. Passes when the program ends with status 0 and no sanitizer or leak
# report, every new game runs with the same threads, no audio worker is left when it ends, and its
# resident size at the last frame is within 5% of the size a tenth of the way in. Prints the figures.
#   tools/soak.sh [frames, default 20000]
# VUMO_SOAK_BUILD picks the build directory (default build-asan, configured when missing). A failed
# run keeps its directory (the program's standard error is there) and says where.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-20000}
build=${VUMO_SOAK_BUILD:-$root/build-asan}
mkdir -p "$build"
build=$(cd "$build" && pwd)

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DVUMO_SANITIZE=address,undefined
fi
if ! grep -q '^VUMO_SANITIZE:STRING=address,undefined$' "$build/CMakeCache.txt"; then
  echo "$build is not built with -DVUMO_SANITIZE=address,undefined" >&2
  exit 2
fi
cmake --build "$build" --target vumo vumo_data vumo_frame_counter

dir=$(mktemp -d)
cp "$build/vumo" "$dir/vumo"
for name in data help url.ini; do ln -s "$build/$name" "$dir/$name"; done

# Freed memory waits in a quarantine of 16 MB instead of 256: the drivers free some 20 KB a frame,
# so the default one would still be filling at frame 20,000 and hide the program's own figure. The
# build's own sanitizer options (tests/sanitizer/defaults.cpp) hold for the rest.
export ASAN_OPTIONS=quarantine_size_mb=16
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
# A sanitizer runtime the program loads from a library must come first among the preloaded ones.
preload="$(ldd "$build/vumo" | awk '/libasan/ { print $3 }') $build/tools/libvumo_frame_counter.so"

status=0
"$root/tests/run_with_accessibility.sh" "$root/tools/soak_player.py" --dir "$dir" --frames "$frames" \
  --preload "$preload" --dialog-driver "$root/tests/dialog_driver.py" || status=$?
if [ "$status" -eq 0 ]; then
  rm -rf "$dir"
else
  echo "the run's directory, with the program's standard error: $dir" >&2
fi
exit "$status"

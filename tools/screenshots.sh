#!/usr/bin/env bash
# Remakes the pictures in docs/screenshots/ from the real program: the end-to-end test plays it on its
# own Xvfb and saves the start-up dialog, the game over and a game in progress as it goes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VUMO_BUILD_DIR:-$root/build}
cmake --build "$build" --target test_end_to_end
mkdir -p "$root/docs/screenshots"
cd "$build"
VUMO_SCREENSHOTS="$root/docs/screenshots" SDL_AUDIODRIVER=dummy \
  "$root/tests/run_with_accessibility.sh" tests/test_end_to_end --gtest_filter='*APlayer*'

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Remakes the pictures in docs/screenshots/ from the real program: the end-to-end test plays it on its
# own Xvfb and saves the start-up dialog, the game over and a game in progress as it goes; the keys'
# and the best games' suites add the landing marker, the pause and the table of best games.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VUMO_BUILD_DIR:-$root/build}
cmake --build "$build" --target test_end_to_end test_end_to_end_keys test_scores_dialog
mkdir -p "$root/docs/screenshots"
cd "$build"
VUMO_SCREENSHOTS="$root/docs/screenshots" SDL_AUDIODRIVER=dummy \
  "$root/tests/run_with_accessibility.sh" tests/test_end_to_end --gtest_filter='*APlayer*'
# The landing marker and the pause, played from the keyboard; the table of best games at a new best.
VUMO_SCREENSHOTS="$root/docs/screenshots" SDL_AUDIODRIVER=dummy \
  "$root/tests/run_with_accessibility.sh" tests/test_end_to_end_keys --gtest_filter='*Pause*:*Arrows*'
VUMO_SCREENSHOTS="$root/docs/screenshots" \
  "$root/tests/run_with_accessibility.sh" tests/test_scores_dialog --gtest_filter='*NewBestGame*'

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the machine, builds Vumo! and runs every test; ends with CTest's summary.
#   tools/test.sh [preset] [ctest arguments...]
# The preset is one of CMakePresets.json: default (build/, every test), fast (build/, all but the suites
# labelled slow), asan (build-asan/, every test under AddressSanitizer and UndefinedBehaviorSanitizer,
# with Mesa's rasteriser on the calling thread, since the sanitizers make every extra thread dear on a
# small machine) or tsan (build-tsan/, the suites labelled threads under ThreadSanitizer).
# With CI=true warnings are errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" --test

preset=${1:-default}
shift $(($# > 0 ? 1 : 0))
configure=$preset
if [ "$preset" = fast ]; then configure=default; fi
options=()
if [ "${CI:-}" = true ]; then options+=(-DVUMO_WERROR=ON); fi

cd "$root"
cmake --preset "$configure" "${options[@]}"
cmake --build --preset "$configure" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)" "$@"

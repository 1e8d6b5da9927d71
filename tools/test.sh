#!/usr/bin/env bash
# Sets up the machine, builds Vumo! and runs every test; ends with CTest's summary.
# VUMO_BUILD_DIR, VUMO_CMAKE_OPTIONS and VUMO_CTEST_OPTIONS pick another build (CI uses them for the
# sanitizer builds). With CI=true warnings are errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" --test

build=${VUMO_BUILD_DIR:-$root/build}
options=(-G Ninja -DBUILD_TESTING=ON)
if [ "${CI:-}" = true ]; then options+=(-DVUMO_WERROR=ON); fi
read -r -a extra <<<"${VUMO_CMAKE_OPTIONS:-}"
read -r -a ctest_extra <<<"${VUMO_CTEST_OPTIONS:-}"

cmake -S "$root" -B "$build" "${options[@]}" "${extra[@]}"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${ctest_extra[@]}"

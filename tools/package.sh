#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages of Vumo! with CPack, vumo (the program) and vumo-data (its data, for every
# architecture), and prints their paths, one a line, vumo first. Without VUMO_BUILD_DIR it makes a
# release build of its own in build-package/; with it, it packages that build (configured and built
# already, as a test does). The packages go to VUMO_PACKAGE_DIR, by default <build>/package.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" --package

build=${VUMO_BUILD_DIR:-$root/build-package}
if [ ! -f "$build/CMakeCache.txt" ]; then
  # Compiled with the hardening Debian compiles its own packages with.
  eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
  CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS" \
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
fi
cmake --build "$build" -j "$(nproc)"
out=${VUMO_PACKAGE_DIR:-$build/package}
mkdir -p "$out"
# Only this run's packages are found below.
rm -f "$out"/vumo_*.deb "$out"/vumo-data_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" || { cat "$out/cpack.log" >&2; exit 1; }
for package in "$out"/vumo_*.deb "$out"/vumo-data_*_all.deb; do
  [ -f "$package" ] || { echo "CPack made no $package" >&2; exit 1; }
  echo "$package"
done

#!/usr/bin/env bash
# Builds the Debian package of Vumo! with CPack and prints its path. Without VUMO_BUILD_DIR it makes a
# release build of its own in build-package/; with it, it packages that build (configured and built
# already, as a test does). The package goes to VUMO_PACKAGE_DIR, by default <build>/package.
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
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" || { cat "$out/cpack.log" >&2; exit 1; }
deb=$(ls "$out"/vumo_*.deb)
echo "$deb"

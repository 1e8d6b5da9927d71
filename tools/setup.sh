#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages Vumo! needs, only those missing; the package index is refreshed once,
# and only when needed.
#   tools/setup.sh             what building and playing the game need (tools/play.sh)
#   tools/setup.sh --package   that, and what making its Debian package needs (tools/package.sh)
#   tools/setup.sh --test      all of that, and the test, fuzz and benchmark toolchain (tools/test.sh, CI)
#   tools/setup.sh --bench     all of that, and the peer game the benchmarks measure ours against
#                              (tools/bench.sh)
# Every script that needs the machine set up calls this first. A caller that has run --test already
# (CI, once for all its stages) exports VUMO_SETUP_DONE=1, and the calls below it then do nothing.
set -euo pipefail
if [ "${VUMO_SETUP_DONE:-}" = 1 ]; then exit 0; fi

play=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-image-dev libwayland-dev wayland-protocols libasound2-dev
  libvorbis-dev libogg-dev libdumb1-dev
  libgtk-3-dev libcairo2-dev libfreetype-dev libjpeg-dev fonts-dejavu-core libpixman-1-dev
  libgl-dev libgl1-mesa-dri
  # msgfmt compiles the catalogues and merges them into the menu and AppStream entries (the AppStream
  # file's rules come with appstream); xgettext and msgcmp check them.
  gettext appstream
)
package=(dpkg-dev file lintian)
test=(
  libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev libxdamage-dev
  xvfb xauth xdotool x11-utils imagemagick
  clang clang-format libclang-rt-dev
  at-spi2-core python3 python3-pyatspi dbus dbus-x11
  desktop-file-utils man-db librsvg2-bin git
  weston xwayland libdecor-0-plugin-1-cairo sway
  # What a player's desktop has, so that the tests meet the program as it runs there: a window
  # manager, X's and Ghostscript's fonts, a sound server.
  openbox xfonts-base fonts-urw-base35 pulseaudio
)
# The peer of tools/bench.sh, which it only runs and measures.
bench=(frozen-bubble)

case "${1:-}" in
  "") packages=("${play[@]}") ;;
  --package) packages=("${play[@]}" "${package[@]}") ;;
  --test) packages=("${play[@]}" "${package[@]}" "${test[@]}") ;;
  --bench) packages=("${play[@]}" "${package[@]}" "${test[@]}" "${bench[@]}") ;;
  *)
    echo "usage: tools/setup.sh [--package | --test | --bench]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

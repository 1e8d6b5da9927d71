#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the layering that the include roots enforce at build time, with a plain message and before
# anything is built: what each directory may include of the source tree, that no include climbs out with
# "../", that only platform/ names SDL, GTK or GLib (whose headers the system's include path would let
# anyone reach), and that above platform/ only the OpenGL renderer's files (srcs/KGLRenderer*) include
# OpenGL's headers. pixman, a compositing library that touches no host, may be used in srcs/ as OpenGL is.
set -euo pipefail
cd "$(dirname "$0")/.."

# directory: the directories its files may include from.
allowed=(
  "layout:layout"
  "platform:platform"
  "srcs:srcs platform"
  "sound:sound srcs platform"
  "game:game srcs sound layout"
  "tools/data_maker:layout"
)

status=0
for rule in "${allowed[@]}"; do
  directory=${rule%%:*}
  [ -d "$directory" ] || continue
  read -r -a may <<<"${rule#*:}"
  while IFS=: read -r file line text; do
    included=$(sed -E 's/.*#include "([^"]+)".*/\1/' <<<"$text")
    case $included in */*) ;; *) continue ;; esac
    top=${included%%/*}
    [ -d "$top" ] || continue
    ok=false
    for name in "${may[@]}"; do [ "$top" = "$name" ] && ok=true; done
    if ! $ok; then
      echo "$file:$line: $directory/ may not include $included (it may include: ${may[*]:-nothing of the tree})"
      status=1
    fi
  done < <(grep -rn --include='*.cpp' --include='*.h' '^#include "' "$directory" || true)
done

if names=$(grep -rlE 'SDL|gtk|glib|g_key_file|g_utf8' --include='*.cpp' --include='*.h' game srcs sound layout 2>/dev/null); then
  echo "Only platform/ may use SDL, GTK or GLib; these files name them:"
  echo "$names"
  status=1
fi

if climbing=$(grep -rnE '^#include ["<][^">]*\.\./' --include='*.cpp' --include='*.h' \
                 layout platform srcs sound game tools tests bench fuzz 2>/dev/null); then
  echo "Includes name their files from the tree's top, never with ../:"
  echo "$climbing"
  status=1
fi

if gl=$(grep -rnE '^#include <GL/' --include='*.cpp' --include='*.h' game srcs sound layout 2>/dev/null |
        grep -vE '^srcs/KGLRenderer[^/:]*:'); then
  echo "Only the OpenGL renderer's files (srcs/KGLRenderer*) and platform/ may include OpenGL's headers:"
  echo "$gl"
  status=1
fi

if [ $status = 0 ]; then echo "Layering: every include goes down."; fi
exit $status

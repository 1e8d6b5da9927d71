#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every source file says its licence, "SPDX-License-Identifier: MIT", in one of its first
# two lines (a shebang not counted), and names those that do not.
#   tools/check_licence.sh         the check
#   tools/check_licence.sh --add   writes the line, in the file's own comment syntax, into every file
#                                  lacking it: first, or after the shebang (and a Python coding line)
# The source files are those git tracks named *.cpp, *.h, *.sh, *.py, *.cmake or CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  "") add=false ;;
  --add) add=true ;;
  *)
    echo "usage: tools/check_licence.sh [--add]" >&2
    exit 2
    ;;
esac

tag='SPDX-License-Identifier: MIT'

has_shebang() { [[ $(sed -n '1p' "$1") == '#!'* ]]; }

# Whether the tag ends one of the first two lines after the shebang, if any.
tagged() {
  local file=$1 from=1 lines
  if has_shebang "$file"; then from=2; fi
  lines=$(sed -n "${from},$((from + 1))p;$((from + 1))q" "$file")
  grep -qE "$tag( \*/)? *\$" <<<"$lines"
}

# Writes the tag first, or after the shebang and a Python coding line that follows it (which must stay
# within the first two lines).
add_tag() {
  local file=$1 comment='#' after=0
  case $file in *.cpp | *.h) comment='//' ;; esac
  if has_shebang "$file"; then
    after=1
    if [[ $file == *.py && $(sed -n '2p' "$file") =~ ^[[:space:]]*#.*coding[:=] ]]; then after=2; fi
  fi
  if [ ! -s "$file" ]; then
    printf '%s %s\n' "$comment" "$tag" >"$file"
  elif [ $after = 0 ]; then
    sed -i "1i $comment $tag" "$file"
  else
    sed -i "${after}a $comment $tag" "$file"
  fi
}

lacking=()
while IFS= read -r -d '' file; do
  # A link is checked where its target is tracked; a file deleted but not yet committed has nothing.
  if [ -L "$file" ] || [ ! -f "$file" ] || tagged "$file"; then continue; fi
  if $add; then
    add_tag "$file"
    echo "added: $file"
  else
    lacking+=("$file")
  fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.sh' '*.py' '*.cmake' CMakeLists.txt '*/CMakeLists.txt')

if [ ${#lacking[@]} -gt 0 ]; then
  echo "These files lack \"$tag\" in their first two lines (tools/check_licence.sh --add writes it):"
  printf '%s\n' "${lacking[@]}"
  exit 1
fi
if ! $add; then echo "Licence: every source file names it."; fi

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The catalogues of the game's words.
#   tools/translations.sh update   makes po/vumo.pot again from the sources and merges it into each
#                                  language's po/<language>.po (new words come in untranslated)
#   tools/translations.sh check    fails when po/vumo.pot differs from what the sources make, or a
#                                  language of po/LINGUAS leaves a word untranslated, fuzzy or out
# The words are the texts marked _() or N_() in game/, the settings window and tools/data_maker/ (the
# dialogs, the boxes, the pictures' words and the help page), the menu entry's and the AppStream entry's.
set -euo pipefail
cd "$(dirname "$0")/.."

# Files alone name where a word comes from: line numbers would put the template out of date at every edit.
header=(--package-name='Vumo!' --package-version=1.0 --msgid-bugs-address=developers@vumo.example
  --copyright-holder='The Vumo! developers' --add-location=file)

template() {
  local out=$1
  # Sorted by file, so that the template does not change with the order the shell lists them in.
  mapfile -t sources < <(LC_ALL=C ls game/*.cpp platform/gtk_settings.cpp tools/data_maker/*.cpp | LC_ALL=C sort)
  # The help page's builders (tools/data_maker/help_page.cpp) translate the texts they are given.
  xgettext --from-code=UTF-8 --language=C++ --keyword=_ --keyword=N_ --add-comments=TRANSLATORS: \
    --keyword=para --keyword=heading --keyword=row:1 --keyword=cell --keyword=pictured:2 \
    "${header[@]}" -o "$out" "${sources[@]}"
  xgettext "${header[@]}" --join-existing --language=Desktop -o "$out" dist/vumo.desktop.in
  xgettext "${header[@]}" --join-existing --its=/usr/share/gettext/its/metainfo.its -o "$out" \
    dist/vumo.metainfo.xml.in
}

# The template's words and comments, without the date it was made on.
dateless() { grep -v '^"POT-Creation-Date:' "$1"; }

case ${1:-} in
update)
  # The template is replaced only when its words change, not for the date it was made on.
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  template "$scratch/vumo.pot"
  if ! diff -q <(dateless po/vumo.pot) <(dateless "$scratch/vumo.pot") >/dev/null; then
    cp "$scratch/vumo.pot" po/vumo.pot
  fi
  while read -r language; do
    msgmerge --quiet --update --backup=none --no-fuzzy-matching "po/$language.po" po/vumo.pot
  done < <(grep -v '^#' po/LINGUAS)
  ;;
check)
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  status=0
  template "$scratch/vumo.pot"
  if ! diff -u <(dateless po/vumo.pot) <(dateless "$scratch/vumo.pot"); then
    echo "po/vumo.pot is out of date with the sources: run tools/translations.sh update"
    status=1
  fi
  while read -r language; do
    if ! msgfmt --check --output-file=/dev/null "po/$language.po"; then status=1; fi
    # Untranslated and fuzzy words count as missing.
    if ! msgcmp "po/$language.po" "$scratch/vumo.pot"; then
      echo "po/$language.po leaves words of the sources out"
      status=1
    fi
  done < <(grep -v '^#' po/LINGUAS)
  exit $status
  ;;
*)
  echo "usage: tools/translations.sh update|check" >&2
  exit 2
  ;;
esac

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the copyright and licence lines at the head of every tracked file that
# has none, in the comment syntax of its type:
#   scripts/spdx.sh [-n]     -n: only list the files it would change
# Safe to run again: a file that names its licence in its first lines is left
# as it is. Files without a place for a comment are listed in .reuse/dep5 and
# skipped; a file of a type it does not know is named, and the run fails, so
# that a new kind of file gets its rule here (or its line in .reuse/dep5).
set -euo pipefail
cd "$(dirname "$0")/.."
dry=0
[ "${1:-}" = -n ] && dry=1
# Split so that reuse does not take these for this file's own lines.
tag=SPDX
copyright="$tag-FileCopyrightText: 2024 Mirelux Interactive"
licence="$tag-License-Identifier: GPL-3.0-or-later"
# The licence texts, the generated or third-party files: never touched.
skip_re='^(COPYING|LICENSES/.*|\.reuse/dep5)$'
# What .reuse/dep5 covers (its Files: patterns, as shell globs).
mapfile -t covered < <(awk '/^Files:/{sub(/^Files:/,""); f=1} f&&/^[A-Z][a-z-]*:/&&!/^Files:/{f=0} f{print}' \
  .reuse/dep5 | tr ' ' '\n' | grep -v '^$')

# The comment syntax of a file: how a line starts and ends; nothing when unknown.
style() {
  case "$1" in
    *.cpp | *.h) echo "// |" ;;
    *.md) echo "<!-- | -->" ;;
    *.xml | *.xml.in | *.svg) echo "<!-- | -->" ;;
    *.6 | *.6.in) echo '.\" |' ;;
    *.sh | *.cmake | */CMakeLists.txt | CMakeLists.txt | .ci/run | *.shape | *.stg | *.score | \
      *.dict | *.supp | *.desktop | *.in | .clang-format | .clang-tidy | */.clang-tidy | \
      .editorconfig | .gitignore | assets/gfx/palette.txt | assets/sfx/sounds.txt | \
      assets/text/config.cfg) echo "# |" ;;
  esac
}

# Lines kept above the header: a script's #! line, an XML declaration.
keeps_first_line() {
  local first
  first=$(head -n 1 "$1")
  case "$first" in '#!'* | '<?xml'*) return 0 ;; esac
  return 1
}

unknown=0
changed=0
while IFS= read -r f; do
  [[ "$f" =~ $skip_re ]] && continue
  [ -f "$f" ] && [ ! -L "$f" ] || continue
  in_dep5=0
  for pattern in "${covered[@]}"; do
    # shellcheck disable=SC2053  # the pattern is a glob on purpose
    [[ "$f" == $pattern ]] && in_dep5=1 && break
  done
  [ "$in_dep5" -eq 1 ] && continue
  head -n 5 "$f" | grep -q "$tag-License-Identifier:" && continue
  s=$(style "$f")
  if [ -z "$s" ]; then
    echo "spdx.sh: no comment rule for $f (add one here, or the file to .reuse/dep5)" >&2
    unknown=1
    continue
  fi
  start=${s%%|*}
  end=${s#*|}
  changed=$((changed + 1))
  if [ "$dry" -eq 1 ]; then
    echo "$f"
    continue
  fi
  tmp=$(mktemp)
  {
    if keeps_first_line "$f"; then head -n 1 "$f"; fi
    printf '%s%s%s\n%s%s%s\n' "$start" "$copyright" "$end" "$start" "$licence" "$end"
    if keeps_first_line "$f"; then tail -n +2 "$f"; else cat "$f"; fi
  } >"$tmp"
  # The file keeps its own mode (scripts stay executable).
  cat "$tmp" >"$f"
  rm -f "$tmp"
done < <(git ls-files)
echo "spdx.sh: $changed file(s) $([ "$dry" -eq 1 ] && echo "would get" || echo "got") the licence lines"
exit $unknown

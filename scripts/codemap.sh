#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the code is hard to read and how the folders depend on each other:
#   1. per folder, the longest function and the most complex one (pmccabe's
#      modified McCabe count: a switch counts once, however many cases);
#   2. the include graph between folders: how many includes go from each
#      folder to each other one;
#   3. the include edges that close a cycle between folders, grouped by the
#      strongly connected sets of folders they form.
# It fails (status 1) on a cycle that remains once the includes of, and
# from, the two hubs that run and serve everything are left out: core/cSystem
# (which runs every manager) and core/cUtil (frame time, config, collision),
# whose config half is core/cSettings (the registry cUtil's lookups ask first
# and which reads its values through cUtil). It fails too when platform/,
# media/ or diag/ take part in any cycle, hubs or not: they are the floor.
# usage: scripts/codemap.sh [folder...]   (default: every C++ folder)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v pmccabe >/dev/null || { echo "pmccabe is missing: run scripts/deps.sh" >&2; exit 2; }
folders=("$@")
[ ${#folders[@]} -gt 0 ] ||
  folders=(platform core media players enemies effects frontend diag tools tests bench fuzz)

files_in() { find "$@" \( -name '*.cpp' -o -name '*.h' \) -type f | sort; }

# pmccabe stops parsing a file at C++11 specifiers and GNU attributes, and then
# silently drops the rest of it: measure a copy without them (lines stay put).
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
files_in "${folders[@]}" | while IFS= read -r f; do
  mkdir -p "$copy/$(dirname "$f")"
  sed -E 's/\b(noexcept|override|final)\b//g
          s/__attribute__\(\(([^()]|\([^()]*\))*\)\)//g' "$f" >"$copy/$f"
done

echo "Largest functions per folder (complexity: modified McCabe, a switch counts once)"
printf '%-9s %5s %4s  %-52s %4s %5s  %s\n' folder lines ccn longest ccn lines "most complex"
for d in "${folders[@]}"; do
  [ -d "$copy/$d" ] || continue
  # pmccabe: modified-ccn traditional-ccn statements first-line lines file(line): name
  (cd "$copy" && files_in "$d" | xargs pmccabe) | awk -F'\t' -v d="$d" '
    $5 > l || ($5 == l && $1 > lc) { l = $5; lc = $1; lw = $6 }
    $1 > c || ($1 == c && $5 > cl) { c = $1; cl = $5; cw = $6 }
    END { if (NR) printf "%-9s %5d %4d  %-52s %4d %5d  %s\n", d, l, lc, lw, c, cl, cw }'
done

# One line per include that crosses folders: "from to file:line header".
# A header is looked up beside the including file first, then from the top.
edges=$(
  files_in "${folders[@]}" | xargs grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
    while IFS= read -r hit; do
      file=${hit%%:*}
      rest=${hit#*:}
      line=${rest%%:*}
      header=$(sed 's/^[^"]*"\([^"]*\)".*/\1/' <<<"$rest")
      if [ -f "$(dirname "$file")/$header" ]; then
        target=$(realpath -m --relative-to=. "$(dirname "$file")/$header")
      elif [ -f "$header" ]; then
        target=$header
      else
        continue
      fi
      from=${file%%/*}
      to=${target%%/*}
      [ "$from" = "$to" ] || echo "$from $to $file:$line $header"
    done
)

echo
echo "Includes between folders (from -> to: count)"
awk '{ n[$1 " -> " $2]++ } END { for (e in n) printf "  %-24s %4d\n", e, n[e] }' <<<"$edges" | sort

# The cycles of the includes given on standard input; "none" when there is none.
cycles() {
  awk '
    { n = $1 SUBSEP $2; count[n]++; if (!(n in where)) where[n] = $3 " " $4
      reach[$1, $2] = 1; if (!($1 in node)) add($1); if (!($2 in node)) add($2) }
    # Folders in name order, so that the report reads the same on every run.
    function add(f,   i) {
      node[f]; for (i = ++nodes; i > 1 && order[i - 1] > f; i--) order[i] = order[i - 1]; order[i] = f
    }
    function mutual(a, b) { return (a, b) in reach && (b, a) in reach }
    END {
      for (k = 1; k <= nodes; k++) for (i = 1; i <= nodes; i++) for (j = 1; j <= nodes; j++)
        if ((order[i], order[k]) in reach && (order[k], order[j]) in reach) reach[order[i], order[j]] = 1
      groups = 0
      for (i = 1; i <= nodes; i++) {
        a = order[i]
        if (a in seen || !mutual(a, a)) continue
        members = ""
        for (j = 1; j <= nodes; j++) if (mutual(a, order[j])) { seen[order[j]]; members = members " " order[j] }
        groups++
        print "cycle:" members
        for (j = 1; j <= nodes; j++) for (k = 1; k <= nodes; k++) {
          e = order[j] SUBSEP order[k]
          if (e in count && mutual(a, order[j]) && mutual(a, order[k]))
            printf "  %-9s -> %-9s %3d include(s), e.g. %s\n", order[j], order[k], count[e], where[e]
        }
        pairs = ""
        for (j = 1; j <= nodes; j++) for (k = j + 1; k <= nodes; k++)
          if (mutual(a, order[j]) && (order[j], order[k]) in count && (order[k], order[j]) in count)
            pairs = pairs " " order[j] "<->" order[k]
        if (pairs != "") print "  two-way:" pairs
      }
      if (groups == 0) print "none"
    }'
}

echo
echo "Cycles between folders"
all=$(cycles <<<"$edges")
echo "$all"
floor=$(grep -E '^cycle:.* (platform|media|diag)( |$)' <<<"$all" || true)

# Includes of the hubs, and includes by them, left out.
hubs='^core/c(System|Util|Settings)\.(h|cpp)$'
rest=$(awk -v hubs="$hubs" '{ split($3, at, ":"); if ($4 !~ hubs && at[1] !~ hubs) print }' <<<"$edges")
echo
echo "Cycles between folders not through core/cSystem or core/cUtil (with cSettings)"
left=$(cycles <<<"$rest")
echo "$left"
[ -z "$floor" ] || echo "a floor folder in a cycle: $floor"
[ "$left" = none ] && [ -z "$floor" ]

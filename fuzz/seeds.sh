#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Seed corpora for the fuzz targets: small hand-written examples of every
# file kind, plus the shipped files of a generated data tree when one is given.
#   fuzz/seeds.sh <out dir> [data dir]
# Writes <out dir>/<target>/<seed>.
set -euo pipefail
out=${1:?usage: $0 <out dir> [data dir]}
data=${2:-}
prefix=/usr/local/games/vantorix/
mkdir -p "$out"/{fuzz_config,fuzz_anim,fuzz_stage,fuzz_hscore,fuzz_credits,fuzz_replay}

seed() { printf '%b' "$3" >"$out/$1/$2"; }
repeat() { head -c "$2" /dev/zero | tr '\0' "$1"; }

# config.cfg
seed fuzz_config plain 'SCREEN=0\nSOUNDSYSTEM=1\nP1_LEFT=276\nP1_RIGHT=275\nP1_SHOT=305\nP1_SPECIAL=306\nP2_LEFT=97\nP2_RIGHT=100\nP2_SHOT=120\nP2_SPECIAL=121\n'
seed fuzz_config crlf 'SCREEN=0\r\nSOUNDSYSTEM=0\r\n'
seed fuzz_config odd '#SCREEN=0\n #SCREEN=1\nP1_LEFT = 276\nSOUNDSYSTEM=0=1\nSCREEN\nSCREEN=\n==P1_SHOT==9\nP2_LEFT=-5\nP2_RIGHT=99999999999999999999\nP2_SHOT=abc\nP1_SPECIAL=1'
{ printf 'P1_LEFT='; repeat 7 10000; printf '\nSCREEN=1\n'; } >"$out/fuzz_config/longline"

# anim files: frames of the fuzz tree by their installed paths
a=${prefix}fz/a.bmp b=${prefix}fz/b.bmp
seed fuzz_anim three "$a\n\n  $b\t$a\n\n\n"
seed fuzz_anim one "$b"
seed fuzz_anim blank ' \n\t \n'
seed fuzz_anim bad "$a ${prefix}fz/short.bmp"
seed fuzz_anim depth "${prefix}fz/c8.bmp ${prefix}fz/header.bmp ${prefix}fz/text.bmp"
seed fuzz_anim missing "$a ${prefix}fz/none.bmp ${prefix}fz/empty.bmp ${prefix}fz/dir.bmp fz/a.bmp"
{ printf '%s ' "$a"; printf '%s' "${prefix}fz/"; repeat x 600; printf '.bmp %s\n' "$b"; } >"$out/fuzz_anim/longword"

# stage files: background number, then records x y type ignored power-up alive
seed fuzz_stage two '1\n100 50 0 0 0 1\n200 50 1 0 0 0\n300 50 2 0 1 1\n'
seed fuzz_stage bgonly '3'
seed fuzz_stage empty ''
seed fuzz_stage bases '010 0x10 020 6 0 4 1\n-5 -7 3 0 2 1\n'
seed fuzz_stage short '2 10 10 1 0 0 1 20 20 2 0'
seed fuzz_stage bad '0 10 10 7 0 5 1\n20 20 -1 0 -3 1\n30 30 x 0 0 1\n'
seed fuzz_stage huge '99999999999 2147483647 -2147483648 6 0 9 1\n'
{ echo 0; for i in $(seq 1 31); do echo "$((i * 19)) $((i % 5 * 40)) $((i % 7)) 0 $((i % 5)) 1"; done; } >"$out/fuzz_stage/thirtyone"

# high score file: name score hitratio waves, 30 lines
{ for i in $(seq 1 30); do echo "QuiLaX@ 666 100 0"; done; } >"$out/fuzz_hscore/dummy"
{ for i in $(seq 1 10); do echo "NEW ENTRY $((1000 - i)) 87 $i"; done
  echo " 5 0 0"; echo "ANNA 0x10 010 7"; echo "TENLETTERS 12 1 2"
  for i in $(seq 1 17); do echo "P$i $i $i $i"; done; } >"$out/fuzz_hscore/mixed"
{ for i in $(seq 1 5); do printf 'bob %d 50 3\r\n' "$i"; done; } >"$out/fuzz_hscore/five"
{ repeat N 40; echo " 100 10 1"; echo "x -1 -2147483648 2147483647"; echo "y 123"; echo; echo "z"; } >"$out/fuzz_hscore/odd"

# credits: CR LF lines
seed fuzz_credits plain 'VANTORIX\r\n\r\nCODE\r\nsomeone\r\n'
seed fuzz_credits lf 'lone line feeds\nx\n\nlast without end'
seed fuzz_credits format '%s %n %d\r\n%%\r\n'
{ repeat c 300; printf '\r\nshort\r\n'; } >"$out/fuzz_credits/long"

# replays: only a real one gets past the checksum; the shipped demo is one
seed fuzz_replay notone 'VTXR\x02\x1cVantorix Final'

# Shipped files, when a generated data tree is there.
if [ -n "$data" ] && [ -d "$data" ]; then
  [ -f "$data/config.cfg" ] && cp "$data/config.cfg" "$out/fuzz_config/shipped"
  [ -f "$data/hscore.dat" ] && cp "$data/hscore.dat" "$out/fuzz_hscore/shipped"
  [ -f "$data/credits" ] && cp "$data/credits" "$out/fuzz_credits/shipped"
  [ -f "$data/demo.vtxr" ] && cp "$data/demo.vtxr" "$out/fuzz_replay/demo"
  n=0
  while IFS= read -r f; do
    n=$((n + 1)); cp "$f" "$out/fuzz_anim/shipped$n"
  done < <(find "$data/gfx" -name '*.txt' 2>/dev/null | sort)
  n=0
  while IFS= read -r f; do
    n=$((n + 1)); cp "$f" "$out/fuzz_stage/shipped$n"
  done < <(find "$data/lvl" -name '*.lvl' 2>/dev/null | sort)
fi
exit 0

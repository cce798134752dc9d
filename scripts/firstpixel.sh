#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up to the first menu frame against a peer game: installs the build in
# a staging folder, starts a private Xvfb (1024x768x24, black root, no window
# manager) and runs vtx_firstpixel, the game and the peer taking turns, in a
# home of the run's own. Not part of the suite: the peer must be installed
# (for kobodl: apt-get install kobodeluxe, and purge it afterwards).
#   scripts/firstpixel.sh [build dir] [runs] [peer command...]
# e.g. scripts/firstpixel.sh build-test 10 kobodl
# VTX_FIRSTPIXEL_ARGS passes options to the tool, e.g. --lines; VTX_BENCH_JOBS
# sets the build's parallel jobs. The game is the build's own SDL (SDL 2 by
# default, the SDL 1.2 one in a -DVANTORIX_SDL=1 build folder).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
runs=${2:-10}
shift $(($# < 2 ? $# : 2))
peer=("$@")
[ ${#peer[@]} -gt 0 ] || peer=(kobodl)
command -v "${peer[0]}" >/dev/null || { echo "peer ${peer[0]} not found" >&2; exit 1; }
# Everything the install takes (the icons and the rest of dist/ too), not
# only the game and its data.
cmake --build "$build" -j"${VTX_BENCH_JOBS:-$(nproc)}" >/dev/null

work=$(mktemp -d)
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cmake --install "$build" --prefix "$work/stage" >/dev/null 2>&1
# The installed data folder, wherever the layout puts it under the prefix.
font=$(find "$work/stage" -name arial.ttf -print -quit)
[ -n "$font" ] || { echo "the install in $work/stage has no data folder" >&2; exit 1; }
VANTORIX_DATADIR="$(dirname "$font")/"
export VANTORIX_DATADIR
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_STATE_HOME=$work/home/.local/state XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME"

fifo=$work/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -br -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
read -r -t 20 display <"$fifo"
export DISPLAY=":$display"
# shellcheck disable=SC2086  # the options are words
"$build/tools/vtx_firstpixel" --runs "$runs" ${VTX_FIRSTPIXEL_ARGS:-} \
  -- "$work/stage/bin/vantorix" -- "${peer[@]}"

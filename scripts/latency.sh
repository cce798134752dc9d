#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Key to pixel against a peer game: installs the build in a staging folder,
# starts a private Xvfb (1920x1440x24, black root, no window manager) and
# runs vtx_latency, the game at scale 1, the game at scale 2 and kobodl
# taking turns, each keyed into play and then timed from a move key going
# down to its ship's first changed pixel. Not part of the suite: the peer must
# be installed (apt-get install kobodeluxe, and purge it afterwards).
#   scripts/latency.sh [build dir] [runs] [samples per run]
# e.g. scripts/latency.sh build-test 8 3
# VTX_LATENCY_ARGS passes options to the tool, e.g. --lines.
# VTX_LATENCY_BASELINE names the build dir of another version of the game
# (e.g. the main branch's), timed in the same rounds as "baseline-x1" and
# "baseline-x2", so that both versions meet the same load.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
runs=${2:-8}
samples=${3:-3}
peer=/usr/games/kobodl
[ -x "$peer" ] || { echo "peer $peer not found: apt-get install kobodeluxe" >&2; exit 1; }
cmake --build "$build" -j"$(nproc)" --target vantorix vtx_latency vantorix_data >/dev/null

work=$(mktemp -d)
server=
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cmake --install "$build" --prefix "$work/stage" >/dev/null 2>&1
baseline=()
if [ -n "${VTX_LATENCY_BASELINE:-}" ]; then
  cmake --install "$VTX_LATENCY_BASELINE" --prefix "$work/base" >/dev/null 2>&1
  for scale in 1 2; do
    baseline+=(-- --name "baseline-x$scale" --enter "__OURS__" --pointer 960,720 --move Right,Left
      --region "__REGION$scale" env XDG_CONFIG_HOME="$work/scale$scale"
      VANTORIX_DATADIR="$work/base/share/games/vantorix/" "$work/base/bin/vantorix")
  done
fi
export VANTORIX_DATADIR="$work/stage/share/games/vantorix/"
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_STATE_HOME=$work/home/.local/state \
  XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME"
# One player configuration per scale, in a window; everything else as installed.
for scale in 1 2; do
  mkdir -p "$work/scale$scale/vantorix"
  printf 'SCREEN=0\nSCALE=%s\n' "$scale" >"$work/scale$scale/vantorix/config.cfg"
done
# The peer asks for a player's name on its first start only: a fresh home
# for every run keeps its way into play the same.
cat >"$work/peer.sh" <<PEER
#!/bin/sh
HOME=\$(mktemp -d "$work/peerhome.XXXXXX")
export HOME
exec $peer
PEER
chmod +x "$work/peer.sh"

fifo=$work/displayfd
mkfifo "$fifo"
Xvfb -displayfd 3 -br -noreset -screen 0 1920x1440x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
server=$!
read -r -t 20 display <"$fifo"
export DISPLAY=":$display"

# Into play: the two title pictures, New game, Story, the first ship, Launch.
# The ship's rectangle is its hull between the blinking gun tips and the
# flickering engines, in root pixels: the window opens in the middle of the
# root (at 640,480 at scale 1, 320,240 at scale 2), and the pointer rests on
# it so that the keys reach it.
ours="@1500,space@100,space@700,Return@700,Return@700,Return@700,@1000"
# The peer: past the intro, the name, Start game, the first skill, then its
# "get ready" count (its ship does not steer until it is over). Its ship
# sits in the middle of the view, which follows it, with stars showing
# between its hull and its pods: only the hull's core is watched. A few
# samples a run, early in the wave: later its enemies reach the ship, and
# what flies over it would count as a change.
theirs="@2500,space@100,Return@900,Return@900,Return@900,Return@900,@4000"
region1=648,910,44,26
region2=336,1100,88,52
baseline=("${baseline[@]/__OURS__/$ours}")
baseline=("${baseline[@]/__REGION1/$region1}")
baseline=("${baseline[@]/__REGION2/$region2}")
# shellcheck disable=SC2086  # the options are words
"$build/tools/vtx_latency" --runs "$runs" --samples "$samples" ${VTX_LATENCY_ARGS:-} \
  -- --name vantorix-x1 --enter "$ours" --region "$region1" --move Right,Left \
  --pointer 960,720 \
  env XDG_CONFIG_HOME="$work/scale1" "$work/stage/bin/vantorix" \
  -- --name vantorix-x2 --enter "$ours" --region "$region2" --move Right,Left \
  --pointer 960,720 \
  env XDG_CONFIG_HOME="$work/scale2" "$work/stage/bin/vantorix" \
  "${baseline[@]}" \
  -- --name kobodl --enter "$theirs" --region 258,232,8,22 --move Left,Right "$work/peer.sh"

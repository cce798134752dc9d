#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the benchmarks (Release, as scripts/play.sh
# builds the game) for the SDL 2 build in build-bench and the SDL 1.2 build in
# build-bench-sdl1, and runs them: frame costs on SDL's dummy driver beside
# bare SDL loops, start-up, game set-up, peak memory of a whole game, CPU
# shares and frame lengths in play under two X servers (Xvfb, 24-bit and
# 16-bit). Each build's run ends with its figures against their goals, each
# against the reference loop of the same run; the SDL 2 run then sets its
# figures beside the SDL 1.2 run's. VANTORIX_SDL=1 or 2 runs only that build.
# Extra arguments go to the benchmark binary, e.g.
#   scripts/bench.sh --benchmark_filter=Busiest
# VTX_BENCH_JOBS sets the build's parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
case "${VANTORIX_SDL:-both}" in
  both) sdls=(1 2) ;;
  1 | 2) sdls=("$VANTORIX_SDL") ;;
  *)
    echo "VANTORIX_SDL is 1 or 2 (or unset for both), not $VANTORIX_SDL" >&2
    exit 2
    ;;
esac
builddir() { if [ "$1" = 2 ]; then echo build-bench; else echo build-bench-sdl1; fi; }
for sdl in "${sdls[@]}"; do
  build=$(builddir "$sdl")
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVANTORIX_TESTS=OFF -DVANTORIX_BENCHMARKS=ON \
    -DVANTORIX_SDL="$sdl" >/dev/null
  cmake --build "$build" -j"${VTX_BENCH_JOBS:-$(nproc)}" --target vtx_bench
done

# The games the benchmarks run save scores and settings: into a home of the
# run's own, never the real one.
home=$(mktemp -d)
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_STATE_HOME=$home/.local/state
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$home"
}
trap cleanup EXIT
# Starts an X server of depth $1 on a free display, its name in $display;
# 1920x1440, where a window of scale 3 fits.
# -noreset: like a desktop, where other clients always stay connected, the
# server does not start over whenever its last client leaves.
xserver() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -screen 0 "1920x1440x$1" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  servers+=($!)
  read -r -t 20 display <"$fifo"
  rm -f "$fifo"
  display=":$display"
}
if command -v Xvfb >/dev/null; then
  xserver 24
  export VTX_BENCH_DISPLAY24=$display
  xserver 16
  export VTX_BENCH_DISPLAY16=$display
else
  echo "Xvfb not found: the figures under X are left out (scripts/deps.sh installs it)" >&2
fi
# The SDL 1.2 build runs first and keeps its figures; the SDL 2 build's
# run reads them back to set its own beside them.
figures=$home/figures
for sdl in "${sdls[@]}"; do
  build=$(builddir "$sdl")
  against=()
  [ ! -s "$figures-1" ] || against=("VTX_BENCH_AGAINST=$figures-1")
  echo "== the SDL $([ "$sdl" = 2 ] && echo 2 || echo 1.2) build ($build)"
  env VANTORIX_DATADIR="$PWD/$build/data/" VTX_BENCH_SAVE="$figures-$sdl" "${against[@]}" \
    "$build/bench/vtx_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.5 "$@"
done

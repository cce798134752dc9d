#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Fresh Debian 12 machine to a tested tree: dependencies, the SDL 2 build
# (the default) and the whole suite on it; then the SDL 1.2 build of the same
# game in build-test-sdl1 and the end-to-end runs that matter most there
# (start-up, the menu walk, a whole suicide game to a saved name, every quit
# request). The unit tests run once: the game code is the same, only
# platform/ differs. scripts/sdl12compat.sh plays those runs on sdl12-compat;
#   scripts/test.sh --with-sdl12compat
# plays them there too, right after the SDL 1.2 build's own.
#
# The end-to-end runs take real time (the game keeps its 50 frames a second,
# xdotool waits for what it clicks) and little processor, so both builds' runs
# go beside the processor-bound rest of the suite (lint, unit and package
# tests), which is niced so that the games still get their frames. Each part's
# output is shown whole when it ends; "::step" lines give the seconds taken.
set -euo pipefail
cd "$(dirname "$0")/.."
with_compat=0
[ "${1:-}" = --with-sdl12compat ] && with_compat=1
started=$SECONDS
step() { echo "::step $1 $2s (at ${SECONDS}s)"; }
timed() { # timed NAME COMMAND...: runs it, then says how long it took
  local name=$1 t=$SECONDS status=0
  shift
  "$@" || status=$?
  step "$name$([ $status -eq 0 ] || echo " FAILED ($status)")" $((SECONDS - t))
  return $status
}

timed deps scripts/deps.sh
jobs=$(nproc)
build_sdl2() {
  cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build-test -j"$jobs"
}
sdl1=build-test-sdl1
build_sdl1() {
  cmake -S . -B "$sdl1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORIX_SDL=1
  # Only what those runs install and drive.
  cmake --build "$sdl1" -j"$jobs" --target vantorix vantorix_data vantorix_icons vantorix_docs test_e2e
}
timed "SDL 2 build" build_sdl2
timed "SDL 1.2 build" build_sdl1

sdl1_e2e='e2e_(stage|TitlesMenuSuicide|KeyboardOnlyMenuWalk|NoDisplay|Quit)'
logs=build-test/ci-logs
rm -rf "$logs"
mkdir -p "$logs"
# The staged install first: it rewrites the build's install manifest, as the
# layout tests (in the other part) do, so the two must not overlap.
timed "SDL 2 staged install" ctest --test-dir build-test --output-on-failure -R '^e2e_stage$'

# Two end-to-end runs at a time even on two processors (each counts as two to
# CTest): they wait far more than they compute.
e2e_jobs=$((jobs > 4 ? jobs : 4))
rest() { nice -n 19 ctest --test-dir build-test --output-on-failure -j"$jobs" -LE '^e2e$'; }
e2e_sdl2() { ctest --test-dir build-test --output-on-failure -j"$e2e_jobs" -L '^e2e$' -E '^e2e_stage$' -FS e2e_staged; }
e2e_sdl1() {
  timed "SDL 1.2 end-to-end runs" ctest --test-dir "$sdl1" -L e2e -j"$e2e_jobs" --output-on-failure -R "$sdl1_e2e"
  [ $with_compat -eq 0 ] || timed "SDL 1.2 end-to-end runs on sdl12-compat" scripts/sdl12compat.sh "$sdl1"
}
names=(rest e2e_sdl2 e2e_sdl1)
titles=("SDL 2 lint, unit and package tests" "SDL 2 end-to-end runs"
  "SDL 1.2 end-to-end runs$([ $with_compat -eq 0 ] || echo ' and on sdl12-compat')")
pids=()
for part in "${names[@]}"; do
  (
    t=$SECONDS
    status=0
    "$part" >"$logs/$part.log" 2>&1 || status=$?
    echo "$status $((SECONDS - t))" >"$logs/$part.status"
  ) &
  pids+=($!)
done
failed=0
# Shown in the order they end, each as one block.
remaining=("${!names[@]}")
while [ ${#remaining[@]} -gt 0 ]; do
  running=()
  for i in "${remaining[@]}"; do running+=("${pids[$i]}"); done
  wait -n "${running[@]}" || true
  left=()
  for i in "${remaining[@]}"; do
    if [ -f "$logs/${names[$i]}.status" ]; then
      read -r status took <"$logs/${names[$i]}.status"
      echo "===== ${titles[$i]}"
      cat "$logs/${names[$i]}.log"
      step "${titles[$i]}$([ "$status" -eq 0 ] || echo " FAILED ($status)")" "$took"
      [ "$status" -eq 0 ] || failed=1
    else
      left+=("$i")
    fi
  done
  remaining=("${left[@]}")
done
step "scripts/test.sh" $((SECONDS - started))
exit $failed

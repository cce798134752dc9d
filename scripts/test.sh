#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Fresh Debian 12 machine to a tested tree: dependencies, the SDL 2 build
# (the default) and the whole suite on it; then the SDL 1.2 build of the same
# game in build-test-sdl1 and the end-to-end runs that matter most there
# (start-up, the menu walk, a whole suicide game to a saved name, every quit
# request). The unit tests run once: the game code is the same, only
# platform/ differs. scripts/sdl12compat.sh plays those runs on sdl12-compat.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-test -j"$jobs"
ctest --test-dir build-test --output-on-failure -j"$jobs"

sdl1=build-test-sdl1
cmake -S . -B "$sdl1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORIX_SDL=1
# Only what those runs install and drive.
cmake --build "$sdl1" -j"$jobs" --target vantorix vantorix_data vantorix_icons vantorix_docs test_e2e
ctest --test-dir "$sdl1" -L e2e -j3 --output-on-failure \
  -R 'e2e_(stage|TitlesMenuSuicide|KeyboardOnlyMenuWalk|NoDisplay|Quit)'

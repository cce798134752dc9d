#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Static analysis of every C++ folder (the game, its tools, tests, benchmarks
# and fuzz targets); fails on real findings.
#   scripts/lint.sh clang-format
#   scripts/lint.sh cppcheck
#   scripts/lint.sh clang-tidy <build dir with compile_commands.json>
set -euo pipefail
cd "$(dirname "$0")/.."
game=(platform core media players enemies effects frontend diag)
others=(tools tests)
optional=(bench fuzz) # configured only on request, so clang-tidy needs a tree of their own
sources_in() { find "$@" -name '*.cpp' | sort; }
jobs=$(nproc)
case "${1:-cppcheck}" in
  clang-format)
    find "${game[@]}" "${others[@]}" "${optional[@]}" \( -name '*.cpp' -o -name '*.h' \) | sort |
      xargs -P "$jobs" -n 16 clang-format --dry-run --Werror
    ;;
  cppcheck)
    sources_in "${game[@]}" "${others[@]}" "${optional[@]}" |
      xargs cppcheck --quiet --error-exitcode=1 --inline-suppr --std=c++17 --language=c++ \
        --enable=warning,performance,portability --library=sdl --library=googletest -I . \
        --suppress=missingIncludeSystem -j "$jobs"
    ;;
  clang-tidy)
    build=${2:?build directory with compile_commands.json}
    # A build compiles one of platform/'s SDL halves; the other is another build's.
    sdl=$(sed -n 's/^VANTORIX_SDL:[A-Z]*=//p' "$build/CMakeCache.txt")
    other="^platform/sdl$((3 - ${sdl:-2}))/"
    # bench/ and fuzz/ get their compile commands from a configure-only tree set
    # up as scripts/fuzz.sh sets up its build (fuzz/ needs clang); nothing is built.
    extra="$build/lint-bench-fuzz"
    CC=clang CXX=clang++ cmake -S . -B "$extra" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVANTORIX_TESTS=OFF -DVANTORIX_BENCHMARKS=ON -DVANTORIX_FUZZ=ON \
      -DVANTORIX_TRACKER=OFF -DVANTORIX_SANITIZE=ON -DVANTORIX_SDL=1 >/dev/null
    # A source that no target builds would be checked with guessed flags.
    root=$(pwd -P)
    unbuilt() {
      while IFS= read -r f; do
        grep -qF "\"file\": \"$root/$f\"" "$1/compile_commands.json" || echo "not in $1: $f"
      done
    }
    # One file per run: clang-tidy 14's analyzer carries state from one file to
    # the next in a run (cMenu.cpp then cFont.cpp gives a false valist finding),
    # so findings must not depend on which files happen to share a run.
    tidy() { xargs -P "$jobs" -n 1 clang-tidy -p "$1" --quiet --warnings-as-errors='*' 2>/dev/null; }
    status=0
    gaps=$(
      sources_in "${game[@]}" "${others[@]}" | grep -v "$other" | unbuilt "$build"
      sources_in "${optional[@]}" | unbuilt "$extra"
    )
    if [ -n "$gaps" ]; then
      echo "$gaps" >&2
      status=1
    fi
    sources_in "${game[@]}" "${others[@]}" | grep -v "$other" | tidy "$build" || status=1
    sources_in "${optional[@]}" | tidy "$extra" || status=1
    exit $status
    ;;
  *) echo "usage: $0 clang-format | cppcheck | clang-tidy <build>" >&2; exit 2 ;;
esac

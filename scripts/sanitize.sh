#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole test suite under AddressSanitizer and UBSan (gcc, the allocation
# tracker switched off so the sanitizers own the allocator) in build-asan.
# Tests labelled "tracker" check the tracker itself and are left out, as are
# the source-only lint and the X11 end-to-end runs (label e2e: they judge the
# tracker's leak report, which this build has not, and X11's own exit-time
# blocks trip LeakSanitizer), and the package's tests (label package: they build
# a package of their own, not sanitized). Extra arguments go to ctest (e.g. -R test_hscore).
# Then valgrind memcheck on the soak test's short form, from the plain build
# that scripts/test.sh leaves in build-test (built here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
jobs=$(nproc)
t=$SECONDS
step() { echo "::step sanitize: $1 $((SECONDS - t))s"; t=$SECONDS; }
CC=gcc CXX=g++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTORIX_TRACKER=OFF -DVANTORIX_SANITIZE=ON -DVANTORIX_TESTS=ON >/dev/null
cmake --build "$build" -j"$jobs"
step build
(
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE '^(tracker|lint|e2e|package)$' "$@"
)
step suite

plain=build-test
[ -f "$plain/CMakeCache.txt" ] || cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$plain" -j"$jobs" --target test_soak
workdir="$plain/testrun/test_soak"
mkdir -p "$workdir"
echo "valgrind memcheck: the soak's short form"
(
  cd "$workdir"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VANTORIX_DATADIR="$OLDPWD/$plain/data/" \
    valgrind --tool=memcheck --error-exitcode=99 --leak-check=no -q \
    "$OLDPWD/$plain/tests/reliability/test_soak"
)
step "valgrind memcheck"

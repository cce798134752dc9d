#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UBSan (gcc, the allocation
# tracker switched off so the sanitizers own the allocator) in build-asan.
# Tests labelled "tracker" check the tracker itself and are left out, as is
# the source-only lint. Extra arguments go to ctest (e.g. -R test_hscore).
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
jobs=$(nproc)
CC=gcc CXX=g++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTORIX_TRACKER=OFF -DVANTORIX_SANITIZE=ON -DVANTORIX_TESTS=ON >/dev/null
cmake --build "$build" -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE '^(tracker|lint)$' "$@"

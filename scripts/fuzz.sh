#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, ASan + UBSan, tracker off) in build-fuzz
# and runs each for the given time, all in parallel. Fails when any target
# finds a crash, a hang, a leak or a bad memory access.
#   scripts/fuzz.sh <seconds per target> [target...]
# Findings land in build-fuzz/findings/<target>/, logs in build-fuzz/fuzzlogs/,
# the grown corpus in build-fuzz/corpus/<target>/ (kept between runs).
# Replay a finding: build-fuzz/fuzz/<target> <file>  (VANTORIX_FUZZ_VERBOSE=1 shows the game's lines)
# VANTORIX_FUZZ_SEED_DATA=<data tree> seeds from a tree another build generated
# (CI passes build-test/data) instead of building the generators here.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: $0 <seconds per target> [target...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_config fuzz_anim fuzz_stage fuzz_hscore fuzz_credits fuzz_replay)
build=build-fuzz

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVANTORIX_FUZZ=ON -DVANTORIX_TRACKER=OFF -DVANTORIX_SANITIZE=ON -DVANTORIX_TESTS=OFF >/dev/null
t=$SECONDS
cmake --build "$build" -j"$(nproc)" --target fuzz_targets
echo "::step fuzz: build $((SECONDS - t))s"

# Seed from a generated data tree: the one given, or this build's when it has one.
data=${VANTORIX_FUZZ_SEED_DATA:-}
if [ -n "$data" ]; then
  if [ ! -f "$data/config.cfg" ] || [ ! -d "$data/gfx" ]; then
    echo "no data tree at $data" >&2
    exit 1
  fi
elif cmake --build "$build" --target help | grep '^\.\.\. vantorix_data$' >/dev/null; then
  cmake --build "$build" -j"$(nproc)" --target vantorix_data
  data="$build/data"
fi
if [ -n "$data" ]; then
  VANTORIX_FUZZ_GFX="$(cd "$data" && pwd)/gfx"
  export VANTORIX_FUZZ_GFX
fi
rm -rf "$build/seeds"
fuzz/seeds.sh "$build/seeds" "$data"

mkdir -p "$build/fuzzlogs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  dict=()
  case $t in
    fuzz_config) dict=(-dict="$build/fuzz/config.dict") ;;
    fuzz_anim) dict=(-dict=fuzz/anim.dict) ;;
  esac
  "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -print_final_stats=1 "${dict[@]}" -artifact_prefix="$build/findings/$t/" \
    "$build/corpus/$t" "$build/seeds/$t" >"$build/fuzzlogs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzzlogs/$t.log" | tail -1)
  findings=$(find "$build/findings/$t" -type f | wc -l)
  printf '%-13s exit %d, %s executions, %d files in findings\n' "$t" "$status" "${runs:-?}" "$findings"
  if [ "$status" -ne 0 ]; then
    failed=1
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|.*check failed|.*deadly signal|.*timeout)' \
      "$build/fuzzlogs/$t.log" | head -5 || true
  fi
done
exit $failed

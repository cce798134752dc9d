#!/usr/bin/env bash
# Static analysis of the game's own sources; fails on real findings.
#   scripts/lint.sh cppcheck
#   scripts/lint.sh clang-tidy <build dir with compile_commands.json>
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=(core media players enemies effects frontend diag)
sources=()
while IFS= read -r f; do sources+=("$f"); done < <(find "${dirs[@]}" -name '*.cpp' | sort)
case "${1:-cppcheck}" in
  cppcheck)
    cppcheck --quiet --error-exitcode=1 --inline-suppr --std=c++17 --language=c++ \
      --enable=warning,performance,portability -I . \
      --suppress=missingIncludeSystem "${sources[@]}"
    ;;
  clang-tidy)
    build=${2:?build directory with compile_commands.json}
    # One file per run: in a run of several, the analyzer's va_list state
    # leaks from one file into the next and reports a va_list as uninitialised.
    printf '%s\n' "${sources[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null
    ;;
  *) echo "usage: $0 cppcheck | clang-tidy <build>" >&2; exit 2 ;;
esac

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end tests again against sdl12-compat, the SDL 1.2 that newer
# distributions ship in place of the original: Debian's libsdl1.2-compat is
# downloaded and unpacked beside the build (never installed over the system's
# SDL) and put first on the library path. Each test checks that the game
# really mapped that library.
#   scripts/sdl12compat.sh [SDL 1.2 build dir, default build-test-sdl1] [ctest arguments]
# The tree is an SDL 1.2 build (scripts/test.sh leaves one); the runs are the ones it keeps.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test-sdl1}
shift || true
dir=$PWD/$build/sdl12compat
if ! ls "$dir"/deb/libsdl1.2-compat_*.deb >/dev/null 2>&1; then
  mkdir -p "$dir/deb"
  (cd "$dir/deb" && apt-get download libsdl1.2-compat)
fi
rm -rf "$dir/root"
dpkg -x "$(ls "$dir"/deb/libsdl1.2-compat_*.deb | head -n 1)" "$dir/root"
lib=$(find "$dir/root" -name 'libSDL-1.2.so.0' | head -n 1)
if [ -z "$lib" ]; then
  echo "libsdl1.2-compat holds no libSDL-1.2.so.0" >&2
  exit 1
fi
libdir=$(dirname "$lib")
echo "sdl12-compat: $(readlink -f "$lib")"
export E2E_SDL_LIBDIR=$libdir
export LD_LIBRARY_PATH=$libdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
ctest --test-dir "$build" -L e2e -j4 --output-on-failure \
  -R 'e2e_(stage|TitlesMenuSuicide|KeyboardOnlyMenuWalk|NoDisplay|Quit)' "$@"

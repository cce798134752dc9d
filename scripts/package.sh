#!/usr/bin/env bash
# Builds the Debian package in build-deb/ with the distributions' layout:
#   scripts/package.sh [build folder]   ->   <build folder>/vantorix_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
# Debian's own compiler and linker flags, hardening included.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS: the preprocessor's share (fortify) goes with the compilers'.
export CFLAGS="$CPPFLAGS $CFLAGS" CXXFLAGS="$CPPFLAGS $CXXFLAGS"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORIX_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DVANTORIX_BINDIR=games -DVANTORIX_DATADIR=share/games/vantorix \
  -DVANTORIX_SYSTEM_FONT=ON
cmake --build "$build" -j"${VANTORIX_JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB)

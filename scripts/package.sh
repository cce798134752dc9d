#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages in build-deb/ with the distributions' layout:
#   scripts/package.sh [build folder]   ->   <build folder>/vantorix_<version>_<arch>.deb
#                                            <build folder>/vantorix-data_<version>_all.deb
# Reproducible: the same commit gives the same bytes, wherever it is checked out.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$(pwd)
build=${1:-build-deb}
# Every time stamp the build and the packages carry: the last commit's.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "package.sh: no git history here; set SOURCE_DATE_EPOCH"; exit 1; }
fi
export SOURCE_DATE_EPOCH
# Debian's own compiler and linker flags, hardening included.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# CMake reads no CPPFLAGS: the preprocessor's share (fortify) goes with the compilers'.
# The checkout's folder leaves no trace in the binary (debug paths, __FILE__, build id).
# A build folder elsewhere is mapped too (the last map that matches wins).
mkdir -p "$build"
prefixmap="-ffile-prefix-map=$source=. -ffile-prefix-map=$(cd "$build" && pwd)=build"
export CFLAGS="$CPPFLAGS $CFLAGS $prefixmap" CXXFLAGS="$CPPFLAGS $CXXFLAGS $prefixmap"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORIX_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DVANTORIX_SYSTEM_FONT=ON
cmake --build "$build" -j"${VANTORIX_JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB)

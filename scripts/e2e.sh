#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end tests alone: installs what is missing, builds in build-e2e,
# stages the install and plays it in Xvfb (ctest label e2e, about two
# minutes). Extra arguments go to ctest, e.g. -R Endless.
# Screenshots of a failed check are kept under build-e2e/testrun/e2e/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build=build-e2e
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" -L e2e -j3 --output-on-failure "$@"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages the game, its tools and its tests need,
# only those that are missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsdl1.2-dev libsdl-ttf2.0-dev libsdl-mixer1.2-dev libvorbis-dev fontconfig fonts-liberation
  googletest libgtest-dev libbenchmark-dev
  clang clang-tidy clang-format cppcheck pmccabe libclang-rt-14-dev
  libx11-dev libxext-dev libxdamage-dev libxtst-dev zlib1g-dev
  xvfb xdotool x11-utils weston imagemagick desktop-file-utils libglib2.0-bin appstream valgrind
  dpkg-dev file lintian reuse libxml2-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"

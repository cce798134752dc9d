#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# The packages' checks, run by CTest:
#   deb.sh lintian BUILD        lintian --pedantic on both: no error, no warning, no pedantic
#                               tag; informational tags listed
#   deb.sh play BUILD WALKER    dpkg -i; WALKER plays the installed game as a player who is
#                               not root; then dpkg --purge, and nothing of the packages is left.
# play changes the machine, so it needs root or passwordless sudo; without them it exits 77
# (CTest's skip).
set -euo pipefail
mode=$1
build=$2
shopt -s nullglob
debs=()
for name in vantorix vantorix-data; do
  found=("$build/${name}"_*.deb)
  if [ ${#found[@]} -ne 1 ]; then
    echo "want one ${name}_*.deb in $build, found ${#found[@]}"
    exit 1
  fi
  debs+=("${found[0]}")
done

if [ "$mode" = lintian ]; then
  command -v lintian >/dev/null || { echo "lintian is missing (scripts/deps.sh installs it)"; exit 1; }
  lintian --pedantic --fail-on error,warning,pedantic --display-info "${debs[@]}"
  echo "lintian: no error, warning or pedantic tag for $(basename -a "${debs[@]}" | xargs)"
  exit 0
fi

[ "$mode" = play ] || { echo "unknown mode $mode"; exit 2; }
walker=$3
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
  else
    echo "SKIP: installing the package needs root or passwordless sudo"
    exit 77
  fi
fi
# Other build trees on this machine may run this test too: one at a time.
exec 9>>/tmp/vantorix-package-test.lock
flock -w 240 9 || { echo "another package test holds /tmp/vantorix-package-test.lock"; exit 1; }
for name in vantorix vantorix-data; do
  if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "ok installed"; then
    echo "SKIP: $name is installed on this machine already; this test would replace it"
    exit 77
  fi
done

player=vantorix-test
game=/usr/games/vantorix
data=/usr/share/games/vantorix
fail() {
  echo "FAIL: $*"
  exit 1
}

# The folders the package shares with others, to tell them from its own after the purge.
existing=$(mktemp)
files=$(mktemp)
marker=$(mktemp)
purged=0
cleanup() {
  [ "$purged" -eq 1 ] || "${as_root[@]}" dpkg --purge vantorix vantorix-data >/dev/null 2>&1 || true
  rm -f "$existing" "$files" "$marker"
}
trap cleanup EXIT
for deb in "${debs[@]}"; do dpkg-deb -c "$deb"; done | awk '$1 ~ /^d/ {print substr($6, 2)}' | sed 's:/$::' | grep -v '^$' |
  while read -r d; do [ -d "$d" ] && echo "$d"; done >"$existing" || true

"${as_root[@]}" dpkg -i "${debs[@]}"
dpkg -L vantorix vantorix-data >"$files"
[ -x "$game" ] || fail "$game is not installed"
[ -f "$data/config.cfg" ] || fail "$data/config.cfg is not installed"

if ! id "$player" >/dev/null 2>&1; then
  "${as_root[@]}" useradd --create-home --shell /bin/sh "$player"
fi
home=$(getent passwd "$player" | cut -d: -f6)
work=$home/vantorix-play
"${as_root[@]}" rm -rf "$work"
"${as_root[@]}" runuser -u "$player" -- mkdir -p "$work/tmp"
# A file of the player's own where they start the game: the game's logs go elsewhere.
"${as_root[@]}" runuser -u "$player" -- sh -c "echo mine >'$work/memleaks.log'"
"${as_root[@]}" rm -rf "$home/.local/state/vantorix"
touch "$marker"

# A desktop session's PATH without /usr/local, so that the package's binary is the one found.
status=0
"${as_root[@]}" runuser -u "$player" -- env -i HOME="$home" USER="$player" LOGNAME="$player" \
  PATH=/usr/bin:/bin:/usr/games TMPDIR="$work/tmp" PKG_DATADIR="$data" PKG_WORK="$work" \
  "$walker" || status=$?
echo "--- the game's output"
cat "$work/stdout.txt" 2>/dev/null || true
[ "$status" -eq 0 ] || fail "the walk through the installed game failed"

echo "--- written by the player during the walk"
"${as_root[@]}" find "$home" -newer "$marker" ! -type d | sed "s:^$home/:~/:"
# Everything else the player could have written: files it owns, changed since the walk began.
# Other programs' temporary files vanish under find: its complaints about them are no finding.
outside=$("${as_root[@]}" find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run \
  -o -path "$home" -o -path /tmp/.X11-unix \) -prune -o -user "$player" -newer "$marker" \
  ! -name '.X*-lock' -print 2>/dev/null || true)
[ -z "$outside" ] || fail "the game wrote outside the player's home: $outside"
for own in .config/vantorix/config.cfg .local/share/vantorix/hscore.dat; do
  "${as_root[@]}" test -f "$home/$own" || fail "the player's ~/$own was not written"
done
[ "$("${as_root[@]}" cat "$work/memleaks.log")" = mine ] || fail "the game replaced the player's memleaks.log"
"${as_root[@]}" grep -q "Congratulations! No memory leaks found!" "$home/.local/state/vantorix/memleaks.log" ||
  fail "no clean leak report in ~/.local/state/vantorix"
changed=$(dpkg --verify vantorix vantorix-data || true)
[ -z "$changed" ] || fail "files of the package changed while playing: $changed"

"${as_root[@]}" dpkg --purge vantorix vantorix-data
purged=1
left=()
while read -r f; do
  [ "$f" = /. ] && continue
  [ -e "$f" ] || [ -L "$f" ] || continue
  grep -qxF "$f" "$existing" && continue
  left+=("$f")
done <"$files"
[ ${#left[@]} -eq 0 ] || fail "left behind by the purge: ${left[*]}"
[ -f "$work/stdout.txt" ] || fail "the purge removed the player's own files"
echo "installed, played as $player, purged: nothing of the packages is left"

#!/bin/sh
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the desktop entry as a desktop does (gio launch reads its Exec line
# with the desktop entry rules for quoting and escapes), with a stand-in
# vantorix on PATH that reports how it was started, and checks that the menu
# starts the game found on PATH, without arguments, where the desktop stands.
#   desktop_launch.sh <entry.desktop>
set -eu
entry=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/my home"
cat >"$work/bin/vantorix" <<'STANDIN'
#!/bin/sh
echo "$# $(pwd)" >"$VTX_STARTED_IN"
STANDIN
chmod +x "$work/bin/vantorix"
mkfifo "$work/started"

cd "$work/my home"
env -i PATH="$work/bin:/usr/bin:/bin" HOME="$work/my home" VTX_STARTED_IN="$work/started" \
  gio launch "$entry"
# gio returns once the game is spawned; the stand-in's answer ends the wait
# (a launch that never starts it runs into the test's timeout).
read -r got <"$work/started"
expected="0 $work/my home"
if [ "$got" != "$expected" ]; then
  echo "FAIL: started as '$got' (arguments, folder), expected '$expected'"
  exit 1
fi
echo "ok: $got"

#!/bin/sh
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# The built game's command line with no display and an empty environment:
# what it prints where, and its exit status.
#   command_line.sh GAME VERSION
set -u
game=$1
version=$2
out=$(mktemp)
err=$(mktemp)
home=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$home"' EXIT
failed=0

# expect STATUS STDOUT-START STDERR-START ARGS...: empty texts must stay empty.
expect() {
  status=$1 wantout=$2 wanterr=$3
  shift 3
  env -i HOME="$home" "$game" "$@" >"$out" 2>"$err"
  got=$?
  gotout=$(head -n 1 "$out") goterr=$(head -n 1 "$err")
  if [ "$got" -ne "$status" ] || [ "$gotout" != "$wantout" ] || [ "$goterr" != "$wanterr" ]; then
    echo "FAIL: vantorix $*: status $got, stdout '$gotout', stderr '$goterr'"
    echo "      wanted status $status, stdout '$wantout', stderr '$wanterr'"
    failed=1
  else
    echo "ok: vantorix $* -> $got"
  fi
}

expect 0 "Usage: vantorix [OPTION]..." "" --help
expect 0 "Usage: vantorix [OPTION]..." "" -h
expect 0 "Vantorix $version" "" --version
expect 2 "" "vantorix: unknown option '--bogus'" --bogus
expect 2 "" "vantorix: --scale takes 1 to 4 or fit, not '9'" --scale=9
expect 2 "" "vantorix: unexpected argument 'now'" --window now
# Options that start the game reach the display check, which stops it.
expect 255 "no display found: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are all unset" "" --fullscreen --scale=fit
expect 255 "no display found: DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are all unset" ""
exit $failed

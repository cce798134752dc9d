#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# The staged game on Wayland: weston (its X11 backend, in a private Xvfb) is
# the compositor, the game finds it through WAYLAND_DISPLAY while DISPLAY names
# the same Xvfb, so it must pick Wayland itself. Keys typed into weston's window
# reach the game as a Wayland client's keys: space takes it from the company
# logo past the title to the main menu; SIGTERM then ends it cleanly.
# Weston's headless backend would need no X server, but it offers no seat, and
# SDL 2.26's Wayland driver dereferences the missing seat in SDL_Init.
# Exits 77 (CTest's skip) where weston is not installed. CTest sets the E2E_*
# variables; screenshots of a failed check stay in $E2E_WORK/wayland_startup.
set -euo pipefail
command -v weston >/dev/null || { echo "SKIP: weston is not installed (scripts/deps.sh installs it)"; exit 77; }
for tool in Xvfb xdotool xwininfo import compare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh installs it)"; exit 1; }
done
: "${E2E_STAGE:?}" "${E2E_PREFIX:?}" "${E2E_BINDIR:?}" "${E2E_DATADIR:?}" "${E2E_WORK:?}"
binary=$E2E_STAGE$E2E_PREFIX/$E2E_BINDIR/vantorix
staged=$E2E_STAGE$E2E_PREFIX/$E2E_DATADIR
if [ ! -x "$binary" ] || [ ! -f "$staged/config.cfg" ]; then
  echo "FAIL: no staged install at $E2E_STAGE (run e2e_stage first)"
  exit 1
fi

top=$E2E_WORK/wayland_startup
rm -rf "$top"
mkdir -p "$top/work" "$top/home"
# Hard links keep the copy cheap; the high score file is a file of its own.
cp -al "$staged" "$top/data"
rm -f "$top/data/hscore.dat"
cp "$staged/hscore.dat" "$top/data/hscore.dat"

kTimeout=30           # seconds for any one picture to show or the game to end
kWidth=640 kHeight=480 # weston's output: the kiosk shell fills it with the game's window
kMatchShare=10        # percent of pixels a screen may differ by (the menu's key help, the pointer)
pids=()
runtime=""
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[$i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [ -z "$runtime" ] || rm -rf "$runtime"
}
trap cleanup EXIT
# Weston's socket goes in the runtime folder, whose path must fit a socket
# address (108 bytes) wherever the build lies; mktemp makes it 0700, as
# libwayland wants.
runtime=$(mktemp -d "${TMPDIR:-/tmp}/vantorix-wayland.XXXXXX")
fail() {
  echo "FAIL: $*"
  echo "--- weston's log"; tail -n 20 "$top/weston.log" 2>/dev/null || true
  echo "--- the game's output"; tail -n 20 "$top/work/stdout.txt" 2>/dev/null || true
  echo "--- the game's errors"; cat "$top/work/stderr.txt" 2>/dev/null || true
  exit 1
}

exec 3>"$top/display"
Xvfb -displayfd 3 -screen 0 "${kWidth}x${kHeight}x24" -nolisten tcp >"$top/xvfb.log" 2>&1 &
pids+=("$!")
exec 3>&-
for ((i = 0; i < kTimeout * 10; i++)); do
  [ -s "$top/display" ] && break
  sleep 0.1
done
[ -s "$top/display" ] || fail "Xvfb did not start"
display=$(head -n 1 "$top/display")
export DISPLAY=:$display
export XDG_RUNTIME_DIR=$runtime
socket=vantorix-wayland
weston --backend=x11-backend.so --use-pixman --shell=kiosk-shell.so --no-config --idle-time=0 \
  --width=$kWidth --height=$kHeight --socket=$socket >"$top/weston.log" 2>&1 &
pids+=("$!")
for ((i = 0; i < kTimeout * 10; i++)); do
  [ -S "$XDG_RUNTIME_DIR/$socket" ] && break
  sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not open its socket"

# What the X server shows: weston's window, which holds its output.
xwindows() { xwininfo -root -children | sed -n 's/^ *0x[0-9a-f]* \("[^"]*"\).*/\1/p' | sort; }
before=$(xwindows)

(
  cd "$top/work"
  unset SDL_VIDEODRIVER
  export WAYLAND_DISPLAY=$socket SDL_AUDIODRIVER=dummy VANTORIX_DATADIR=$top/data/ HOME=$top/home
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME
  exec "$binary" >stdout.txt 2>stderr.txt
) &
game=$!
pids+=("$game")

# Waits until weston's output shows the 640x480 picture $1 (a file of the staged data).
seen() {
  local want=$1 diff file
  local limit=$((kWidth * kHeight * kMatchShare / 100))
  for ((i = 0; i < kTimeout * 4; i++)); do
    kill -0 "$game" 2>/dev/null || fail "the game ended before showing $want"
    file=$top/last-screenshot.png
    if import -window root "$file" 2>/dev/null; then
      diff=$(compare -metric AE -fuzz 8% "$file" "$top/data/$want" null: 2>&1 || true)
      if [ "${diff%% *}" -le "$limit" ] 2>/dev/null; then
        echo "seen: $want ($diff of $((kWidth * kHeight)) pixels differ)"
        return 0
      fi
    fi
    sleep 0.25
  done
  fail "$want never showed on weston's output (last screenshot $file, $diff pixels differ)"
}
# Space until the menu shows: the logo and the title each wait for it.
seen gfx/menu/mirelux.bmp
xdotool key space
seen gfx/menu/sbild.bmp
xdotool key space
seen gfx/menu/start.bmp
[ "$(xwindows)" = "$before" ] || fail "the game opened an X11 window: $(xwindows | tr '\n' ' ')"
echo "the game runs as a Wayland client: no X11 window of its own"

kill -TERM "$game"
status=0
for ((i = 0; i < kTimeout * 10; i++)); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null && fail "the game did not end within ${kTimeout}s of SIGTERM"
wait "$game" || status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status after SIGTERM"
out=$top/work/stdout.txt
[ "$(tail -n 2 "$out")" = "$(printf 'thanks for playing Vantorix\nwe hope you enjoyed it!')" ] ||
  fail "the game's last lines are not its goodbye"
! grep -q '^failed' "$out" || fail "the game reported a failure"
# The allocation tracker's leak report. Without a GPU, SDL 2.26 presents a
# Wayland window through Mesa's EGL even for its software renderer, and Mesa
# loads libLLVM, whose static objects come from the global operator new and
# outlive the report: those carry no source line. None may name one of ours.
leaks=$top/home/.local/state/vantorix/memleaks.log
if [ -n "${E2E_TRACKER:-}" ]; then
  [ -f "$leaks" ] || fail "the game wrote no leak report"
  if ! grep -q "Congratulations! No memory leaks found!" "$leaks"; then
    ours=$(grep -E '^[0-9]{6} 0x' "$leaks" | grep -v '??(00000)::??[[:space:]]*$' || true)
    [ -z "$ours" ] || fail "leaks allocated by the game: $ours"
    echo "leak report: $(grep -Ec '^[0-9]{6} 0x' "$leaks") allocations without a source line (libraries')"
  fi
fi
echo "started on Wayland, walked to the menu with keys, ended by SIGTERM with status 0"

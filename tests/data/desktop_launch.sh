#!/bin/sh
# Starts the desktop entry as a desktop does (gio launch reads its Exec line
# with the desktop entry rules for quoting and escapes), with a stand-in
# vantorix on PATH that reports the folder it was started in, and checks that
# this is the player's state folder, made if missing.
#   desktop_launch.sh <entry.desktop>
set -eu
entry=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/my home"
cat >"$work/bin/vantorix" <<'STANDIN'
#!/bin/sh
pwd >"$VTX_STARTED_IN"
STANDIN
chmod +x "$work/bin/vantorix"
mkfifo "$work/started"

# launch <expected folder> <environment>...
launch() {
  expected=$1
  shift
  env -i PATH="$work/bin:/usr/bin:/bin" HOME="$work/my home" VTX_STARTED_IN="$work/started" "$@" \
    gio launch "$entry"
  # gio returns once the game is spawned; the stand-in's answer ends the wait
  # (a launch that never starts it runs into the test's timeout).
  read -r got <"$work/started"
  if [ "$got" != "$expected" ]; then
    echo "FAIL with $*: started in '$got', expected '$expected'"
    exit 1
  fi
  echo "ok: $* -> $got"
}

launch "$work/my home/.local/state/vantorix"
launch "$work/my home/.local/state/vantorix" XDG_STATE_HOME=
launch "$work/state dir/vantorix" "XDG_STATE_HOME=$work/state dir"

#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Two clones of the same commit in folders of different names and depths,
# each packaged by scripts/package.sh: the .debs must be the same bytes.
#   reproducible.sh SOURCE WORK     (the commit checked out in SOURCE; its
#                                    uncommitted changes take no part)
set -euo pipefail
source=$1
work=$2
rev=$(git -C "$source" rev-parse HEAD)
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
clones=("$work/vantorix" "$work/elsewhere/a-longer-checkout-name")
for clone in "${clones[@]}"; do
  git clone -q --no-checkout "$source" "$clone"
  git -C "$clone" checkout -q "$rev"
  VANTORIX_JOBS=${VANTORIX_JOBS:-4} "$clone/scripts/package.sh" >"$clone.log" 2>&1 ||
    { tail -n 30 "$clone.log"; echo "FAIL: packaging $clone"; exit 1; }
done
status=0
for name in vantorix vantorix-data; do
  a=("${clones[0]}/build-deb/${name}"_*.deb)
  b=("${clones[1]}/build-deb/${name}"_*.deb)
  if cmp -s "${a[0]}" "${b[0]}"; then
    echo "ok: $(basename "${a[0]}") is the same in both clones ($(sha256sum <"${a[0]}" | cut -c1-16))"
    continue
  fi
  status=1
  echo "FAIL: $(basename "${a[0]}") differs between the clones; the files that differ:"
  for side in a b; do
    mkdir -p "$work/$side-$name"
    declare -n deb=$side
    dpkg-deb -R "${deb[0]}" "$work/$side-$name"
  done
  diff -rq "$work/a-$name" "$work/b-$name" || true
done
exit $status

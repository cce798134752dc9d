#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# Two checkouts of the same commit in folders of different names and depths,
# each packaged by scripts/package.sh: the .debs must be the same bytes.
#   reproducible.sh SOURCE WORK [BUILT]
# The commit checked out in SOURCE is cloned into WORK. BUILT, when given, is a
# build folder where scripts/package.sh packaged SOURCE itself (the package
# tests' build): while SOURCE has no change that is not committed, that
# checkout is the first side and one clone, built in a folder of another name,
# the second; otherwise (uncommitted changes take no part) two clones are.
set -euo pipefail
source=$1
work=$2
built=${3:-}
rev=$(git -C "$source" rev-parse HEAD)
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
clones=("$work/vantorix" "$work/elsewhere/a-longer-checkout-name")
debs=("${clones[0]}/build-deb" "${clones[1]}/build-deb")
if [ -n "$built" ] && [ -z "$(git -C "$source" status --porcelain)" ]; then
  echo "first side: $source, packaged in $built"
  clones=("${clones[1]}")
  debs=("$built" "${debs[1]}")
fi
for clone in "${clones[@]}"; do
  git clone -q --no-checkout "$source" "$clone"
  git -C "$clone" checkout -q "$rev"
  VANTORIX_JOBS=${VANTORIX_JOBS:-4} "$clone/scripts/package.sh" >"$clone.log" 2>&1 ||
    { tail -n 30 "$clone.log"; echo "FAIL: packaging $clone"; exit 1; }
done
status=0
for name in vantorix vantorix-data; do
  a=("${debs[0]}/${name}"_*.deb)
  b=("${debs[1]}/${name}"_*.deb)
  if cmp -s "${a[0]}" "${b[0]}"; then
    echo "ok: $(basename "${a[0]}") is the same in ${debs[0]} and ${debs[1]} ($(sha256sum <"${a[0]}" | cut -c1-16))"
    continue
  fi
  status=1
  echo "FAIL: $(basename "${a[0]}") differs between ${debs[0]} and ${debs[1]}; the files that differ:"
  for side in a b; do
    mkdir -p "$work/$side-$name"
    declare -n deb=$side
    dpkg-deb -R "${deb[0]}" "$work/$side-$name"
  done
  diff -rq "$work/a-$name" "$work/b-$name" || true
done
exit $status

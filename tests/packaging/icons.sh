#!/bin/sh
# SPDX-FileCopyrightText: 2024 Mirelux Interactive
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop icons as a desktop reads them: every PNG decodes at the size its
# folder names and is compressed, the scalable one is well-formed SVG.
#   icons.sh ICON_DIR
set -u
dir=$1
failed=0
for size in 16 32 48 64 128 256; do
  png=$dir/$size/org.mirelux.vantorix.png
  got=$(identify -format '%w %h %m' "$png" 2>&1)
  bytes=$(wc -c <"$png")
  raw=$((size * size * 4))
  # Stored without compression a PNG is larger than its pixels.
  if [ "$got" != "$size $size PNG" ] || [ "$bytes" -ge "$raw" ]; then
    echo "FAIL: $png: '$got', $bytes bytes for $raw bytes of pixels"
    failed=1
  else
    echo "ok: $size px, $bytes bytes"
  fi
done
svg=$dir/scalable/org.mirelux.vantorix.svg
if xmllint --noout "$svg" && grep -q '<svg xmlns="http://www.w3.org/2000/svg"' "$svg"; then
  echo "ok: scalable"
else
  echo "FAIL: $svg is no well-formed SVG"
  failed=1
fi
exit $failed

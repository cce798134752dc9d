// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Anim file reader: a fuzzed word list naming bitmaps of the fuzz tree (good,
// truncated, of another depth, text, missing) through the installed prefix.
#include "fuzz/FuzzTree.h"
#include "media/cSpriteAnim.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzztree::init();
  fuzztree::write("anim.txt", data, size);
  cSpriteAnim frames;
  const bool loaded = frames.load(fuzztree::path("anim.txt"));
  if (!loaded) return 0;

  FUZZ_CHECK(frames.getMaxNum() >= 1);
  frames.setColorKey(0, 0, 0);
  cAnim anim;
  anim.setMaxNum(frames.getMaxNum());
  for (int i = -1; i <= frames.getMaxNum(); ++i) {
    anim.setAct(i);
    frames.render(fuzztree::screen(), &anim, 600, 470);
    const bool inside = i >= 0 && i < frames.getMaxNum();
    if (inside) FUZZ_CHECK(frames.getwidth(&anim) > 0 && frames.getheight(&anim) > 0);
  }
  return 0;
}

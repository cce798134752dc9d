// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Enemy frame sets: four looping frames each (lights and engines pulse).
#include "Sections.h"
#include "enemies/EnemyTable.h"

namespace {
constexpr int kEnemyFrames = 4;
}  // namespace

bool gen_enemies(const Context &cx) {
  std::vector<Image> sheet;
  for (int t = 0; t < kEnemyTypes; ++t) {
    const Shape s = shape_or_die(cx, "gfx/enemies/e" + std::to_string(t) + ".shape");
    std::vector<Image> fr;
    for (int f = 0; f < kEnemyFrames; ++f) {
      ShapeView v;
      // Phases are 0, 0.25, 0.5 and 0.75; 1 is left out because the loop returns to frame 0 there.
      v.phase = f / float(kEnemyFrames);
      fr.push_back(render_shape(s, v));
    }
    const std::string dir = "gfx/gegner/" + std::to_string(t) + "/";
    if (!cx.frames(dir + std::to_string(t) + ".txt", dir + "f", fr)) return false;
    // The contact sheet gets two frames half a cycle apart, so kEnemyFrames must stay at 3 or
    // more.
    sheet.push_back(fr[0]);
    sheet.push_back(fr[2]);
  }
  cx.sheet("enemies", sheet, 3);
  return true;
}

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small procedural drawing helpers shared by the sections.
#include <cmath>

#include "../common/Image.h"

// Distance from (px, py) to the segment a-b.
inline float seg_distance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
  float t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return std::hypot(ax + t * dx - px, ay + t * dy - py);
}

// Glowing energy along a segment: white-hot core, coloured body; pixels below
// `cut` of the intensity stay transparent. Draws over what is there.
void energy_segment(Image &img, float ax, float ay, float bx, float by, float radius, const Col &c,
                    float cut = 0.18f);
// A round glowing orb; `rim` gives hostile shots a dark outline ring.
void energy_orb(Image &img, float cx, float cy, float radius, const Col &c, bool rim);
// A bevelled disc lit from the upper left (power-ups, icons), squashed in x.
void lit_disc(Image &img, float cx, float cy, float rx, float ry, const Col &c);
// Brightness of the fire ramp: white, yellow, orange, red, smoke.
Col fire_ramp(float t);

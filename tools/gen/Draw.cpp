// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Draw.h"

#include <algorithm>

// Shades shapes pixel by pixel, turning the distance from a centre or axis into a brightness and
// blending towards white where it is highest. Pixels outside a shape keep their value, and drawn
// ones get full alpha, so shapes can be layered in call order. Here the brightness is 1 on the
// axis and 0 at the radius, so a cut of 0.18 stops at 0.82 of it; over opaque pixels the brighter
// channel wins, which lets crossing segments merge.
void energy_segment(Image &img, float ax, float ay, float bx, float by, float radius, const Col &c,
                    float cut) {
  for (int y = 0; y < img.h(); ++y)
    for (int x = 0; x < img.w(); ++x) {
      const float d = seg_distance(x + 0.5f, y + 0.5f, ax, ay, bx, by) / radius;
      if (d >= 1) continue;
      const float k = 1 - d;
      if (k < cut) continue;
      const Col body = c * (0.55f + 0.45f * k);
      const Col col = mix(body, Col(1, 1, 1), std::max(0.0f, (k - 0.55f) / 0.45f));
      Col &p = img.at(x, y);
      if (p.a >= 0.5f)
        p = Col(std::max(p.r, col.r), std::max(p.g, col.g), std::max(p.b, col.b), 1);
      else
        p = Col(col.r, col.g, col.b, 1);
    }
}

void energy_orb(Image &img, float cx, float cy, float radius, const Col &c, bool rim) {
  for (int y = 0; y < img.h(); ++y)
    for (int x = 0; x < img.w(); ++x) {
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      if (d > 1) continue;
      Col col;
      if (rim && d > 0.78f) {
        col = c * 0.28f;
      } else {
        // With a rim, the brightness is rescaled to reach 0 where the dark ring begins: d = 0.39
        // gives 0.5, the point where the blend to white starts.
        const float k = rim ? 1 - d / 0.78f : 1 - d;
        col = mix(c * (0.6f + 0.4f * k), Col(1, 1, 1), std::max(0.0f, (k - 0.5f) / 0.5f));
        // A highlight toward the light.
        const float hx = (x + 0.5f - cx) / radius + 0.35f, hy = (y + 0.5f - cy) / radius + 0.35f;
        // A spot of about 0.22 radii, centred 0.35 radii left of and above the middle.
        if (hx * hx + hy * hy < 0.05f) col = mix(col, Col(1, 1, 1), 0.7f);
      }
      img.at(x, y) = Col(col.r, col.g, col.b, 1);
    }
}

void lit_disc(Image &img, float cx, float cy, float rx, float ry, const Col &c) {
  const float lx = -0.5f, ly = -0.6f, lz = 0.62f;
  for (int y = 0; y < img.h(); ++y)
    for (int x = 0; x < img.w(); ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      const float r2 = dx * dx + dy * dy;
      if (r2 > 1) continue;
      // A flattened dome: normals tilt strongly only near the edge.
      const float e = std::pow(r2, 2.0f);
      // The floor of 0.05 keeps the normal facing slightly forward even at the edge.
      const float nz = std::sqrt(std::max(0.05f, 1 - e));
      const float nx = dx * std::sqrt(e), ny = dy * std::sqrt(e);
      const float l = std::sqrt(nx * nx + ny * ny + nz * nz);
      const float dif = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / l);
      Col col = c * (0.3f + 0.85f * dif);
      // The high power keeps the shine small: a diffuse value of 0.9 leaves only about 0.08.
      const float shine = std::pow(std::max(0.0f, dif), 24.0f);
      col = mix(col, Col(1, 1, 1), shine * 0.6f);
      if (r2 > 0.82f) col = col * 0.55f;  // rim
      img.at(x, y) = Col(std::min(1.0f, col.r), std::min(1.0f, col.g), std::min(1.0f, col.b), 1);
    }
}

Col fire_ramp(float t) {
  // t 1: white core, 0: dark smoke.
  static const Col stops[] = {Col(0.16f, 0.12f, 0.12f), Col(0.45f, 0.12f, 0.06f),
                              Col(0.9f, 0.3f, 0.05f),   Col(1.0f, 0.62f, 0.12f),
                              Col(1.0f, 0.9f, 0.45f),   Col(1, 1, 0.92f)};
  t = std::min(1.0f, std::max(0.0f, t)) * 5;
  // Capped at 4 so that i + 1 stays inside the six stops: t = 1 scales to 5 and blends fully to
  // the last stop, while t = 0.5 scales to 2.5, halfway between stops 2 and 3.
  const int i = std::min(4, static_cast<int>(t));
  return mix(stops[i], stops[i + 1], t - i);
}

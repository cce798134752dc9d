// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Stage backgrounds: deep space in the colours of each stage group, with
// nebulae, stars and lit planets. They stay dark and low in contrast so that
// ships, enemies and shots read over every part of them; light falls from the
// upper left as on the sprites.
#include <algorithm>
#include <cmath>

#include "../common/Rng.h"
#include "Sections.h"

namespace {

// Paints one 640x480 picture per stage and saves the five of a group together with a preview sheet
// of thumbnails. Each picture is built back to front: a noise nebula over the deep colour, then
// stars, one planet and, in some groups, rocks. A random generator seeded from the stage number is
// passed along these steps, so a stage comes out the same each time. Adding, removing or
// reordering draws from it changes everything placed later in that picture.
constexpr int kW = 640, kH = 480;
constexpr int kStagesPerGroup = 5;

// Eases from 0 at a to 1 at b and stays flat outside. The edges may be given in falling order:
// with a = 1 and b = 0.97, x = 1 gives 0 and x = 0.97 gives 1.
float smoothstep(float a, float b, float x) {
  const float t = std::min(1.0f, std::max(0.0f, (x - a) / (b - a)));
  return t * t * (3 - 2 * t);
}

struct Theme {
  Col deep, neb_a, neb_b, planet, planet_band, atmosphere;
  float nebula;  // nebula strength
  int rocks;     // asteroids drawn
  bool ring;     // the planet has a ring
};

Theme theme(const Context &cx, int group) {
  // Groups count from 0 but palette names from 1, so group 0 reads bg1_deep, bg1_nebula_a and so
  // on. A new group needs all six names, since col() ends the process on a missing one.
  const std::string g = "bg" + std::to_string(group + 1) + "_";
  Theme t;
  t.deep = cx.col(g + "deep");
  t.neb_a = cx.col(g + "nebula_a");
  t.neb_b = cx.col(g + "nebula_b");
  t.planet = cx.col(g + "planet");
  t.planet_band = cx.col(g + "band");
  t.atmosphere = cx.col(g + "air");
  t.nebula = group == 4 ? 0.42f : 0.34f;
  t.rocks = group == 2 ? 14 : (group == 1 ? 5 : 0);
  t.ring = group == 3;
  return t;
}

// Adds light instead of replacing the pixel, with each channel held at 1. Points outside the image
// are skipped, which lets the arms of a star cross the border.
void add_px(Image &img, int x, int y, const Col &c, float k) {
  if (!img.inside(x, y)) return;
  Col &p = img.at(x, y);
  p = Col(std::min(1.0f, p.r + c.r * k), std::min(1.0f, p.g + c.g * k),
          std::min(1.0f, p.b + c.b * k), 1);
}

void stars(Image &img, Rng &rng, int count) {
  for (int i = 0; i < count; ++i) {
    const int x = rng.below(kW), y = rng.below(kH);
    // Cubing makes most stars faint: a draw of 0.5 becomes 0.125 and a strength of about 0.33,
    // while only draws above about 0.82 pass 0.55 and gain a halo.
    const float m = static_cast<float>(std::pow(rng.uniform(), 3.0));
    const float tint = static_cast<float>(rng.uniform());
    const Col c =
        tint < 0.33f ? Col(0.75f, 0.85f, 1) : (tint < 0.66f ? Col(1, 1, 1) : Col(1, 0.9f, 0.75f));
    const float k = 0.25f + 0.65f * m;
    add_px(img, x, y, c, k);
    if (m > 0.55f) {
      add_px(img, x + 1, y, c, k * 0.4f);
      add_px(img, x - 1, y, c, k * 0.4f);
      add_px(img, x, y + 1, c, k * 0.4f);
      add_px(img, x, y - 1, c, k * 0.4f);
    }
    if (m > 0.9f)
      for (int d = 2; d < 5; ++d) {
        // The arms fade outwards: 0.3, 0.15 and 0.1 of the star's strength at distances 2, 3 and
        // 4.
        const float f = k * 0.3f / (d - 1);
        add_px(img, x + d, y, c, f);
        add_px(img, x - d, y, c, f);
        add_px(img, x, y + d, c, f);
        add_px(img, x, y - d, c, f);
      }
  }
}

void planet(Image &img, float cx, float cy, float r, const Theme &t, uint32_t seed, bool ring) {
  const float lx = -0.55f, ly = -0.6f, lz = 0.58f;
  auto ring_at = [&](float x, float y, bool front) {
    // A flat ring tilted toward the viewer; the front half covers the planet.
    const float dx = x - cx, dy = (y - cy) / 0.28f;
    const float d = std::hypot(dx, dy) / r;
    if (d < 1.35f || d > 2.1f) return 0.0f;
    // y grows downwards, so the half below the centre counts as the front.
    if ((dy > 0) != front) return 0.0f;
    const float bands = 0.6f + 0.4f * std::sin(d * 40.0f);
    return bands * smoothstep(1.35f, 1.45f, d) * (1 - smoothstep(1.95f, 2.1f, d));
  };
  // The box of 2.2 radii leaves room for the ring's outer edge at 2.1. It is clipped to the
  // picture here because the loop writes through at() with no inside() test.
  for (int y = std::max(0, static_cast<int>(cy - r * 2.2f));
       y < std::min(kH, static_cast<int>(cy + r * 2.2f)); ++y)
    for (int x = std::max(0, static_cast<int>(cx - r * 2.2f));
         x < std::min(kW, static_cast<int>(cx + r * 2.2f)); ++x) {
      const float px = (x + 0.5f - cx) / r, py = (y + 0.5f - cy) / r;
      const float d2 = px * px + py * py;
      Col &p = img.at(x, y);
      if (ring) {
        // The order gives the depth: the back half of the ring goes down first and only outside
        // the disc, then the planet, then the front half over both.
        const float k = ring_at(x + 0.5f, y + 0.5f, false);
        if (k > 0 && d2 > 1) p = mix(p, t.planet_band * 0.55f, k * 0.7f);
      }
      if (d2 <= 1) {
        // Treats the disc as a unit sphere seen from the front, so (px, py, pz) is both the
        // surface point and its normal.
        const float pz = std::sqrt(1 - d2);
        const float dif = std::max(0.0f, px * lx + py * ly + pz * lz);
        const float lat = py + 0.15f * static_cast<float>(fbm(px * 3, py * 3, 3, seed));
        const float band =
            0.5f +
            0.5f * std::sin(lat * 11.0f + static_cast<float>(fbm(px * 2, py * 6, 3, seed + 3)) * 4);
        Col surf = mix(t.planet, t.planet_band, band * 0.7f);
        const float lit = std::pow(dif, 0.8f) * 0.55f + 0.02f;
        surf = surf * lit;
        // Atmosphere glow at the lit limb.
        const float limb = std::pow(1 - pz, 3.0f) * std::max(0.0f, -(px + py) * 0.7f + 0.2f);
        surf = surf + t.atmosphere * (limb * 0.6f);
        const float aa = smoothstep(1.0f, 0.97f, std::sqrt(d2));
        p = mix(p, surf, aa);
      } else if (d2 < 1.1f) {
        // The outer glow falls from 1 at the limb to 0 at 1.05 radii, just past the d2 limit of
        // 1.1, and side keeps it to the upper left.
        const float k = (1 - (std::sqrt(d2) - 1) / 0.05f);
        const float side = std::max(0.0f, -(px + py) * 0.7f);
        if (k > 0) p = p + t.atmosphere * (k * k * side * 0.25f);
      }
      if (ring) {
        const float k = ring_at(x + 0.5f, y + 0.5f, true);
        if (k > 0) p = mix(p, t.planet_band * 0.6f, k * 0.75f);
      }
    }
}

void rock(Image &img, float cx, float cy, float r, uint32_t seed, const Col &tint) {
  const float lx = -0.6f, ly = -0.6f;
  for (int y = static_cast<int>(cy - r * 1.5f); y < cy + r * 1.5f; ++y)
    for (int x = static_cast<int>(cx - r * 1.5f); x < cx + r * 1.5f; ++x) {
      if (!img.inside(x, y)) continue;
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float a = std::atan2(dy, dx);
      // Sampling the noise along a circle makes the outline close without a step where atan2 jumps
      // from pi to -pi.
      const float rr = r * (0.8f + 0.4f * static_cast<float>(value_noise(
                                              std::cos(a) * 1.5 + 3, std::sin(a) * 1.5 + 3, seed)));
      const float d = std::hypot(dx, dy) / rr;
      if (d > 1) continue;
      // The two minus signs cancel, so the upper left is bright: about 0.93 at that edge against
      // 0.17 at the lower right.
      const float shade = 0.55f + 0.45f * (-(dx * lx + dy * ly) / rr) * -1.0f;
      const float crater = static_cast<float>(fbm(x * 0.3, y * 0.3, 3, seed + 9));
      const Col c = tint * (std::max(0.08f, shade) * (0.6f + 0.5f * crater) * 0.5f);
      // The outer tenth blends into the background; d = 0.95 gives half rock, half background.
      img.at(x, y) = mix(img.at(x, y), Col(c.r, c.g, c.b, 1), d > 0.9f ? (1 - d) * 10 : 1);
    }
}

}  // namespace

Image stage_background(const Context &cx, int stage) {
  // Stages count from 1: stage 7 gives group 1 and index 1.
  const int group = (stage - 1) / kStagesPerGroup, index = (stage - 1) % kStagesPerGroup;
  const Theme t = theme(cx, group);
  const uint32_t seed = 1000u + 97u * stage;
  Image img(kW, kH);
  Rng rng(seed);
  const float ox = static_cast<float>(rng.range(0, 50)), oy = static_cast<float>(rng.range(0, 50));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const double fx = x * 0.0042 + ox, fy = y * 0.0042 + oy;
      // The first noise shifts the coordinates of the second, which bends the clouds into wisps.
      const double w = fbm(fx, fy, 3, seed + 1);
      const float n = static_cast<float>(fbm(fx + w * 1.7, fy + w * 1.7, 5, seed + 2));
      const float m = static_cast<float>(fbm(fx * 1.7 + 9, fy * 1.7, 4, seed + 3));
      const float lanes = 0.55f + 0.45f * static_cast<float>(fbm(fx * 2.5, fy * 2.5, 4, seed + 4));
      const float neb = smoothstep(0.42f, 0.78f, n) * lanes * t.nebula;
      // Darkens towards the corners: the factor is 1 in the centre and about 0.66 in a corner,
      // where the distance term is 0.99.
      const float vignette =
          1 - 0.35f * static_cast<float>(std::pow(
                          std::hypot((x - kW / 2.0) / kW, (y - kH / 2.0) / kH) * 1.4, 2.0));
      Col c = t.deep * (0.8f + 0.35f * (1 - y / float(kH)));
      c = c + mix(t.neb_a, t.neb_b, m) * neb;
      c = c * vignette;
      img.at(x, y) = Col(c.r, c.g, c.b, 1);
    }
  stars(img, rng, 260 + 40 * group);
  // One planet per stage, placed toward an edge so the play field stays clear.
  const float side = (index % 2 == 0) ? 1.0f : -1.0f;
  const float r = static_cast<float>(rng.range(40, 95)) + (index == 4 ? 40 : 0);
  // The centre lies 180 to 300 pixels from the middle, so about x 500 to 620 for even indexes and
  // 20 to 140 for odd ones; a large planet may run off the picture.
  const float px = kW * 0.5f + side * static_cast<float>(rng.range(180, 300));
  const float py = static_cast<float>(rng.range(60, 420));
  planet(img, px, py, r, t, seed + 5, t.ring);
  for (int i = 0; i < t.rocks; ++i) {
    const float rr = static_cast<float>(rng.range(3, 11));
    rock(img, static_cast<float>(rng.range(0, kW)), static_cast<float>(rng.range(0, kH)), rr,
         seed + 20 + i, t.planet_band);
  }
  return img;
}

// Here group counts from 0, so group 1 writes stages 6 to 10. The first failed write ends the run
// with false, before the preview sheet is made.
bool gen_backgrounds(const Context &cx, int group) {
  std::vector<Image> sheet;
  for (int i = 1; i <= kStagesPerGroup; ++i) {
    const int stage = group * kStagesPerGroup + i;
    const Image img = stage_background(cx, stage);
    if (!cx.picture("gfx/bgs/stage" + std::to_string(stage) + ".bmp", img)) return false;
    sheet.push_back(img.scaled(kW / 4, kH / 4));
  }
  cx.sheet("bgs" + std::to_string(group + 1), sheet, 1);
  return true;
}

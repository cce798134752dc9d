// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Projectiles. Hostile shots are round or stubby with a dark rim and hot
// pink/red light; the players' shots are slim bolts without rim in the ship's
// colour (banshee ice blue, rage gold, fury green). Every projectile shows
// frame 0 only, so each frame set holds one bitmap.
#include <algorithm>
#include <cmath>

#include "Draw.h"
#include "Sections.h"

namespace {

// The axis stops one radius short of the top and bottom so that the round ends just reach the
// bitmap's edge. With w 4, h 12 and radius 2 it runs from y 2 to y 10 at x 2 and fills the bitmap.
// Passing half the width as radius keeps the sides flush too.
Image bolt(int w, int h, const Col &c, float radius) {
  Image img(w, h);
  energy_segment(img, w * 0.5f, radius, w * 0.5f, h - radius, radius, c);
  return img;
}

Image orb(int d, const Col &c) {
  Image img(d, d);
  energy_orb(img, d * 0.5f, d * 0.5f, d * 0.5f, c, true);
  return img;
}

// A tapered hostile bolt (falls downward) with a dark rim.
Image hostile_bolt(int w, int h, const Col &c) {
  Image img(w, h);
  const float r = w * 0.5f;
  // The dim, full-size segment goes down first and the bright, smaller one on top of it, so what
  // stays uncovered is the rim. For 6 by 12 the outer radius is 3 and the inner 2, which leaves
  // one pixel at the sides and two at the tips. The width has to stay above 2 or the inner radius
  // vanishes.
  energy_segment(img, r, r, r, h - r, r, c * 0.3f, 0.0f);
  energy_segment(img, r, r + 1, r, h - r - 1, r - 1, c, 0.0f);
  return img;
}

Image arc(int w, int h, const Col &c, float thickness) {
  // A crescent bulging upward: the wave and trident shots.
  Image img(w, h);
  // The circle's centre lies far below the bitmap, and R is chosen so that the middle of the band
  // peaks at y = thickness, with its upper edge at 0. For h 18 and thickness 3.2 that gives cy
  // 39.6, R 36.4 and a peak at 3.2.
  const float cx = w * 0.5f, cy = h * 2.2f, R = h * 2.2f - thickness;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - R) / thickness;
      if (d >= 1) continue;
      // The cube keeps the band strong until near the tips: halfway out the factor is still 0.875,
      // and it falls to 0 at the bitmap's side. Together with the cut at 0.2 below, this makes the
      // crescent end in points.
      const float taper = 1 - std::pow(std::fabs(x + 0.5f - cx) / (w * 0.5f), 3.0f);
      const float k = (1 - d) * taper;
      if (k < 0.2f) continue;
      const Col col =
          mix(c * (0.55f + 0.45f * k), Col(1, 1, 1), std::max(0.0f, (k - 0.55f) / 0.45f));
      img.at(x, y) = Col(col.r, col.g, col.b, 1);
    }
  return img;
}

Image missile(int w, int h, const Col &body, const Col &flame) {
  Image img(w, h);
  const float cx = w * 0.5f;
  // The flame has to come before the hull, whose pixels then overwrite its upper part. At 16 by 28
  // the flame's axis starts at y 19.6, while the hull covers rows up to 20.
  energy_segment(img, cx, h * 0.7f, cx, h - 1.0f, w * 0.35f, flame, 0.2f);
  for (int y = 0; y < static_cast<int>(h * 0.75f); ++y)
    for (int x = 0; x < w; ++x) {
      const float t = y / (h * 0.75f);
      // The square root rounds the nose over the first 30 percent of the hull; below that the half
      // width stays at 0.32 of w. In row 0 it is 0, so the tip starts one row lower at even
      // widths.
      const float half = (t < 0.3f ? std::sqrt(t / 0.3f) : 1.0f) * w * 0.32f;
      const float dx = x + 0.5f - cx;
      if (std::fabs(dx) > half) continue;
      // Light comes from the left: lit runs from 1.0 at the left edge to 0.1 at the right. The
      // lower bound of 1 avoids a division by zero at the tip.
      const float lit = 0.55f + 0.45f * (-dx / std::max(1.0f, half));
      const Col c = std::fabs(dx) > half - 0.8f ? body * 0.35f : body * (0.45f + 0.6f * lit);
      img.at(x, y) = Col(std::min(1.0f, c.r), std::min(1.0f, c.g), std::min(1.0f, c.b), 1);
    }
  // Fins.
  for (int y = static_cast<int>(h * 0.55f); y < static_cast<int>(h * 0.75f); ++y)
    for (int x = 0; x < w; ++x)
      if (std::fabs(x + 0.5f - cx) > w * 0.32f && img.at(x, y).a < 0.5f &&
          std::fabs(x + 0.5f - cx) < w * 0.32f + (y - h * 0.55f) * 0.8f)
        img.at(x, y) = Col(body.r * 0.6f, body.g * 0.6f, body.b * 0.6f, 1);
  return img;
}

Image star(int d, const Col &c) {
  Image img(d, d);
  const float r = d * 0.5f;
  energy_segment(img, r, 1, r, d - 1.0f, 1.8f, c, 0.1f);
  energy_segment(img, 1, r, d - 1.0f, r, 1.8f, c, 0.1f);
  // The orb comes last and covers the crossing of the two beams.
  energy_orb(img, r, r, r * 0.45f, c, false);
  return img;
}

Image sphere(int d, const Col &c) {
  Image img(d, d);
  const float r = d * 0.5f;
  for (int y = 0; y < d; ++y)
    for (int x = 0; x < d; ++x) {
      const float dd = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
      if (dd > 1) continue;
      // Bright ring and core, darker plasma between.
      const float ring = std::max(0.0f, 1 - std::fabs(dd - 0.86f) / 0.14f);
      const float core = std::max(0.0f, 1 - dd / 0.45f);
      // Five arms, wound by the dd term. The factor on the angle must stay a whole number, or a
      // seam shows where atan2 jumps from pi to -pi.
      const float swirl =
          0.5f + 0.5f * std::sin(std::atan2(y + 0.5f - r, x + 0.5f - r) * 5 + dd * 9);
      // The plasma term stays between 0.35 and 0.55, so the disc has no holes, and below the 0.6
      // where white sets in, so only ring and core turn white.
      const float k = std::max({ring, core, 0.35f + 0.2f * swirl});
      const Col col = mix(c * (0.4f + 0.6f * k), Col(1, 1, 1), std::max(0.0f, (k - 0.6f) / 0.4f));
      img.at(x, y) = Col(col.r, col.g, col.b, 1);
    }
  return img;
}

}  // namespace

bool gen_shots(const Context &cx) {
  const Col red = cx.col("shot_enemy_red"), pink = cx.col("shot_enemy_pink");
  const Col orange = cx.col("shot_enemy_orange"), violet = cx.col("shot_enemy_violet");
  const Col ice = cx.col("shot_banshee"), gold = cx.col("shot_rage"), green = cx.col("shot_fury");
  std::vector<Image> sheet;
  // The bitmap is written before the frame list that names it, and a failed write skips the list.
  auto one = [&](const std::string &anim, const std::string &bmp, const Image &img) {
    sheet.push_back(img);
    return cx.sprite(bmp, img) && cx.anim(anim, {bmp});
  };
  auto enemy = [&](int t, const Image &img) {
    const std::string d = "gfx/schuss/" + std::to_string(t) + "/";
    return one(d + "ani.txt", d + "1.bmp", img);
  };
  // File numbers start at 1 here, so type 7 is norm 1 and type 17 is norm 11; the specials
  // likewise map 18..22 to 1..5.
  auto norm = [&](int n, const Image &img) {
    return one("gfx/schuss/norm/" + std::to_string(n) + "s.txt",
               "gfx/schuss/norm/" + std::to_string(n) + ".bmp", img);
  };
  auto special = [&](int n, const Image &img) {
    return one("gfx/schuss/shunter/" + std::to_string(n) + ".txt",
               "gfx/schuss/shunter/" + std::to_string(n) + ".bmp", img);
  };

  // Enemy shots 0..6 (types 1 and 5 home in: they carry a tail).
  Image homing(8, 12);
  // The tail sits above the head, and the orb drawn after it hides the join.
  energy_segment(homing, 4, 1.5f, 4, 6, 2.2f, pink * 0.8f, 0.2f);
  energy_orb(homing, 4, 8, 4, pink, true);
  Image diag(9, 9);
  energy_orb(diag, 4.5f, 4.5f, 4.5f, orange, true);
  Image big_homing(12, 14);
  energy_segment(big_homing, 6, 1.5f, 6, 7, 2.8f, violet * 0.8f, 0.2f);
  energy_orb(big_homing, 6, 8, 6, violet, true);
  if (!enemy(0, orb(8, red)) || !enemy(1, homing) || !enemy(2, orb(10, orange)) ||
      !enemy(3, diag) || !enemy(4, hostile_bolt(6, 12, pink)) || !enemy(5, big_homing) ||
      !enemy(6, hostile_bolt(5, 14, red)))
    return false;

  // Banshee 7..11.
  Image twin(12, 16);
  // Mirrored about x 6; radius 2.6 leaves a gap of 0.8 pixel between the two bolts.
  energy_segment(twin, 3, 3, 3, 13, 2.6f, ice);
  energy_segment(twin, 9, 3, 9, 13, 2.6f, ice);
  Image left(12, 12), right(12, 12);
  energy_segment(left, 2.5f, 2.5f, 9, 10, 2.6f, ice);
  // The mirror image of left, each x replaced by 12 - x; change both together.
  energy_segment(right, 9.5f, 2.5f, 3, 10, 2.6f, ice);
  if (!norm(1, bolt(4, 12, ice, 2)) || !norm(2, twin) || !norm(3, arc(22, 18, ice, 3.2f)) ||
      !norm(4, left) || !norm(5, right))
    return false;
  // Rage 12..14.
  Image plasma(22, 20);
  energy_segment(plasma, 11, 8, 11, 12, 8, gold);
  if (!norm(6, bolt(4, 10, gold, 2)) || !norm(7, bolt(6, 14, gold, 3)) || !norm(8, plasma))
    return false;
  // Fury 15..17.
  Image ring(18, 16);
  energy_segment(ring, 4, 4, 4, 12, 3, green);
  energy_segment(ring, 14, 4, 14, 12, 3, green);
  // The middle bolt is thinner and sits two pixels higher than the outer pair.
  energy_segment(ring, 9, 2, 9, 10, 2.4f, green);
  if (!norm(9, bolt(6, 14, green, 3)) || !norm(10, ring) || !norm(11, arc(60, 20, green, 3.6f)))
    return false;

  // Specials 18..22 and the fragments.
  Image frag_right(20, 12);
  energy_segment(frag_right, 4, 6, 16, 6, 5, ice);
  if (!special(1, sphere(36, ice)) || !special(2, frag_right) ||
      !special(3, star(16, cx.col("shot_fragment"))) ||
      !special(4, missile(16, 28, gold, cx.col("flame_orange"))) ||
      !special(5, missile(10, 24, green, cx.col("flame_green"))))
    return false;
  // Reached only when every shot was written.
  cx.sheet("shots", sheet, 4);
  return true;
}

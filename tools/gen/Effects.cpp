// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Explosion frames, the particle bitmap and the four falling power-ups.
#include <algorithm>
#include <cmath>

#include "../common/Rng.h"
#include "../common/Text.h"
#include "Draw.h"
#include "Sections.h"

namespace {

constexpr int kExpW = 72, kExpH = 64;
constexpr int kExpFrames = 10;
constexpr float kExpCx = 33, kExpCy = 26;  // over the centre of a ship drawn at the same corner
constexpr int kPowerupSize = 26;
constexpr int kPowerupFrames = 8;

// Fireball that swells, cools and breaks into smoke; noise keeps it ragged.
Image explosion_frame(int f) {
  Image img(kExpW, kExpH);
  const float t = f / float(kExpFrames - 1);
  const float radius = 8 + 24 * std::sqrt(t);
  const float heat = 1.0f - t * 1.05f;
  for (int y = 0; y < kExpH; ++y)
    for (int x = 0; x < kExpW; ++x) {
      const float dx = x + 0.5f - kExpCx, dy = y + 0.5f - kExpCy;
      const float d = std::hypot(dx, dy) / radius;
      const float n = static_cast<float>(fbm(x * 0.11, y * 0.11, 4, 77u + f * 3));
      const float edge = d + (n - 0.5f) * 0.7f;
      if (edge > 1) continue;
      // Late frames hollow out into a ring of smoke.
      const float hollow = t > 0.45f ? (t - 0.45f) * 1.6f : 0;
      if (hollow > 0 && edge < hollow * 0.8f && n < 0.62f) continue;
      const float core = (1 - edge) * (0.5f + n);
      const float k = core * heat + (t > 0.6f ? 0 : 0.1f);
      if (t > 0.75f && n < 0.5f + (t - 0.75f) * 1.5f) continue;  // dissolve
      const Col c = fire_ramp(std::max(0.0f, k));
      img.at(x, y) = Col(c.r, c.g, c.b, 1);
    }
  // A thin shock ring races ahead of the fireball in the first frames.
  if (t > 0 && t < 0.25f) {
    const float ring = radius * (1.15f + t);
    for (int y = 0; y < kExpH; ++y)
      for (int x = 0; x < kExpW; ++x) {
        const float d = std::fabs(std::hypot(x + 0.5f - kExpCx, y + 0.5f - kExpCy) - ring);
        if (d < 0.9f && img.at(x, y).a < 0.5f)
          img.at(x, y) = mix(Col(1, 0.9f, 0.6f, 1), Col(1, 0.5f, 0.2f, 1), t * 2.5f);
      }
  }
  // Sparks thrown out in the early frames.
  Rng rng(500 + f);
  // Late frames keep a few cooling embers, so the last one still shows.
  if (t >= 0.6f)
    for (int i = 0; i < 10; ++i) {
      const float a = static_cast<float>(rng.range(0, 6.283)),
                  r = radius * static_cast<float>(rng.range(0.6, 1.2));
      const int sx = static_cast<int>(kExpCx + std::cos(a) * r),
                sy = static_cast<int>(kExpCy + std::sin(a) * r);
      if (img.inside(sx, sy)) img.at(sx, sy) = fire_ramp(0.75f - (t - 0.6f));
    }
  if (t < 0.6f)
    for (int i = 0; i < 14; ++i) {
      const float a = static_cast<float>(rng.range(0, 6.283)),
                  r = radius * static_cast<float>(rng.range(0.9, 1.35));
      const int sx = static_cast<int>(kExpCx + std::cos(a) * r),
                sy = static_cast<int>(kExpCy + std::sin(a) * r);
      if (img.inside(sx, sy)) img.at(sx, sy) = Col(1, 0.85f, 0.4f, 1);
    }
  return img;
}

// Small: bursts throw 200 of them, and they must not bury the play field.
Image particle() {
  Image img(2, 2);
  img.at(0, 0) = Col(1, 0.97f, 0.8f, 1);
  img.at(1, 0) = img.at(0, 1) = Col(1, 0.7f, 0.25f, 1);
  img.at(1, 1) = Col(0.85f, 0.4f, 0.12f, 1);
  return img;
}

// A spinning token: a lit disc squashed by the spin, its glyph drawn over it.
Image powerup_frame(const Col &base, const Image &glyph, int f) {
  Image img(kPowerupSize, kPowerupSize);
  const float ang = f / float(kPowerupFrames) * 3.14159265f;
  const float squash = 0.35f + 0.65f * std::fabs(std::cos(ang));
  const float c = kPowerupSize * 0.5f;
  // Outer glow ring keeps the token visible on any background.
  for (int y = 0; y < kPowerupSize; ++y)
    for (int x = 0; x < kPowerupSize; ++x) {
      const float dx = (x + 0.5f - c) / (c * std::max(0.5f, squash)), dy = (y + 0.5f - c) / c;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d <= 1 && d > 0.84f) img.at(x, y) = Col(1, 1, 1, 1) * 0.9f + base * 0.1f;
    }
  lit_disc(img, c, c, (c - 2) * squash, c - 2, base);
  // Glyph, squashed with the disc.
  const int gw = std::max(1, static_cast<int>(glyph.w() * squash));
  const Image g = glyph.scaled(gw, glyph.h());
  const int gx = static_cast<int>(c - gw * 0.5f), gy = static_cast<int>(c - glyph.h() * 0.5f);
  for (int y = 0; y < g.h(); ++y)
    for (int x = 0; x < g.w(); ++x) {
      const float a = g.at(x, y).a;
      if (a < 0.35f) continue;
      if (img.inside(gx + x + 1, gy + y + 1) && img.at(gx + x + 1, gy + y + 1).a > 0.5f)
        img.at(gx + x + 1, gy + y + 1) =
            mix(img.at(gx + x + 1, gy + y + 1), Col(0.03f, 0.03f, 0.05f, 1), 0.7f);
    }
  for (int y = 0; y < g.h(); ++y)
    for (int x = 0; x < g.w(); ++x) {
      const float a = g.at(x, y).a;
      if (a < 0.35f || !img.inside(gx + x, gy + y)) continue;
      img.at(gx + x, gy + y) = Col(1, 1, 1, 1);
    }
  return img;
}

Image glyph_text(const Font &font, const std::string &text) { return font.coverage(text); }

Image heart_glyph() {
  Image img(13, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 13; ++x) {
      // The implicit heart (x^2 + y^2 - 1)^3 = x^2 y^3, y pointing up.
      const float X = (x + 0.5f - 6.5f) / 5.2f, Y = -(y + 0.5f - 5.5f) / 5.2f + 0.15f;
      const float a = X * X + Y * Y - 1;
      if (a * a * a - X * X * Y * Y * Y <= 0) img.at(x, y) = Col(1, 1, 1, 1);
    }
  return img;
}

}  // namespace

bool gen_effects(const Context &cx) {
  std::vector<Image> exp;
  for (int f = 0; f < kExpFrames; ++f) exp.push_back(explosion_frame(f));
  if (!cx.frames("gfx/exp/exp.txt", "gfx/exp/", exp)) return false;
  cx.sheet("explosion", exp, 3);
  if (!cx.sprite("gfx/hit/1.bmp", particle())) return false;

  Font bold(cx.font("LiberationSans-Bold.ttf"), 15);
  if (!bold.ok()) return false;
  struct Kind {
    const char *dir, *anim, *colour;
    Image glyph;
  } kinds[] = {{"gun", "gun", "powerup_gun", glyph_text(bold, "P")},
               {"special", "special", "powerup_special", glyph_text(bold, "S")},
               {"punkte", "punkte", "powerup_points", glyph_text(bold, "$")},
               {"life", "life", "powerup_life", heart_glyph()}};
  std::vector<Image> sheet;
  for (const Kind &k : kinds) {
    std::vector<Image> fr;
    for (int f = 0; f < kPowerupFrames; ++f)
      fr.push_back(powerup_frame(cx.col(k.colour), k.glyph, f));
    const std::string dir = std::string("gfx/powerups/") + k.dir + "/";
    if (!cx.frames(dir + k.anim + ".txt", dir, fr)) return false;
    sheet.insert(sheet.end(), fr.begin(), fr.begin() + 4);
  }
  cx.sheet("powerups", sheet, 4);
  return true;
}

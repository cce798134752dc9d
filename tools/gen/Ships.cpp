// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Player ships: frame sets for level flight and the three banking stages to
// each side, the shield bubble, and the small ship used as the HUD's life icon.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Sections.h"

namespace {

constexpr float kDeg = 3.14159265f / 180.0f;
constexpr int kLevelFrames = 3;  // short: banking starts once level flight reaches its last frame
// Banking stages: roll angles of their frames in degrees (the third loops).
const float kBankStages[3][3] = {{7, 13, -1}, {19, 24, -1}, {30, 30, 30}};

Image ship_frame(const Shape &s, float phase, float roll_deg) {
  ShapeView v;
  v.phase = phase;
  v.roll = roll_deg * kDeg;
  return render_shape(s, v);
}

// An elliptical energy ring in the ship's own colour, open in the middle so
// the ship shows through.
Image shield(const Col &tint, int w, int h) {
  Image img(w, h);
  const float cx = w * 0.5f, cy = h * 0.5f, rx = w * 0.5f - 0.5f, ry = h * 0.5f - 0.5f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d > 1.0f || d < 0.80f) continue;
      // Brighter toward the upper left, a hexagonal shimmer along the ring.
      const float lit = 0.65f + 0.35f * (-(dx + dy) * 0.7071f);
      const float ang = std::atan2(dy, dx);
      const float hex = 0.8f + 0.2f * std::cos(ang * 12.0f);
      const float edge = 1.0f - std::fabs(d - 0.9f) / 0.1f;
      const float k = std::max(0.0f, edge) * lit * hex;
      if (k < 0.2f) continue;
      img.at(x, y) = Col(std::min(1.0f, tint.r * k + 0.35f * k * k),
                         std::min(1.0f, tint.g * k + 0.35f * k * k),
                         std::min(1.0f, tint.b * k + 0.35f * k * k), 1);
    }
  return img;
}

}  // namespace

Shape shape_or_die(const Context &cx, const std::string &rel) {
  Shape s;
  if (!load_shape(cx.assets + "/" + rel, s)) std::exit(1);
  return s;
}

bool gen_ships(const Context &cx) {
  std::vector<Image> sheet;
  for (ShipType type : allkinds<ShipType>()) {
    const ShipInfo &ship = kShipTypes[type];
    const Shape s = shape_or_die(cx, std::string("gfx/ships/") + ship.name + ".shape");
    const std::string dir = std::string("gfx/player/") + ship.letter + "/";
    std::vector<Image> level;
    for (int f = 0; f < kLevelFrames; ++f)
      level.push_back(ship_frame(s, f / float(kLevelFrames), 0));
    if (!cx.frames(dir + "normal.txt", dir + "normal", level)) return false;
    sheet.insert(sheet.end(), level.begin(), level.end());
    for (int side = 0; side < 2; ++side) {
      const char *word = side == 0 ? "links" : "rechts";
      const float sign = side == 0 ? 1.0f : -1.0f;
      for (int st = 0; st < 3; ++st) {
        std::vector<Image> fr;
        for (int f = 0; f < 3 && kBankStages[st][f] >= 0; ++f)
          fr.push_back(ship_frame(s, f / 3.0f, sign * kBankStages[st][f]));
        const std::string name = dir + word + std::to_string(st + 1);
        if (!cx.frames(name + ".txt", name + "_", fr)) return false;
        if (side == 0 || st == 2) sheet.push_back(fr.back());
      }
    }
    const Col tint = cx.col(std::string("shield_") + ship.name);
    if (!cx.sprite(std::string("gfx/player/shield/") + ship.name + ".bmp", shield(tint, s.w, s.h)))
      return false;
    sheet.push_back(shield(tint, s.w, s.h));
    ShapeView small;
    small.scale = 0.36f;
    const Image icon = render_shape(s, small);
    if (!cx.sprite("gfx/display/l" + std::to_string(number(type)) + ".bmp", icon)) return false;
    sheet.push_back(icon);
  }
  cx.sheet("ships", sheet, 3);
  return true;
}

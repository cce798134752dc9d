// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The players' displays (charge gauge, score labels, special icon) and the
// three match overlays (game over, next wave, suicide clock frame).
#include <algorithm>
#include <cmath>

#include "../common/Text.h"
#include "Draw.h"
#include "Sections.h"

namespace {

// Gauge: drawn at (8, 32), the life icons start at y 52.
constexpr int kGaugeW = 92, kGaugeH = 14, kGaugeCells = 4;
// Score label: drawn at (8, 8); the score is printed from x 42.
constexpr int kLabelW = 31, kLabelH = 15;
constexpr int kSpecialIcon = 18, kSpecialFrames = 6;

// x1 and y1 are exclusive, so a box over the whole image passes its width and height. Nothing is
// clipped here: the caller must keep the box inside the image.
void bevel_box(Image &img, int x0, int y0, int x1, int y1, const Col &face) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Col c = face;
      if (y == y0 || x == x0) c = mix(face, Col(1, 1, 1), 0.35f);
      // Tested second, so it replaces the light edge at the top right and bottom left corners,
      // which come out dark.
      if (y == y1 - 1 || x == x1 - 1) c = face * 0.45f;
      img.at(x, y) = Col(c.r, c.g, c.b, 1);
    }
}

// level is the number of lit cells, 0 to kGaugeCells. Each level above 0 needs its own hud_level
// colour; at 0 no cell is lit, so the off colour just fills the variable and no hud_level0 is
// looked up.
Image gauge(const Context &cx, int level) {
  Image img(kGaugeW, kGaugeH);
  const Col frame = cx.col("hud_frame"), off = cx.col("hud_cell_off");
  bevel_box(img, 0, 0, kGaugeW, kGaugeH, frame);
  // Two pixels of frame on either side and two between cells: (92 - 4 - 6) / 4 rounds down to 20.
  // The cells start at x 2, 24, 46 and 68; the last ends at 87, and the two spare pixels widen the
  // frame on the right.
  const int cw = (kGaugeW - 4 - (kGaugeCells - 1) * 2) / kGaugeCells;
  for (int i = 0; i < kGaugeCells; ++i) {
    const int x0 = 2 + i * (cw + 2);
    // Every lit cell takes the colour of the level: red when nearly spent, cyan when full.
    const Col on = level > 0 ? cx.col("hud_level" + std::to_string(level)) : off;
    for (int y = 2; y < kGaugeH - 2; ++y)
      for (int x = x0; x < x0 + cw; ++x) {
        // v falls from 1 at y 2 to 0.1 at y 11, so a lit cell goes from 1.2 times its colour down
        // to 0.75. That excess over 1 is why the channels are capped before they are stored.
        const float v = 1 - (y - 2) / float(kGaugeH - 4);
        Col c = i < level ? on * (0.7f + 0.5f * v) : off * (0.8f + 0.3f * v);
        if (i < level && y == 3) c = mix(c, Col(1, 1, 1), 0.5f);
        img.at(x, y) = Col(std::min(1.0f, c.r), std::min(1.0f, c.g), std::min(1.0f, c.b), 1);
      }
  }
  return img;
}

Image label(const Context &cx, const Font &font, const std::string &text, const Col &tint) {
  Image img(kLabelW, kLabelH);
  bevel_box(img, 0, 0, kLabelW, kLabelH, tint * 0.55f);
  TextStyle st;
  st.top = Col(1, 1, 1);
  st.bottom = mix(tint, Col(1, 1, 1), 0.5f);
  st.shadow = Col(0.03f, 0.03f, 0.05f, 1);
  st.shadow_dx = st.shadow_dy = 1;
  draw_text_centered(img, font, text, kLabelW / 2, (kLabelH - font.height()) / 2, st);
  return img;
}

// A small spinning bomb: the "special" icon.
Image special_icon(const Context &cx, int f) {
  Image img(kSpecialIcon, kSpecialIcon);
  const float c = kSpecialIcon * 0.5f;
  // Six frames share a quarter turn, 15 degrees each. Four arms look the same after a quarter
  // turn, so the step from the last frame back to the first is as large as the others.
  const float a0 = f / float(kSpecialFrames) * 3.14159265f / 2;
  const Col glow = cx.col("hud_special");
  for (int i = 0; i < 4; ++i) {
    const float a = a0 + i * 3.14159265f / 2;
    energy_segment(img, c, c, c + std::cos(a) * 8, c + std::sin(a) * 8, 1.7f, glow, 0.15f);
  }
  // Drawn after the arms, so that the orb lies over the point where they meet.
  energy_orb(img, c, c, 5, glow, true);
  return img;
}

Image banner(const Font &big, const Font *small, const std::string &title, const std::string &sub,
             int w, int h, const Col &top, const Col &bottom) {
  Image img(w, h);
  TextStyle st;
  st.top = top;
  st.bottom = bottom;
  st.outline = Col(0.03f, 0.03f, 0.05f, 1);
  st.outline_px = 3;
  const int th = big.height();
  // Without a small font the title is centred in the height and sub is ignored. With one, the
  // title moves to the top and sub sits two pixels above the bottom.
  const int y = small ? 2 : (h - th) / 2;
  draw_text_centered(img, big, title, w / 2, y, st);
  if (small) {
    TextStyle s2 = st;
    s2.top = Col(1, 1, 1);
    s2.bottom = mix(bottom, Col(1, 1, 1), 0.4f);
    s2.outline_px = 2;
    draw_text_centered(img, *small, sub, w / 2, h - small->height() - 2, s2);
  }
  return img;
}

Image timer_frame(const Context &cx) {
  // 72 x 26 at (284, 4): the clock's number is printed at (302, 8), i.e. 18
  // pixels in and 4 down; an hourglass sits at the right end.
  Image img(72, 26);
  const Col face = cx.col("hud_frame");
  bevel_box(img, 0, 0, 72, 26, face);
  for (int y = 3; y < 23; ++y)
    for (int x = 14; x < 46; ++x) img.at(x, y) = Col(0.04f, 0.05f, 0.09f, 1);
  const Col sand = cx.col("hud_cell_low");
  for (int y = 5; y < 21; ++y) {
    // Distance from the waist at y 13 sets the half width: 7 at y 5, 1 at the waist, 6 at y 20.
    // The widest row spans x 51 to 65, just inside the end caps drawn below.
    const float t = std::fabs(y - 13) / 8.0f;
    const int half = static_cast<int>(1 + 6 * t);
    for (int x = 58 - half; x <= 58 + half; ++x) {
      // Sand fills y 18 to 20 in the lower bulb and y 9 to 12 in the upper one; the other rows are
      // glass.
      const bool filled = (y > 13 && y > 21 - 4) || (y < 13 && y > 8);
      img.at(x, y) = filled ? Col(sand.r, sand.g, sand.b, 1) : Col(0.55f, 0.62f, 0.75f, 1);
    }
  }
  for (int x = 50; x < 67; ++x) img.at(x, 4) = img.at(x, 21) = Col(0.85f, 0.75f, 0.5f, 1);
  return img;
}

}  // namespace

bool gen_hud(const Context &cx) {
  std::vector<Image> sheet;
  // The bound is inclusive: m0 is the empty gauge and m4 the full one.
  for (int i = 0; i <= kGaugeCells; ++i) {
    const Image g = gauge(cx, i);
    if (!cx.sprite("gfx/display/m" + std::to_string(i) + ".bmp", g)) return false;
    sheet.push_back(g);
  }
  Font tiny(cx.font("LiberationSans-Bold.ttf"), 11);
  if (!tiny.ok()) return false;
  const Image l1 = label(cx, tiny, "1UP", cx.col("hud_p1")),
              l2 = label(cx, tiny, "2UP", cx.col("hud_p2"));
  if (!cx.sprite("gfx/display/score1.bmp", l1) || !cx.sprite("gfx/display/score2.bmp", l2))
    return false;
  sheet.push_back(l1);
  sheet.push_back(l2);
  std::vector<Image> sp;
  for (int f = 0; f < kSpecialFrames; ++f) sp.push_back(special_icon(cx, f));
  if (!cx.frames("gfx/display/special.txt", "gfx/display/special", sp)) return false;
  sheet.insert(sheet.end(), sp.begin(), sp.end());
  cx.sheet("hud", sheet, 4);

  Font huge(cx.font("LiberationSans-BoldItalic.ttf"), 64),
      big(cx.font("LiberationSans-BoldItalic.ttf"), 44);
  Font sub(cx.font("LiberationSans-Bold.ttf"), 18);
  // All three fonts are checked before the first banner, which measures its text with them.
  if (!huge.ok() || !big.ok() || !sub.ok()) return false;
  // Game over at (110, 200): 420 wide is centred on the screen.
  const Image go = banner(huge, nullptr, "GAME OVER", "", 420, 84, cx.col("banner_over_top"),
                          cx.col("banner_over_bottom"));
  // Next wave at (130, 150), above the result lines from y 250: 380 x 92.
  const Image nw = banner(big, &sub, "WAVE CLEARED", "GET READY FOR THE NEXT WAVE", 380, 92,
                          cx.col("banner_wave_top"), cx.col("banner_wave_bottom"));
  const Image tf = timer_frame(cx);
  if (!cx.sprite("gfx/display/gameover.bmp", go) || !cx.sprite("gfx/display/nextwave.bmp", nw) ||
      !cx.sprite("gfx/display/timer.bmp", tf))
    return false;
  cx.sheet("overlays", {go, nw, tf}, 1);
  return true;
}

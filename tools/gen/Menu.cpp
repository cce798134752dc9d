// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Menu pictures. Every entry is drawn exactly over the mouse hotspot that the
// menu tests for it (rectangles below, edges inclusive), so what the player
// clicks is what the picture shows.
#include <algorithm>
#include <cmath>

#include "../common/Text.h"
#include "Draw.h"
#include "Sections.h"

namespace {

constexpr int kW = 640, kH = 480;

// Both far edges belong to the box, so loops over it run with <= and its width is x1 - x0 + 1:
// kNewGame is 151 by 101 pixels.
struct Box {
  int x0, y0, x1, y1;  // left, top, right, bottom, inclusive
};
// Main menu.
constexpr Box kExit = {250, 330, 400, 410}, kNewGame = {250, 110, 400, 210};
constexpr Box kOptions = {50, 230, 200, 310}, kHighscore = {420, 230, 610, 310};
// Mode selection.
constexpr Box kBack = {250, 330, 390, 400}, kPlayers = {60, 20, 180, 90};
constexpr Box kSuicide = {20, 220, 190, 310}, kStory = {250, 120, 390, 220},
              kEndless = {420, 220, 600, 310};
// Stage and ship selection.
constexpr Box kPrev = {30, 230, 200, 305}, kNext = {420, 230, 600, 305},
              kConfirm = {250, 330, 380, 400};
// The stage / ship picture drawn at (150, 8) over the selection screens, its
// frame from y 2 down to just above the arrows.
constexpr int kPicX = 150, kPicY = 8, kPicW = 340, kPicH = 214;
// The players switch drawn at (57, 27) over the mode screen.
constexpr int kSwitchX = 57, kSwitchY = 27, kSwitchW = 126, kSwitchH = 60;

// Loaded once in gen_menu and passed by reference to the screens that draw text. One font that
// fails makes ok() false, and gen_menu then stops before it draws anything.
struct Fonts {
  Font logo, title, name, button, small, tiny;
  explicit Fonts(const Context &cx)
      : logo(cx.font("LiberationSans-BoldItalic.ttf"), 76),
        title(cx.font("LiberationSans-BoldItalic.ttf"), 34),
        name(cx.font("LiberationSans-BoldItalic.ttf"), 28),
        button(cx.font("LiberationSans-Bold.ttf"), 19),
        small(cx.font("LiberationSans-Bold.ttf"), 13),
        tiny(cx.font("LiberationSans-Regular.ttf"), 12) {}
  bool ok() const {
    return logo.ok() && title.ok() && name.ok() && button.ok() && small.ok() && tiny.ok();
  }
};

// Sets the gradient and a near-black outline, by default two pixels wide; the other fields, such
// as glow and shadow, keep the defaults of TextStyle.
TextStyle style(const Col &top, const Col &bottom, int outline = 2) {
  TextStyle s;
  s.top = top;
  s.bottom = bottom;
  s.outline = Col(0.02f, 0.02f, 0.04f, 1);
  s.outline_px = outline;
  return s;
}

// Darkened deep-space backdrop from a stage background.
Image backdrop(const Context &cx, int stage, float dim) {
  Image img = stage_background(cx, stage);
  // The loop covers the full 640 x 480, so the stage background must be at least that large. dim
  // is a plain factor: 1 leaves the picture as it is, as on the title screen.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) img.at(x, y) = img.at(x, y) * dim;
  return img;
}

// A bevelled plate with a glowing accent border, covering the box exactly.
void panel(Image &img, const Box &b, const Col &accent, bool enabled = true) {
  // A disabled plate ignores the accent and uses greys for both its face and its edge.
  const Col face = enabled ? Col(0.09f, 0.11f, 0.17f) : Col(0.08f, 0.08f, 0.09f);
  const Col edge = enabled ? accent : Col(0.3f, 0.3f, 0.33f);
  for (int y = b.y0; y <= b.y1; ++y)
    for (int x = b.x0; x <= b.x1; ++x) {
      if (!img.inside(x, y)) continue;
      // v runs from 0 in the top row to 1 in the bottom row, which takes the face from 1.25 times
      // its colour down to 0.75. The height is the divisor, so a box needs at least two rows.
      const float v = (y - b.y0) / float(b.y1 - b.y0);
      Col c = face * (1.25f - 0.5f * v);
      const int dx = std::min(x - b.x0, b.x1 - x), dy = std::min(y - b.y0, b.y1 - y);
      // Distance to the nearest edge picks the layer: 0 is a dark line, 1 the bright accent line,
      // 2 a dark line again. From 3 to 5 the accent bleeds into the face at 0.12, 0.08 and 0.04,
      // and from 6 on only the face is left.
      const int d = std::min(dx, dy);
      if (d == 0)
        c = edge * 0.5f;
      else if (d == 1)
        c = mix(edge, Col(1, 1, 1), enabled ? 0.25f : 0.0f);
      else if (d == 2)
        c = edge * 0.55f;
      else if (d < 6)
        c = mix(c, edge, 0.12f * (6 - d) / 3.0f);
      // Light from the upper left: brighter top and left inner edges.
      if (d >= 3 && d < 5 && (x - b.x0 == d || y - b.y0 == d)) c = mix(c, Col(1, 1, 1), 0.08f);
      // The pixel is replaced, not blended, so a panel hides what was in its box. It has to be
      // drawn before the texts and pictures that go on it.
      img.at(x, y) = Col(c.r, c.g, c.b, 1);
    }
  // Corner studs.
  for (const int cx : {b.x0 + 6, b.x1 - 6})
    for (const int cy : {b.y0 + 6, b.y1 - 6})
      for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x)
          if (img.inside(x, y)) img.at(x, y) = mix(img.at(x, y), edge, 0.7f);
}

// Centres the line in the box, with dy as a shift downwards. Callers pass a negative dy to make
// room for the lines that sub_in puts below.
void label_in(Image &img, const Box &b, const Font &f, const std::string &text, const Col &accent,
              int dy = 0) {
  const int cy = (b.y0 + b.y1) / 2 - f.height() / 2 + dy;
  // The + 1 accounts for the inclusive right edge: kNewGame, from 250 to 400, gets 325 as its
  // centre.
  draw_text_centered(img, f, text, (b.x0 + b.x1 + 1) / 2, cy,
                     style(Col(1, 1, 1), mix(accent, Col(1, 1, 1), 0.35f)));
}

// Half the font height is not taken off here as it is in label_in, so dy is the distance from the
// middle of the box to the y of the line itself.
void sub_in(Image &img, const Box &b, const Font &f, const std::string &text, const Col &c,
            int dy) {
  TextStyle s;
  s.top = s.bottom = c;
  draw_text_centered(img, f, text, (b.x0 + b.x1 + 1) / 2, (b.y0 + b.y1) / 2 + dy, s);
}

// Fills an arrowhead around (cx, cy), size being half its height. Pixels are not clipped, so the
// whole square of 2 * size must lie inside the image.
void triangle(Image &img, float cx, float cy, float size, bool right, const Col &c) {
  for (int y = static_cast<int>(cy - size); y <= cy + size; ++y)
    for (int x = static_cast<int>(cx - size); x <= cx + size; ++x) {
      // u grows towards the tip and v away from the centre line. Flipping the sign of u is all
      // that turns the right arrow into the left one.
      const float u = (x + 0.5f - cx) / size * (right ? 1 : -1),
                  v = std::fabs(y + 0.5f - cy) / size;
      // The base stands at u -0.6. On the centre line the shape reaches u 0.6; at v 0.5 it ends at
      // 0, and at v 1 it has shrunk to the base.
      if (u < -0.6f || u > 0.6f - v * 1.2f + 0.0f) continue;
      // Full colour at the top, falling to half at the bottom, to match the light on the panels.
      const float lit = 0.75f + 0.25f * (-(y + 0.5f - cy) / size);
      img.at(x, y) = Col(c.r * lit, c.g * lit, c.b * lit, 1);
    }
}

void logo(Image &img, const Fonts &f, int cy) {
  TextStyle s = style(Col(0.85f, 0.98f, 1), Col(0.15f, 0.55f, 1), 3);
  s.glow = Col(0.2f, 0.5f, 1, 0.6f);
  s.glow_px = 8;
  draw_text_centered(img, f.logo, "VANTORIX", kW / 2, cy, s);
}

void footer(Image &img, const Fonts &f, const std::string &text) {
  TextStyle s;
  s.top = s.bottom = Col(0.55f, 0.62f, 0.75f);
  draw_text(img, f.tiny, text, 12, kH - 20, s);
}

// Renders a ship's shape enlarged and, with roll, tilted. The phase is fixed, so the pulsing parts
// show the same moment in each picture made through here.
Image big_ship(const Context &cx, const ShipInfo &ship, float scale, float roll = 0) {
  const Shape s = shape_or_die(cx, std::string("gfx/ships/") + ship.name + ".shape");
  ShapeView v;
  v.scale = scale;
  v.roll = roll;
  v.phase = 0.25f;
  return render_shape(s, v);
}

// Copies src without blending: pixels under half alpha are skipped and the rest become opaque,
// which gives the ship a hard edge. Parts that fall outside dst are dropped, so x and y may place
// src partly off the picture.
void blit_keyed(Image &dst, const Image &src, int x, int y) {
  for (int yy = 0; yy < src.h(); ++yy)
    for (int xx = 0; xx < src.w(); ++xx)
      if (src.at(xx, yy).a >= 0.5f && dst.inside(x + xx, y + yy))
        dst.at(x + xx, y + yy) = Col(src.at(xx, yy).r, src.at(xx, yy).g, src.at(xx, yy).b, 1);
}

// Each entry is drawn in the same order: panel, label, hint line. The panel overwrites its whole
// box, so it has to come first.
Image main_menu(const Context &cx, const Fonts &f) {
  Image img = backdrop(cx, 1, 0.9f);
  logo(img, f, 14);
  panel(img, kNewGame, cx.col("menu_go"));
  label_in(img, kNewGame, f.button, "NEW GAME", cx.col("menu_go"), -8);
  sub_in(img, kNewGame, f.tiny, "start a run", Col(0.6f, 0.8f, 0.9f), 12);
  panel(img, kOptions, cx.col("menu_setup"));
  label_in(img, kOptions, f.button, "OPTIONS", cx.col("menu_setup"), -8);
  sub_in(img, kOptions, f.tiny, "screen, sound, keys", Col(0.7f, 0.8f, 0.95f), 10);
  panel(img, kHighscore, cx.col("menu_score"));
  label_in(img, kHighscore, f.button, "HIGH SCORES", cx.col("menu_score"), -8);
  sub_in(img, kHighscore, f.tiny, "the best runs", Col(0.9f, 0.8f, 0.55f), 10);
  panel(img, kExit, cx.col("menu_stop"));
  label_in(img, kExit, f.button, "EXIT", cx.col("menu_stop"), -8);
  sub_in(img, kExit, f.tiny, "roll the credits", Col(0.9f, 0.6f, 0.6f), 10);
  footer(img, f, "MOUSE: CHOOSE     ESC: QUIT");
  return img;
}

// Makes the switch for one or two players at its own size, 126 x 60, to be laid over the plate
// that mode_menu leaves for it. The panel's box ends at width - 1 and height - 1 because boxes are
// inclusive.
Image players_switch(const Context &cx, const Fonts &f, int players) {
  Image img(kSwitchW, kSwitchH, Col(0, 0, 0, 1));
  panel(img, {0, 0, kSwitchW - 1, kSwitchH - 1}, cx.col("menu_go"));
  ShapeView v;
  v.scale = 0.42f;
  const Shape a = shape_or_die(cx, "gfx/ships/banshee.shape"),
              b = shape_or_die(cx, "gfx/ships/rage.shape");
  const Image ia = render_shape(a, v), ib = render_shape(b, v);
  if (players == 1) {
    blit_keyed(img, ia, 10, (kSwitchH - ia.h()) / 2);
  } else {
    // The two ships are staggered, 14 pixels apart across and 12 down, less half of any difference
    // in height. The second is drawn later and so lies in front where they overlap.
    blit_keyed(img, ia, 5, (kSwitchH - ia.h()) / 2 - 6);
    blit_keyed(img, ib, 19, (kSwitchH - ib.h()) / 2 + 6);
  }
  draw_text_centered(img, f.small, players == 1 ? "1 PLAYER" : "2 PLAYERS", 84, 14,
                     style(Col(1, 1, 1), Col(0.7f, 0.9f, 1), 1));
  TextStyle s;
  s.top = s.bottom = Col(0.6f, 0.75f, 0.85f);
  draw_text_centered(img, f.tiny, "click to switch", 84, 34, s);
  return img;
}

Image mode_menu(const Context &cx, const Fonts &f) {
  Image img = backdrop(cx, 6, 0.8f);
  // The plate spans x 54 to 186 and y 16 to 94. The switch covers 57 to 182 and 27 to 86, so the
  // plate's border stays visible around it. Changing kPlayers or the switch's size means checking
  // both.
  panel(img, {kPlayers.x0 - 6, kPlayers.y0 - 4, kPlayers.x1 + 6, kPlayers.y1 + 4},
        cx.col("menu_go"));
  // Centred at 420 and not on the screen, because the switch's plate takes the left side up to x
  // 186.
  draw_text_centered(img, f.title, "SELECT MODE", 420, 34, style(Col(1, 1, 1), cx.col("menu_go")));
  panel(img, kStory, cx.col("menu_go"));
  // The label goes up by 14 instead of the main menu's 8, as two hint lines follow at 4 and 20
  // below the middle.
  label_in(img, kStory, f.button, "STORY", cx.col("menu_go"), -14);
  sub_in(img, kStory, f.tiny, "waves 1 to 25", Col(0.7f, 0.85f, 0.95f), 4);
  sub_in(img, kStory, f.tiny, "hit ratio bonus", Col(0.7f, 0.85f, 0.95f), 20);
  panel(img, kSuicide, cx.col("menu_stop"));
  label_in(img, kSuicide, f.button, "SUICIDE", cx.col("menu_stop"), -14);
  sub_in(img, kSuicide, f.tiny, "90 seconds on the clock", Col(0.95f, 0.7f, 0.7f), 4);
  sub_in(img, kSuicide, f.tiny, "a hit costs 10000", Col(0.95f, 0.7f, 0.7f), 20);
  panel(img, kEndless, cx.col("menu_score"));
  label_in(img, kEndless, f.button, "ENDLESS", cx.col("menu_score"), -14);
  sub_in(img, kEndless, f.tiny, "waves without end", Col(0.95f, 0.85f, 0.6f), 4);
  sub_in(img, kEndless, f.tiny, "2500 per wave", Col(0.95f, 0.85f, 0.6f), 20);
  panel(img, kBack, Col(0.55f, 0.6f, 0.7f));
  label_in(img, kBack, f.button, "BACK", Col(0.6f, 0.7f, 0.8f), 0);
  footer(img, f, "ESC: MAIN MENU");
  return img;
}

// The three buttons shared by stage_select and ship_select. Both screens pass their own words, but
// the boxes are the same, so one set of hotspots serves both.
void arrows(Image &img, const Context &cx, const Fonts &f, const std::string &prev,
            const std::string &next, const std::string &go) {
  panel(img, kPrev, cx.col("menu_go"));
  triangle(img, kPrev.x0 + 26, (kPrev.y0 + kPrev.y1) / 2.0f, 14, false, cx.col("menu_go"));
  draw_text(img, f.button, prev, kPrev.x0 + 48, (kPrev.y0 + kPrev.y1) / 2 - f.button.height() / 2,
            style(Col(1, 1, 1), Col(0.7f, 0.9f, 1)));
  panel(img, kNext, cx.col("menu_go"));
  triangle(img, kNext.x1 - 26, (kNext.y0 + kNext.y1) / 2.0f, 14, true, cx.col("menu_go"));
  // Right aligned: the text's width is taken off, so it ends 48 pixels before the panel's right
  // edge whatever its length, mirroring the 48 on the left button.
  draw_text(img, f.button, next, kNext.x1 - 48 - f.button.width(next),
            (kNext.y0 + kNext.y1) / 2 - f.button.height() / 2,
            style(Col(1, 1, 1), Col(0.7f, 0.9f, 1)));
  panel(img, kConfirm, cx.col("menu_score"));
  label_in(img, kConfirm, f.button, go, cx.col("menu_score"), 0);
}

// The panel leaves the place for a sector picture empty. Its box is 144 to 495 by 2 to 227 and the
// picture covers 150 to 489 by 8 to 221, a border of six pixels all round; the + 5 on the far
// sides is six less one for the inclusive edge.
Image stage_select(const Context &cx, const Fonts &f) {
  Image img = backdrop(cx, 11, 0.75f);
  // Frame around where the sector picture goes.
  panel(img, {kPicX - 6, kPicY - 6, kPicX + kPicW + 5, kPicY + kPicH + 5}, cx.col("menu_go"));
  arrows(img, cx, f, "PREVIOUS", "NEXT", "START");
  draw_text_centered(img, f.small, "CHOOSE THE SECTOR WHERE YOUR RUN BEGINS", kW / 2, 420,
                     style(Col(0.85f, 0.9f, 1), Col(0.6f, 0.75f, 0.9f), 1));
  footer(img, f, "ESC: BACK TO THE MODES");
  return img;
}

// player is 0 for the first player; any other value gives the second player's colour and texts.
// The panel has the same box as in stage_select, here framing a picture from ship_picture.
Image ship_select(const Context &cx, const Fonts &f, int player) {
  Image img = backdrop(cx, 16, 0.75f);
  panel(img, {kPicX - 6, kPicY - 6, kPicX + kPicW + 5, kPicY + kPicH + 5},
        player == 0 ? cx.col("hud_p1") : cx.col("hud_p2"));
  arrows(img, cx, f, "PREVIOUS", "NEXT", "LAUNCH");
  const Col pc = player == 0 ? cx.col("hud_p1") : cx.col("hud_p2");
  draw_text_centered(img, f.title, player == 0 ? "PLAYER ONE" : "PLAYER TWO", kW / 2, 408,
                     style(Col(1, 1, 1), pc));
  draw_text_centered(
      img, f.tiny, player == 0 ? "choose your ship" : "choose your ship: not the one of player one",
      kW / 2, 448, style(Col(0.8f, 0.85f, 0.95f), Col(0.8f, 0.85f, 0.95f), 1));
  footer(img, f, "ESC: BACK");
  return img;
}

struct SectorInfo {
  const char *name, *blurb;
};
// Indexed by group, 0 to 4. The types table in sector_picture and the loop in gen_menu have the
// same five entries, so a new sector must be added in all three.
const SectorInfo kSectors[5] = {{"OUTER BELT", "scouts and drones at the rim"},
                                {"EMBER REACH", "gunboats over burning clouds"},
                                {"VERDANT DRIFT", "hunters in the asteroid fields"},
                                {"VIOLET RIFT", "cruisers guard the ringed world"},
                                {"SOLAR CORE", "the fleet's last stand"}};

Image sector_picture(const Context &cx, const Fonts &f, int group) {
  // Takes the background of the sector's last wave: group 0 uses stage 5, group 4 stage 25.
  const Image bg = stage_background(cx, group * 5 + 5);
  // Crop the middle of the background down to the picture.
  const Image img = bg.scaled(kPicW, kPicW * 480 / 640);
  Image out(kPicW, kPicH);
  // The scaled background is 340 x 255, so 41 rows are too many: 20 go at the top and 21 at the
  // bottom.
  const int top = (img.h() - kPicH) / 2;
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x) out.at(x, y) = img.get(x, y + top);
  // Sample enemies of the sector.
  const int types[5][2] = {{0, 1}, {2, 3}, {1, 4}, {4, 5}, {6, 5}};
  // Two enemies per sector: the first 34 pixels from the left edge and centred at y 92, the second
  // 34 from the right edge and 30 lower.
  for (int i = 0; i < 2; ++i) {
    const Shape s = shape_or_die(cx, "gfx/enemies/e" + std::to_string(types[group][i]) + ".shape");
    ShapeView v;
    v.scale = 1.3f;
    const Image e = render_shape(s, v);
    blit_keyed(out, e, i == 0 ? 34 : kPicW - 34 - e.w(), 92 - e.h() / 2 + i * 30);
  }
  draw_text_centered(out, f.small, "SECTOR " + std::to_string(group + 1), kPicW / 2, 12,
                     style(Col(0.9f, 0.95f, 1), Col(0.6f, 0.75f, 0.9f), 2));
  draw_text_centered(out, f.title, kSectors[group].name, kPicW / 2, 30,
                     style(Col(1, 1, 1), cx.col("menu_score")));
  draw_text_centered(out, f.tiny, kSectors[group].blurb, kPicW / 2, 150,
                     style(Col(0.85f, 0.9f, 1), Col(0.85f, 0.9f, 1), 1));
  // Group 2, for example, reads WAVES 11 - 15.
  const std::string waves =
      "WAVES " + std::to_string(group * 5 + 1) + " - " + std::to_string(group * 5 + 5);
  draw_text_centered(out, f.small, waves, kPicW / 2, 170,
                     style(Col(1, 1, 1), Col(0.8f, 0.85f, 0.9f), 1));
  // Danger pips.
  for (int i = 0; i < 5; ++i) {
    // The sector's number is the count of red pips: one for group 0, all five for group 4.
    const Col c = i <= group ? cx.col("menu_stop") : Col(0.2f, 0.2f, 0.25f);
    // Each pip is 22 wide on a step of 26. The row runs from x 108 to 233, which centres it in the
    // picture, and its top and left edges are lightened.
    for (int y = 194; y < 204; ++y)
      for (int x = 0; x < 22; ++x)
        out.at(kPicW / 2 - 62 + i * 26 + x, y) =
            (y == 194 || x == 0) ? mix(c, Col(1, 1, 1), 0.3f) : c;
  }
  return out;
}

// The ship stands on the left, its name, role and ratings on the right. The positions are fixed,
// so a longer text in the ship's table can run out of the 340 pixels.
Image ship_picture(const Context &cx, const Fonts &f, ShipType type) {
  Image out(kPicW, kPicH);
  for (int y = 0; y < kPicH; ++y)
    for (int x = 0; x < kPicW; ++x) {
      const float v = y / float(kPicH);
      // Hangar floor grid under a spot light.
      const float spot = std::max(0.0f, 1 - std::hypot((x - 95) / 130.0f, (y - 110) / 110.0f));
      // The spot is 1 at (95, 110) and 0 from 130 pixels across or 110 down. Squaring it draws the
      // light closer to the middle, and the ship is placed on that same point below.
      Col c =
          Col(0.05f, 0.06f, 0.1f) * (1 - 0.4f * v) + Col(0.2f, 0.35f, 0.55f) * (spot * spot * 0.5f);
      // Grid lines lie 20 pixels apart and start below y 40, so the top stays plain behind the
      // name. They add light to the floor, so the spot still shows through them.
      if ((x % 20 == 0 || y % 20 == 0) && y > 40) c = c + Col(0.05f, 0.08f, 0.12f);
      out.at(x, y) = Col(c.r, c.g, c.b, 1);
    }
  const Image ship = big_ship(cx, kShipTypes[type], 3.0f);
  blit_keyed(out, ship, 95 - ship.w() / 2, 110 - ship.h() / 2);
  const sShipBlurb &b = kShipTypes[type].blurb;
  // The accent is looked up by the ship's name, so each ship needs a palette entry of shield_ plus
  // that name.
  const Col accent = cx.col(std::string("shield_") + kShipTypes[type].name);
  // The longest name, BANSHEE, must fit between the ship and the right edge.
  draw_text(out, f.name, b.title, 192, 20, style(Col(1, 1, 1), accent));
  TextStyle t = style(Col(0.85f, 0.9f, 1), Col(0.85f, 0.9f, 1), 1);
  draw_text(out, f.tiny, b.role, 198, 58, t);
  const char *stat[3] = {"POWER", "SPREAD", "SPECIAL"};
  // Must stay in the order of the words in stat, as both are read with the same index.
  const int val[3] = {b.power, b.spread, b.burst};
  for (int i = 0; i < 3; ++i) {
    draw_text(out, f.small, stat[i], 198, 86 + i * 26,
              style(Col(1, 1, 1), Col(0.8f, 0.85f, 0.9f), 1));
    for (int k = 0; k < 5; ++k)
      for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 14; ++x) {
          // A rating lights that many of five cells: 3 lights k 0 to 2. A value above 5 just fills
          // the row, since k never goes past 4. The top two rows are 1.2 times the accent, hence
          // the cap at 1 below.
          const Col c = k < val[i] ? accent * (y < 2 ? 1.2f : 0.9f) : Col(0.15f, 0.16f, 0.2f);
          out.at(258 + k * 16 + x, 90 + i * 26 + y) =
              Col(std::min(1.0f, c.r), std::min(1.0f, c.g), std::min(1.0f, c.b), 1);
        }
  }
  draw_text(out, f.tiny, b.special, 198, 170, t);
  draw_text(out, f.tiny, "three gun levels", 198, 188, t);
  return out;
}

Image highscore_screen(const Context &cx, const Fonts &f) {
  Image img = backdrop(cx, 21, 0.6f);
  draw_text(img, f.title, "HALL OF FAME", 24, 18, style(Col(1, 0.95f, 0.8f), cx.col("menu_score")));
  TextStyle hint;
  hint.top = hint.bottom = Col(0.7f, 0.75f, 0.85f);
  draw_text(img, f.tiny, "click: next table     esc: main menu", 390, 34, hint);
  // Table panel behind the rows printed from y 100 to 433, 37 apart (names at
  // x 53, scores at 200, the third column at 400; the title at (240, 80)).
  const int rows[10] = {100, 137, 174, 211, 248, 285, 322, 359, 396, 433};
  const Box table = {36, 72, 604, 462};
  // Drawn before the stripes, which keep eight pixels clear of its sides and so leave the border
  // and the corner studs' columns alone.
  panel(img, table, cx.col("menu_score"));
  // One stripe per row, meeting halfway between the rows' text lines.
  for (int i = 0; i < 10; ++i) {
    // Neighbouring stripes share a midpoint, one ending at + 7 and the next starting at + 8, so
    // there is neither gap nor overlap. Row 0 runs from 94 to (100 + 137) / 2 + 7 = 125 and row 1
    // starts at 126. The first and last rows have no neighbour and take a fixed margin.
    const int y0 = i == 0 ? rows[0] - 6 : (rows[i - 1] + rows[i]) / 2 + 8;
    const int y1 = i == 9 ? table.y1 - 4 : (rows[i] + rows[i + 1]) / 2 + 7;
    const Col stripe = (i % 2 == 0) ? Col(0.13f, 0.1f, 0.12f) : Col(0.07f, 0.065f, 0.09f);
    for (int y = y0; y <= y1; ++y)
      for (int x = table.x0 + 8; x <= table.x1 - 8; ++x)
        img.at(x, y) = Col(stripe.r, stripe.g, stripe.b, 1);
  }
  return img;
}

// The how-to-play page: the menu prints its headings and lines from (140, 72)
// down, the power-ups' and the gauge's pictures at x 40, and its way back at y 452.
Image howto_screen(const Context &cx, const Fonts &f) {
  Image img = backdrop(cx, 6, 0.55f);
  draw_text(img, f.title, "HOW TO PLAY", 24, 18, style(Col(1, 0.95f, 0.8f), cx.col("menu_go")));
  // The plate ends at y 444, so the printed lines and the pictures at x 40 fall on it and the way
  // back at y 452 falls below it.
  panel(img, {24, 62, 616, 444}, cx.col("menu_go"));
  return img;
}

// The options screen: its rows are printed from y 40 (labels at x 70, values
// at 330, the focus bar from 60 to 580), its message line at 428, its hint at 452.
Image options_screen(const Context &cx, const Fonts &f) {
  Image img = backdrop(cx, 11, 0.55f);
  draw_text_centered(img, f.button, "OPTIONS", 320, 8,
                     style(Col(1, 0.95f, 0.8f), cx.col("menu_setup")));
  // Wide enough for the focus bar from 60 to 580 and closed at y 424, just above the message line.
  panel(img, {44, 34, 596, 424}, cx.col("menu_setup"));
  return img;
}

Image credits_screen(const Context &cx) {
  // The dark space of the other screens; pale text scrolls over a darker
  // band in the middle.
  Image img = backdrop(cx, 3, 0.55f);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // d is 0 at the screen's middle and 1 at 240 pixels from it, x 80 and 560. The factor grows
      // from 0.45 to exactly 1 there, so the band has no visible edge; halfway, at d 0.5, it is
      // about 0.59.
      const float d = std::fabs(x - kW / 2.0f) / 240.0f;
      const float band = d < 1 ? 0.45f + 0.55f * d * d : 1.0f;
      img.at(x, y) = img.at(x, y) * band;
    }
  // Ships in formation along the side margins.
  int i = 0;
  // Each ship appears twice, once per side. The left column steps by 140 from y 70 and the right
  // by 120 from y 140, so the sides don't mirror each other, and each odd ship stands six pixels
  // further in. What passes the screen's edge is cut off by blit_keyed.
  for (const sShipType &ship : kShipTypes) {
    ShapeView v;
    v.scale = 0.9f;
    const Image s =
        render_shape(shape_or_die(cx, std::string("gfx/ships/") + ship.name + ".shape"), v);
    blit_keyed(img, s, 6 + (i % 2) * 6, 70 + i * 140);
    blit_keyed(img, s, kW - 6 - s.w() - (i % 2) * 6, 140 + i * 120);
    ++i;
  }
  return img;
}

// The hero is placed first and the two wingmen after it, so they lie in front wherever they
// overlap. The darkening at the bottom comes last and therefore dims the ships too; it reaches its
// full strength, 0.4 times the colour, at y 454.
Image title_screen(const Context &cx, const Fonts &f) {
  Image img = backdrop(cx, 20, 1.0f);
  logo(img, f, 36);
  TextStyle s = style(Col(0.9f, 0.95f, 1), Col(0.6f, 0.75f, 0.95f), 2);
  draw_text_centered(img, f.small, "AN ARCADE SHOOTER FOR ONE OR TWO PILOTS", kW / 2, 128, s);
  const Image hero = big_ship(cx, kShipTypes[ShipType::kBanshee], 3.4f, -0.15f);
  blit_keyed(img, hero, kW / 2 - hero.w() / 2, 170);
  // The wingmen are smaller, tilt opposite ways and keep the same 120 pixels from their side of
  // the screen.
  const Image wing1 = big_ship(cx, kShipTypes[ShipType::kRage], 1.6f, 0.2f),
              wing2 = big_ship(cx, kShipTypes[ShipType::kFury], 1.6f, -0.2f);
  blit_keyed(img, wing1, 120, 270);
  blit_keyed(img, wing2, kW - 120 - wing2.w(), 270);
  // Keep the band behind "PRESS SPACE" (printed at 250, 460) dark.
  for (int y = 430; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      img.at(x, y) = img.at(x, y) * (1 - 0.6f * std::min(1.0f, (y - 430) / 24.0f));
  return img;
}

Image maker_screen(const Context &cx, const Fonts &f) {
  Image img(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // A faint violet glow around (320, 210) that fades to the dark base colour, which is added
      // everywhere so that the corners are not pure black.
      const float d = std::hypot((x - 320) / 320.0f, (y - 210) / 240.0f);
      const Col c = Col(0.1f, 0.06f, 0.14f) * std::max(0.0f, 1 - d) + Col(0.015f, 0.01f, 0.02f);
      img.at(x, y) = Col(c.r, c.g, c.b, 1);
    }
  // Emblem: a lens of light rays around a bright core.
  const float ex = 320, ey = 180;
  // The square reaches 90 pixels from the emblem's centre. The rays, its longest part, end at 85,
  // so nothing is cut off.
  for (int y = 90; y < 270; ++y)
    for (int x = 230; x < 410; ++x) {
      const float dx = x - ex, dy = y - ey, r = std::hypot(dx, dy);
      // cos(a * 8) peaks eight times in a full turn, which gives eight rays 45 degrees apart. The
      // negative halves are cut to 0 and the sixth power makes the rays narrow.
      const float a = std::atan2(dy, dx);
      const float rays =
          std::pow(std::max(0.0f, std::cos(a * 8)), 6.0f) * std::max(0.0f, 1 - r / 85);
      // Brightest at a radius of 46 and gone four pixels to either side.
      const float ring = std::max(0.0f, 1 - std::fabs(r - 46) / 4);
      const float core = std::max(0.0f, 1 - r / 26);
      // The parts are added and can pass 1, as in the centre where rays and core give 1.8, so the
      // sum is capped before it serves as a mixing weight.
      const float k = std::min(1.0f, rays * 0.8f + ring + core * core);
      if (k <= 0) continue;
      const Col c = mix(cx.col("maker_warm"), Col(1, 1, 1), core);
      img.at(x, y) = mix(img.at(x, y), Col(c.r, c.g, c.b, 1), k);
    }
  TextStyle s = style(Col(1, 0.95f, 0.85f), cx.col("maker_warm"), 2);
  draw_text_centered(img, f.logo, "MIRELUX", kW / 2, 280, s);
  TextStyle t = style(Col(0.8f, 0.75f, 0.85f), Col(0.8f, 0.75f, 0.85f), 1);
  draw_text_centered(img, f.small, "I N T E R A C T I V E", kW / 2, 372, t);
  draw_text_centered(img, f.tiny, "presents", kW / 2, 400, t);
  return img;
}

Image cursor() {
  // Arrow with its tip at the top-left pixel, the mouse position.
  static const char *rows[] = {
      "X...............", "XX..............", "XWX.............", "XWWX............",
      "XWWWX...........", "XWWWWX..........", "XWWWWWX.........", "XWWWWWWX........",
      "XWWWWWWWX.......", "XWWWWWWWWX......", "XWWWWWWWWWX.....", "XWWWWWWXXXXX....",
      "XWWWXWWX........", "XWWXXWWX........", "XWX..XWWX.......", "XX...XWWX.......",
      "X.....XWWX......", "......XWWX......", ".......XX......."};
  // The size must match the table: 19 strings of 16 characters, which the loops index without a
  // check. X is the dark outline, W the fill, and a dot leaves the pixel as the new image has it.
  Image img(16, 19);
  for (int y = 0; y < 19; ++y)
    for (int x = 0; x < 16; ++x) {
      const char c = rows[y][x];
      if (c == 'X') img.at(x, y) = Col(0.04f, 0.05f, 0.1f, 1);
      if (c == 'W')
        img.at(x, y) = mix(Col(0.75f, 0.95f, 1, 1), Col(0.3f, 0.7f, 1, 1), (x + y) / 24.0f);
    }
  return img;
}

}  // namespace

// Draws and stores the menu pictures one after the other and stops at the first failure. The file
// names are fixed here, apart from the ships' pictures, which are named after the ship.
bool gen_menu(const Context &cx) {
  Fonts f(cx);
  if (!f.ok()) return false;
  const std::string m = "gfx/menu/";
  std::vector<Image> sheet;
  // Keeps a copy for the previews and passes the picture on to be stored. The copies follow the
  // order of the calls, and that order numbers the preview files.
  auto pic = [&](const std::string &name, const Image &img) {
    sheet.push_back(img);
    return cx.picture(m + name, img);
  };
  // || works from left to right and stops at the first true, so a screen is not even drawn once an
  // earlier one has failed.
  if (!pic("sbild.bmp", title_screen(cx, f)) || !pic("mirelux.bmp", maker_screen(cx, f)) ||
      !pic("start.bmp", main_menu(cx, f)) || !pic("modi.bmp", mode_menu(cx, f)) ||
      !pic("1p.bmp", players_switch(cx, f, 1)) || !pic("2p.bmp", players_switch(cx, f, 2)) ||
      !pic("zselect.bmp", stage_select(cx, f)) || !pic("pselect1.bmp", ship_select(cx, f, 0)) ||
      !pic("pselect2.bmp", ship_select(cx, f, 1)) || !pic("hs.bmp", highscore_screen(cx, f)) ||
      !pic("credits.bmp", credits_screen(cx)) || !pic("howto.bmp", howto_screen(cx, f)) ||
      !pic("options.bmp", options_screen(cx, f)))
    return false;
  for (int g = 0; g < 5; ++g)
    if (!pic("s" + std::to_string(g + 1) + ".bmp", sector_picture(cx, f, g))) return false;
  for (ShipType t : allkinds<ShipType>())
    if (!pic(std::string(kShipTypes[t].name) + ".bmp", ship_picture(cx, f, t))) return false;
  // Goes through sprite instead of pic, so the cursor gets no preview.
  if (!cx.sprite(m + "cursor.bmp", cursor())) return false;
  // An empty preview path turns the previews off. Numbers count from 0 in drawing order: menu0 is
  // the title screen and menu13 the first sector picture. The result of save_png is not looked at,
  // so a preview that can't be saved doesn't make gen_menu fail.
  if (!cx.preview.empty())
    for (size_t i = 0; i < sheet.size(); ++i)
      save_png(cx.preview + "/menu" + std::to_string(i) + ".png", sheet[i]);
  return true;
}

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/cDisplay.h"

#include <cstdio>

#include "media/cFont.h"
#include "platform/cDataDir.h"

namespace {
constexpr int kColumnPlayer1 = 8;  // left edge of player 1's HUD
// Left edge of every other player's HUD: five life icons end 6 pixels short
// of the right edge.
constexpr int kColumnPlayer2 = 512;
constexpr int kScoreLabelY = 8;
constexpr int kScoreTextDx = 34;
constexpr int kScoreTextY = 5;
constexpr int kGaugeY = 32;
constexpr int kLivesY = 52;
constexpr int kLifeSpacing = 25;
constexpr int kSpecialsY = 78;
constexpr int kSpecialSpacing = 22;
constexpr long kSpecialFrameDelay = 200;  // ms
// The plate under the HUD: from 6 pixels left of the column to just past the
// fifth life icon, from the top edge to just below the specials.
constexpr int kBackingDx = -6;
constexpr int kBackingW = 134, kBackingH = 102;
constexpr int kBackingR = 6, kBackingG = 10, kBackingB = 22;
constexpr int kBackingAlpha = 190;  // of 255

bool loadsprite(cSprite &s, const char *rel) {
  if (!s.loadBMP(cDataDir::path(rel))) return false;
  s.setColorKey(0, 0, 0);
  return true;
}
}  // namespace

cDisplay::cDisplay() : num_leben(0), num_powerup(0), num_delay(0), num_score(0) {}

bool cDisplay::load(int playertyp, int nr) {
  if (!gfx_backing.createplate(kBackingW, kBackingH, kBackingR, kBackingG, kBackingB,
                               kBackingAlpha)) {
    return false;
  }
  char rel[64];
  for (int i = 0; i < kGaugeLevels; i++) {
    snprintf(rel, sizeof(rel), "gfx/display/m%i.bmp", i);
    if (!loadsprite(gfx_mg[i], rel)) return false;
  }
  if (!loadsprite(gfx_score, nr == 0 ? "gfx/display/score1.bmp" : "gfx/display/score2.bmp")) {
    return false;
  }
  snprintf(rel, sizeof(rel), "gfx/display/l%i.bmp", playertyp);
  if (!loadsprite(gfx_leben, rel)) return false;
  if (!gfx_special.load(cDataDir::path("gfx/display/special.txt"))) return false;
  gfx_special.setColorKey(0, 0, 0);
  gfx_specialanim.setMaxNum(gfx_special.getMaxNum());
  gfx_specialanim.setLooped(true);
  gfx_specialanim.setDelay(kSpecialFrameDelay);
  printf("display graphics succesfully loaded\n");
  return true;
}

void cDisplay::update() { gfx_specialanim.update(); }

void cDisplay::render(SDL_Surface *screen, int player) {
  const int bx = player == 0 ? kColumnPlayer1 : kColumnPlayer2;
  gfx_backing.render(screen, bx + kBackingDx, 0);
  // Callers keep the level within 0..4; a stray value draws no gauge.
  if (num_delay >= 0 && num_delay < kGaugeLevels) gfx_mg[num_delay].render(screen, bx, kGaugeY);
  gfx_score.render(screen, bx, kScoreLabelY);
  cFont *font = cFont::getInstance();
  font->setcolor(0, 255, 255);
  font->print(screen, bx + kScoreTextDx, kScoreTextY, "%d", num_score);
  // Later texts of the frame rely on white being left set.
  font->setcolor(255, 255, 255);
  for (int i = 0; i < num_leben; i++) gfx_leben.render(screen, bx + kLifeSpacing * i, kLivesY);
  for (int i = 0; i < num_powerup; i++) {
    gfx_special.render(screen, &gfx_specialanim, bx + kSpecialSpacing * i, kSpecialsY);
  }
}

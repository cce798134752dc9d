// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "media/cSprite.h"
#include "media/cSpriteAnim.h"
#include "platform/Draw.h"

// One player's heads-up display: score, gun charge gauge, lives and specials,
// in the top-left corner for player 1 and the top-right corner for player 2.
// It holds copies of the ship's values, pushed in every frame. A dark, half
// see-through plate behind it keeps it readable over enemies and explosions.
class cDisplay {
 public:
  static constexpr int kGaugeLevels = 5;

  cDisplay();

  bool load(int playertyp, int nr);
  void update();
  void render(SDL_Surface *screen, int player);

  void setleben(int wert) { num_leben = wert; }
  int getleben() const { return num_leben; }
  void setpowerup(int wert) { num_powerup = wert; }
  int getpowerup() const { return num_powerup; }
  // Gauge level 0..4.
  void setdelay(int wert) { num_delay = wert; }
  int getdelay() const { return num_delay; }
  void setscore(Sint32 score) { num_score = score; }
  Sint32 getscore() const { return num_score; }

 private:
  cSprite gfx_backing;
  cSprite gfx_mg[kGaugeLevels];
  cSprite gfx_score;
  cSprite gfx_leben;
  cSpriteAnim gfx_special;
  Sint32 num_leben;
  Sint32 num_powerup;
  Sint32 num_delay;
  Sint32 num_score;
  cAnim gfx_specialanim;
};

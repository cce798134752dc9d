// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>

#include "enemies/EnemyTable.h"
#include "media/cSpriteAnim.h"
#include "platform/Draw.h"

// Per-type energy and kill score, the columns of kEnemyTable. Stage files may
// name other types; callers check with validtype() before indexing.
class EnemyVars {
 public:
  static constexpr EnumArray<EnemyType, int> Energy =
      EnumArray<EnemyType, int>::from([](EnemyType t) { return kEnemyTable[t].energy; });
  static constexpr EnumArray<EnemyType, int> Score =
      EnumArray<EnemyType, int>::from([](EnemyType t) { return kEnemyTable[t].score; });
  static constexpr bool validtype(int typ) { return validkind<EnemyType>(typ); }
};

// One enemy ship: moves by its type's movement (kEnemyTable; the first one
// sways around its home position, now and then dives at a player and flies
// back), and re-arms its gun on a fixed period. The manager
// decides when an armed enemy fires.
class cEnemy {
 public:
  cEnemy();

  void setposx(int wert) { posx = wert; }
  void setposy(int wert) { posy = wert; }
  // Displayed position: home plus sway while hovering, the dive position while attacking.
  int getposx() const { return battack ? attack_posx : posx + movex; }
  int getposy() const { return battack ? attack_posy : posy; }

  void setsprite(int wert) { typ_sprite = wert; }
  int getsprite() const { return typ_sprite; }
  void setpowerup(int wert) { typ_powerup = wert; }
  int getpowerup() const { return typ_powerup; }
  void setalive(bool wert) { balive = wert; }
  bool getalive() const { return balive; }
  void setshot(bool wert) { bshot = wert; }
  bool getshot() const { return bshot; }
  void setenergy(int wert) { energy = wert; }
  int getenergy() const { return energy; }
  // Also restarts the period now.
  void setdelayshot(long wert);
  long getdelayshot() const { return delay_shot; }
  // Diving or flying back home.
  bool getattack() const { return battack; }

  cAnim *getanim() { return &anim_sprite; }
  // Looping, 50 ms per frame, frame count of `anim`, rewound.
  void setanim(cSpriteAnim *anim);

  int getwidth(cSpriteAnim *anim);
  int getheight(cSpriteAnim *anim);
  // Edge form: w and h hold the right and bottom edges.
  SDL_Rect getcolrect(cSpriteAnim *anim, int offx, int offy);

  void update();
  void render(SDL_Surface *screen, cSpriteAnim *anim);

 private:
  // The movements, one routine per EnemyMovement (enemies/cEnemy.cpp).
  friend struct sMovements;
  void sway();
  void startattack();
  void dive();
  void moveback();

  cAnim anim_sprite;
  int movex;
  int posx;
  int posy;
  int attack_posx;
  int attack_posy;
  int typ_sprite;
  int typ_powerup;
  int energy;
  long delay_shot;
  long delay_start;
  bool balive;
  bool bshot;
  bool bmleft;
  bool battack;
  bool battack_moveback;
  int playertarget;
};

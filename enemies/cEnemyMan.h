// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "enemies/cEnemy.h"
#include "media/cSpriteAnim.h"
#include "platform/Draw.h"
#include "platform/Singleton.h"

// Enemy slots of one wave; slot indices are 0..kEnemySlots-1.
constexpr int kEnemySlots = 30;

// Holds the enemy frame sets and the slots of the current wave, makes armed
// enemies fire and keeps the lock that lets one enemy dive at a time.
class cEnemyMan {
  VTX_SINGLETON(cEnemyMan)

 public:
  cEnemyMan();
  ~cEnemyMan();
  cEnemyMan(const cEnemyMan &) = delete;
  cEnemyMan &operator=(const cEnemyMan &) = delete;

  bool load();
  // Allocates 30 free slots unless already allocated.
  void create();
  // Frees the slots if there are any.
  void destroy();
  // Fills slot `index` with a living enemy; an index outside 0..29 or a type
  // outside 0..6 is ignored.
  void add(int index, int x, int y, int typ, int pwuptyp);
  void update();
  void render(SDL_Surface *screen);

  // The slot (living or not); null for an index outside 0..29 or without slots.
  cEnemy *getenemy(int index);
  // Collision rectangle of slot `index` with insets 0, 0 (edge form).
  SDL_Rect getcolrect(int index);
  // True when no slot holds a living enemy.
  bool checkenemies();

  bool getenemyattack() const { return benemyattack; }
  void setenemyattack(bool wert);

  // Frame set of enemy type `typ`; null for a type outside 0..6.
  cSpriteAnim *getgfx(int typ);

 private:
  void fire(cEnemy &enemy);

  cSpriteAnim gfx_sprite[kEnemyTypes];
  cEnemy *pEnemy;
  bool benemyattack;
  long enemyattack_delay;
};

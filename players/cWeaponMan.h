// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <list>

#include "enemies/cEnemyGuns.h"
#include "media/cSpriteAnim.h"
#include "platform/Draw.h"
#include "platform/Singleton.h"
#include "players/cWeapon.h"

// Owns every projectile in flight and the frame sets of all projectile types;
// moves them once per frame and resolves their hits on ships and enemies.
// The enemies fire through it (cEnemyGuns) while it lives.
class cWeaponMan final : public cEnemyGuns {
  VTX_SINGLETON(cWeaponMan)

 public:
  static constexpr int kNumTypes = kNumProjectileTypes;
  // Owner number of projectiles fired by enemies; 0 and 1 are player numbers.
  static constexpr int kOwnerEnemy = 2;

  bool load();
  void add(int type, int posx, int posy, int dirx, int diry, int owner, int energy);
  void add(ProjectileType type, int posx, int posy, int dirx, int diry, int owner, int energy) {
    add(number(type), posx, posy, dirx, diry, owner, energy);
  }
  void fire(int type, int posx, int posy, int dirx) override;
  // Bursts a special of type 18 or 21 into fragments at (posx, posy - 25).
  void addspecial(int type, int posx, int posy);
  // Moves every projectile, drops those off screen and applies the hit rules.
  void update();
  void render(SDL_Surface *screen);
  // The hit rules' overlap test of two collision rectangles: cUtil's, so
  // that every collision of the game follows the same edge rules.
  bool collision(SDL_Rect objekt1, SDL_Rect objekt2);

  // The projectiles in flight, in creation order.
  const std::list<cWeapon> &getweapons() const { return lWeapon; }
  cSpriteAnim *getsprite(int type);
  cSpriteAnim *getsprite(ProjectileType type) { return getsprite(number(type)); }

 private:
  cWeaponMan();
  ~cWeaponMan();

  // Each returns true when the projectile hit and must be removed.
  bool hitships(cWeapon &shot);
  bool hitenemies(cWeapon &shot);

  cSpriteAnim gfx_sprite[kNumTypes];
  std::list<cWeapon> lWeapon;
};

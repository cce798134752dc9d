// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "media/cSpriteAnim.h"
#include "platform/Draw.h"
#include "players/ProjectileType.h"

// What one projectile type is made of.
struct sProjectileInfo {
  ProjectileType type;  // the row's own index, checked below
  const char *frames;   // frame set, below the data folder
  Sint32 speed;         // pixels per second, positive downward
  Sint32 energy;        // damage dealt to an enemy on a hit
  bool steers;          // drifts toward its target ship
};

// Every creator of projectiles takes its speeds and damage here. Enemy shots
// deal no damage: a hit on a ship costs a life whatever the energy.
struct WeaponVars {
  using T = ProjectileType;
  static constexpr EnumArray<ProjectileType, sProjectileInfo> kRows{{
      {T::kEnemyShot0, "gfx/schuss/0/ani.txt", 300, 0, false},
      {T::kEnemyShot1, "gfx/schuss/1/ani.txt", 500, 0, true},
      {T::kEnemyShot2, "gfx/schuss/2/ani.txt", 300, 0, false},
      {T::kEnemyShot3, "gfx/schuss/3/ani.txt", 350, 0, false},
      {T::kEnemyShot4, "gfx/schuss/4/ani.txt", 300, 0, false},
      {T::kEnemyShot5, "gfx/schuss/5/ani.txt", 500, 0, true},
      {T::kEnemyShot6, "gfx/schuss/6/ani.txt", 600, 0, false},
      {T::kBansheeLevel7, "gfx/schuss/norm/1s.txt", -300, 1, false},
      {T::kBansheeLevel8, "gfx/schuss/norm/2s.txt", -300, 2, false},
      {T::kBansheeLevel9, "gfx/schuss/norm/3s.txt", -300, 3, false},
      // Side shots fly at -/+ this speed across and this speed - 150 upward.
      {T::kBansheeLevel9Left, "gfx/schuss/norm/4s.txt", -300, 2, false},
      {T::kBansheeLevel9Right, "gfx/schuss/norm/5s.txt", -300, 2, false},
      {T::kRageLevel10, "gfx/schuss/norm/6s.txt", -300, 1, false},
      {T::kRageLevel11, "gfx/schuss/norm/7s.txt", -300, 3, false},
      {T::kRageLevel12, "gfx/schuss/norm/8s.txt", -300, 4, false},
      {T::kFuryLevel13, "gfx/schuss/norm/9s.txt", -300, 1, false},
      {T::kFuryLevel14, "gfx/schuss/norm/10s.txt", -300, 3, false},
      // One wide shot: more than level 14's two of 3. The rage's
      // and fury's upper levels hit harder than the banshee's, whose fan of
      // three reaches more enemies: the ships get as far in a story game.
      {T::kFuryLevel15, "gfx/schuss/norm/11s.txt", -300, 8, false},
      {T::kBansheeSpecial, "gfx/schuss/shunter/1.txt", -400, 50, false},
      // Fragments: the banshee's fly sideways at -/+ their speed, the rage's
      // at +/- it on both axes.
      {T::kBansheeFragmentRight, "gfx/schuss/shunter/2.txt", -400, 50, false},
      {T::kFragment, "gfx/schuss/shunter/3.txt", -400, 50, false},
      {T::kRageSpecial, "gfx/schuss/shunter/4.txt", -400, 50, false},
      {T::kFurySpecial, "gfx/schuss/shunter/5.txt", -400, 50, false},
  }};

  static constexpr const sProjectileInfo &row(ProjectileType t) { return kRows[t]; }
  static constexpr bool validtype(int type) { return validkind<ProjectileType>(type); }

  static constexpr bool rowsinorder() {
    for (ProjectileType t : allkinds<ProjectileType>()) {
      if (row(t).type != t) return false;
    }
    return true;
  }
};
static_assert(WeaponVars::rowsinorder(), "each row sits at its type's index");

// One projectile in flight: a ship's shot, a special, a fragment or an enemy
// shot. Held by value in the projectile manager's list, which owns the frame
// sets; a copy is an independent projectile.
class cWeapon {
 public:
  cWeapon();

  void setposx(int wert) { posx = wert; }
  int getposx() const { return posx; }
  void setposy(int wert) { posy = wert; }
  int getposy() const { return posy; }
  void setdirx(int wert) { dirx = wert; }
  int getdirx() const { return dirx; }
  void setdiry(int wert) { diry = wert; }
  int getdiry() const { return diry; }
  void setsprite(int wert) { typ_sprite = wert; }
  int getsprite() const { return typ_sprite; }
  void setowner(int wert) { owner = wert; }
  int getowner() const { return owner; }
  void setenergy(int wert) { energy = wert; }
  int getenergy() const { return energy; }
  // The player number a steering projectile follows, fixed at construction.
  int getplayertarget() const { return playertarget; }

  void update();
  void render(SDL_Surface *screen, cSpriteAnim *anim);
  SDL_Rect getcolrect(cSpriteAnim *anim, int offx, int offy);

 private:
  Sint32 posx;
  Sint32 posy;
  Sint32 dirx;
  Sint32 diry;
  cAnim anim_sprite;
  Sint32 typ_sprite;
  Sint32 owner;
  Sint32 energy;
  Sint32 playertarget;
};

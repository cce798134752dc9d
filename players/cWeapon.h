#pragma once
#include <SDL/SDL.h>

#include "media/cSpriteAnim.h"

// Speeds and damage of every projectile; each creator takes its values here.
struct WeaponVars {
  static constexpr int kNumSpeed = 19;
  static constexpr int kNumEnergy = 23;

  // Pixels per second, positive downward.
  static constexpr Sint32 Speed[] = {
      300,   // 0  enemy type 0 shot
      500,   // 1  enemy type 1 shot (steers)
      300,   // 2  enemy type 2 shot
      350,   // 3  enemy type 3 shots
      300,   // 4  enemy type 4 shots
      500,   // 5  enemy type 5 shot (steers)
      600,   // 6  enemy type 6 shots
      -300,  // 7  banshee level 7
      -300,  // 8  banshee level 8
      -300,  // 9  banshee level 9; side shots fly at -/+ this and this - 150
      -300,  // 10 rage level 10
      -300,  // 11 rage level 11
      -300,  // 12 rage level 12
      -300,  // 13 fury level 13
      -300,  // 14 fury level 14
      -300,  // 15 fury level 15
      -400,  // 16 banshee special; its fragments fly sideways at -/+ this
      -400,  // 17 rage special
      -400,  // 18 fury special; the rage special's fragments fly at +/- this
  };

  // Damage dealt to an enemy on a hit.
  static constexpr Sint32 Energy[] = {
      0,   // 0  every enemy shot (never read on a ship hit)
      0,   // 1
      0,   // 2
      0,   // 3
      0,   // 4
      0,   // 5
      0,   // 6
      1,   // 7  banshee level 7
      2,   // 8  banshee level 8
      3,   // 9  banshee level 9
      1,   // 10 rage level 10
      2,   // 11 rage level 11
      3,   // 12 rage level 12
      1,   // 13 fury level 13
      2,   // 14 fury level 14
      6,   // 15 fury level 15: one wide shot, more than level 14's two of 2
      50,  // 16 all three specials
      50,  // 17
      50,  // 18
      50,  // 19 banshee special fragment flying right
      50,  // 20 every other fragment
      50,  // 21
      50,  // 22
  };
};
static_assert(sizeof(WeaponVars::Speed) / sizeof(WeaponVars::Speed[0]) == WeaponVars::kNumSpeed,
              "one speed per entry");
static_assert(sizeof(WeaponVars::Energy) / sizeof(WeaponVars::Energy[0]) == WeaponVars::kNumEnergy,
              "one energy per projectile type");

// One projectile in flight: a ship's shot, a special, a fragment or an enemy
// shot. Held by value in the projectile manager's list, which owns the frame
// sets; a copy is an independent projectile.
class cWeapon {
 public:
  // Projectile types that drift toward their target ship.
  static constexpr int kSteerTypeA = 1;
  static constexpr int kSteerTypeB = 5;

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

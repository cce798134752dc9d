#pragma once
#include <SDL/SDL.h>

#include <list>

#include "core/Singleton.h"
#include "media/cSpriteAnim.h"
#include "players/cWeapon.h"

// Owns every projectile in flight and the frame sets of all projectile types;
// moves them once per frame and resolves their hits on ships and enemies.
class cWeaponMan {
  VTX_SINGLETON(cWeaponMan)

 public:
  static constexpr int kNumTypes = 23;
  // Owner number of projectiles fired by enemies; 0 and 1 are player numbers.
  static constexpr int kOwnerEnemy = 2;

  bool load();
  void add(int type, int posx, int posy, int dirx, int diry, int owner, int energy);
  // Bursts a special of type 18 or 21 into fragments at (posx, posy - 25).
  void addspecial(int type, int posx, int posy);
  // Moves every projectile, drops those off screen and applies the hit rules.
  void update();
  void render(SDL_Surface *screen);
  // Overlap of two edge-form rectangles (x, y left/top; w, h right/bottom).
  // Edges compare as signed 16-bit values, so a box partly above or left of
  // the screen keeps its place.
  bool collision(SDL_Rect objekt1, SDL_Rect objekt2);
  // Builds an edge-form rectangle; coordinates beyond 16 bits saturate instead
  // of wrapping back onto the screen.
  static SDL_Rect edgerect(int left, int top, int right, int bottom);

  // The projectiles in flight, in creation order.
  const std::list<cWeapon> &getweapons() const { return lWeapon; }
  cSpriteAnim *getsprite(int type);

 private:
  cWeaponMan() = default;
  ~cWeaponMan() = default;

  // Each returns true when the projectile hit and must be removed.
  bool hitships(cWeapon &shot);
  bool hitenemies(cWeapon &shot);

  cSpriteAnim gfx_sprite[kNumTypes];
  std::list<cWeapon> lWeapon;
};

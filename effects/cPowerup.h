// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <list>

#include "media/cSpriteAnim.h"
#include "platform/Draw.h"
#include "platform/EnumArray.h"
#include "platform/Singleton.h"

// Power-up types by the numbers stage files give them; none drops nothing.
enum class PowerupType : int { kNone = 0, kGun = 1, kSpecial = 2, kPoints = 3, kLife = 4, kCount };
// The range stage files may name, as numbers (fuzz/ checks enemies by them).
constexpr int kPowerupNone = number(PowerupType::kNone);
constexpr int kPowerupLife = number(PowerupType::kLife);
// Frame sets held by the manager, one per type but none, at element type - 1.
constexpr int kPowerupKinds = static_cast<int>(enumcount<PowerupType>()) - 1;

// One falling power-up.
class cPowerup {
 public:
  cPowerup();

  void setposx(int x) { posx = x; }
  int getposx() const { return posx; }
  void setposy(int y) { posy = y; }
  int getposy() const { return posy; }
  void settype(PowerupType type) { type_powerup = type; }
  PowerupType gettype() const { return type_powerup; }
  cAnim *getsprite() { return &gfx_anim; }

  // Looping, 100 ms per frame, frame count of `anim`.
  void setsprite(cSpriteAnim *anim);
  void update();
  void render(SDL_Surface *screen, cSpriteAnim *anim);
  // Edge form: w and h hold the right and bottom edges.
  SDL_Rect getcolrect(cSpriteAnim *anim, int offx, int offy);

 private:
  cAnim gfx_anim;
  PowerupType type_powerup;
  int posx;
  int posy;
};

// Keeps the falling power-ups, lets the ships collect them and applies them.
class cPowerupMan {
  VTX_SINGLETON(cPowerupMan)

 public:
  cPowerupMan();
  ~cPowerupMan();
  cPowerupMan(const cPowerupMan &) = delete;
  cPowerupMan &operator=(const cPowerupMan &) = delete;

  bool load();
  // Drops a power-up of `type` at (x, y); none drops nothing.
  void add(PowerupType type, int x, int y);
  // The same by number, as an enemy carries it; a number that is no type drops nothing.
  void add(int type, int x, int y);
  void update();
  void render(SDL_Surface *screen);

  const std::list<cPowerup> &getpowerups() const { return lPowerups; }
  // Frame set of power-up `type`; null for none or a number that is no type.
  cSpriteAnim *getgfx(PowerupType type);
  cSpriteAnim *getgfx(int type);

 private:
  void collect(int player, PowerupType type);

  std::list<cPowerup> lPowerups;
  cSpriteAnim gfx_sprite[kPowerupKinds];
};

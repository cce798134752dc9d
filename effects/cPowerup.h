#pragma once
#include <list>

#include "media/cSpriteAnim.h"
#include "platform/Draw.h"
#include "platform/Singleton.h"

// Power-up types: 0 none, 1 gun, 2 special, 3 points, 4 life.
constexpr int kPowerupNone = 0;
constexpr int kPowerupGun = 1;
constexpr int kPowerupSpecial = 2;
constexpr int kPowerupPoints = 3;
constexpr int kPowerupLife = 4;
// Frame sets held by the manager, one per type 1..4 at element type - 1.
constexpr int kPowerupKinds = 4;

// One falling power-up.
class cPowerup {
 public:
  cPowerup();

  void setposx(int x) { posx = x; }
  int getposx() const { return posx; }
  void setposy(int y) { posy = y; }
  int getposy() const { return posy; }
  void settype(int type) { type_powerup = type; }
  int gettype() const { return type_powerup; }
  cAnim *getsprite() { return &gfx_anim; }

  // Looping, 100 ms per frame, frame count of `anim`.
  void setsprite(cSpriteAnim *anim);
  void update();
  void render(SDL_Surface *screen, cSpriteAnim *anim);
  // Edge form: w and h hold the right and bottom edges.
  SDL_Rect getcolrect(cSpriteAnim *anim, int offx, int offy);

 private:
  cAnim gfx_anim;
  int type_powerup;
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
  // Drops a power-up of `type` (1..4) at (x, y); any other type drops nothing.
  void add(int type, int x, int y);
  void update();
  void render(SDL_Surface *screen);

  const std::list<cPowerup> &getpowerups() const { return lPowerups; }
  // Frame set of power-up `type` (1..4); null for any other type.
  cSpriteAnim *getgfx(int type);

 private:
  void collect(int player, int type);

  std::list<cPowerup> lPowerups;
  cSpriteAnim gfx_sprite[kPowerupKinds];
};

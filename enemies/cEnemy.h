#pragma once
#include <cstddef>

#include "media/cSpriteAnim.h"
#include "platform/Draw.h"

// Number of enemy kinds; every per-type table is indexed by 0..kEnemyTypes-1.
constexpr int kEnemyTypes = 7;

// Per-type energy and kill score. Stage files may name other types; callers
// check with validtype() before indexing.
class EnemyVars {
 public:
  static constexpr int Energy[] = {
      5,   // type 0
      10,  // type 1
      15,  // type 2
      20,  // type 3
      25,  // type 4
      30,  // type 5
      35,  // type 6
  };
  static constexpr int Score[] = {
      100,  // type 0
      250,  // type 1
      500,  // type 2
      600,  // type 3
      700,  // type 4
      800,  // type 5
      900,  // type 6
  };
  static constexpr bool validtype(int typ) { return typ >= 0 && typ < kEnemyTypes; }
};
static_assert(sizeof(EnemyVars::Energy) / sizeof(EnemyVars::Energy[0]) == kEnemyTypes,
              "one energy entry per enemy type");
static_assert(sizeof(EnemyVars::Score) / sizeof(EnemyVars::Score[0]) == kEnemyTypes,
              "one score entry per enemy type");

// One enemy ship: sways around its home position, now and then dives at a
// player and flies back, and re-arms its gun on a fixed period. The manager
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

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "media/cSprite.h"
#include "media/cSpriteAnim.h"
#include "platform/Draw.h"
#include "players/ShipTable.h"
#include "players/cDisplay.h"
#include "players/cWeapon.h"

// A ship's shield state, by the numbers the hit rules use: hidden after a hit,
// then shielded, then back to normal.
enum class Shield : int { kNone = 0, kHit = 1, kUp = 2, kCount };

// One player's ship: movement along the bottom row, banking, firing, specials,
// score and lives, the hit/shield sequence, and its HUD.
class cPlayer {
 public:
  // Frame sets: normal flight, then three banking stages left, three right.
  static constexpr int kNumFrameSets = 7;
  static constexpr int kBankLeft = 1;
  static constexpr int kBankRight = 4;
  static constexpr int kMaxX = 590;
  static constexpr int kStartY = 420;
  static constexpr int kMaxLives = 5;
  static constexpr int kMaxSpecials = 3;

  cPlayer();
  ~cPlayer();
  cPlayer(const cPlayer &) = delete;
  cPlayer &operator=(const cPlayer &) = delete;

  bool load(int type);
  // The ship and its shield; its HUD plate is drawn apart (renderhud), after
  // the explosions, so that none covers the score.
  void render(SDL_Surface *screen);
  void renderhud(SDL_Surface *screen);
  void update();

  void setposx(int x) { posx = x; }
  int getposx() const { return posx; }
  // A start place of its own (two ships side by side): the ship goes there
  // now, at the start of every wave (tostart) and when it comes back after a
  // hit. A lone ship has none (-1) and stays where it is flown.
  void setstartx(int x);
  int getstartx() const { return startx; }
  void tostart();
  void setposy(int y) { posy = y; }
  int getposy() const { return posy; }
  void setbmoveleft(bool wert);
  void setbmoveright(bool wert);
  void setbshot(bool wert) { bshot = wert; }
  void setbspecial(bool wert) { bspecial = wert; }
  void addscore(int amount) { score += amount; }
  int getscore() const { return score; }
  void addpwgun();
  void addpwspecial();
  void addpwlife();
  void dellife();
  bool alive() const { return lives > 0; }
  SDL_Rect getcolrect(int offx, int offy);
  Shield getshieldstate() const { return shieldstate; }
  void setshieldstate(Shield wert);
  void addshot_treffer() { shot_treffer++; }
  int getshot_treffer() const { return shot_treffer > 0 ? shot_treffer : 1; }
  void shot_reset();
  int getshot_anzahl() const { return shot_gefeuert; }
  void addwave() { waves++; }
  int getwaves() const { return waves; }
  void setnr(int wert) { nr = wert; }
  int getnr() const { return nr; }

  // Read-outs of the ship's state beyond the game's own accessors.
  int gettype() const { return typ_player; }
  int getweapon() const { return typ_weapon; }
  int getcharge() const { return delay_mg; }
  int getlives() const { return lives; }
  int getspecials() const { return specials; }
  int getmvstate() const { return mvstate; }
  int getmvdirection() const { return mvdirection; }
  cDisplay *getdisplay() { return pDisplay.get(); }

  // Called only by update: one shot or one special of the current weapon.
  void addshots();
  void addspecial();

 private:
  void updatemovement();
  void updatebanking();
  void updatefiring();
  void updatehud();
  void updateshield();

  cSpriteAnim gfx_sprite[kNumFrameSets];
  cSprite gfx_shield;
  cAnim anim_sprite[kNumFrameSets];
  // Releases the HUD through the allocation tracker, naming the ship as owner.
  struct sDisplayDelete {
    void operator()(cDisplay *display) const;
  };
  std::unique_ptr<cDisplay, sDisplayDelete> pDisplay;
  Sint32 posx;
  Sint32 posy;
  bool bmoveleft;
  bool bmoveright;
  Sint32 mvdirection;
  Sint32 mvstate;
  bool bshot;
  bool bspecial;
  Sint32 delay_shot;
  Sint32 delay_special;
  Sint32 typ_player;
  Sint32 typ_weapon;
  Sint32 delay_mg;
  Sint32 delay_mg_act;
  Sint32 score;
  Sint32 lives;
  Sint32 specials;
  Shield shieldstate;
  Sint32 shielddelay;
  Sint32 shot_treffer;
  Sint32 shot_gefeuert;
  Sint32 waves;
  Sint32 nr;
  Sint32 startx = -1;  // the start place's left edge; -1: none of its own
  // The shield bitmap is optional; without it the shield is not drawn.
  bool bshieldloaded = false;
};

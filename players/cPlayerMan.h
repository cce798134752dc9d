// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "effects/cPowerupShips.h"
#include "enemies/cEnemyTargets.h"
#include "platform/Draw.h"
#include "platform/Singleton.h"
#include "players/cPlayer.h"

struct keymap;
struct sMoreKeys;
struct sPadKeys;

// Holds the one or two ships of the running game; the rest of the game
// reaches a ship only through here, by player number. The power-ups and the
// enemies see the ships through it (cPowerupShips, cEnemyTargets) while it lives.
class cPlayerMan final : public cPowerupShips, public cEnemyTargets {
  VTX_SINGLETON(cPlayerMan)

 public:
  bool create(int num);
  // The left edge ship `player` of `num` starts each wave and life at, or -1
  // when it starts where a lone ship does and is not brought back. The menu
  // gives the ships of a game theirs (a bare create leaves every ship at 0).
  static int startx(int player, int num);
  void setstartx(int player, int x);
  void tostart(int player);
  bool load(int player, int type);
  void update();
  // The ships; their HUD plates and the difficulty under them come after the
  // effects (renderhud), on top of every explosion.
  void render(SDL_Surface *screen);
  void renderhud(SDL_Surface *screen);
  void setnum(int num) { numplayer = num; }
  int getnum() const override { return numplayer; }

  // Forwarded to ship `player`. A number outside 0..getnum()-1 reaches no
  // ship: setters do nothing, queries answer 0 (false, an empty rectangle).
  void setposx(int player, int x);
  int getposx(int player) override;
  void setposy(int player, int y);
  int getposy(int player);
  void setbmoveleft(int player, bool wert);
  void setbmoveright(int player, bool wert);
  void setbshot(int player, bool wert);
  void setbspecial(int player, bool wert);
  void addscore(int player, int score) override;
  int getscore(int player);
  void addpwgun(int player) override;
  void addpwspecial(int player) override;
  void addpwlife(int player) override;
  void dellife(int player);
  bool alive(int player);
  SDL_Rect getcolrect(int player, int offx, int offy) override;
  Shield getshieldstate(int player);
  void setshieldstate(int player, Shield wert);
  void addshot_treffer(int player);
  int getshot_treffer(int player);
  void shot_reset(int player);
  int getshot_anzahl(int player);
  void addwave(int player);
  int getwaves(int player);

  // This frame's key events for ship `player`: in the order right, left, shot,
  // special, each of its keys that had an event sets the matching flag, true
  // for a press and false for a release; keys without an event change nothing.
  // The match rules call it for each living ship while the game runs.
  void handlekeys(int player, const keymap &keys);
  // The same with every code of each key entry and pad `player`'s stick, hat
  // and buttons: a flag changes when any of its keys or its pad control had an
  // event this frame, and is then true while any of them is held (a key or
  // control with an event counts by that event). With one code per entry and
  // no pad this is handlekeys.
  void handleinput(int player, const keymap &keys, const sMoreKeys &more, const sPadKeys &pad);

  // The ship itself, or null for a number outside 0..getnum()-1.
  cPlayer *getplayer(int player);

 private:
  cPlayerMan();
  ~cPlayerMan();
  void release();

  cPlayer *pPlayer = nullptr;
  Sint32 numplayer = 0;
};

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/cPlayerMan.h"

#include <cstdio>
#include <new>

#include "core/cSystem.h"
#include "enemies/cDifficulty.h"
#include "media/cFont.h"
#include "media/cKeyboard.h"

namespace {
// Under player one's HUD plate: a game that is not the normal one says so,
// and so does a high score row's replay of it.
constexpr int kDifficultyX = 8;
constexpr int kDifficultyY = 106;
}  // namespace

VTX_SINGLETON_DEFINE(cPlayerMan)

namespace {
constexpr int kScreenWidth = 640;                          // pixels
constexpr int kShipWidth = kScreenWidth - cPlayer::kMaxX;  // pixels, posx is the left edge
}  // namespace

int cPlayerMan::startx(int player, int num) {
  // Two ships fly apart, centred on a third and two thirds of the width; a
  // lone ship keeps the left edge it always started at.
  if (num < 2 || player < 0 || player >= num) return -1;
  return (player + 1) * kScreenWidth / (num + 1) - kShipWidth / 2;
}

cPlayerMan::cPlayerMan() {
  cPowerupShips::attach(this);
  cEnemyTargets::attach(this);
}

cPlayerMan::~cPlayerMan() {
  cEnemyTargets::detach(this);
  cPowerupShips::detach(this);
  release();
}

void cPlayerMan::release() {
  if (pPlayer != nullptr) {
    // Array delete destroys the ships from the last to the first.
    TRACKED_DELETE[] pPlayer;
    pPlayer = nullptr;
  }
  // update and render loop up to this count without testing the array, so it must drop to 0 with
  // it.
  numplayer = 0;
}

bool cPlayerMan::create(int num) {
  // The old ships go first, so a create that fails leaves none rather than the previous ones.
  release();
  // A game has one or two ships; no ships at all would leave every
  // projectile without a target.
  if (num < 1) return false;
  pPlayer = TRACKED_NEW(std::nothrow) cPlayer[num];
  if (pPlayer == nullptr) {
    printf("failed to allocate memory for players\n");
    return false;
  }
  numplayer = num;
  // The number must be set before load, because the ship picks its HUD score label by it.
  for (int i = 0; i < num; i++) pPlayer[i].setnr(i);
  return true;
}

cPlayer *cPlayerMan::getplayer(int player) {
  if (pPlayer == nullptr || player < 0 || player >= numplayer) return nullptr;
  return &pPlayer[player];
}

bool cPlayerMan::load(int player, int type) {
  cPlayer *p = getplayer(player);
  return p != nullptr && p->load(type);
}

void cPlayerMan::update() {
  for (int i = 0; i < numplayer; i++) {
    // A ship without lives stays frozen, and render also leaves out its HUD, which the ship itself
    // draws.
    if (pPlayer[i].alive()) pPlayer[i].update();
  }
}

void cPlayerMan::render(SDL_Surface *screen) {
  for (int i = 0; i < numplayer; i++) {
    if (pPlayer[i].alive()) pPlayer[i].render(screen);
  }
}

void cPlayerMan::renderhud(SDL_Surface *screen) {
  for (int i = 0; i < numplayer; i++) {
    if (pPlayer[i].alive()) pPlayer[i].renderhud(screen);
  }
  if (cDifficulty::current() != Difficulty::kNormal) {
    cFont *font = cFont::getInstance();
    font->setcolor(255, 255, 0);
    font->print(screen, kDifficultyX, kDifficultyY, "%s", cDifficulty::row().name);
    // The match overlays print in the colour the HUD leaves.
    font->setcolor(255, 255, 255);
  }
}

// Forwarding: a number that names no ship changes nothing and answers 0.
#define VTX_FORWARD_SET(name, type)                    \
  void cPlayerMan::name(int player, type wert) {       \
    if (cPlayer *p = getplayer(player)) p->name(wert); \
  }
#define VTX_FORWARD_DO(name)                       \
  void cPlayerMan::name(int player) {              \
    if (cPlayer *p = getplayer(player)) p->name(); \
  }
#define VTX_FORWARD_GET(name, type)           \
  type cPlayerMan::name(int player) {         \
    cPlayer *p = getplayer(player);           \
    return p != nullptr ? p->name() : type(); \
  }

VTX_FORWARD_SET(setposx, int)
VTX_FORWARD_GET(getposx, int)
VTX_FORWARD_SET(setposy, int)
VTX_FORWARD_GET(getposy, int)
VTX_FORWARD_SET(setbmoveleft, bool)
VTX_FORWARD_SET(setbmoveright, bool)
VTX_FORWARD_SET(setbshot, bool)
VTX_FORWARD_SET(setbspecial, bool)
VTX_FORWARD_SET(addscore, int)
VTX_FORWARD_GET(getscore, int)
VTX_FORWARD_DO(addpwgun)
VTX_FORWARD_DO(addpwspecial)
VTX_FORWARD_DO(addpwlife)
VTX_FORWARD_DO(dellife)
VTX_FORWARD_GET(alive, bool)
VTX_FORWARD_GET(getshieldstate, Shield)
VTX_FORWARD_SET(setshieldstate, Shield)
VTX_FORWARD_SET(setstartx, int)
VTX_FORWARD_DO(tostart)
VTX_FORWARD_DO(addshot_treffer)
VTX_FORWARD_GET(getshot_treffer, int)
VTX_FORWARD_DO(shot_reset)
VTX_FORWARD_GET(getshot_anzahl, int)
VTX_FORWARD_DO(addwave)
VTX_FORWARD_GET(getwaves, int)

SDL_Rect cPlayerMan::getcolrect(int player, int offx, int offy) {
  cPlayer *p = getplayer(player);
  if (p != nullptr) return p->getcolrect(offx, offy);
  SDL_Rect none = {0, 0, 0, 0};
  return none;
}

namespace {
// Whether an action's flag changes this frame, and to what.
struct sActionInput {
  bool changed = false;
  bool down = false;
  // Merges one key or control into the result. Event 0 means none, 1 a press, any other value a
  // release. With two keys for left, releasing one while the other is held gives changed and down
  // both true, so the ship keeps moving.
  void add(int event, bool held) {
    changed = changed || event != 0;
    down = down || (event != 0 ? event == 1 : held);
  }
};

sActionInput actioninput(int first, const sMoreKeys::sCodes &more, int pad, int control) {
  const cKeyboard *kb = cKeyboard::getInstance();
  sActionInput input;
  const auto addkey = [&](int code) {
    const auto e = kb->getkey(code);
    input.add(e ? e->pressed : 0, kb->isdown(code));
  };
  addkey(first);
  // The second bound keeps the index below kMaxCodes even if count is larger.
  for (int i = 0; i < more.count && i < sMoreKeys::kMaxCodes; ++i) addkey(more.code[i]);
  input.add(kb->pads().getevent(pad, control), kb->pads().isdown(pad, control));
  return input;
}
}  // namespace

void cPlayerMan::handleinput(int player, const keymap &keys, const sMoreKeys &more,
                             const sPadKeys &pad) {
  cPlayer *p = getplayer(player);
  if (p == nullptr) return;
  struct Action {
    int keymap::*key;
    sMoreKeys::sCodes sMoreKeys::*more;
    int control;
    void (cPlayer::*set)(bool);
  };
  // Right comes before left: both setters write the banking direction, so when both change in one
  // frame, left's value stays.
  const Action actions[] = {
      {&keymap::right, &sMoreKeys::right, cGamepad::kRight, &cPlayer::setbmoveright},
      {&keymap::left, &sMoreKeys::left, cGamepad::kLeft, &cPlayer::setbmoveleft},
      {&keymap::shot, &sMoreKeys::shot, cGamepad::button(pad.shot), &cPlayer::setbshot},
      {&keymap::special, &sMoreKeys::special, cGamepad::button(pad.special), &cPlayer::setbspecial},
  };
  for (const Action &a : actions) {
    const sActionInput input = actioninput(keys.*a.key, more.*a.more, player, a.control);
    // Calling the setter without a change would restart banking every frame, since both move
    // setters put mvstate back to 0.
    if (input.changed) (p->*a.set)(input.down);
  }
}

// Reads events only, so a flag keeps its value until that key's next event.
void cPlayerMan::handlekeys(int player, const keymap &keys) {
  cPlayer *p = getplayer(player);
  if (p == nullptr) return;
  cKeyboard *kb = cKeyboard::getInstance();
  if (auto e = kb->getkey(keys.right)) p->setbmoveright(e->pressed == 1);
  if (auto e = kb->getkey(keys.left)) p->setbmoveleft(e->pressed == 1);
  if (auto e = kb->getkey(keys.shot)) p->setbshot(e->pressed == 1);
  if (auto e = kb->getkey(keys.special)) p->setbspecial(e->pressed == 1);
}

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/cPlayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/cSystem.h"
#include "core/cUtil.h"
#include "enemies/cDifficulty.h"
#include "media/cSound.h"
#include "platform/cClock.h"
#include "platform/cDataDir.h"
#include "players/cWeaponMan.h"

namespace {
constexpr float kSpeed = 300.0f;           // pixels per second
constexpr Sint32 kFrameDelay = 50;         // ms per ship frame
constexpr Sint32 kFireInterval = 100;      // ms, firing steps come after more than this
constexpr Sint32 kSpecialInterval = 100;   // ms
constexpr Sint32 kRechargeInterval = 100;  // ms
constexpr Sint32 kShotCost = 12;           // charge per firing step
constexpr Sint32 kRechargeStep = 5;        // charge per recharge step
constexpr Sint32 kRechargeBelow = 80;      // recharge while the charge is below this
constexpr Sint32 kFullCharge = 80;
constexpr Sint32 kChargePerGauge = 20;     // charge per HUD gauge level
constexpr Sint32 kHitTime = 750;           // ms hidden after a hit
constexpr Sint32 kSuicidePenalty = 10000;  // points a hit costs in suicide mode
constexpr ShipType kDefaultType = ShipType::kBanshee;

// Banking frame sets, loaded left before right: kBankStages per direction
// from consecutive indices.
struct sBankDirection {
  int first;         // frame set index of stage 1
  const char *file;  // file name before the stage number
};
constexpr int kBankStages = 3;
constexpr sBankDirection kBankSets[] = {
    {cPlayer::kBankLeft, "links"},    // links1.txt .. links3.txt
    {cPlayer::kBankRight, "rechts"},  // rechts1.txt .. rechts3.txt
};
static_assert(cPlayer::kBankRight + kBankStages == cPlayer::kNumFrameSets, "sets fill the array");

Sint32 now() { return static_cast<Sint32>(cClock::now()); }

bool validtype(int type) { return validkind<ShipType>(type); }

const sShipType &shipof(int type) { return kShipTypes[kindof<ShipType>(type)]; }

// Shots may be created only while the match runs.
bool firingallowed() {
  cSystem *sys = cSystem::getInstance();
  return !sys->getgameover() && !sys->getnextwave();
}

// Creates a pattern's projectiles for ship `nr` at (x, y); returns their count.
int fire(const sPattern &p, int x, int y, int nr) {
  cWeaponMan *wm = cWeaponMan::getInstance();
  for (int i = 0; i < p.count; i++) {
    const sShot &s = p.shot[i];
    const sProjectileInfo &info = WeaponVars::row(s.type);
    wm->add(s.type, x + s.dx, y + s.dy, s.dirxSign * info.speed, info.speed + s.diryExtra, nr,
            info.energy);
  }
  return p.count;
}

bool loadset(cSpriteAnim &set, cAnim &anim, const std::string &path, bool looped) {
  if (!set.load(path)) return false;
  set.setColorKey(0, 0, 0);
  anim.rewind();
  anim.setLooped(looped);
  anim.setDelay(kFrameDelay);
  anim.setMaxNum(set.getMaxNum());
  return true;
}
}  // namespace

cPlayer::cPlayer()
    : pDisplay(nullptr),
      posx(0),
      posy(kStartY),
      bmoveleft(false),
      bmoveright(false),
      mvdirection(0),
      mvstate(0),
      bshot(false),
      bspecial(false),
      delay_shot(0),
      delay_special(0),
      typ_player(number(kDefaultType)),
      typ_weapon(number(GunLevel::kBanshee7)),
      delay_mg(kFullCharge),
      delay_mg_act(0),
      score(0),
      lives(cDifficulty::row().startLives),
      specials(kMaxSpecials),
      shieldstate(Shield::kNone),
      shielddelay(0),
      shot_treffer(0),
      shot_gefeuert(0),
      waves(0),
      nr(0) {}

void cPlayer::sDisplayDelete::operator()(cDisplay *display) const { TRACKED_DELETE display; }

cPlayer::~cPlayer() = default;

bool cPlayer::load(int type) {
  // The menu offers only the table's ship types; anything else loads nothing.
  if (!validtype(type)) return false;
  const sShipType &ship = shipof(type);
  typ_player = type;
  typ_weapon = number(ship.firstLevel);
  // The game's difficulty is settled before its ships load.
  lives = cDifficulty::row().startLives;
  // A missing shield bitmap does not stop the ship; it is then not drawn.
  bshieldloaded = gfx_shield.loadBMP(cDataDir::path(ship.shield));
  if (bshieldloaded) gfx_shield.setColorKey(0, 0, 0);

  char rel[64];
  snprintf(rel, sizeof(rel), "gfx/player/%c/normal.txt", ship.letter);
  if (!loadset(gfx_sprite[0], anim_sprite[0], cDataDir::path(rel), true)) return false;
  for (const sBankDirection &bank : kBankSets) {
    for (int stage = 1; stage <= kBankStages; stage++) {
      snprintf(rel, sizeof(rel), "gfx/player/%c/%s%i.txt", ship.letter, bank.file, stage);
      const int set = bank.first + stage - 1;
      // Only the last stage of each direction loops.
      if (!loadset(gfx_sprite[set], anim_sprite[set], cDataDir::path(rel), stage == kBankStages)) {
        return false;
      }
    }
  }

  if (pDisplay == nullptr) pDisplay.reset(TRACKED_NEW cDisplay);
  if (!pDisplay->load(type, nr)) return false;
  printf("player graphics succesfully loaded\n");
  return true;
}

void cPlayer::setbmoveleft(bool wert) {
  bmoveleft = wert;
  mvstate = 0;
  mvdirection = kBankLeft;
}

void cPlayer::setbmoveright(bool wert) {
  bmoveright = wert;
  mvstate = 0;
  mvdirection = kBankRight;
}

void cPlayer::update() {
  anim_sprite[mvstate].update();
  updatemovement();
  updatebanking();
  updatefiring();
  updatehud();
  updateshield();
}

void cPlayer::updatemovement() {
  if (bmoveleft || bmoveright) {
    // Right wins when both are held.
    posx += static_cast<int>(cUtil::getInstance()->sync(bmoveright ? kSpeed : -kSpeed));
  } else {
    mvdirection = 0;
    mvstate = 0;
  }
  if (posx < 0) posx = 0;
  if (posx > kMaxX) posx = kMaxX;
}

void cPlayer::updatebanking() {
  if (mvdirection == 0) {
    mvstate = 0;
    return;
  }
  cAnim &shown = anim_sprite[mvstate];
  if (mvstate < mvdirection + 2 && shown.getAct() == shown.getMaxNum() - 1) {
    shown.rewind();
    mvstate = mvstate == 0 ? mvdirection : mvstate + 1;
  }
}

void cPlayer::updatefiring() {
  const Sint32 t = now();
  if (bshot && delay_mg > 0 && t - delay_shot > kFireInterval) {
    // The charge is spent even when no projectile may be created.
    delay_mg -= kShotCost;
    delay_shot = t;
    addshots();
  }
  if (bspecial && t - delay_special > kSpecialInterval) {
    delay_special = t;
    addspecial();
  }
  if (delay_mg < kRechargeBelow && t - delay_mg_act > kRechargeInterval) {
    delay_mg_act = t;
    delay_mg += kRechargeStep;
  }
}

void cPlayer::updatehud() {
  if (pDisplay == nullptr) return;
  pDisplay->setdelay(delay_mg > 0 ? delay_mg / kChargePerGauge : 0);
  pDisplay->setpowerup(specials);
  pDisplay->setleben(lives);
  pDisplay->setscore(score);
  pDisplay->update();
}

void cPlayer::updateshield() {
  if (shieldstate == Shield::kNone || cSystem::getInstance()->getgameover()) return;
  const Sint32 t = now();
  if (shieldstate == Shield::kHit) {
    if (t - shielddelay > kHitTime) {
      shielddelay = t;
      shieldstate = Shield::kUp;
      // A hit ship comes back at its own place, never on top of the other one.
      tostart();
      cSound::getInstance()->playwav(Sample::kShield);
    }
  } else if (t - shielddelay > cDifficulty::row().shieldMs) {
    shielddelay = t;
    shieldstate = Shield::kNone;
  }
}

void cPlayer::addshots() {
  if (shieldstate == Shield::kHit || !firingallowed() || !validtype(typ_player)) return;
  const sShipType &ship = shipof(typ_player);
  // A level of another ship type fires nothing.
  if (typ_weapon < number(ship.firstLevel) || typ_weapon > number(ship.lastLevel)) return;
  shot_gefeuert += fire(ship.levels[typ_weapon - number(ship.firstLevel)], posx, posy, nr);
  cSound::getInstance()->playwav(ship.sample);
}

void cPlayer::addspecial() {
  if (!firingallowed() || !validtype(typ_player)) return;
  if (specials <= 0 || shieldstate == Shield::kHit) return;
  specials--;
  shot_gefeuert += fire(shipof(typ_player).special, posx, posy, nr);
}

void cPlayer::addpwgun() {
  if (validtype(typ_player) && typ_weapon < number(shipof(typ_player).lastLevel)) {
    typ_weapon++;
  }
}

void cPlayer::addpwspecial() {
  if (specials < kMaxSpecials) specials++;
}

void cPlayer::addpwlife() {
  if (lives < kMaxLives) lives++;
}

void cPlayer::dellife() {
  if (cSystem::getInstance()->getgamemode() == cSystem::kModeSuicide) {
    score -= kSuicidePenalty;
    if (score < 0) score = 0;
  } else if (lives > 0) {
    lives--;
  } else {
    return;
  }
  shieldstate = Shield::kHit;
  shielddelay = now();
}

void cPlayer::setshieldstate(Shield wert) {
  shieldstate = wert;
  if (wert != Shield::kNone) shielddelay = now();
}

void cPlayer::setstartx(int x) {
  startx = x < 0 ? -1 : std::min(x, kMaxX);
  tostart();
}

void cPlayer::tostart() {
  if (startx >= 0) posx = startx;
}

void cPlayer::shot_reset() {
  shot_gefeuert = 0;
  shot_treffer = 0;
}

SDL_Rect cPlayer::getcolrect(int offx, int offy) {
  int w = gfx_sprite[mvstate].getwidth(&anim_sprite[mvstate]);
  int h = gfx_sprite[mvstate].getheight(&anim_sprite[mvstate]);
  return cUtil::edgerect(posx + offx, posy + offy, posx + w - offx, posy + h - offy);
}

void cPlayer::render(SDL_Surface *screen) {
  const bool gameover = cSystem::getInstance()->getgameover();
  if (shieldstate != Shield::kHit && !gameover) {
    gfx_sprite[mvstate].render(screen, &anim_sprite[mvstate], posx, posy);
  }
  if (shieldstate == Shield::kUp && !gameover && bshieldloaded)
    gfx_shield.render(screen, posx, posy);
}

void cPlayer::renderhud(SDL_Surface *screen) {
  if (pDisplay != nullptr) pDisplay->render(screen, nr);
}

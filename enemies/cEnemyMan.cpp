// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemies/cEnemyMan.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "enemies/cDifficulty.h"
#include "enemies/cEnemyGuns.h"
#include "media/cSound.h"
#include "platform/cClock.h"
#include "platform/cDataDir.h"
#include "platform/cRandom.h"

namespace {
// Keeps a wave's enemies in a fixed array of slots and moves, fires and draws the living ones. The
// frame sets are loaded first and the slots created next, because filling a slot needs both; after
// that come the per-frame update and render. Each enemy re-arms its own gun, while the decision to
// fire and the lock that diving enemies take and release are held here.
constexpr long kGunPeriodMs = 500;
constexpr long kAttackLockTimeoutMs = 3000;

bool validslot(int index) { return index >= 0 && index < kEnemySlots; }
}  // namespace

VTX_SINGLETON_DEFINE(cEnemyMan)

cEnemyMan::cEnemyMan() : pEnemy(nullptr), benemyattack(false), enemyattack_delay(0) {}

cEnemyMan::~cEnemyMan() { destroy(); }

bool cEnemyMan::load() {
  for (int i = 0; i < kEnemyTypes; ++i) {
    const std::string path =
        cDataDir::path("gfx/gegner/" + std::to_string(i) + "/" + std::to_string(i) + ".txt");
    if (!gfx_sprite[i].load(path)) return false;
    gfx_sprite[i].setColorKey(0, 0, 0);
  }
  printf("enemy graphics succesfully loaded\n");
  return true;
}

void cEnemyMan::create() {
  if (pEnemy != nullptr) return;
  pEnemy = TRACKED_NEW cEnemy[kEnemySlots];
}

void cEnemyMan::destroy() {
  if (pEnemy == nullptr) return;
  TRACKED_DELETE[] pEnemy;
  pEnemy = nullptr;
}

void cEnemyMan::add(int index, int x, int y, int typ, int pwuptyp) {
  if (pEnemy == nullptr || !validslot(index) || !EnemyVars::validtype(typ)) return;
  cEnemy &enemy = pEnemy[index];
  enemy.setposx(x);
  enemy.setposy(y);
  enemy.setsprite(typ);
  enemy.setpowerup(pwuptyp);
  enemy.setalive(true);
  enemy.setanim(&gfx_sprite[typ]);
  enemy.setdelayshot(kGunPeriodMs);
  enemy.setenergy(EnemyVars::Energy[kindof<EnemyType>(typ)]);
}

void cEnemyMan::update() {
  if (pEnemy == nullptr) return;
  for (int i = 0; i < kEnemySlots; ++i) {
    cEnemy &enemy = pEnemy[i];
    if (!enemy.getalive()) continue;
    enemy.update();
    if (!enemy.getshot()) continue;
    // An armed enemy stays armed until a draw succeeds: with fireChance 250, one frame in 250 on
    // average. Its 500 ms period runs on meanwhile, so a shot at 900 ms is followed by re-arming
    // at about 1000 ms.
    if (cRandom::draw() % cDifficulty::row().fireChance != 0) continue;
    fire(enemy);
  }

  // Frees the lock once more than 3000 ms have passed since a dive began, so an enemy destroyed
  // before its moveback() releases it cannot block further dives for good.
  if (benemyattack && static_cast<long>(cClock::now()) - enemyattack_delay > kAttackLockTimeoutMs) {
    enemyattack_delay = 0;
    benemyattack = false;
  }
}

void cEnemyMan::fire(cEnemy &enemy) {
  enemy.setshot(false);
  cSound::getInstance()->playwav(Sample::kEnemyShot);

  const int typ = enemy.getsprite();
  const sFirePattern &pattern = kEnemyTable[kindof<EnemyType>(typ)].fire;
  const int x = enemy.getposx();
  const int y = enemy.getposy();
  cEnemyGuns &guns = cEnemyGuns::current();

  if (pattern.centred) {
    cSpriteAnim *anim = &gfx_sprite[typ];
    guns.fire(typ, x + enemy.getwidth(anim) / 2, y + enemy.getheight(anim) / 2, 0);
    return;
  }
  for (int s = 0; s < pattern.count; ++s) {
    const sShotOrigin &shot = pattern.shot[s];
    // Offsets count from the displayed corner, also during a dive. A crescent at x 200 on HARD
    // fires from 211 and 251 at -125 and 125.
    guns.fire(typ, x + shot.x, y + shot.y, cDifficulty::shotspeed(shot.dirx));
  }
}

void cEnemyMan::render(SDL_Surface *screen) {
  if (pEnemy == nullptr) return;
  for (int i = 0; i < kEnemySlots; ++i) {
    cEnemy &enemy = pEnemy[i];
    if (!enemy.getalive()) continue;
    enemy.render(screen, &gfx_sprite[enemy.getsprite()]);
  }
}

cEnemy *cEnemyMan::getenemy(int index) {
  if (pEnemy == nullptr || !validslot(index)) return nullptr;
  return &pEnemy[index];
}

SDL_Rect cEnemyMan::getcolrect(int index) {
  cEnemy *enemy = getenemy(index);
  // A slot never filled still has type -1 and yields the empty rectangle; a dead enemy keeps its
  // type and still gets a real one.
  if (enemy == nullptr || !EnemyVars::validtype(enemy->getsprite())) return SDL_Rect{0, 0, 0, 0};
  return enemy->getcolrect(&gfx_sprite[enemy->getsprite()], 0, 0);
}

bool cEnemyMan::checkenemies() {
  if (pEnemy == nullptr) return true;
  for (int i = 0; i < kEnemySlots; ++i) {
    if (pEnemy[i].getalive()) return false;
  }
  return true;
}

void cEnemyMan::setenemyattack(bool wert) {
  benemyattack = wert;
  if (wert) enemyattack_delay = static_cast<long>(cClock::now());
}

cSpriteAnim *cEnemyMan::getgfx(int typ) {
  return EnemyVars::validtype(typ) ? &gfx_sprite[typ] : nullptr;
}

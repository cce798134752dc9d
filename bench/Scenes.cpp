// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/Scenes.h"

#include <string>

#include "bench/Game.h"
#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cEnemyMan.h"
#include "enemies/cStage.h"
#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "platform/cDataDir.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"
#include "tests/harness/SystemProbe.h"

namespace {
// The banshee (three shots a step at its top level) and the rage.
constexpr int kShips[] = {number(ShipType::kBanshee), number(ShipType::kRage)};
constexpr int kWeaponSteps = 2;  // power-ups from a ship's first to its top level
constexpr int kShipX[] = {180, 400};
constexpr int kEnemyColumns = 6;
constexpr int kPowerupTypes = static_cast<int>(enumcount<PowerupType>());
constexpr int kEnemyShots = 30;
constexpr int kBursts = 5;
constexpr int kClockSeconds = 90;

// Goes up with each top-up and is where the shot and burst loops start counting, so refills move
// on to other enemies and places.
int g_round = 0;

// Counts by owner, so shots with another owner do not use up the enemies' quota.
int enemyshots() {
  int n = 0;
  for (const cWeapon &w : cWeaponMan::getInstance()->getweapons()) {
    if (w.getowner() == cWeaponMan::kOwnerEnemy) ++n;
  }
  return n;
}
}  // namespace

namespace scenes {
// A return inside the lambda leaves just the lambda; `ok` carries the failure out. The loads are
// chained with &&, so the first one that fails stops the rest.
bool busiest() {
  bool ok = true;
  game::quietly([&] {
    cSystem *sys = cSystem::getInstance();
    sys->setgamemode(GameMode::kSuicide);
    sys->setactstage(0);
    cPlayerMan *players = cPlayerMan::getInstance();
    ok = players->create(2) && players->load(0, kShips[0]) && players->load(1, kShips[1]) &&
         cPowerupMan::getInstance()->load() && cEnemyMan::getInstance()->load();
    if (!ok) return;
    cEnemyMan *enemies = cEnemyMan::getInstance();
    enemies->destroy();
    enemies->create();
    const std::string stage = cDataDir::path("lvl/stage1.lvl");
    ok = cStage::getInstance()->load(stage.c_str(), enemies) && cWeaponMan::getInstance()->load() &&
         game::loadeffects();
    if (!ok) return;
    for (int p = 0; p < 2; ++p) {
      for (int i = 0; i < kWeaponSteps; ++i) players->addpwgun(p);
      players->setposx(p, kShipX[p]);
      players->setbshot(p, true);
    }
    cUtil::getInstance()->updatetime();
    // The play state is set last, when everything it needs has loaded.
    cSystemProbe::gamestate() = GameState::kPlay;
  });
  // The set-up adds no shots or bursts itself; the top-up does, so the first measured frame
  // carries the same load as later ones.
  if (ok) busiest_topup();
  return ok;
}

void busiest_topup() {
  ++g_round;
  // Wound back every time, so the suicide clock does not run down over a long measurement.
  cSystemProbe::time_suicide() = kClockSeconds;
  cSystemProbe::bgameover() = false;
  cSystemProbe::bnextwave() = false;
  cSystemProbe::bpause() = false;

  cPlayerMan *players = cPlayerMan::getInstance();
  for (int p = 0; p < 2; ++p) {
    players->setshieldstate(p, Shield::kUp);
    players->setbshot(p, true);
  }
  cEnemyMan *enemies = cEnemyMan::getInstance();
  for (int i = 0; i < kEnemySlots; ++i) {
    cEnemy *e = enemies->getenemy(i);
    // Living enemies stay where they are; only empty slots are refilled.
    if (e == nullptr || e->getalive()) continue;
    // Slots fill a grid of six columns: slot 8 is column 2, row 1, at x = 40 + 200 = 240 and y =
    // 30 + 45 = 75.
    enemies->add(i, 40 + (i % kEnemyColumns) * 100, 30 + (i / kEnemyColumns) * 45, i % kEnemyTypes,
                 i % kPowerupTypes);
  }
  cWeaponMan *weapons = cWeaponMan::getInstance();
  // Adds just the shortfall: with 27 shots in flight, three enemies in a row fire one each. This
  // follows the enemy refill because a shot starts from its enemy's position and takes its type
  // from the enemy's sprite.
  for (int n = enemyshots(), i = g_round; n < kEnemyShots; ++n, ++i) {
    cEnemy *e = enemies->getenemy(i % kEnemySlots);
    const int typ = e->getsprite();
    const sProjectileInfo &shot = WeaponVars::row(kindof<ProjectileType>(typ));
    weapons->add(typ, e->getposx() + 12, e->getposy() + 30, 0, shot.speed, cWeaponMan::kOwnerEnemy,
                 shot.energy);
  }
  cEffectMan *effects = cEffectMan::getInstance();
  for (int n = static_cast<int>(effects->getparticlesystems().size()), i = g_round; n < kBursts;
       ++n, ++i) {
    // The remainders spread the bursts over x 60 to 579 and y 80 to 379: i = 1 gives (157, 141), i
    // = 6 gives (122, 146).
    effects->add(kEffectBurst, 60 + (i * 97) % 520, 80 + (i * 61) % 300);
  }
}

void highscore() {
  cHScore *scores = cHScore::getInstance();
  // A pending name entry is kept, so repeated calls do not offer the score again.
  if (!scores->entername()) scores->checkfornewentry(999999, 87, 12, 0);
  scores->setmode(1);
  cMenu::getInstance()->setmenustate(cMenu::kStateHighscore);
}

void credits() { cMenu::getInstance()->setmenustate(cMenu::kStateCredits); }
}  // namespace scenes

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "players/cWeaponMan.h"

#include <cstdio>

#include "core/cSystem.h"
#include "core/cUtil.h"
#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cDifficulty.h"
#include "enemies/cEnemy.h"
#include "enemies/cEnemyMan.h"
#include "media/cSound.h"
#include "platform/cDataDir.h"
#include "players/cPlayer.h"
#include "players/cPlayerMan.h"

VTX_SINGLETON_DEFINE(cWeaponMan)

namespace {
// Projectiles leave the list once their top edge is past these rows.
constexpr int kBottomLimit = 480;
constexpr int kTopLimit = -50;
// Fragments of a burst special start this far above the hit.
constexpr int kFragmentRise = 25;
// Fragments always belong to the first player, whoever fired the special.
constexpr int kFragmentOwner = 0;
// Insets of a ship's box against enemy shots, pixels.
constexpr int kShipInset = 10;
// Points for a hit that leaves the enemy alive.
constexpr int kHitScore = 10;
// The particle burst of a destruction starts this far right of and below
// the wreck's corner; a ship's burst sits higher than an enemy's.
constexpr int kBurstDx = 50;
constexpr int kShipBurstDy = 25;
constexpr int kEnemyBurstDy = 50;

static_assert(number(ProjectileType::kEnemyShot6) + 1 == kEnemyTypes,
              "every enemy type fires the projectile type of its number");

// Explosion, particle burst and flash of a destroyed ship or enemy at (x, y).
void blast(int x, int y, int burstdy) {
  cEffectMan *fx = cEffectMan::getInstance();
  fx->add(EffectType::kExplosion, x, y);
  fx->add(EffectType::kBurst, x + kBurstDx, y + burstdy);
  fx->add(EffectType::kFlash, 0, 0);
}

}  // namespace

cWeaponMan::cWeaponMan() { cEnemyGuns::attach(this); }

cWeaponMan::~cWeaponMan() { cEnemyGuns::detach(this); }

bool cWeaponMan::load() {
  for (int t = 0; t < kNumTypes; t++) {
    if (!gfx_sprite[t].load(cDataDir::path(WeaponVars::row(kindof<ProjectileType>(t)).frames)))
      return false;
    gfx_sprite[t].setColorKey(0, 0, 0);
  }
  printf("weapon graphics succesfully loaded\n");
  return true;
}

cSpriteAnim *cWeaponMan::getsprite(int type) {
  if (type < 0 || type >= kNumTypes) return nullptr;
  return &gfx_sprite[type];
}

void cWeaponMan::add(int type, int posx, int posy, int dirx, int diry, int owner, int energy) {
  // A type without a frame set could be neither drawn nor hit-tested.
  if (getsprite(type) == nullptr) return;
  lWeapon.emplace_back();
  cWeapon &w = lWeapon.back();
  w.setsprite(type);
  w.setposx(posx);
  w.setposy(posy);
  w.setdirx(dirx);
  w.setdiry(diry);
  w.setowner(owner);
  w.setenergy(energy);
}

// An enemy's shot is the projectile type of the same number.
void cWeaponMan::fire(int type, int posx, int posy, int dirx) {
  const sProjectileInfo &info = WeaponVars::row(kindof<ProjectileType>(type));
  add(type, posx, posy, dirx, cDifficulty::shotspeed(info.speed), kOwnerEnemy, info.energy);
}

void cWeaponMan::addspecial(int type, int posx, int posy) {
  using T = ProjectileType;
  const int y = posy - kFragmentRise;
  const sProjectileInfo &right = WeaponVars::row(T::kBansheeFragmentRight);
  const sProjectileInfo &fragment = WeaponVars::row(T::kFragment);
  if (type == number(T::kBansheeSpecial)) {
    add(T::kBansheeFragmentRight, posx, y, -right.speed, 0, kFragmentOwner, right.energy);
    add(T::kFragment, posx, y, fragment.speed, 0, kFragmentOwner, fragment.energy);
  } else if (type == number(T::kRageSpecial)) {
    const int s = fragment.speed;
    // The four diagonals, in this order.
    const int dirs[4][2] = {{s, -s}, {s, s}, {-s, s}, {-s, -s}};
    for (const auto &d : dirs) {
      add(T::kFragment, posx, y, d[0], d[1], kFragmentOwner, fragment.energy);
    }
  }
}

void cWeaponMan::update() {
  // std::list keeps iterators valid while hits append fragments behind us, and
  // end() is re-read each turn, so those fragments move in this same pass.
  for (auto it = lWeapon.begin(); it != lWeapon.end();) {
    cWeapon &shot = *it;
    shot.update();
    bool gone = shot.getposy() > kBottomLimit || shot.getposy() < kTopLimit;
    if (!gone) gone = shot.getowner() == kOwnerEnemy ? hitships(shot) : hitenemies(shot);
    if (gone) {
      it = lWeapon.erase(it);
    } else {
      ++it;
    }
  }
}

bool cWeaponMan::hitships(cWeapon &shot) {
  // Ships are not hit once the game is over: shots pass through.
  if (cSystem::getInstance()->getgameover()) return false;
  cPlayerMan *pm = cPlayerMan::getInstance();
  SDL_Rect box = shot.getcolrect(&gfx_sprite[shot.getsprite()], 0, 0);
  for (int i = 0; i < pm->getnum(); i++) {
    if (!pm->alive(i)) continue;
    if (!collision(box, pm->getcolrect(i, kShipInset, kShipInset))) continue;
    if (pm->getshieldstate(i) != Shield::kNone) {
      cSound::getInstance()->playwav(Sample::kHit);
      return true;
    }
    cSound::getInstance()->playwav(Sample::kKill);
    blast(pm->getposx(i), pm->getposy(i), kShipBurstDy);
    pm->dellife(i);
    return true;
  }
  return false;
}

bool cWeaponMan::hitenemies(cWeapon &shot) {
  cEnemyMan *em = cEnemyMan::getInstance();
  SDL_Rect box = shot.getcolrect(&gfx_sprite[shot.getsprite()], 0, 0);
  for (int i = 0; i < kEnemySlots; i++) {
    cEnemy *enemy = em->getenemy(i);
    if (enemy == nullptr || !enemy->getalive()) continue;
    if (!collision(box, em->getcolrect(i))) continue;

    cPlayerMan *pm = cPlayerMan::getInstance();
    const int owner = shot.getowner();
    cSound::getInstance()->playwav(Sample::kHit);
    pm->addshot_treffer(owner);
    enemy->setenergy(enemy->getenergy() - shot.getenergy());
    if (enemy->getenergy() > 0) {
      pm->addscore(owner, kHitScore);
      cEffectMan::getInstance()->add(EffectType::kSparks, shot.getposx(), shot.getposy());
    } else {
      const int x = enemy->getposx();
      const int y = enemy->getposy();
      cPowerupMan::getInstance()->add(enemy->getpowerup(), x, y);  // none drops nothing
      enemy->setalive(false);
      blast(x, y, kEnemyBurstDy);
      cSound::getInstance()->playwav(Sample::kKill);
      const int type = enemy->getsprite();
      if (EnemyVars::validtype(type))
        pm->addscore(owner, EnemyVars::Score[kindof<EnemyType>(type)]);
    }
    addspecial(shot.getsprite(), shot.getposx(), shot.getposy());
    return true;
  }
  return false;
}

void cWeaponMan::render(SDL_Surface *screen) {
  for (cWeapon &w : lWeapon) w.render(screen, &gfx_sprite[w.getsprite()]);
}

bool cWeaponMan::collision(SDL_Rect objekt1, SDL_Rect objekt2) {
  return cUtil::collision(objekt1, objekt2);
}

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/reliability/Invariants.h"

#include "enemies/cEnemyMan.h"
#include "frontend/cMenu.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"
#include "tests/harness/SystemProbe.h"

namespace {
// Reads the live game through its managers and reports the first rule that fails as a short text,
// with an empty text meaning none did. check() tests the game and menu states first and goes on to
// ships, enemies and projectiles only during play. Both ends of this charge range are allowed.
constexpr int kMinCharge = -11, kMaxCharge = 84;
constexpr int kProjectileTypes = 23;
constexpr int kEnemyOwner = 2;
constexpr int kTopBand = -50, kBottomBand = 480;  // projectiles beyond are removed

std::string where(const char *what, int player, int value) {
  // where("lives", 1, 7) gives "lives of player 1 is 7".
  return std::string(what) + " of player " + std::to_string(player) + " is " +
         std::to_string(value);
}

std::string ships() {
  cPlayerMan *players = cPlayerMan::getInstance();
  const int n = players->getnum();
  // Checked before the loop, and projectiles() later relies on it when it compares owners with the
  // same count.
  if (n < 1 || n > 2) return "player count " + std::to_string(n);
  for (int i = 0; i < n; ++i) {
    const cPlayer *ship = players->getplayer(i);
    if (ship == nullptr) return "no ship for player " + std::to_string(i);
    if (ship->getposx() < 0 || ship->getposx() > cPlayer::kMaxX)
      return where("x", i, ship->getposx());
    if (ship->getlives() < 0 || ship->getlives() > cPlayer::kMaxLives)
      return where("lives", i, ship->getlives());
    if (ship->getspecials() < 0 || ship->getspecials() > cPlayer::kMaxSpecials)
      return where("specials", i, ship->getspecials());
    if (ship->getcharge() < kMinCharge || ship->getcharge() > kMaxCharge)
      return where("gun charge", i, ship->getcharge());
  }
  return "";
}

std::string enemies() {
  cEnemyMan *manager = cEnemyMan::getInstance();
  int live = 0;
  for (int i = 0; i < kEnemySlots; ++i) {
    const cEnemy *enemy = manager->getenemy(i);
    // Empty slots and dead enemies are skipped, so a stale type in a dead one is not reported.
    if (enemy == nullptr || !enemy->getalive()) continue;
    ++live;
    if (!EnemyVars::validtype(enemy->getsprite()))
      return "enemy " + std::to_string(i) + " of type " + std::to_string(enemy->getsprite());
  }
  // Asks one past the last slot, which must answer null.
  if (manager->getenemy(kEnemySlots) != nullptr) return "an enemy slot beyond 30";
  return live <= kEnemySlots ? "" : std::to_string(live) + " live enemies";
}

std::string projectiles() {
  const int players = cPlayerMan::getInstance()->getnum();
  for (const cWeapon &shot : cWeaponMan::getInstance()->getweapons()) {
    const int type = shot.getsprite(), owner = shot.getowner();
    if (type < 0 || type >= kProjectileTypes) return "projectile of type " + std::to_string(type);
    // Player numbers run from 0 to the count less one: with one player, owner 1 is broken, while 2
    // passes as the enemies' mark.
    if (owner != kEnemyOwner && (owner < 0 || owner >= players))
      return "projectile owned by " + std::to_string(owner);
    if (shot.getposy() < kTopBand || shot.getposy() > kBottomBand)
      return "projectile of type " + std::to_string(type) + " at y " +
             std::to_string(shot.getposy());
  }
  return "";
}
}  // namespace

namespace Invariants {
std::string check() {
  const int state = number(cSystemProbe::gamestate());
  if (state < number(GameState::kPlay) || state > number(GameState::kQuit))
    return "game state " + std::to_string(state);
  const int menu = cMenu::getInstance()->getmenustate();
  if (menu < 0 || menu >= cMenu::kNumStates) return "menu state " + std::to_string(menu);
  // The play managers exist only while a game runs; asking outside one would create them.
  if (state != number(GameState::kPlay)) return "";
  std::string broken = ships();
  // Each later check runs only if the earlier ones found nothing, so the text names a single rule.
  if (broken.empty()) broken = enemies();
  if (broken.empty()) broken = projectiles();
  return broken;
}

int liveenemies() {
  // Returns before getInstance(), which would create the enemy manager outside a game.
  if (cSystemProbe::gamestate() != GameState::kPlay) return 0;
  int live = 0;
  for (int i = 0; i < kEnemySlots; ++i) {
    const cEnemy *enemy = cEnemyMan::getInstance()->getenemy(i);
    // The null test comes first; the result adds 1 or 0.
    live += enemy != nullptr && enemy->getalive();
  }
  return live;
}
}  // namespace Invariants

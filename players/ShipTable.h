// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ship types: everything a ship is made of, in one row per type. The game
// and the picture generator in tools/ both compile this table, so a ship's
// count, names, colours and menu text exist once. It includes no SDL header of
// its own.
#include "media/Sample.h"
#include "platform/EnumArray.h"
#include "players/ProjectileType.h"

// Ship types by the number the menu, the HUD files and saved replays use.
enum class ShipType : int { kRage = 0, kFury = 1, kBanshee = 2, kCount };

// Weapon levels, three per ship type; a power-up raises a ship's level by one.
// Their numbers count up from 7 in the order the levels were made, banshee first.
enum class GunLevel : int {
  kBanshee7 = 7,
  kBanshee8,
  kBanshee9,
  kRage10,
  kRage11,
  kRage12,
  kFury13,
  kFury14,
  kFury15,
  kEnd  // one past the last level; a new ship's levels go before it
};
constexpr int kNumGunLevels =
    static_cast<int>(GunLevel::kEnd) - static_cast<int>(GunLevel::kBanshee7);
constexpr int number(GunLevel level) { return static_cast<int>(level); }
static_assert(number(GunLevel::kBanshee9) == 9 && number(GunLevel::kRage10) == 10 &&
                  number(GunLevel::kRage12) == 12 && number(GunLevel::kFury13) == 13 &&
                  number(GunLevel::kFury15) == 15,
              "banshee 7-9, rage 10-12, fury 13-15");

// One projectile of a pattern, relative to the ship. Speeds derive from the
// speed S of its type: dirx = dirxSign * S, diry = S + diryExtra.
struct sShot {
  ProjectileType type;
  int dx;
  int dy;
  int dirxSign;
  int diryExtra;
};
constexpr int kMaxShots = 3;
struct sPattern {
  int count;
  sShot shot[kMaxShots];
};

// The ship-select picture's text: name, role, and 1..5 bars for the top gun
// level's damage, its reach and the special's burst.
struct sShipBlurb {
  const char *title;
  const char *role;
  const char *special;
  int power, spread, burst;
};

constexpr int kLevelsPerShip = 3;

struct sShipType {
  const char *name;     // in file names: gfx/ships/<name>.shape, the shield, the menu picture
  char letter;          // in frame paths: gfx/player/<letter>/
  const char *shield;   // shield bitmap
  GunLevel firstLevel;  // weapon levels it owns; a gun power-up raises the level within them
  GunLevel lastLevel;
  sPattern levels[kLevelsPerShip];  // normal shots, firstLevel first
  Sample sample;                    // played with its normal shots
  sPattern special;                 // fired by the special key
  sShipBlurb blurb;
};

namespace shiptable {
using Gun = GunLevel;
using Shot = ProjectileType;
// Colours come from assets/gfx/palette.txt as shield_<name> and shot_<name>.
// Top levels: rage two heavy plasma shots, fury one wave as wide as the ship,
// banshee three shots fanning out; specials burst into four, three or two.
// Rows: name, letter, shield, levels owned, their shots, shot sample, special, menu text.
// clang-format off
constexpr EnumArray<ShipType, sShipType> kShipTypes{{
    {"rage", 'r', "gfx/player/shield/rage.bmp", Gun::kRage10, Gun::kRage12,
     {{2, {{Shot::kRageLevel10, 10, 6, 0, 0}, {Shot::kRageLevel10, 48, 6, 0, 0}}},
      {2, {{Shot::kRageLevel11, 9, 5, 0, 0}, {Shot::kRageLevel11, 47, 5, 0, 0}}},
      {2, {{Shot::kRageLevel12, 0, 1, 0, 0}, {Shot::kRageLevel12, 38, 1, 0, 0}}}},
     Sample::kRageShot,
     {1, {{Shot::kRageSpecial, 22, -10, 0, 0}}},
     {"RAGE", "heavy gunship", "special: scatter missile", 5, 2, 5}},
    {"fury", 'f', "gfx/player/shield/fury.bmp", Gun::kFury13, Gun::kFury15,
     {{2, {{Shot::kFuryLevel13, 8, 4, 0, 0}, {Shot::kFuryLevel13, 46, 4, 0, 0}}},
      {2, {{Shot::kFuryLevel14, 2, 5, 0, 0}, {Shot::kFuryLevel14, 40, 5, 0, 0}}},
      {1, {{Shot::kFuryLevel15, 0, -5, 0, 0}}}},
     Sample::kShot,
     {3, {{Shot::kFurySpecial, 2, 2, 0, 0},
          {Shot::kFurySpecial, 48, 2, 0, 0},
          {Shot::kFurySpecial, 24, -6, 0, 0}}},
     {"FURY", "strike fighter", "special: triple missile", 5, 5, 3}},
    {"banshee", 'b', "gfx/player/shield/banshee.bmp", Gun::kBanshee7, Gun::kBanshee9,
     {{2, {{Shot::kBansheeLevel7, 9, 6, 0, 0}, {Shot::kBansheeLevel7, 47, 6, 0, 0}}},
      {2, {{Shot::kBansheeLevel8, 5, 2, 0, 0}, {Shot::kBansheeLevel8, 43, 2, 0, 0}}},
      {3, {{Shot::kBansheeLevel9, 19, 2, 0, 0},
           {Shot::kBansheeLevel9Left, 5, 2, 1, -150},
           {Shot::kBansheeLevel9Right, 43, 2, -1, -150}}}},
     Sample::kShot,
     {1, {{Shot::kBansheeSpecial, 12, 0, 0, 0}}},
     {"BANSHEE", "interceptor", "special: nova sphere", 4, 4, 3}},
}};
// clang-format on

// Every weapon level belongs to exactly one ship, which owns kLevelsPerShip of them.
constexpr bool levelsowned() {
  int owners[kNumGunLevels] = {};
  for (const sShipType &ship : kShipTypes) {
    if (number(ship.lastLevel) - number(ship.firstLevel) + 1 != kLevelsPerShip) return false;
    for (int l = number(ship.firstLevel); l <= number(ship.lastLevel); l++) {
      owners[l - number(GunLevel::kBanshee7)]++;
    }
  }
  for (int owned : owners) {
    if (owned != 1) return false;
  }
  return true;
}
static_assert(levelsowned(), "each weapon level is one ship's");
}  // namespace shiptable
using shiptable::kShipTypes;
constexpr int kNumShipTypes = static_cast<int>(enumcount<ShipType>());

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// No SDL here: the generators compile the ship table, which names projectile types.
#include "platform/EnumArray.h"

// Projectile types: each selects a frame set, a speed and a damage.
enum class ProjectileType : int {
  kEnemyShot0,  // enemy shots: the type equals the firing enemy's type
  kEnemyShot1,  // steers
  kEnemyShot2,
  kEnemyShot3,
  kEnemyShot4,
  kEnemyShot5,  // steers
  kEnemyShot6,
  kBansheeLevel7,
  kBansheeLevel8,
  kBansheeLevel9,
  kBansheeLevel9Left,  // side shots of level 9
  kBansheeLevel9Right,
  kRageLevel10,
  kRageLevel11,
  kRageLevel12,
  kFuryLevel13,
  kFuryLevel14,
  kFuryLevel15,
  kBansheeSpecial,  // bursts on a hit
  kBansheeFragmentRight,
  kFragment,     // the banshee's left fragment and the rage's four diagonals
  kRageSpecial,  // bursts on a hit
  kFurySpecial,
  kCount
};
constexpr int kNumProjectileTypes = static_cast<int>(enumcount<ProjectileType>());

// Saved replays and the frame files count projectile types by these numbers.
static_assert(number(ProjectileType::kEnemyShot0) == 0 && number(ProjectileType::kEnemyShot6) == 6,
              "enemy shots are 0 to 6");
static_assert(number(ProjectileType::kBansheeLevel7) == 7 &&
                  number(ProjectileType::kBansheeLevel9Left) == 10 &&
                  number(ProjectileType::kBansheeLevel9Right) == 11 &&
                  number(ProjectileType::kRageLevel10) == 12 &&
                  number(ProjectileType::kFuryLevel13) == 15 &&
                  number(ProjectileType::kFuryLevel15) == 17,
              "ship shots are 7 to 17");
static_assert(number(ProjectileType::kBansheeSpecial) == 18 &&
                  number(ProjectileType::kBansheeFragmentRight) == 19 &&
                  number(ProjectileType::kFragment) == 20 &&
                  number(ProjectileType::kRageSpecial) == 21 &&
                  number(ProjectileType::kFurySpecial) == 22,
              "specials and fragments are 18 to 22");
static_assert(number(ProjectileType::kFurySpecial) + 1 == kNumProjectileTypes, "23 types");

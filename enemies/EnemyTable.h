// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The enemy types: energy, score, firing and movement in one row per type. The
// game and the stage compiler in tools/ both compile this table; it includes
// no SDL header.
#include "platform/EnumArray.h"

// Enemy types by the number stage files give them; type t fires projectile
// type t and is drawn from gfx/gegner/<t>/.
enum class EnemyType : int {
  kMite = 0,
  kWasp,
  kBrute,
  kCrescent,
  kBastion,
  kSpecter,
  kWarden,
  kCount
};
constexpr int kEnemyTypes = static_cast<int>(enumcount<EnemyType>());

// How a type moves; each kind is one routine of cEnemy (enemies/cEnemy.cpp).
enum class EnemyMovement : int {
  kSwayAndDive,  // sways around home, now and then dives at a player and flies back
  kCount
};

// Where a type's shots leave the ship, relative to its displayed top-left
// corner, and their sideways speed in pixels per second.
struct sShotOrigin {
  int x;
  int y;
  int dirx;
};
constexpr int kMaxShotsPerVolley = 2;
struct sFirePattern {
  bool centred;  // one shot from the middle of the current frame
  int count;
  sShotOrigin shot[kMaxShotsPerVolley];
};

struct sEnemyType {
  const char *name;
  int energy;  // it starts with; a hit takes the projectile's energy off
  int score;   // for the player whose projectile destroys it
  sFirePattern fire;
  EnemyMovement movement;
};

namespace enemytable {
using M = EnemyMovement;
constexpr sFirePattern kCentred = {true, 1, {}};
constexpr EnumArray<EnemyType, sEnemyType> kEnemyTable{{
    {"mite", 5, 100, kCentred, M::kSwayAndDive},
    {"wasp", 10, 250, kCentred, M::kSwayAndDive},
    {"brute", 15, 500, kCentred, M::kSwayAndDive},
    {"crescent", 20, 600, {false, 2, {{11, 32, -100}, {51, 32, 100}}}, M::kSwayAndDive},
    {"bastion", 25, 700, {false, 2, {{29, 37, 0}, {55, 37, 0}}}, M::kSwayAndDive},
    {"specter", 30, 800, kCentred, M::kSwayAndDive},
    {"warden", 35, 900, {false, 2, {{22, 39, 0}, {49, 39, 0}}}, M::kSwayAndDive},
}};
}  // namespace enemytable
using enemytable::kEnemyTable;

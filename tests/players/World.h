// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include "players/cPlayer.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/SystemProbe.h"
#include "tests/harness/TempTree.h"

// A small data tree (ships, HUD, projectiles, enemies, ten samples, sound on)
// as the game's data directory, SDL on the dummy drivers, the fake clock at
// 1000 ms and every play manager fresh. Sizes, in pixels:
//   ship frames 50 x 50 (2 frames per set), shield 50 x 50,
//   projectile frames 4 x 10 (specials 18 and 21: 10 x 10),
//   enemy frames 40 x 30.
class World : public ::testing::Test {
 protected:
  static constexpr int kShipSize = 50;
  static constexpr int kShotW = 4;
  static constexpr int kShotH = 10;
  static constexpr int kEnemyW = 40;
  static constexpr int kEnemyH = 30;

  void SetUp() override;
  void TearDown() override;

  // Starts SDL_ttf and opens a real font, for tests that draw texts.
  void loadfont();
  // Creates `num` ships and loads them with `types`.
  void ships(int num, ShipType type0 = ShipType::kBanshee, ShipType type1 = ShipType::kBanshee);
  cPlayer &ship(int nr);
  // One frame of `ms`: the clock, the frame boundary, then the ship and
  // projectile updates in the main loop's order.
  void frame(int ms);
  // A frame boundary of `ms` without any update.
  void tick(int ms);
  // An enemy of `type` in slot `slot` at (x, y), carrying `powerup`.
  void enemy(int slot, int x, int y, int type, int powerup = 0);

  SdlVideo video;
  TempTree tree;
};

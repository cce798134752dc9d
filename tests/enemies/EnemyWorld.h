// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/cUtil.h"
#include "enemies/cEnemyMan.h"
#include "media/cSound.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/TempTree.h"

// Video up, every enemy type as one red 64 x 32 frame, 30 free slots and
// `players` ships standing at their start. The frame clock starts with a
// zero-length frame, so nothing moves until frame() is called.
class EnemyWorld : public SdlVideoTest {
 protected:
  static constexpr int kFrameW = 64;
  static constexpr int kFrameH = 32;

  void SetUp() override { start(1); }

  void start(int players) {
    SdlVideoTest::SetUp();
    for (int t = 0; t < kEnemyTypes; ++t) {
      const std::string dir = "gfx/gegner/" + std::to_string(t) + "/";
      tree.bitmap(dir + "f.bmp", kFrameW, kFrameH, 255, 0, 0);
      tree.write(dir + std::to_string(t) + ".txt", tree.path(dir + "f.bmp") + "\n");
    }
    tree.use_as_datadir();
    ASSERT_TRUE(cEnemyMan::getInstance()->load());
    cEnemyMan::getInstance()->create();
    ASSERT_TRUE(cPlayerMan::getInstance()->create(players));
    FakeClock::set(10000);
    cUtil::getInstance()->updatetime();
    cUtil::getInstance()->updatetime();
  }

  void TearDown() override {
    cEnemyMan::delInstance();
    cWeaponMan::delInstance();
    cPlayerMan::delInstance();
    cUtil::delInstance();
    cSound::delInstance();  // fetched by the enemies' firing
  }

  // One frame boundary `ms` after the previous one.
  static void frame(Uint32 ms) {
    FakeClock::advance(ms);
    cUtil::getInstance()->updatetime();
  }

  static cEnemyMan *enemies() { return cEnemyMan::getInstance(); }
  static cEnemy *enemy(int slot) { return cEnemyMan::getInstance()->getenemy(slot); }

  TempTree tree;
};

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// Stage file reader: fuzzed numbers placed through a real enemy manager, then
// a few frames of the placed enemies' own motion (sway, dive, return), which
// works on the positions the file gave.
#include "core/cUtil.h"
#include "effects/cPowerup.h"
#include "enemies/cEnemyMan.h"
#include "enemies/cStage.h"
#include "fuzz/FuzzTree.h"
#include "players/cPlayerMan.h"

namespace {
constexpr Uint32 kFrameMs = 20;
constexpr int kFrames = 40;  // enough for a dive to start now and then
Uint32 g_ticks = 0;
}  // namespace

// The enemies' motion runs on this clock: one frame is kFrameMs.
extern "C" Uint32 __wrap_vtx_clock_ms(void) { return g_ticks; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  fuzztree::init();
  fuzztree::write("lvl/stage1.lvl", data, size);
  const std::string file = fuzztree::path("lvl/stage1.lvl");

  cEnemyMan *enemies = cEnemyMan::getInstance();
  enemies->create();
  cStage::getInstance()->load(file.c_str(), enemies);
  cStage::getInstance()->render(fuzztree::screen());

  // Placed enemies fill slots from 0 with no gap, each of a known type and
  // power-up; nothing lands outside the 30 slots.
  bool gap = false;
  for (int i = 0; i < kEnemySlots; ++i) {
    cEnemy *enemy = enemies->getenemy(i);
    FUZZ_CHECK(enemy != nullptr);
    if (!enemy->getalive()) {
      gap = true;
      continue;
    }
    FUZZ_CHECK(!gap);
    FUZZ_CHECK(EnemyVars::validtype(enemy->getsprite()));
    FUZZ_CHECK(enemy->getpowerup() >= kPowerupNone && enemy->getpowerup() <= kPowerupLife);
  }
  FUZZ_CHECK(enemies->getenemy(kEnemySlots) == nullptr);

  // There are no ships: a dive heads for x 0, what the player manager
  // answers for a missing ship.
  for (int frame = 0; frame < kFrames; ++frame) {
    g_ticks += kFrameMs;
    cUtil::getInstance()->updatetime();
    for (int i = 0; i < kEnemySlots; ++i) {
      cEnemy *enemy = enemies->getenemy(i);
      if (!enemy->getalive()) continue;
      enemy->update();
      (void)enemy->getposx();
      (void)enemy->getposy();
    }
  }

  cPlayerMan::delInstance();
  cStage::delInstance();
  cEnemyMan::delInstance();
  return 0;
}

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "core/cSystem.h"
#include "diag/mmgr.h"
#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cEnemyMan.h"
#include "enemies/cStage.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/PlayManagers.h"
#include "tests/players/World.h"

// Particle systems re-seed rand() with time(NULL); this binary wraps time()
// so that the session plays the same way on every run.
extern "C" time_t __wrap_time(time_t *t) {
  const time_t fixed = 1000000;
  if (t != nullptr) *t = fixed;
  return fixed;
}

namespace {
constexpr int kFrames = 10000;
constexpr int kFrameMs = 16;

// The tracker's live blocks whose owner is one of the game's sources. Blocks
// of containers and libraries carry no owner; the game's own objects always do.
std::string gameblocks() {
  FILE *dump = tmpfile();
  if (dump == nullptr) return "no temporary file";
  dumpAllocations(dump);
  rewind(dump);
  std::string owned;
  char line[512];
  while (fgets(line, sizeof line, dump) != nullptr) {
    const std::string text = line;
    if (text.find(".cpp(") != std::string::npos || text.find(".h(") != std::string::npos)
      owned += text;
  }
  fclose(dump);
  return owned;
}

// A long play session on the dummy driver: full waves of 30 enemies, both
// ships firing their shots and specials, extra bursts, drawn and updated in
// the main loop's order.
class SceneTest : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    auto anim = [this](const std::string &rel, int frames, int w, int h) {
      std::string words;
      for (int i = 0; i < frames; ++i) {
        const std::string bmp = rel + std::to_string(i) + ".bmp";
        tree.bitmap(bmp, w, h, 250, static_cast<unsigned char>(50 * i), 0);
        words += tree.path(bmp) + " ";
      }
      tree.write(rel, words);
    };
    for (const char *kind : {"gun", "special", "punkte", "life"})
      anim(std::string("gfx/powerups/") + kind + "/" + kind + ".txt", 2, 20, 20);
    anim("gfx/exp/exp.txt", 4, 40, 40);
    tree.bitmap("gfx/hit/1.bmp", 2, 2, 255, 255, 255);
    tree.bitmap("gfx/bgs/stage1.bmp", 640, 480, 10, 10, 40);

    std::string stage = "1\n";
    for (int i = 0; i < kEnemySlots; ++i) {
      stage += std::to_string(30 + 100 * (i % 6)) + " " + std::to_string(20 + 40 * (i / 6)) + " " +
               std::to_string(i % 7) + " 0 " + std::to_string(i % 5) + " 1\n";
    }
    tree.write("lvl/stage1.lvl", stage);

    ASSERT_TRUE(cPowerupMan::getInstance()->load());
    ASSERT_TRUE(cEffectMan::getInstance()->load());
    ships(2, ShipType::kRage, ShipType::kBanshee);
    cPlayerMan::getInstance()->setposx(1, 400);
    ASSERT_TRUE(loadwave());
  }

  bool loadwave() {
    cEnemyMan::getInstance()->destroy();
    cEnemyMan::getInstance()->create();
    cStage::delInstance();
    const std::string path = tree.path("lvl/stage1.lvl");
    return cStage::getInstance()->load(path.c_str(), cEnemyMan::getInstance());
  }

  static int living() {
    int n = 0;
    for (int i = 0; i < kEnemySlots; ++i) n += cEnemyMan::getInstance()->getenemy(i)->getalive();
    return n;
  }

  // Ships sweep to and fro so every column of the wave comes under fire.
  void playframe(bool extras, int f = 0) {
    SDL_Surface *screen = video.screen();
    cStage::getInstance()->render(screen);
    cWeaponMan::getInstance()->render(screen);
    cPowerupMan::getInstance()->render(screen);
    cEnemyMan::getInstance()->render(screen);
    cPlayerMan::getInstance()->render(screen);
    cEffectMan::getInstance()->render(screen);

    cPlayerMan::getInstance()->update();
    cEnemyMan::getInstance()->update();
    cEffectMan::getInstance()->update();
    cWeaponMan::getInstance()->update();
    cPowerupMan::getInstance()->update();
    tick(kFrameMs);

    if (!extras) return;
    cPlayerMan *players = cPlayerMan::getInstance();
    for (int p = 0; p < 2; ++p) {
      if (!players->alive(p)) players->addpwlife(p);  // keep both ships in the game
      players->setbshot(p, true);
      players->setbspecial(p, rand() % 50 == 0);
      if (f % 120 == 0) {
        const bool left = (f / 120 + p) % 2 == 0;
        players->setbmoveleft(p, left);
        players->setbmoveright(p, !left);
      }
    }
  }
};

TEST_F(SceneTest, TenThousandFramesOfFullWaves) {
  srand(1234);
  int waves = 1;
  size_t most_systems = 0;
  for (int f = 0; f < kFrames; ++f) {
    if (f % 300 == 0)
      cEffectMan::getInstance()->add(EffectType::kBurst, rand() % 640, rand() % 480);
    playframe(true, f);

    const int alive = living();
    ASSERT_LE(alive, kEnemySlots);
    for (int i = 0; i < kEnemySlots; ++i) {
      cEnemy *e = cEnemyMan::getInstance()->getenemy(i);
      if (!e->getalive()) continue;
      ASSERT_GT(e->getenergy(), 0) << "frame " << f << " slot " << i;
      ASSERT_GE(e->getposy(), 20) << "frame " << f << " slot " << i;
      ASSERT_LE(e->getposy(), 365) << "frame " << f << " slot " << i;
    }
    most_systems = std::max(most_systems, cEffectMan::getInstance()->getparticlesystems().size());
    if (cEnemyMan::getInstance()->checkenemies()) {
      ASSERT_TRUE(loadwave());
      ASSERT_EQ(living(), kEnemySlots);
      ++waves;
    }
  }
  cPlayerMan *players = cPlayerMan::getInstance();
  EXPECT_GT(players->getscore(0) + players->getscore(1), 0);
  EXPECT_GT(waves, 1);
  EXPECT_GT(most_systems, 1u);

  // Without new shots and bursts every effect and power-up runs out.
  players->setbshot(0, false);
  players->setbshot(1, false);
  players->setbspecial(0, false);
  players->setbspecial(1, false);
  cEnemyMan::getInstance()->destroy();
  cEnemyMan::getInstance()->create();
  for (int f = 0; f < 800; ++f) playframe(false);  // a power-up falls 1 px per 16 ms frame
  EXPECT_TRUE(cEffectMan::getInstance()->geteffects().empty());
  EXPECT_TRUE(cEffectMan::getInstance()->getparticlesystems().empty());
  EXPECT_TRUE(cPowerupMan::getInstance()->getpowerups().empty());

  // Every block the session allocated goes with the managers.
  dropPlayManagers();
  cSystem::delInstance();
  EXPECT_EQ(gameblocks(), "");
  RecordProperty("waves", waves);
}
}  // namespace

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/players/World.h"

#include <cstdio>
#include <string>

#include "core/cSystem.h"
#include "core/cUtil.h"
#include "enemies/cEnemyMan.h"
#include "media/cFont.h"
#include "media/cSound.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/PlayManagers.h"
#include "tests/harness/StartupTree.h"
#include "tests/players/SampleLog.h"

namespace {
// An anim file of `frames` bitmaps of w x h, each in its own colour.
void anim(const TempTree &tree, const std::string &rel, int frames, int w, int h, unsigned char r) {
  // Collects the frame list while the bitmaps are written, one path a line in frame order. The
  // list itself goes to `rel` last, when its frames are in place.
  std::string words;
  for (int i = 0; i < frames; i++) {
    std::string bmp = rel + "." + std::to_string(i) + ".bmp";
    // The frame number sets the green value, so the frames of one set differ: 40, 100 and 160 for
    // the three of exp.txt. Four frames fit in a byte (40 + 60 * 3 = 220); a fifth would wrap from
    // 280 to 24.
    tree.bitmap(bmp, w, h, r, static_cast<unsigned char>(40 + 60 * i), 90);
    words += tree.path(bmp) + "\n";
  }
  tree.write(rel, words);
}

void writeData(const TempTree &tree) {
  tree.write("config.cfg", "SOUNDSYSTEM=1\n");
  for (int i = 1; i <= 10; i++) tree.write("sfx/" + std::to_string(i) + ".wav", wavBytes(64 * i));
  for (const sShipType &ship : kShipTypes) {
    const std::string dir = std::string("gfx/player/") + ship.letter + "/";
    anim(tree, dir + "normal.txt", 2, 50, 50, 200);
    for (int s = 1; s <= 3; s++) {
      anim(tree, dir + "links" + std::to_string(s) + ".txt", 2, 50, 50, 150);
      anim(tree, dir + "rechts" + std::to_string(s) + ".txt", 2, 50, 50, 100);
    }
  }
  for (const sShipType &ship : kShipTypes) tree.bitmap(ship.shield, 50, 50, 0, 0, 250);
  for (int i = 0; i <= 4; i++) {
    tree.bitmap("gfx/display/m" + std::to_string(i) + ".bmp", 20, 16,
                static_cast<unsigned char>(50 * i + 50), 10, 10);
  }
  tree.bitmap("gfx/display/score1.bmp", 30, 20, 10, 200, 10);
  tree.bitmap("gfx/display/score2.bmp", 30, 20, 10, 10, 200);
  for (int i = 0; i < kNumShipTypes; i++) {
    tree.bitmap("gfx/display/l" + std::to_string(i) + ".bmp", 20, 20, 220, 220,
                static_cast<unsigned char>(60 * i + 10));
  }
  anim(tree, "gfx/display/special.txt", 2, 16, 16, 240);
  for (int t = 0; t <= 6; t++) {
    anim(tree, "gfx/schuss/" + std::to_string(t) + "/ani.txt", 1, 4, 10, 250);
  }
  for (int f = 1; f <= 11; f++)
    anim(tree, "gfx/schuss/norm/" + std::to_string(f) + "s.txt", 1, 4, 10, 230);
  for (int f = 1; f <= 5; f++) {
    // The projectile type is f + 17 here, so f = 1 and f = 4 get the wider 10 x 10 frame and the
    // rest keep kShotW x kShotH.
    const bool bursting = f == 1 || f == 4;  // types 18 and 21
    anim(tree, "gfx/schuss/shunter/" + std::to_string(f) + ".txt", 1, bursting ? 10 : 4, 10, 210);
  }
  anim(tree, "gfx/exp/exp.txt", 3, 30, 30, 255);
  tree.bitmap("gfx/hit/1.bmp", 2, 2, 255, 255, 0);
  for (const char *kind : {"gun", "life", "punkte", "special"}) {
    anim(tree, std::string("gfx/powerups/") + kind + "/" + kind + ".txt", 2, 20, 20, 120);
  }
  for (int t = 0; t <= 6; t++) {
    anim(tree, "gfx/gegner/" + std::to_string(t) + "/" + std::to_string(t) + ".txt", 1, 40, 30,
         180);
  }
}
}  // namespace

void World::SetUp() {
  ASSERT_TRUE(video.ok()) << SDL_GetError();
  writeData(tree);
  // Has to follow writeData and precede the weapon and enemy loads, which are given no path and so
  // depend on the data directory in force.
  tree.use_as_datadir();
  FakeClock::set(1000);
  // Brings cUtil's time to the fake 1000 ms before the managers are set up, so a test starts from
  // a known time.
  cUtil::getInstance()->updatetime();
  SampleLog::reset();
  ASSERT_TRUE(cSound::getInstance()->init());
  for (Sample s : allkinds<Sample>()) {
    ASSERT_TRUE(cSound::getInstance()->loadwav(s, tree.path(kSampleFiles[s])));
  }
  ASSERT_TRUE(cWeaponMan::getInstance()->load());
  ASSERT_TRUE(cEnemyMan::getInstance()->load());
  cEnemyMan::getInstance()->create();
  cSystem::getInstance()->setgamemode(GameMode::kEndless);
  cSystemProbe::bnextwave() = false;
}

void World::TearDown() {
  // The managers go while the system, and SDL with it, is still up.
  dropPlayManagers();
  // The system takes sound, clock, font and SDL itself with it.
  cSystem::delInstance();
}

void World::loadfont() {
  // A failed ASSERT leaves this helper but not the test that called it; the test runs on, marked
  // as failed. The same holds for ships().
  ASSERT_TRUE(cFont::initttf());
  ASSERT_TRUE(cFont::getInstance()->load(kTestFont, 14));
}

void World::ships(int num, ShipType type0, ShipType type1) {
  cPlayerMan *pm = cPlayerMan::getInstance();
  ASSERT_TRUE(pm->create(num));
  ASSERT_TRUE(pm->load(0, number(type0)));
  // `type1` counts from two ships on; with one ship it is ignored.
  if (num > 1) {
    ASSERT_TRUE(pm->load(1, number(type1)));
  }
}

// ships() must have created ship `nr` first, since the pointer is dereferenced as it comes.
cPlayer &World::ship(int nr) { return *cPlayerMan::getInstance()->getplayer(nr); }

void World::tick(int ms) {
  FakeClock::advance(static_cast<Uint32>(ms));
  cUtil::getInstance()->updatetime();
}

void World::frame(int ms) {
  // The time moves before both updates, so ships and projectiles work with the same new frame
  // time.
  tick(ms);
  cPlayerMan::getInstance()->update();
  cWeaponMan::getInstance()->update();
}

void World::enemy(int slot, int x, int y, int type, int powerup) {
  cEnemyMan::getInstance()->add(slot, x, y, type, powerup);
}

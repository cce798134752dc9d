// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "effects/cPowerup.h"
#include "media/cSound.h"
#include "players/cPlayerMan.h"
#include "tests/harness/FakeClock.h"
#include "tests/players/SampleLog.h"
#include "tests/players/World.h"

namespace {
// Two banshees (50 x 50, rectangles inset by 5 for pick-ups) at y 420, far
// apart; power-ups are 20 x 20. Frames are zero-length unless a test ticks.
class PowerupTest : public World {
 protected:
  // Gives each of the four kinds a single 20 x 20 yellow frame, which the manager's load needs,
  // and puts the ships 300 pixels apart so that one drop can touch only one of them.
  void SetUp() override {
    World::SetUp();
    for (const char *kind : {"gun", "special", "punkte", "life"}) {
      const std::string dir = std::string("gfx/powerups/") + kind + "/";
      tree.bitmap(dir + "0.bmp", 20, 20, 255, 255, 0);
      tree.write(dir + kind + ".txt", tree.path(dir + "0.bmp") + "\n");
    }
    ASSERT_TRUE(cPowerupMan::getInstance()->load());
    ships(2);
    players()->setposx(0, 100);
    players()->setposx(1, 400);
    tick(0);
    // Drops what was played during the setup, so that pickups() counts only the test's own sounds.
    SampleLog::clear();
  }
  static cPlayerMan *players() { return cPlayerMan::getInstance(); }
  static cPowerupMan *powerups() { return cPowerupMan::getInstance(); }
  static int pickups() {
    const auto &played = SampleLog::played();
    return static_cast<int>(std::count(played.begin(), played.end(), Sample::kPowerup));
  }
};

TEST_F(PowerupTest, EachTypeGivesItsEffectAfterThousandPoints) {
  struct Case {
    int type;
    int score, weapon, specials, lives;  // gains of player 0
  };
  // Every pick-up is worth 1000 points; type 3 adds another 10000 instead of a weapon, special or
  // life.
  const Case cases[] = {
      {1, 1000, 1, 0, 0}, {2, 1000, 0, 1, 0}, {3, 11000, 0, 0, 0}, {4, 1000, 0, 0, 1}};
  // Ships start with all their specials: spend one so the special power-up shows.
  players()->setbspecial(0, true);
  tick(150);
  players()->update();
  players()->setbspecial(0, false);
  ASSERT_EQ(ship(0).getspecials(), 2);
  for (const Case &c : cases) {
    const cPlayer &p = ship(0);
    // Copies of the values before the pick-up; `p` is a reference and shows the new ones after it.
    const int score = p.getscore(), weapon = p.getweapon(), specials = p.getspecials(),
              lives = p.getlives();
    powerups()->add(c.type, 110, 420);
    powerups()->update();
    EXPECT_TRUE(powerups()->getpowerups().empty()) << "type " << c.type;
    EXPECT_EQ(p.getscore() - score, c.score) << "type " << c.type;
    EXPECT_EQ(p.getweapon() - weapon, c.weapon) << "type " << c.type;
    EXPECT_EQ(p.getspecials() - specials, c.specials) << "type " << c.type;
    EXPECT_EQ(p.getlives() - lives, c.lives) << "type " << c.type;
  }
  EXPECT_EQ(ship(1).getscore(), 0);
  // One sound per pick-up, four in all.
  EXPECT_EQ(pickups(), 4);
}

TEST_F(PowerupTest, PlayerZeroWinsATie) {
  players()->setposx(1, 100);
  // Both ships now stand in the same place and touch the drop; it must count once, for player 0
  // alone.
  powerups()->add(PowerupType::kPoints, 110, 430);
  powerups()->update();
  EXPECT_EQ(ship(0).getscore(), 11000);
  EXPECT_EQ(ship(1).getscore(), 0);
  EXPECT_EQ(pickups(), 1);
}

TEST_F(PowerupTest, LeavesTheScreenOnlyBelowRow480) {
  struct Case {
    int posy;
    int shipy;  // 440 reaches down to row 485 with its inset
    bool kept;
    int score;
  };
  // A ship at 420 reaches down to 420 + 50 - 5 = 465 and misses a drop at row 480; one at 440
  // reaches 485 and touches it.
  const Case cases[] = {
      {480, 420, true, 0},      // on the last row, untouched
      {480, 440, false, 1000},  // on the last row, taken
      {481, 440, false, 0},     // gone before any ship is tested
  };
  for (const Case &c : cases) {
    const int score = ship(0).getscore();
    players()->setposy(0, c.shipy);
    powerups()->add(PowerupType::kGun, 110, c.posy);
    powerups()->update();
    EXPECT_EQ(!powerups()->getpowerups().empty(), c.kept) << c.posy << "/" << c.shipy;
    EXPECT_EQ(ship(0).getscore() - score, c.score) << c.posy << "/" << c.shipy;
    // The drop kept in the first case would otherwise be taken by the lowered ship in the second
    // and spoil its score.
    cPowerupMan::delInstance();
    ASSERT_TRUE(powerups()->load());
  }
}

TEST_F(PowerupTest, FallsAtHundredPixelsPerSecondTruncated) {
  powerups()->add(PowerupType::kSpecial, 300, 100);
  int expected = 100;
  for (int ms : {9, 10, 16, 50, 5}) {
    tick(ms);
    powerups()->update();
    // Fractions are lost in each frame, not carried over: 9, 10, 16, 50 and 5 ms add 0, 1, 1, 5
    // and 0, so the drop ends at 107 although 90 ms in one piece would make 9 pixels.
    expected += ms * 100 / 1000;
    EXPECT_EQ(powerups()->getpowerups().front().getposy(), expected) << ms << " ms";
    EXPECT_EQ(powerups()->getpowerups().front().getposx(), 300);
  }
}

TEST_F(PowerupTest, NothingIsTakenWhileTheGameIsOver) {
  cSystemProbe::bgameover() = true;
  powerups()->add(PowerupType::kLife, 110, 420);
  tick(100);
  powerups()->update();
  ASSERT_EQ(powerups()->getpowerups().size(), 1u);
  EXPECT_EQ(powerups()->getpowerups().front().getposy(), 430);  // still falling
  EXPECT_EQ(ship(0).getscore(), 0);
  EXPECT_EQ(pickups(), 0);
  // The same drop is taken once the flag is cleared, so it was the flag and not its place that
  // held it back. Clearing it also keeps the state from later tests.
  cSystemProbe::bgameover() = false;
  powerups()->update();
  EXPECT_EQ(ship(0).getscore(), 1000);
}

// A drop far outside the screen must not wrap onto a ship through the 16-bit rectangle.
TEST_F(PowerupTest, FarOffScreenDropIsNeverTaken) {
  // Both x values become 110 when cut to 16 bits, which is right on ship 0.
  for (int x : {65536 + 110, -65536 + 110}) powerups()->add(PowerupType::kGun, x, 420);
  powerups()->update();
  // Both stay in the list: being off to the side does not remove a drop, only falling below row
  // 480 does.
  EXPECT_EQ(powerups()->getpowerups().size(), 2u);
  EXPECT_EQ(ship(0).getscore(), 0);
}

TEST_F(PowerupTest, TypesOutsideOneToFourDropNothing) {
  for (int type : {0, 5, -1}) powerups()->add(type, 110, 420);
  EXPECT_TRUE(powerups()->getpowerups().empty());
  // 0 and 5 are the nearest numbers outside the valid types on either side.
  EXPECT_EQ(powerups()->getgfx(0), nullptr);
  EXPECT_EQ(powerups()->getgfx(5), nullptr);
}

TEST_F(PowerupTest, DrawnInTheirTypesFrames) {
  powerups()->add(PowerupType::kGun, 200, 100);
  video.clear();
  powerups()->render(video.screen());
  // The frame covers columns 200 to 219, so 210 is inside it and 221 just past its right edge.
  EXPECT_EQ(video.pixel(210, 110), video.mapped(255, 255, 0));
  EXPECT_EQ(video.pixel(221, 110), video.mapped(0, 0, 0));
}
}  // namespace

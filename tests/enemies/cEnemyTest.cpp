// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <vector>

#include "effects/cPowerup.h"
#include "enemies/cDifficulty.h"
#include "media/cSound.h"
#include "tests/enemies/EnemyWorld.h"

namespace {
std::vector<Sample> g_samples;  // what the enemies asked cSound to play

void heard(Sample index) { g_samples.push_back(index); }
}  // namespace

namespace {
constexpr int kHomeX = 200;
constexpr int kHomeY = 50;
// Enemies and power-ups go into slots by number, as a stage file gives them.
constexpr int kMite = number(EnemyType::kMite);
constexpr int kBrute = number(EnemyType::kBrute);
constexpr int kNoPowerup = number(PowerupType::kNone);

class EnemyTest : public EnemyWorld {
 protected:
  // Runs 16 ms frames until the enemy in slot 0 starts a dive.
  static bool waitforattack(int maxframes) {
    for (int i = 0; i < maxframes; ++i) {
      frame(16);
      enemy(0)->update();
      if (enemy(0)->getattack()) return true;
    }
    // No dive came in time; callers assert on this, since the steps after it make sense only
    // during a dive.
    return false;
  }
};

TEST_F(EnemyTest, SwayTurnsOnlyAfterPassingFifty) {
  enemies()->add(0, kHomeX, kHomeY, kMite, kNoPowerup);
  enemies()->setenemyattack(true);  // keeps it hovering
  int lowest = 0, highest = 0;
  for (int i = 0; i < 400; ++i) {
    frame(16);  // 1.6 px per frame, moves 1
    enemy(0)->update();
    const int offset = enemy(0)->getposx() - kHomeX;
    lowest = std::min(lowest, offset);
    highest = std::max(highest, offset);
    ASSERT_EQ(enemy(0)->getposy(), kHomeY);
  }
  EXPECT_EQ(highest, 51);
  EXPECT_EQ(lowest, -51);
}

TEST_F(EnemyTest, SwayStepIsTruncatedPerFrame) {
  struct Case {
    Uint32 ms;
    int moved;
  };
  const Case cases[] = {{9, 0}, {10, 1}, {16, 1}, {25, 2}, {40, 4}};
  for (const Case &c : cases) {
    enemies()->destroy();
    enemies()->create();
    enemies()->add(0, kHomeX, kHomeY, kMite, kNoPowerup);
    enemies()->setenemyattack(true);
    frame(c.ms);
    enemy(0)->update();
    EXPECT_EQ(enemy(0)->getposx() - kHomeX, c.moved) << c.ms << " ms";
  }
}

TEST_F(EnemyTest, DiveTurnsPastRow359AndFliesHome) {
  srand(7);
  cPlayerMan::getInstance()->setposx(0, 500);
  enemies()->add(0, kHomeX, kHomeY, kMite, kNoPowerup);

  for (int dive = 0; dive < 2; ++dive) {  // a second attack in the wave is a full one too
    ASSERT_TRUE(waitforattack(20000)) << "dive " << dive;
    ASSERT_TRUE(enemies()->getenemyattack());
    ASSERT_EQ(enemy(0)->getposy(), kHomeY);  // starts where it hovered

    // Down 3 px and toward the player 1 px per frame until past 359.
    std::vector<int> ys{enemy(0)->getposy()};
    int x = enemy(0)->getposx();
    while (ys.back() <= 359) {
      frame(16);
      enemy(0)->update();
      ASSERT_EQ(enemy(0)->getposy(), ys.back() + 3);
      ASSERT_EQ(enemy(0)->getposx(), x + 1);
      x = enemy(0)->getposx();
      ys.push_back(enemy(0)->getposy());
    }
    EXPECT_EQ(ys.back(), 362);

    // Up 2 px per frame, steering to the home x, until at or above home.
    int y = ys.back();
    int frames = 0;
    while (enemy(0)->getattack()) {
      frame(16);
      enemy(0)->update();
      ASSERT_LT(++frames, 200);
      if (enemy(0)->getattack()) {
        ASSERT_EQ(enemy(0)->getposy(), y - 2);
        y = enemy(0)->getposy();
      }
    }
    EXPECT_EQ(frames, 156);  // 362 - 2 x 156 = 50
    EXPECT_EQ(enemy(0)->getposy(), kHomeY);
    EXPECT_LE(std::abs(enemy(0)->getposx() - kHomeX), 51);  // back on its sway
    EXPECT_FALSE(enemies()->getenemyattack());
  }
}

TEST_F(EnemyTest, EnemyBelowRow359TurnsInItsFirstDiveFrame) {
  srand(3);
  enemies()->add(0, kHomeX, 360, kMite, kNoPowerup);
  ASSERT_TRUE(waitforattack(20000));
  frame(16);
  enemy(0)->update();
  EXPECT_EQ(enemy(0)->getposy(), 363);
  frame(16);
  enemy(0)->update();  // 361
  frame(16);
  enemy(0)->update();  // 359: home
  EXPECT_FALSE(enemy(0)->getattack());
  EXPECT_EQ(enemy(0)->getposy(), 360);
}

class EnemyManTest : public EnemyWorld {
 protected:
  void SetUp() override { start(2); }
  static int attackers() {
    int n = 0;
    for (int i = 0; i < kEnemySlots; ++i) {
      if (enemy(i)->getalive() && enemy(i)->getattack()) ++n;
    }
    return n;
  }
};

TEST_F(EnemyManTest, NoDiveStartsWhileTheLockIsHeld) {
  srand(11);
  for (int i = 0; i < kEnemySlots; ++i)
    enemies()->add(i, 20 * i, 30 + (i % 3) * 40, i % kEnemyTypes, kNoPowerup);
  int starts = 0;
  for (int f = 0; f < 4000; ++f) {
    const bool locked = enemies()->getenemyattack();
    bool before[kEnemySlots];
    for (int i = 0; i < kEnemySlots; ++i) before[i] = enemy(i)->getattack();
    frame(16);
    enemies()->update();
    int started = 0;
    bool landed = false;  // a return that ends frees the lock for later slots
    for (int i = 0; i < kEnemySlots; ++i) {
      started += !before[i] && enemy(i)->getattack();
      landed = landed || (before[i] && !enemy(i)->getattack());
    }
    ASSERT_LE(started, locked && !landed ? 0 : 1) << "frame " << f;
    starts += started;
  }
  EXPECT_GT(starts, 5);  // the lock does come free again
}

TEST_F(EnemyManTest, LockFreesMoreThan3000msAfterADestroyedAttackerSetIt) {
  srand(5);
  enemies()->add(0, 100, 50, kMite, kNoPowerup);
  enemies()->add(1, 300, 50, kMite, kNoPowerup);
  Uint32 locked_at = 0;
  int attacker = -1;
  for (int f = 0; f < 100000 && attacker < 0; ++f) {
    frame(1);
    enemies()->update();
    for (int i = 0; i < 2; ++i) {
      if (enemy(i)->getattack()) attacker = i;
    }
    locked_at = FakeClock::now();
  }
  ASSERT_GE(attacker, 0);
  enemy(attacker)->setalive(false);  // shot down mid-dive: nobody releases the lock
  cEnemy *other = enemy(1 - attacker);

  while (FakeClock::now() < locked_at + 3000) {
    frame(1);
    enemies()->update();
    ASSERT_TRUE(enemies()->getenemyattack());
    ASSERT_FALSE(other->getattack()) << FakeClock::now() - locked_at << " ms";
  }
  frame(1);
  enemies()->update();
  EXPECT_FALSE(enemies()->getenemyattack());

  int f = 0;
  while (!other->getattack() && f++ < 100000) {
    frame(1);
    enemies()->update();
  }
  EXPECT_TRUE(other->getattack());
}

// One expected shot, with its position on the screen and its sideways speed; the downward speed is
// the same for the whole volley and is kept in FiringCase.
struct Shot {
  int x, y, dirx;
};
struct FiringCase {
  int type;
  int diry;
  std::vector<Shot> shots;
};

class FiringTest : public EnemyWorld, public ::testing::WithParamInterface<FiringCase> {};

// With zero-length frames the enemy stays at (100, 50) until it fires.
TEST_P(FiringTest, VolleyLeavesFromTheTypesGunPositions) {
  const FiringCase &c = GetParam();
  srand(1);
  g_samples.clear();
  cSound::setplayobserver(&heard);
  enemies()->add(0, 100, 50, c.type, kNoPowerup);
  const auto &shots = cWeaponMan::getInstance()->getweapons();
  for (int f = 0; f < 200000 && shots.empty(); ++f) {
    FakeClock::advance(1);
    enemies()->update();
  }
  ASSERT_EQ(shots.size(), c.shots.size());
  EXPECT_FALSE(enemy(0)->getshot());
  EXPECT_EQ(g_samples, std::vector<Sample>{Sample::kEnemyShot}) << "one sample a volley";
  auto it = shots.begin();
  for (const Shot &want : c.shots) {
    EXPECT_EQ(it->getsprite(), c.type);
    EXPECT_EQ(it->getposx(), want.x);
    EXPECT_EQ(it->getposy(), want.y);
    EXPECT_EQ(it->getdirx(), want.dirx);
    EXPECT_EQ(it->getdiry(), c.diry);
    EXPECT_EQ(it->getowner(), 2);
    EXPECT_EQ(it->getenergy(), 0);
    ++it;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Types, FiringTest,
    ::testing::Values(
        FiringCase{number(EnemyType::kMite), 300, {{132, 66, 0}}},  // middle of the 64 x 32 frame
        FiringCase{number(EnemyType::kCrescent), 350, {{111, 82, -100}, {151, 82, 100}}},
        FiringCase{number(EnemyType::kBastion), 300, {{129, 87, 0}, {155, 87, 0}}},
        FiringCase{number(EnemyType::kWarden), 600, {{122, 89, 0}, {149, 89, 0}}}));

// The enemy table's energies, as every type starts a wave with them.
TEST_F(EnemyManTest, EveryTypeStartsWithItsEnergy) {
  const int energy[] = {5, 10, 15, 20, 25, 30, 35};
  static_assert(std::size(energy) == kEnemyTypes, "one figure per type");
  for (EnemyType type : allkinds<EnemyType>()) {
    enemies()->add(number(type), 100, 50, number(type), kNoPowerup);
    EXPECT_EQ(enemy(number(type))->getenergy(), energy[number(type)]) << kEnemyTable[type].name;
  }
  EXPECT_FALSE(EnemyVars::validtype(kEnemyTypes));
  EXPECT_FALSE(EnemyVars::validtype(-1));
}

TEST_F(EnemyManTest, ArmedEnemyFiresAtMostOncePerGunPeriod) {
  srand(2);
  enemies()->add(0, 100, 50, kMite, kNoPowerup);
  const auto &shots = cWeaponMan::getInstance()->getweapons();
  const Uint32 periods = 40;
  for (Uint32 ms = 0; ms < periods * 500; ++ms) {
    FakeClock::advance(1);
    enemies()->update();
  }
  EXPECT_GE(shots.size(), 10u);
  EXPECT_LE(shots.size(), periods);
}

// Each difficulty's chances, as the game draws them: the frames a hovering
// enemy waits for its dive, the frames an armed enemy waits to fire, and its
// shots' speeds.
TEST_F(EnemyManTest, DifficultySetsDivesFireAndShotSpeed) {
  constexpr int kDives = 1000;
  constexpr int kGunFrames = 20000;  // 1 ms each: 40 gun periods
  const struct Restore {
    ~Restore() { cDifficulty::set(Difficulty::kNormal); }
  } restore;
  for (Difficulty d : allkinds<Difficulty>()) {
    const sDifficulty &row = kDifficulties[d];
    SCOPED_TRACE(row.name);
    cDifficulty::set(d);
    srand(9);

    long waited = 0;
    for (int dive = 0; dive < kDives; ++dive) {
      enemies()->destroy();
      enemies()->create();
      enemies()->setenemyattack(false);
      enemies()->add(0, 100, 50, kMite, kNoPowerup);
      while (!enemy(0)->getattack()) {
        enemy(0)->update();
        ++waited;
      }
    }
    EXPECT_NEAR(waited / double(kDives), row.diveChance, row.diveChance * 0.12);

    enemies()->destroy();
    enemies()->create();
    for (int i = 0; i < kEnemySlots; ++i) enemies()->add(i, 20 * i, 50, kMite, kNoPowerup);
    const auto &shots = cWeaponMan::getInstance()->getweapons();
    const size_t before = shots.size();
    // An enemy still armed after its frame drew and did not fire; one that
    // fired drew too. Mites fire one shot a volley.
    long draws = 0;
    for (int f = 0; f < kGunFrames; ++f) {
      enemies()->setenemyattack(true);  // all hover: dives draw nothing more
      FakeClock::advance(1);
      const size_t shotsbefore = shots.size();
      enemies()->update();
      draws += static_cast<long>(shots.size() - shotsbefore);
      for (int i = 0; i < kEnemySlots; ++i) draws += enemy(i)->getshot() ? 1 : 0;
    }
    const double fired = static_cast<double>(shots.size() - before);
    EXPECT_NEAR(draws / fired, row.fireChance, row.fireChance * 0.12);
    ASSERT_GT(shots.size(), before);
    EXPECT_EQ(shots.back().getdiry(), 300 * row.shotSpeedPercent / 100);

    const size_t volleys = shots.size();
    enemies()->destroy();
    enemies()->create();
    enemies()->add(0, 100, 50, number(EnemyType::kCrescent), kNoPowerup);
    while (shots.size() == volleys) {
      FakeClock::advance(1);
      enemies()->update();
    }
    ASSERT_EQ(shots.size(), volleys + 2);
    const cWeapon &left = *std::prev(shots.end(), 2);
    EXPECT_EQ(left.getdirx(), -100 * row.shotSpeedPercent / 100);
    EXPECT_EQ(left.getdiry(), 350 * row.shotSpeedPercent / 100);
    EXPECT_EQ(shots.back().getdirx(), 100 * row.shotSpeedPercent / 100);
  }
}

TEST_F(EnemyManTest, SlotsLifeAndCollisionRectangle) {
  EXPECT_TRUE(enemies()->checkenemies());
  enemies()->add(3, 100, 40, kBrute, number(PowerupType::kGun));
  EXPECT_FALSE(enemies()->checkenemies());
  EXPECT_EQ(enemy(3)->getenergy(), 15);
  EXPECT_EQ(enemy(3)->getpowerup(), number(PowerupType::kGun));
  const SDL_Rect r = enemies()->getcolrect(3);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 40);
  EXPECT_EQ(r.w, 164);
  EXPECT_EQ(r.h, 72);

  // Edges beyond SDL_Rect's 16 bits must not wrap back onto the screen.
  const SDL_Rect screen = cUtil::edgerect(0, 0, 639, 479);
  for (int x : {65536 + 100, -65536 + 100}) {
    enemies()->add(4, x, 40, kBrute, kNoPowerup);
    EXPECT_FALSE(cUtil::collision(enemies()->getcolrect(4), screen)) << x;
  }
  enemies()->add(4, -40, 40, kBrute, kNoPowerup);  // partly off the left edge
  EXPECT_TRUE(cUtil::collision(enemies()->getcolrect(4), screen));
  enemy(4)->setalive(false);

  enemies()->create();  // already allocated: keeps the wave
  EXPECT_TRUE(enemy(3)->getalive());

  // Out-of-range slots and types never reach the array.
  enemies()->add(30, 1, 1, kMite, kNoPowerup);
  enemies()->add(-1, 1, 1, kMite, kNoPowerup);
  enemies()->add(4, 1, 1, kEnemyTypes, kNoPowerup);
  enemies()->add(5, 1, 1, -1, kNoPowerup);
  EXPECT_EQ(enemies()->getenemy(30), nullptr);
  EXPECT_FALSE(enemy(4)->getalive());
  EXPECT_FALSE(enemy(5)->getalive());

  video.clear();
  enemies()->render(video.screen());
  EXPECT_EQ(video.pixel(110, 50), video.mapped(255, 0, 0));
  enemy(3)->setalive(false);
  EXPECT_TRUE(enemies()->checkenemies());
  video.clear();
  enemies()->render(video.screen());
  EXPECT_EQ(video.pixel(110, 50), video.mapped(0, 0, 0));

  enemies()->destroy();
  enemies()->destroy();
  EXPECT_EQ(enemies()->getenemy(0), nullptr);
  EXPECT_TRUE(enemies()->checkenemies());
  enemies()->create();
  EXPECT_FALSE(enemy(3)->getalive());
}
}  // namespace

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/cSystem.h"
#include "enemies/cDifficulty.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/Input.h"
#include "tests/players/SampleLog.h"
#include "tests/players/World.h"

namespace {
using Shot = ProjectileType;
size_t shotcount() { return cWeaponMan::getInstance()->getweapons().size(); }
}  // namespace

// Each test in this fixture starts with one ship of the default type, the banshee, as its first
// weapon level 7 shows. Tests that need two ships or another type derive from World directly and
// call ships() themselves.
class PlayerTest : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    ships(1);
  }
  // The frame sets ship 0 shows over `frames` frames of 20 ms, repeats folded.
  std::vector<int> bank(int frames) {
    // The state before the first frame goes in too, so a banking that restarts at 0 right after a
    // key event shows up as the leading 0 of the result.
    std::vector<int> seen{ship(0).getmvstate()};
    for (int i = 0; i < frames; i++) {
      frame(20);
      int s = ship(0).getmvstate();
      // Only neighbouring repeats fold. States 0, 0, 1, 1, 2 give {0, 1, 2}, while a return to an
      // earlier state adds a new entry, so the order of the changes stays visible.
      if (seen.empty() || seen.back() != s) seen.push_back(s);
    }
    return seen;
  }
};

TEST_F(PlayerTest, ConstructedShipStartsAtLeftEdgeWithFullChargeAndThreeLives) {
  cPlayer &p = ship(0);
  EXPECT_EQ(p.getposx(), 0);
  EXPECT_EQ(p.getposy(), 420);
  EXPECT_EQ(p.getcharge(), 80);
  EXPECT_EQ(p.getlives(), 3);
  EXPECT_EQ(p.getspecials(), 3);
  EXPECT_EQ(p.getweapon(), 7);  // banshee's first level
  EXPECT_EQ(p.getshot_treffer(), 1) << "no hit yet still answers 1";
}

// The speed is 300 px/s, so 20 ms give 6 px. From 585 a full step would reach 591, which is cut to
// 590, and the next frame confirms that the ship rests there.
TEST_F(PlayerTest, HoldingRightMovesSixPixelsPerTwentyMsFrameAndStopsAt590) {
  cPlayer &p = ship(0);
  p.setbmoveright(true);
  frame(20);
  EXPECT_EQ(p.getposx(), 6);
  frame(20);
  EXPECT_EQ(p.getposx(), 12);
  p.setposx(585);
  frame(20);
  EXPECT_EQ(p.getposx(), 590);
  frame(20);
  EXPECT_EQ(p.getposx(), 590);
}

TEST_F(PlayerTest, LeftStopsAtZeroRightWinsWhenBothHeldShortFramesStandStill) {
  cPlayer &p = ship(0);
  // At 3 a full step of 6 px would end at -3, so this start shows the clamp to 0 and not just a
  // ship that happens to land on the edge.
  p.setposx(3);
  p.setbmoveleft(true);
  frame(20);
  EXPECT_EQ(p.getposx(), 0);
  p.setbmoveright(true);
  frame(20);
  EXPECT_EQ(p.getposx(), 6) << "right wins while both are held";
  frame(3);  // 300 px/s * 3 ms = 0.9 px
  EXPECT_EQ(p.getposx(), 6);
  // The fraction of a short frame is dropped and not carried over. Had the 0.9 px of the 3 ms
  // frame been kept, the 1.2 px here would bring the sum to 2.1 and the ship to 8 instead of 7.
  frame(4);  // 1.2 px
  EXPECT_EQ(p.getposx(), 7);
}

// Movement and banking are decided separately: movement looks at which flags are held, with right
// winning, while banking follows the flag that was set or cleared last. States 1 to 3 are the left
// stages, 4 to 6 the right ones, and 0 is the level ship.
TEST_F(PlayerTest, BankingFollowsTheLastKeyEvent) {
  cPlayer &p = ship(0);
  p.setbmoveleft(true);
  // Twelve frames make 240 ms, enough to pass through all three stages. The list ending in 3 also
  // shows that the last stage is held and does not wrap around.
  EXPECT_EQ(bank(12), (std::vector<int>{0, 1, 2, 3}));
  // Right pressed while left is held: the banking restarts toward the right.
  p.setbmoveright(true);
  EXPECT_EQ(p.getmvstate(), 0);
  int x = p.getposx();
  EXPECT_EQ(bank(12), (std::vector<int>{0, 4, 5, 6}));
  EXPECT_GT(p.getposx(), x);
  // Left released: banking turns back toward the left, the ship still moves right.
  p.setbmoveleft(false);
  // Taken again because the ship has moved during the previous bank() call; the comparison below
  // must cover only the frames after left was released.
  x = p.getposx();
  EXPECT_EQ(bank(12), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_GT(p.getposx(), x);
  // Both released: the normal set, no movement.
  p.setbmoveright(false);
  x = p.getposx();
  EXPECT_EQ(bank(3), (std::vector<int>{0}));
  EXPECT_EQ(p.getposx(), x);
}

// A step costs 12 and a recharge gives 5, so each pair takes 7 off: 80 - 11 * 7 = 3 before the
// twelfth step. A shot needs a charge above zero but not the full 12, which is how the charge can
// fall below zero.
TEST_F(PlayerTest, FullChargeGivesTwelveShotsThenOnlyWhenRechargeLiftsItAboveZero) {
  cPlayer &p = ship(0);
  frame(20);
  EXPECT_EQ(p.getdisplay()->getdelay(), 4) << "gauge at a full charge";
  p.setbshot(true);
  // At 20 ms frames a firing step and a recharge step come every 120 ms:
  // -12 and +5, from 80 down to 3 before the twelfth step.
  const Uint32 start = FakeClock::now();
  while (FakeClock::now() < start + 12 * 120) frame(20);
  EXPECT_EQ(p.getshot_anzahl(), 12 * 2) << "twelve double shots";
  // The twelfth step still fires at 3, goes to -9, and the recharge of the same step lifts it to
  // -4.
  EXPECT_EQ(p.getcharge(), 3 - 12 + 5);
  EXPECT_EQ(p.getdisplay()->getdelay(), 0) << "gauge at a spent charge";
  frame(20);  // no shot at -4; the recharge makes 1
  EXPECT_EQ(p.getshot_anzahl(), 12 * 2);
  EXPECT_EQ(p.getcharge(), 1);
  // The step refused at -4 did not restart the firing timer, so the next frame fires without
  // another 120 ms of waiting. The recharge timer did restart, which is why 1 - 12 = -11 gets no
  // +5 in this frame.
  frame(20);  // 1 is enough for one more
  EXPECT_EQ(p.getshot_anzahl(), 13 * 2);
  EXPECT_EQ(p.getcharge(), -11);
  // These 240 ms hold two recharge steps, -11 to -6 and -6 to -1. No firing step follows, as the
  // charge never gets above zero.
  for (int i = 0; i < 12; i++) frame(20);
  EXPECT_EQ(p.getshot_anzahl(), 13 * 2) << "-11, -6, -1 give no shot";
  EXPECT_EQ(p.getcharge(), -1);
}

// Three causes suppress the shots one after the other: the hidden ship, the pause between waves
// and the end of the game. Each is cleared before the next is set, so a missing shot can be put
// down to a single cause, while the charge keeps falling by 7 a step.
TEST_F(PlayerTest, HiddenBetweenWavesOrAfterGameOverTheChargeIsSpentWithoutShots) {
  cPlayer &p = ship(0);
  p.setbshot(true);
  p.dellife();  // hidden, state 1
  frame(20);
  EXPECT_EQ(p.getcharge(), 80 - 12 + 5);
  EXPECT_EQ(shotcount(), 0u);
  p.setshieldstate(Shield::kNone);
  cSystemProbe::bnextwave() = true;
  // One frame of 120 ms is longer than the 100 ms step time, so it brings exactly one firing step
  // and one recharge step: 73 becomes 66.
  frame(120);
  EXPECT_EQ(p.getcharge(), 80 - 24 + 10);
  EXPECT_EQ(shotcount(), 0u);
  cSystemProbe::bnextwave() = false;
  cSystemProbe::bgameover() = true;
  frame(120);
  EXPECT_EQ(p.getcharge(), 80 - 36 + 15);
  EXPECT_EQ(shotcount(), 0u);
  EXPECT_EQ(p.getshot_anzahl(), 0);
  EXPECT_TRUE(SampleLog::played().empty());
}

// The first special goes out on the first frame. After that a step needs more than 100 ms since
// the last one, whether or not that one had a special to fire.
TEST_F(PlayerTest, SpecialsCountDownOnePerStepAndStopAtZero) {
  cPlayer &p = ship(0);
  p.setbspecial(true);
  frame(20);
  EXPECT_EQ(p.getspecials(), 2);
  frame(100);
  EXPECT_EQ(p.getspecials(), 2) << "100 ms is not more than 100";
  // These 600 ms have room for more steps than the two specials left, so the count has to stop at
  // zero and not run below it.
  for (int i = 0; i < 30; i++) frame(20);
  EXPECT_EQ(p.getspecials(), 0);
  EXPECT_EQ(p.getshot_anzahl(), 3) << "one banshee special per step, three in stock";
  EXPECT_EQ(shotcount(), 3u);
  EXPECT_TRUE(SampleLog::played().empty()) << "specials play no sample";
  frame(120);  // a step with none left: nothing but the timer
  EXPECT_EQ(shotcount(), 3u);
  // Only 20 ms have passed since the empty step, so the refilled special has to wait. The 100 ms
  // frame after it brings the total to 120 and lets it go.
  p.addpwspecial();
  frame(20);
  EXPECT_EQ(p.getspecials(), 1) << "the empty step restarted the timer";
  frame(100);
  EXPECT_EQ(p.getspecials(), 0);
}

// Both limits are strict, so each is tested with 10 ms frames that land exactly on it and then one
// frame beyond. The second count starts when the shield comes up, not when the ship was hit. The
// sample plays once, at the rise, and not again when the shield drops.
TEST_F(PlayerTest, ShieldComesUpAfterMoreThan750MsWithSample8AndDropsAfterMoreThan2500) {
  cPlayer &p = ship(0);
  p.dellife();
  EXPECT_EQ(p.getlives(), 2);
  for (int t = 0; t < 750; t += 10) frame(10);
  EXPECT_EQ(p.getshieldstate(), Shield::kHit) << "exactly 750 ms is not more than 750";
  frame(10);
  EXPECT_EQ(p.getshieldstate(), Shield::kUp);
  EXPECT_EQ(SampleLog::played(), (std::vector<Sample>{Sample::kShield}));
  for (int t = 0; t < 2500; t += 10) frame(10);
  EXPECT_EQ(p.getshieldstate(), Shield::kUp);
  frame(10);
  EXPECT_EQ(p.getshieldstate(), Shield::kNone);
  EXPECT_EQ(SampleLog::played(), (std::vector<Sample>{Sample::kShield}));
}

// A ship loaded on each difficulty: its lives, and how long the shield of a
// wave's start and of the hit's end lasts.
TEST_F(PlayerTest, DifficultyGivesLivesAndShieldTime) {
  struct Case {
    Difficulty difficulty;
    int lives;
    int shieldms;
  };
  const Case cases[] = {
      {Difficulty::kEasy, 5, 4000}, {Difficulty::kNormal, 3, 2500}, {Difficulty::kHard, 3, 2500}};
  // The difficulty is global state. Resetting it in a destructor covers the early return of a
  // failed ASSERT as well, so later tests don't inherit easy or hard.
  const struct Restore {
    ~Restore() { cDifficulty::set(Difficulty::kNormal); }
  } restore;
  for (const Case &c : cases) {
    SCOPED_TRACE(kDifficulties[c.difficulty].name);
    cDifficulty::set(c.difficulty);
    // The ship has to be made after the difficulty is set, since it takes its lives from the
    // difficulty in force when it is loaded.
    ships(1);
    cPlayer &p = ship(0);
    EXPECT_EQ(p.getlives(), c.lives);
    // Round 0 raises the shield directly, round 1 reaches it through a hit. The order matters:
    // round 0 ends with the shield down, so the hit in round 1 starts from an unshielded ship.
    for (int hit = 0; hit < 2; ++hit) {
      if (hit == 1) {
        p.dellife();
        // With t running from 0 to 750 inclusive this makes 76 frames, or 760 ms, the first moment
        // past the 750 ms limit. The shield has therefore just come up when the loop ends, and its
        // own time can be counted from there.
        for (int t = 0; t <= 750; t += 10) frame(10);
        EXPECT_EQ(p.getlives(), c.lives - 1);
      } else {
        p.setshieldstate(Shield::kUp);  // as a wave starts
      }
      ASSERT_EQ(p.getshieldstate(), Shield::kUp);
      // Counts frames up to exactly the shield time, 400 of them on easy and 250 otherwise. The
      // shield must survive the last of these and drop on the one after.
      for (int t = 10; t <= c.shieldms; t += 10) frame(10);
      EXPECT_EQ(p.getshieldstate(), Shield::kUp) << (hit ? "after a hit" : "wave start");
      frame(10);
      EXPECT_EQ(p.getshieldstate(), Shield::kNone) << (hit ? "after a hit" : "wave start");
    }
  }
}

// The state is frozen during game over, but the time is not taken off: 1000 ms are past the 750 ms
// limit, so the first short frame after the flag is cleared raises the shield at once.
TEST_F(PlayerTest, ShieldTimingStandsStillWhileTheGameIsOver) {
  cPlayer &p = ship(0);
  p.setshieldstate(Shield::kHit);
  cSystemProbe::bgameover() = true;
  frame(1000);
  EXPECT_EQ(p.getshieldstate(), Shield::kHit);
  cSystemProbe::bgameover() = false;
  frame(10);
  EXPECT_EQ(p.getshieldstate(), Shield::kUp);
}

TEST_F(PlayerTest, LosingLivesOutsideAndInsideSuicideMode) {
  cPlayer &p = ship(0);
  for (int i = 0; i < 3; i++) p.dellife();
  EXPECT_FALSE(p.alive());
  // The last hit left its own shield state behind. Clearing it makes the next assertion
  // meaningful, since a dellife() that still acted would set kHit again.
  p.setshieldstate(Shield::kNone);
  p.dellife();
  EXPECT_EQ(p.getlives(), 0);
  EXPECT_EQ(p.getshieldstate(), Shield::kNone) << "no lives left: nothing changes";

  cSystem::getInstance()->setgamemode(GameMode::kSuicide);
  // The ship has no lives at this point. In suicide mode a hit takes points instead of a life, so
  // this one life must still be there after both hits.
  p.addpwlife();
  p.addscore(12000);
  // A hit costs 10000 points: 12000 leaves 2000, and the second hit takes what is left and stops
  // at 0.
  p.dellife();
  EXPECT_EQ(p.getscore(), 2000);
  EXPECT_EQ(p.getlives(), 1);
  EXPECT_EQ(p.getshieldstate(), Shield::kHit);
  p.dellife();
  EXPECT_EQ(p.getscore(), 0) << "floored at 0";
  EXPECT_EQ(p.getlives(), 1);
}

// Five power-ups of each kind overshoot every limit: 3 lives would become 8, the full stock of 3
// specials would become 8, and level 7 would become 12. Levels above 9 belong to the other ships,
// so the cap also keeps a ship to its own weapons.
TEST_F(PlayerTest, PowerUpsStopAtTheirLimits) {
  cPlayer &p = ship(0);
  for (int i = 0; i < 5; i++) {
    p.addpwlife();
    p.addpwspecial();
    p.addpwgun();
  }
  EXPECT_EQ(p.getlives(), 5);
  EXPECT_EQ(p.getspecials(), 3);
  EXPECT_EQ(p.getweapon(), 9) << "banshee's last level";
}

TEST_F(PlayerTest, CollisionBoxIsTheFrameShrunkByTheInsets) {
  cPlayer &p = ship(0);
  p.setposx(100);
  // The rectangle holds edges, not a size: w is the right edge and h the bottom edge. For the 50
  // by 50 frame at (100, 420) that is 100 + 50 - 10 = 140 and 420 + 50 - 10 = 460.
  SDL_Rect r = p.getcolrect(10, 10);
  EXPECT_EQ(r.x, 110);
  EXPECT_EQ(r.y, 430);
  EXPECT_EQ(r.w, 140);
  EXPECT_EQ(r.h, 460);
}

// Every weapon level's normal shots, fired from a ship at (100, 420).
struct ShotRow {
  ProjectileType type;
  int x, y, dirx, diry, energy;
};
// One volley as the weapon list should hold it. The shots are compared by position in the list, so
// their order here must be the order in which the ship adds them.
struct LevelCase {
  ShipType ship;
  int level;
  Sample sample;  // Sample::kCount: none
  std::vector<ShotRow> shots;
};
const LevelCase kLevelCases[] = {
    {ShipType::kBanshee,
     7,
     Sample::kShot,
     {{Shot::kBansheeLevel7, 109, 426, 0, -300, 1}, {Shot::kBansheeLevel7, 147, 426, 0, -300, 1}}},
    {ShipType::kBanshee,
     8,
     Sample::kShot,
     {{Shot::kBansheeLevel8, 105, 422, 0, -300, 2}, {Shot::kBansheeLevel8, 143, 422, 0, -300, 2}}},
    {ShipType::kBanshee,
     9,
     Sample::kShot,
     {{Shot::kBansheeLevel9, 119, 422, 0, -300, 3},
      {Shot::kBansheeLevel9Left, 105, 422, -300, -450, 2},
      {Shot::kBansheeLevel9Right, 143, 422, 300, -450, 2}}},
    {ShipType::kRage,
     10,
     Sample::kRageShot,
     {{Shot::kRageLevel10, 110, 426, 0, -300, 1}, {Shot::kRageLevel10, 148, 426, 0, -300, 1}}},
    {ShipType::kRage,
     11,
     Sample::kRageShot,
     {{Shot::kRageLevel11, 109, 425, 0, -300, 3}, {Shot::kRageLevel11, 147, 425, 0, -300, 3}}},
    {ShipType::kRage,
     12,
     Sample::kRageShot,
     {{Shot::kRageLevel12, 100, 421, 0, -300, 4}, {Shot::kRageLevel12, 138, 421, 0, -300, 4}}},
    {ShipType::kFury,
     13,
     Sample::kShot,
     {{Shot::kFuryLevel13, 108, 424, 0, -300, 1}, {Shot::kFuryLevel13, 146, 424, 0, -300, 1}}},
    {ShipType::kFury,
     14,
     Sample::kShot,
     {{Shot::kFuryLevel14, 102, 425, 0, -300, 3}, {Shot::kFuryLevel14, 140, 425, 0, -300, 3}}},
    {ShipType::kFury, 15, Sample::kShot, {{Shot::kFuryLevel15, 100, 415, 0, -300, 8}}},
};
// The three specials: ship type and its projectiles, all of energy 50.
const LevelCase kSpecialCases[] = {
    {ShipType::kBanshee, 0, Sample::kCount, {{Shot::kBansheeSpecial, 112, 420, 0, -400, 50}}},
    {ShipType::kRage, 0, Sample::kCount, {{Shot::kRageSpecial, 122, 410, 0, -400, 50}}},
    {ShipType::kFury,
     0,
     Sample::kCount,
     {{Shot::kFurySpecial, 102, 422, 0, -400, 50},
      {Shot::kFurySpecial, 148, 422, 0, -400, 50},
      {Shot::kFurySpecial, 124, 414, 0, -400, 50}}},
};

void expectShots(const LevelCase &c, int owner) {
  const auto &list = cWeaponMan::getInstance()->getweapons();
  // The sizes must match before the walk below, or the iterator could run past the end of the
  // list. A failed ASSERT leaves only this function; the calling test goes on.
  ASSERT_EQ(list.size(), c.shots.size());
  auto it = list.begin();
  for (const ShotRow &s : c.shots) {
    EXPECT_EQ(it->getsprite(), number(s.type));
    EXPECT_EQ(it->getposx(), s.x);
    EXPECT_EQ(it->getposy(), s.y);
    EXPECT_EQ(it->getdirx(), s.dirx);
    EXPECT_EQ(it->getdiry(), s.diry);
    EXPECT_EQ(it->getenergy(), s.energy);
    EXPECT_EQ(it->getowner(), owner);
    ++it;
  }
}

class WeaponLevelTest : public World {};

TEST_F(WeaponLevelTest, EveryLevelFiresItsPattern) {
  for (const LevelCase &c : kLevelCases) {
    SCOPED_TRACE(::testing::Message() << "weapon level " << c.level);
    // The second ship does the firing, so the expected owner is 1 and an owner left at 0 would be
    // noticed.
    ships(2, c.ship, c.ship);
    cPlayer &p = ship(1);
    while (p.getweapon() < c.level) p.addpwgun();
    ASSERT_EQ(p.getweapon(), c.level);
    p.setposx(100);
    // clear() drops only the played samples. The loaded chunks must stay known, or the shot's
    // sample could no longer be mapped to its index.
    SampleLog::clear();
    p.addshots();
    expectShots(c, 1);
    EXPECT_EQ(p.getshot_anzahl(), static_cast<int>(c.shots.size()));
    // A volley plays its sample once, however many projectiles it has; level 9 sends three and
    // still logs one entry.
    EXPECT_EQ(SampleLog::played(), (std::vector<Sample>{c.sample}));
    // Drops the projectiles with their manager, so the next case finds only its own volley in the
    // list.
    cWeaponMan::delInstance();
  }
}

TEST_F(WeaponLevelTest, EveryShipFiresItsSpecial) {
  for (const LevelCase &c : kSpecialCases) {
    SCOPED_TRACE(::testing::Message() << "ship " << kShipTypes[c.ship].name);
    ships(1, c.ship);
    cPlayer &p = ship(0);
    p.setposx(100);
    SampleLog::clear();
    p.addspecial();
    expectShots(c, 0);
    EXPECT_EQ(p.getspecials(), 2);
    // The stock goes down by one per special, but this counter goes up by one per projectile, so a
    // fury special adds 3.
    EXPECT_EQ(p.getshot_anzahl(), static_cast<int>(c.shots.size()));
    EXPECT_TRUE(SampleLog::played().empty());
    cWeaponMan::delInstance();
  }
}

TEST_F(WeaponLevelTest, NoSpecialWhileHiddenOrBetweenWaves) {
  ships(1, ShipType::kRage);
  cPlayer &p = ship(0);
  p.setshieldstate(Shield::kHit);
  p.addspecial();
  EXPECT_EQ(p.getspecials(), 3);
  // The shield state is changed first so that only the wave flag can block the next special. The
  // shielded ship then fires as soon as that flag is cleared.
  p.setshieldstate(Shield::kUp);
  cSystemProbe::bnextwave() = true;
  p.addspecial();
  EXPECT_EQ(p.getspecials(), 3);
  cSystemProbe::bnextwave() = false;
  p.addspecial();
  EXPECT_EQ(p.getspecials(), 2) << "shielded ships fire";
  EXPECT_EQ(shotcount(), 1u);
}

class PlayerManTest : public World {};

TEST_F(PlayerManTest, CreateNumbersTheShipsAndReplacesEarlierOnes) {
  cPlayerMan *pm = cPlayerMan::getInstance();
  EXPECT_EQ(pm->getnum(), 0);
  ASSERT_TRUE(pm->create(2));
  EXPECT_EQ(pm->getnum(), 2);
  for (int i = 0; i < 2; i++) {
    EXPECT_EQ(pm->getplayer(i)->getnr(), i);
    EXPECT_EQ(pm->getposx(i), 0);
    EXPECT_EQ(pm->getposy(i), 420);
  }
  // Player 1 gets points that must vanish with the ship: after create(1) number 1 is out of range
  // and answers 0 instead of the old 500.
  pm->addscore(1, 500);
  ASSERT_TRUE(pm->create(1));
  EXPECT_EQ(pm->getnum(), 1);
  EXPECT_EQ(pm->getscore(0), 0);
  EXPECT_EQ(pm->getplayer(1), nullptr);
  EXPECT_EQ(pm->getscore(1), 0) << "a number naming no ship answers 0";
  pm->addscore(1, 10);  // and changes nothing
  // Asking for no ships reports failure, yet the ships from before are gone all the same.
  EXPECT_FALSE(pm->create(0));
  EXPECT_EQ(pm->getnum(), 0);
}

TEST_F(PlayerManTest, ShipWithoutLivesIsNeitherUpdatedNorDrawnButStillAnswers) {
  ships(2, ShipType::kRage, ShipType::kFury);
  cPlayerMan *pm = cPlayerMan::getInstance();
  pm->setposx(1, 300);
  pm->addscore(1, 700);
  for (int i = 0; i < 3; i++) pm->dellife(1);
  EXPECT_FALSE(pm->alive(1));
  pm->setbmoveright(1, true);
  pm->setbmoveright(0, true);
  frame(20);
  EXPECT_EQ(pm->getposx(1), 300);
  EXPECT_EQ(pm->getposx(0), 6);
  EXPECT_EQ(pm->getscore(1), 700);

  video.clear();
  pm->render(video.screen());
  // The point is the middle of the 50 by 50 frame of a ship at x 300, y 420.
  EXPECT_EQ(video.pixel(325, 445), video.mapped(0, 0, 0)) << "dead ship not drawn";
  EXPECT_EQ(video.pixel(540, 10), video.mapped(0, 0, 0)) << "nor its HUD";
  EXPECT_FALSE(video.pixel(30, 445) == video.mapped(0, 0, 0)) << "the living ship is";
}

TEST_F(PlayerManTest, KeyEventsOfAFrameSteerTheShipsByTheirKeyMaps) {
  ships(2);
  cPlayerMan *pm = cPlayerMan::getInstance();
  const keymap one{kKeyLeft, kKeyRight, kKeyRCtrl, kKeyRShift};
  const keymap two{kKeyA, kKeyD, kKeyLCtrl, kKeyLShift};
  // The keyboard is updated once per frame and then read for both players. Reading must follow the
  // update, which collects the events pushed before it.
  auto input = [&] {
    cKeyboard::getInstance()->update();
    pm->handlekeys(0, one);
    pm->handlekeys(1, two);
  };
  Input::keyDown(kKeyRight);
  Input::keyDown(kKeyD);
  Input::keyDown(kKeyLCtrl);
  input();
  frame(20);
  EXPECT_EQ(pm->getposx(0), 6);
  EXPECT_EQ(pm->getposx(1), 6);
  EXPECT_EQ(pm->getshot_anzahl(1), 2) << "player 2 fires";
  EXPECT_EQ(pm->getshot_anzahl(0), 0);

  input();  // a frame without events leaves every flag as it was
  frame(20);
  EXPECT_EQ(pm->getposx(0), 12);

  Input::keyUp(kKeyRight);
  Input::keyDown(kKeyRight);  // only the first event of a key counts
  Input::keyDown(kKeyA);
  // Player 1's right key has a release and a press in the same frame. The release came first and
  // wins, so the ship stands still at 12.
  input();
  frame(20);
  EXPECT_EQ(pm->getposx(0), 12) << "released";
  EXPECT_EQ(pm->getposx(1), 18) << "both held: right wins";
  EXPECT_EQ(pm->getplayer(1)->getmvdirection(), cPlayer::kBankLeft) << "banking follows left";
}

// Several codes per action and the pads: an action holds while any of its
// keys or its pad control is held, and changes only in frames where one of
// them has an event.
TEST_F(PlayerManTest, ExtraKeysAndPadsSteerTheShipsAsTheirFirstKeysDo) {
  ships(2);
  cPlayerMan *pm = cPlayerMan::getInstance();
  const keymap one{kKeyLeft, kKeyRight, kKeyRCtrl, kKeyRShift};
  const keymap two{kKeyA, kKeyD, kKeyLCtrl, kKeyLShift};
  sMoreKeys more{};
  more.right = {1, {kKeyL}};
  more.shot = {1, {kKeySpace}};
  const sMoreKeys none{};
  const sPadKeys pad{0, 1, 7};
  pm->setposx(0, 300);  // room to move both ways
  pm->setposx(1, 300);
  struct Step {
    const char *what;
    std::function<void()> push;
    int move0, move1;  // +1 right, -1 left, 0 standing
  };
  // The steps build on each other: what is held after one is the starting state of the next, so
  // they cannot be reordered or run alone.
  const Step steps[] = {
      {"a second code moves", [] { Input::keyDown(kKeyL); }, 1, 0},
      {"the first one joins it", [] { Input::keyDown(kKeyRight); }, 1, 0},
      {"one of two released: still held", [] { Input::keyUp(kKeyL); }, 1, 0},
      {"both released", [] { Input::keyUp(kKeyRight); }, 0, 0},
      {"pad 0 steers player one", [] { Input::padAxis(0, 0, 20000); }, 1, 0},
      {"a stray key release keeps the pad's hold", [] { Input::keyUp(kKeyRight); }, 1, 0},
      {"stick centred", [] { Input::padAxis(0, 0, 0); }, 0, 0},
      {"pad 1 steers player two", [] { Input::padHat(1, SDL_HAT_LEFT); }, 0, -1},
      {"inside the dead zone: no change", [] { Input::padAxis(1, 0, 4000); }, 0, -1},
      {"hat centred", [] { Input::padHat(1, SDL_HAT_CENTERED); }, 0, 0},
  };
  for (const Step &step : steps) {
    SCOPED_TRACE(step.what);
    const int x0 = pm->getposx(0), x1 = pm->getposx(1);
    step.push();
    cKeyboard::getInstance()->update();
    pm->handleinput(0, one, more, pad);
    pm->handleinput(1, two, none, pad);
    frame(20);
    // Yields the sign of the move as 1, -1 or 0, so the steps state directions and not pixel
    // counts.
    EXPECT_EQ((pm->getposx(0) > x0) - (pm->getposx(0) < x0), step.move0);
    EXPECT_EQ((pm->getposx(1) > x1) - (pm->getposx(1) < x1), step.move1);
  }
  // No step so far may have fired, which lets the counts below be put down to the two fire inputs
  // alone.
  EXPECT_EQ(pm->getshot_anzahl(0) + pm->getshot_anzahl(1), 0);

  // Fire by the second code and by the pad's fire button, each for its own player.
  Input::keyDown(kKeySpace);
  Input::padButton(1, pad.shot, true);
  cKeyboard::getInstance()->update();
  pm->handleinput(0, one, more, pad);
  pm->handleinput(1, two, none, pad);
  frame(20);
  EXPECT_GT(pm->getshot_anzahl(0), 0);
  EXPECT_GT(pm->getshot_anzahl(1), 0);
}

TEST_F(PlayerManTest, LoadFailsAtAMissingFrameSetOrHudBitmapButNotAtAMissingShield) {
  cPlayerMan *pm = cPlayerMan::getInstance();
  ASSERT_TRUE(pm->create(2));
  // Files are removed one after another and stay away, so each load asks for a ship type whose own
  // files are still complete, except for the one under test.
  tree.remove("gfx/player/shield/fury.bmp");
  EXPECT_TRUE(pm->load(0, number(ShipType::kFury)));
  tree.remove("gfx/player/r/rechts2.txt");
  EXPECT_FALSE(pm->load(1, number(ShipType::kRage)));
  tree.remove("gfx/display/score2.bmp");
  EXPECT_FALSE(pm->load(1, number(ShipType::kBanshee))) << "player 2's label is missing";
  // The refused types leave the fury loaded earlier for player 0 in place, and it is drawn below.
  EXPECT_FALSE(pm->load(0, kNumShipTypes)) << "no such ship type";
  EXPECT_FALSE(pm->load(0, -1));

  // The shieldless fury still flies and shows no shield.
  pm->setshieldstate(0, Shield::kUp);
  video.clear();
  pm->render(video.screen());
  EXPECT_EQ(video.pixel(25, 445), video.mapped(200, 40, 90)) << "ship frame, no shield over it";
}

// What a loader printed, without the lines of single frames and anim file
// details: the files it opened in order, and its own lines.
std::vector<std::string> loadsteps(const std::string &out) {
  std::vector<std::string> steps;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // Lines of single frames are known by a ".txt." inside the name. The other details are known
    // by how the line begins, as rfind() with position 0 matches only at the start.
    const bool frame = line.find(".txt.") != std::string::npos;
    const bool detail = line.rfind("anim file contains", 0) == 0 ||
                        line.rfind("loaded succesfully anim file", 0) == 0;
    if (!frame && !detail) steps.push_back(line);
  }
  return steps;
}

TEST_F(PlayerManTest, LoadersOpenTheirFilesInOrderAndSayWhenDone) {
  const auto sprite = [&](const std::string &rel) { return "loaded sprite " + tree.path(rel); };
  const auto anim = [&](const std::string &rel) { return "loading anim file:" + tree.path(rel); };

  cPlayerMan *pm = cPlayerMan::getInstance();
  ASSERT_TRUE(pm->create(2));
  bool ok = false;
  // The expected lines are built in the order of loading: the shield, the level frames, three
  // stages for each side, then the display of player 2.
  std::vector<std::string> expected = {sprite("gfx/player/shield/fury.bmp"),
                                       anim("gfx/player/f/normal.txt")};
  for (const char *side : {"links", "rechts"}) {
    for (int stage = 1; stage <= 3; stage++) {
      expected.push_back(
          anim(std::string("gfx/player/f/") + side + std::to_string(stage) + ".txt"));
    }
  }
  for (int i = 0; i <= 4; i++)
    expected.push_back(sprite("gfx/display/m" + std::to_string(i) + ".bmp"));
  expected.push_back(sprite("gfx/display/score2.bmp"));
  expected.push_back(sprite("gfx/display/l1.bmp"));
  expected.push_back(anim("gfx/display/special.txt"));
  expected.push_back("display graphics succesfully loaded");
  expected.push_back("player graphics succesfully loaded");
  // The lambda hands the result out through ok, because stdoutOf() returns the captured text.
  EXPECT_EQ(loadsteps(stdoutOf([&] { ok = pm->load(1, number(ShipType::kFury)); })), expected);
  EXPECT_TRUE(ok);

  cWeaponMan::delInstance();
  expected.clear();
  for (int t = 0; t <= 6; t++)
    expected.push_back(anim("gfx/schuss/" + std::to_string(t) + "/ani.txt"));
  for (int f = 1; f <= 11; f++)
    expected.push_back(anim("gfx/schuss/norm/" + std::to_string(f) + "s.txt"));
  for (int f = 1; f <= 5; f++)
    expected.push_back(anim("gfx/schuss/shunter/" + std::to_string(f) + ".txt"));
  expected.push_back("weapon graphics succesfully loaded");
  EXPECT_EQ(loadsteps(stdoutOf([&] { ok = cWeaponMan::getInstance()->load(); })), expected);
  EXPECT_TRUE(ok);
}

TEST_F(PlayerManTest, ProjectileFrameSetsLoadOrFailAsAWhole) {
  cWeaponMan::delInstance();
  // The last of the 23 frame sets in loading order is missing, so the load must fail even after
  // all the others were read.
  tree.remove("gfx/schuss/shunter/5.txt");
  EXPECT_FALSE(cWeaponMan::getInstance()->load());
}

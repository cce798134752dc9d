// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cEnemyMan.h"
#include "media/cSound.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"
#include "tests/players/EffectLog.h"
#include "tests/players/SampleLog.h"
#include "tests/players/World.h"

namespace {
using Shot = ProjectileType;
cWeaponMan *wm() { return cWeaponMan::getInstance(); }
cPlayerMan *pm() { return cPlayerMan::getInstance(); }
cEnemy *slot(int i) { return cEnemyMan::getInstance()->getenemy(i); }
// Explosions are listed here, sparks and bursts among the particle systems below, and a flash only
// sets a flag, so a kill shows in all three.
size_t explosions() { return cEffectMan::getInstance()->geteffects().size(); }
size_t particles() { return cEffectMan::getInstance()->getparticlesystems().size(); }
bool flash() { return cEffectMan::getInstance()->getflash(); }
size_t inflight() { return wm()->getweapons().size(); }
using Effects = std::vector<EffectLog::Effect>;
using E = EffectType;
}  // namespace

// Projectiles are placed so that one 20 ms frame of motion brings them onto
// their target; a ship shot moves 6 px up, an enemy shot 6 px down.
class HitTest : public World {
 protected:
  // The effect log is opened after the ships are made, so it holds what the test body causes. Ship
  // 1 stands 300 px from ship 0, so a shot aimed at one does not overlap the other unless a test
  // moves them together.
  void SetUp() override {
    World::SetUp();
    ships(2, ShipType::kBanshee, ShipType::kRage);
    EffectLog::listen();
    pm()->setposx(0, 100);  // ship 0 box with insets 10: (110, 430)-(140, 460)
    pm()->setposx(1, 400);
  }
  void enemyShotAtShip0() {
    wm()->add(Shot::kEnemyShot0, 120, 420, 0, 300, cWeaponMan::kOwnerEnemy, 0);
  }
  // The clock goes first because motion comes from the time passed: 300 px a second over 20 ms is
  // 6 px, 400 is 8 px. The single update then both moves the shots and settles their hits.
  void step() {
    tick(20);
    wm()->update();
  }
};

// Each shot takes 1 of the enemy's 5 energy, so the first four leave 4, 3, 2 and 1, and the fifth
// kills.
TEST_F(HitTest, FiveHitsOnATypeZeroEnemy) {
  enemy(3, 200, 100, 0);
  for (int hit = 1; hit <= 5; hit++) {
    wm()->add(Shot::kBansheeLevel7, 210, 135, 0, -300, 0, 1);
    // Cleared before each shot, so after the loop the log holds only the fifth one's samples.
    SampleLog::clear();
    step();
    EXPECT_EQ(inflight(), 0u) << "hit " << hit;
    if (hit < 5) {
      EXPECT_TRUE(slot(3)->getalive());
      EXPECT_EQ(slot(3)->getenergy(), 5 - hit);
      EXPECT_EQ(pm()->getscore(0), 10 * hit);
      EXPECT_EQ(SampleLog::played(), (std::vector<Sample>{Sample::kHit}));
      EXPECT_EQ(particles(), static_cast<size_t>(hit)) << "sparks per surviving hit";
    }
  }
  EXPECT_FALSE(slot(3)->getalive());
  // Sparks where each shot struck (moved to y 129), then the kill around the enemy.
  EXPECT_EQ(EffectLog::added(), (Effects{{E::kSparks, 210, 129},
                                         {E::kSparks, 210, 129},
                                         {E::kSparks, 210, 129},
                                         {E::kSparks, 210, 129},
                                         {E::kExplosion, 200, 100},
                                         {E::kBurst, 250, 150},
                                         {E::kFlash, 0, 0}}));
  // The killing hit pays 100 in place of the 10 for a surviving one, yet it still counts among the
  // five hits.
  EXPECT_EQ(pm()->getscore(0), 40 + 100);
  EXPECT_EQ(pm()->getshot_treffer(0), 5);
  EXPECT_EQ(SampleLog::played(), (std::vector<Sample>{Sample::kHit, Sample::kKill}));
  EXPECT_EQ(explosions(), 1u);
  EXPECT_EQ(particles(), 5u) << "four sparks and one burst";
  EXPECT_TRUE(flash());
  EXPECT_EQ(pm()->getscore(1), 0);
  EXPECT_TRUE(cPowerupMan::getInstance()->getpowerups().empty()) << "it carried none";
}

TEST_F(HitTest, ASpecialDestroysEveryEnemyTypeInOneHitAndDropsItsPowerUp) {
  // Points for a kill, indexed by enemy type, so a new type needs an entry here.
  const int score[] = {100, 250, 500, 600, 700, 800, 900};
  int total = 0;
  for (int type = 0; type < kEnemyTypes; type++) {
    SCOPED_TRACE(::testing::Message() << "enemy type " << type);
    // Enemies stand 80 px apart so that each shot meets its own. The last argument cycles through
    // the power-ups: types 0 to 6 carry 1, 2, 3, 4, 1, 2, 3.
    enemy(type, 50 + 80 * type, 100, type, type % 4 + 1);
    wm()->add(Shot::kFurySpecial, 60 + 80 * type, 135, 0, -400, 1, 50);  // fury special, no burst
    step();
    EXPECT_FALSE(slot(type)->getalive());
    total += score[type];
    EXPECT_EQ(pm()->getscore(1), total);
    const cPowerup &drop = cPowerupMan::getInstance()->getpowerups().back();
    EXPECT_EQ(number(drop.gettype()), type % 4 + 1);
    EXPECT_EQ(drop.getposx(), 50 + 80 * type);
    EXPECT_EQ(drop.getposy(), 100);
  }
  EXPECT_EQ(pm()->getshot_treffer(1), 7);
  EXPECT_EQ(inflight(), 0u);
}

TEST_F(HitTest, EnemyShotOnAShieldedShipIsAbsorbedWithSample1) {
  for (Shield state : {Shield::kHit, Shield::kUp}) {
    SCOPED_TRACE(::testing::Message() << "shield state " << number(state));
    pm()->setshieldstate(0, state);
    SampleLog::clear();
    enemyShotAtShip0();
    step();
    EXPECT_EQ(inflight(), 0u);
    EXPECT_EQ(pm()->getplayer(0)->getlives(), 3);
    // Absorbing a shot leaves the shield state as it was, and the ship keeps its lives.
    EXPECT_EQ(pm()->getshieldstate(0), state);
    EXPECT_EQ(SampleLog::played(), (std::vector<Sample>{Sample::kHit}));
  }
  EXPECT_EQ(explosions(), 0u);
  EXPECT_FALSE(flash());
}

TEST_F(HitTest, EnemyShotOnAnUnshieldedShipCostsALife) {
  enemyShotAtShip0();
  step();
  EXPECT_EQ(inflight(), 0u);
  EXPECT_EQ(pm()->getplayer(0)->getlives(), 2);
  // The lost life itself puts the shield in kHit, the state that absorbs shots in the test above.
  EXPECT_EQ(pm()->getshieldstate(0), Shield::kHit);
  EXPECT_EQ(pm()->getplayer(1)->getlives(), 3);
  // Unlike a killed enemy, which plays the hit sample first, a struck ship plays the kill sample
  // alone.
  EXPECT_EQ(SampleLog::played(), (std::vector<Sample>{Sample::kKill}));
  EXPECT_EQ(EffectLog::added(),
            (Effects{{E::kExplosion, 100, 420}, {E::kBurst, 150, 445}, {E::kFlash, 0, 0}}));
  EXPECT_EQ(explosions(), 1u);
  EXPECT_EQ(particles(), 1u);
  EXPECT_TRUE(flash());
}

TEST_F(HitTest, OnlyTheFirstOverlappingLivingShipIsHit) {
  pm()->setposx(1, 100);  // both ships on the same spot
  enemyShotAtShip0();
  step();
  EXPECT_EQ(pm()->getplayer(0)->getlives(), 2);
  EXPECT_EQ(pm()->getplayer(1)->getlives(), 3);
  // The shot left ship 0 with 2 lives; taking both makes it dead while it still stands on the same
  // spot.
  for (int i = 0; i < 2; i++) pm()->dellife(0);
  ASSERT_FALSE(pm()->alive(0));
  enemyShotAtShip0();
  step();
  // Ship 1 was passed over by the first shot, so it has no shield yet and this one costs it a
  // life.
  EXPECT_EQ(pm()->getplayer(1)->getlives(), 2) << "dead ships are skipped";
}

TEST_F(HitTest, AfterGameOverEnemyShotsPassThroughShipsButShipShotsStillHit) {
  cSystemProbe::bgameover() = true;
  enemyShotAtShip0();
  enemy(0, 200, 100, 0);
  wm()->add(Shot::kBansheeLevel7, 210, 135, 0, -300, 0, 1);
  step();
  ASSERT_EQ(inflight(), 1u);
  // Owners 0 and 1 are the players and 2 is the enemy side, so this tells which of the two shots
  // is left.
  EXPECT_EQ(wm()->getweapons().front().getowner(), 2) << "the enemy shot flies on";
  EXPECT_EQ(pm()->getplayer(0)->getlives(), 3);
  EXPECT_EQ(slot(0)->getenergy(), 4);
  EXPECT_EQ(pm()->getscore(0), 10);
}

TEST_F(HitTest, FragmentsOfPlayerTwosSpecialAreCreditedToPlayerOne) {
  // Rage special of player 1 bursts on enemy 0; its four diagonal fragments
  // start at (210, 102) and move 8 px per frame.
  enemy(0, 200, 100, 0);
  enemy(1, 184, 70, 0);   // up-left fragment reaches it in the burst frame
  enemy(2, 215, 115, 0);  // down-right fragment
  wm()->add(Shot::kRageSpecial, 210, 135, 0, -400, 1, 50);
  // One step covers the whole chain: the special strikes enemy 0 and bursts, and the new fragments
  // are moved and tested within the same update.
  step();
  EXPECT_FALSE(slot(0)->getalive());
  EXPECT_FALSE(slot(1)->getalive());
  EXPECT_FALSE(slot(2)->getalive());
  EXPECT_EQ(pm()->getshot_treffer(1), 1) << "the special itself";
  EXPECT_EQ(pm()->getscore(1), 100);
  // Fragments carry owner 0 whoever fired the special, so their two kills bring player index 0 its
  // 200 points without a shot fired.
  EXPECT_EQ(pm()->getshot_treffer(0), 2) << "both fragment hits";
  EXPECT_EQ(pm()->getscore(0), 200);
  EXPECT_EQ(pm()->getshot_anzahl(0), 0) << "fragments are not fired shots";
  EXPECT_EQ(inflight(), 2u) << "the two fragments that hit nothing fly on";
}

// Shots are tested in the order they were added, and each sees the damage done by those before it.
TEST_F(HitTest, SecondShotOnTheSameEnemyInOneFrameIsTestedOnlyWhileItLives) {
  enemy(0, 200, 100, 0);
  wm()->add(Shot::kBansheeLevel9, 205, 135, 0, -300, 0, 3);
  wm()->add(Shot::kBansheeLevel9, 215, 135, 0, -300, 1, 3);
  step();
  EXPECT_FALSE(slot(0)->getalive()) << "3 leaves 2, the second 3 kills";
  // Each owner is paid for what their own shot did: 10 for the hit that left 2 energy, 100 for the
  // one that killed.
  EXPECT_EQ(pm()->getscore(0), 10);
  EXPECT_EQ(pm()->getscore(1), 100);
  EXPECT_EQ(SampleLog::played(), (std::vector<Sample>{Sample::kHit, Sample::kHit, Sample::kKill}));

  // A fresh enemy in another slot takes the dead one's place. The special's 50 exceeds its 5
  // energy, so nothing living is left for the second shot to strike.
  enemy(1, 200, 100, 0);
  wm()->add(Shot::kFurySpecial, 205, 135, 0, -400, 0, 50);
  wm()->add(Shot::kBansheeLevel9, 215, 135, 0, -300, 1, 3);
  step();
  EXPECT_FALSE(slot(1)->getalive());
  ASSERT_EQ(inflight(), 1u) << "the enemy died first: the second shot flies on";
  EXPECT_EQ(wm()->getweapons().front().getowner(), 1);
  // This count runs on from the first half: the one hit is the earlier kill, and the shot still in
  // flight adds none.
  EXPECT_EQ(pm()->getshot_treffer(1), 1);
}

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/cUtil.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"
#include "tests/players/World.h"

namespace {
using Shot = ProjectileType;
cWeaponMan *wm() { return cWeaponMan::getInstance(); }

// The pointers lead into the manager's own list, so they hold only while their shots are on it.
// Call this again after an update that may remove some.
std::vector<const cWeapon *> shots() {
  std::vector<const cWeapon *> v;
  for (const cWeapon &w : wm()->getweapons()) v.push_back(&w);
  return v;
}

// Builds a rectangle from four edges: w and h carry the right and bottom edge, not a size.
SDL_Rect edges(int l, int t, int r, int b) { return cUtil::edgerect(l, t, r, b); }
}  // namespace

class WeaponTest : public World {};

// A steering shot drifts 3 px per 20 ms frame, to the right if it is left of the ship's x and
// otherwise to the left, so one that is level still moves. The drift adds to the shot's own speed:
// 50 px/s give 1 px, and 400 + 1 - 3 = 398.
TEST_F(WeaponTest, SteeringShotsDriftTowardTheTargetShipsLeftEdge) {
  ships(1);
  ship(0).setposx(300);
  wm()->add(Shot::kEnemyShot1, 100, 50, 0, 500, cWeaponMan::kOwnerEnemy, 0);  // target to the right
  wm()->add(Shot::kEnemyShot5, 300, 50, 0, 500, cWeaponMan::kOwnerEnemy,
            0);  // level with the target
  wm()->add(Shot::kEnemyShot0, 100, 50, 0, 300, cWeaponMan::kOwnerEnemy,
            0);  // type 0 does not steer
  wm()->add(Shot::kEnemyShot5, 400, 50, 50, 500, cWeaponMan::kOwnerEnemy,
            0);  // own dirx plus the drift
  tick(20);
  wm()->update();
  auto v = shots();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0]->getposx(), 103);
  EXPECT_EQ(v[0]->getposy(), 60);
  EXPECT_EQ(v[1]->getposx(), 297) << "level with the target drifts left";
  EXPECT_EQ(v[2]->getposx(), 100);
  EXPECT_EQ(v[2]->getposy(), 56);
  EXPECT_EQ(v[3]->getposx(), 400 + 1 - 3);
}

TEST_F(WeaponTest, TargetIsPlayerZeroAloneAndEitherWithTwoFixedForLife) {
  ships(1);
  for (int i = 0; i < 50; i++)
    wm()->add(Shot::kEnemyShot1, 100, 0, 0, 0, cWeaponMan::kOwnerEnemy, 0);
  for (const cWeapon *w : shots()) EXPECT_EQ(w->getplayertarget(), 0);
  cWeaponMan::delInstance();

  ships(2);
  // The ships stand on either side of the shots at 300, so the direction of the drift tells which
  // one a shot is after.
  ship(0).setposx(0);
  ship(1).setposx(600);
  for (int i = 0; i < 100; i++)
    wm()->add(Shot::kEnemyShot1, 300, 0, 0, 0, cWeaponMan::kOwnerEnemy, 0);
  std::set<int> targets;
  for (const cWeapon *w : shots()) targets.insert(w->getplayertarget());
  EXPECT_EQ(targets, (std::set<int>{0, 1}));
  for (int i = 0; i < 5; i++) {
    tick(20);
    wm()->update();
  }
  for (const cWeapon *w : shots()) {
    // 3 px per frame toward the target: left for player 0, right for player 1.
    EXPECT_EQ(w->getposx(), w->getplayertarget() == 0 ? 285 : 315);
  }
}

TEST_F(WeaponTest, CollisionBoxIsFrameZeroOfTheTypesFrameSet) {
  wm()->add(Shot::kBansheeLevel7, 100, 200, 0, -300, 0, 1);
  const cWeapon &w = wm()->getweapons().front();
  SDL_Rect r = const_cast<cWeapon &>(w).getcolrect(wm()->getsprite(Shot::kBansheeLevel7), 0, 0);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 200);
  // The right and bottom edges of a 4 by 10 frame: 100 + 4 and 200 + 10.
  EXPECT_EQ(r.w, 104);
  EXPECT_EQ(r.h, 210);
}

// Both limits are strict: a shot at -50 or 480 stays and goes one frame later, at -56 or 486.
// There is no limit to the sides.
TEST_F(WeaponTest, ShotsLeaveAbove50AndBelow480Only) {
  ships(1);
  wm()->add(Shot::kBansheeLevel7, 100, -44, 0, -300, 0, 1);  // -50 after one frame, -56 after two
  wm()->add(Shot::kEnemyShot0, 200, 474, 0, 300, cWeaponMan::kOwnerEnemy, 0);  // 480, then 486
  wm()->add(Shot::kBansheeFragmentRight, 630, 100, 400, 0, 0,
            50);  // sideways fragment: never removed
  wm()->add(Shot::kFragment, 5, 100, -400, 0, 0, 50);
  tick(20);
  wm()->update();
  EXPECT_EQ(shots().size(), 4u) << "-50 and 480 are still on the list";
  tick(20);
  wm()->update();
  auto v = shots();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0]->getsprite(), number(Shot::kBansheeFragmentRight));
  for (int i = 0; i < 500; i++) {
    tick(20);
    wm()->update();
  }
  v = shots();
  ASSERT_EQ(v.size(), 2u) << "off to the sides, they stay";
  // Two updates came before the loop and 500 in it, each moving the fragment 400 px/s * 20 ms = 8
  // px.
  EXPECT_EQ(v[0]->getposx(), 630 + 502 * 8);
  EXPECT_EQ(v[1]->getposx(), 5 - 502 * 8);
}

// Two shots leave during one pass, one over the top at -51 and one by hitting the enemy, each with
// a neighbour behind it. A neighbour skipped after the removal would still be at 100, one moved
// twice would be at 88.
TEST_F(WeaponTest, RemovalInMidListLeavesTheRestMovedOnce) {
  ships(1);
  wm()->add(Shot::kBansheeLevel7, 10, 100, 0, -300, 0, 1);
  wm()->add(Shot::kBansheeLevel7, 20, -45, 0, -300, 0, 1);  // leaves this frame
  wm()->add(Shot::kBansheeLevel7, 30, 100, 0, -300, 0, 1);
  enemy(0, 100, 50, 0);
  wm()->add(Shot::kBansheeLevel7, 110, 80, 0, -300, 0, 1);  // hits the enemy this frame
  wm()->add(Shot::kBansheeLevel7, 40, 100, 0, -300, 0, 1);
  tick(20);
  wm()->update();
  auto v = shots();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0]->getposx(), 10);
  EXPECT_EQ(v[1]->getposx(), 30);
  EXPECT_EQ(v[2]->getposx(), 40);
  for (const cWeapon *w : v) EXPECT_EQ(w->getposy(), 94) << "moved exactly once";
}

// The special is removed when it hits and its two fragments go to the end of the list, where the
// running pass still reaches them. They start at x 110 and have already moved 8 px each way, to
// 118 and 102. Their y is 127 - 25 = 102.
TEST_F(WeaponTest, BurstFragmentsAreAppendedAndMovedInTheSamePass) {
  ships(1);
  enemy(0, 100, 100, 6);
  wm()->add(Shot::kBansheeSpecial, 110, 135, 0, -400, 0,
            50);  // banshee special, reaches the enemy this frame
  wm()->add(Shot::kBansheeLevel7, 300, 300, 0, -300, 0, 1);
  tick(20);
  wm()->update();
  auto v = shots();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0]->getposx(), 300) << "the other shot keeps its place in the list";
  // Burst at the special's moved position (110, 127), fragments from y 102.
  EXPECT_EQ(v[1]->getsprite(), number(Shot::kBansheeFragmentRight));
  EXPECT_EQ(v[1]->getposx(), 118);
  EXPECT_EQ(v[1]->getdirx(), 400);
  EXPECT_EQ(v[2]->getsprite(), number(Shot::kFragment));
  EXPECT_EQ(v[2]->getposx(), 102);
  EXPECT_EQ(v[2]->getdirx(), -400);
  for (int i = 1; i <= 2; i++) {
    EXPECT_EQ(v[i]->getposy(), 102);
    EXPECT_EQ(v[i]->getdiry(), 0);
    EXPECT_EQ(v[i]->getowner(), 0);
    EXPECT_EQ(v[i]->getenergy(), 50);
  }
}

// No update runs here, so the fragments are seen where they start, 25 px above the given point.
// Type 22 adds nothing, which is why the total is 4. The table follows the order of adding.
TEST_F(WeaponTest, RageSpecialBurstsAlongTheFourDiagonals) {
  wm()->addspecial(21, 200, 200);
  wm()->addspecial(22, 200, 200);  // other types do not burst
  auto v = shots();
  ASSERT_EQ(v.size(), 4u);
  const int dirs[4][2] = {{-400, 400}, {-400, -400}, {400, -400}, {400, 400}};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(v[i]->getsprite(), number(Shot::kFragment));
    EXPECT_EQ(v[i]->getposx(), 200);
    EXPECT_EQ(v[i]->getposy(), 175);
    EXPECT_EQ(v[i]->getdirx(), dirs[i][0]);
    EXPECT_EQ(v[i]->getdiry(), dirs[i][1]);
    EXPECT_EQ(v[i]->getenergy(), 50);
  }
}

// Tries the first number past the last type and the one below the first, so both ends of the range
// are covered.
TEST_F(WeaponTest, UnknownTypesAreNotAdded) {
  wm()->add(kNumProjectileTypes, 0, 0, 0, 0, 2, 0);
  wm()->add(-1, 0, 0, 0, 0, 2, 0);
  EXPECT_TRUE(shots().empty());
}

TEST_F(WeaponTest, OverlapCountsTouchingEdgesAndReadsEdgesAsSigned) {
  cWeaponMan *m = wm();
  // The boxes share only the corner (10, 10), which counts as a hit. A gap of one pixel does not,
  // in whichever order the boxes are given.
  EXPECT_TRUE(m->collision(edges(0, 0, 10, 10), edges(10, 10, 20, 20)));
  EXPECT_FALSE(m->collision(edges(0, 0, 10, 10), edges(11, 0, 20, 10)));
  EXPECT_FALSE(m->collision(edges(11, 0, 20, 10), edges(0, 0, 10, 10)));
  // A shot above the screen, and a fragment past the left edge, stay there.
  EXPECT_FALSE(m->collision(edges(100, -40, 104, -30), edges(90, 10, 130, 40)));
  // The fragment's right edge is -96. Read as an unsigned 16-bit number it would be 65440 and the
  // box would seem to reach across the whole screen.
  EXPECT_FALSE(m->collision(edges(-100, 50, -96, 60), edges(0, 40, 40, 70)));
  EXPECT_TRUE(m->collision(edges(-10, -10, 0, 0), edges(0, 0, 40, 40)));
  // Far beyond 16 bits a box saturates instead of wrapping onto the screen.
  EXPECT_FALSE(m->collision(edges(65536 + 10, 50, 65536 + 14, 60), edges(0, 40, 40, 70)));
}

// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "effects/cEffects.h"
#include "effects/cPowerup.h"
#include "enemies/cEnemyMan.h"
#include "players/cPlayerMan.h"
#include "players/cWeaponMan.h"
#include "tests/players/World.h"

// Every ship type at every one of its weapon levels, with its special, in a
// scene of enemies that shoot back: drawn and updated in the main loop's
// order on the dummy video driver.
class SceneTest : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    loadfont();
    ASSERT_TRUE(cEffectMan::getInstance()->load());
    ASSERT_TRUE(cPowerupMan::getInstance()->load());
  }
  void playframe(int ms) {
    SDL_Surface *s = video.screen();
    video.clear();
    cWeaponMan::getInstance()->render(s);
    cPowerupMan::getInstance()->render(s);
    cEnemyMan::getInstance()->render(s);
    cPlayerMan::getInstance()->render(s);
    cEffectMan::getInstance()->render(s);
    tick(ms);
    cPlayerMan::getInstance()->update();
    cEnemyMan::getInstance()->update();
    cEffectMan::getInstance()->update();
    cWeaponMan::getInstance()->update();
    cPowerupMan::getInstance()->update();
  }
  void wave() {
    cEnemyMan *em = cEnemyMan::getInstance();
    em->destroy();
    em->create();
    for (int i = 0; i < 30; i++) em->add(i, 20 + 60 * (i % 10), 40 + 50 * (i / 10), i % 7, i % 5);
  }
};

TEST_F(SceneTest, EveryShipFiresEveryLevelAndTheSceneDraws) {
  struct Ship {
    ShipType type;
    int first, last;
  };
  const Ship kShips[] = {
      {ShipType::kRage, 10, 12}, {ShipType::kFury, 13, 15}, {ShipType::kBanshee, 7, 9}};
  static_assert(std::size(kShips) == kNumShipTypes, "every ship");
  for (const Ship &s : kShips) {
    SCOPED_TRACE(::testing::Message() << "ship " << kShipTypes[s.type].name);
    ships(2, s.type, kindof<ShipType>((number(s.type) + 1) % kNumShipTypes));
    cPlayerMan *pm = cPlayerMan::getInstance();
    pm->setposx(1, 400);
    for (int level = s.first; level <= s.last; level++) {
      SCOPED_TRACE(::testing::Message() << "weapon level " << level);
      wave();
      cPlayer &p = ship(0);
      ASSERT_EQ(p.getweapon(), level);
      p.setposx(200);
      for (int i = 0; i < 5; i++) p.addpwlife();
      p.setbshot(true);
      p.setbspecial(true);
      p.setbmoveright(true);
      pm->setbshot(1, true);
      const int fired = p.getshot_anzahl();
      for (int f = 0; f < 150; f++) playframe(16);
      EXPECT_GT(p.getshot_anzahl(), fired);
      int damaged = 0;
      for (int i = 0; i < 30; i++) {
        cEnemy *e = cEnemyMan::getInstance()->getenemy(i);
        damaged +=
            !e->getalive() || e->getenergy() < EnemyVars::Energy[kindof<EnemyType>(e->getsprite())];
      }
      EXPECT_GT(damaged, 0) << "enemies were hit";
      // Enemy shots may have hidden it just now; shown again, it is drawn.
      p.setshieldstate(Shield::kNone);
      video.clear();
      pm->render(video.screen());
      EXPECT_FALSE(video.pixel(p.getposx() + 25, 445) == video.mapped(0, 0, 0)) << "ship drawn";

      // A fresh volley joins what is in flight; each projectile on screen shows
      // its type's frame (colours: enemy shots 250, ship shots 230, specials
      // and fragments 210 red).
      p.addshots();
      video.clear();
      cWeaponMan::getInstance()->render(video.screen());
      int seen = 0;
      for (const cWeapon &w : cWeaponMan::getInstance()->getweapons()) {
        if (w.getposx() < 0 || w.getposx() > 630 || w.getposy() < 0 || w.getposy() > 470) continue;
        const Uint8 r = video.pixel(w.getposx(), w.getposy()).r;
        EXPECT_TRUE(r == video.mapped(250, 0, 0).r || r == video.mapped(230, 0, 0).r ||
                    r == video.mapped(210, 0, 0).r)
            << "type " << w.getsprite() << " at " << w.getposx() << ", " << w.getposy();
        seen += w.getowner() == 0 && w.getsprite() >= 7 && w.getsprite() <= 17;
      }
      EXPECT_GT(seen, 0) << "this level's shots are drawn";
      p.setbshot(false);
      p.setbspecial(false);
      p.setbmoveright(false);
      p.addpwgun();
      p.addpwspecial();
    }
    cWeaponMan::delInstance();
    ASSERT_TRUE(cWeaponMan::getInstance()->load());
  }
}

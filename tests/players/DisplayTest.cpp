// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "effects/cEffects.h"
#include "enemies/cDifficulty.h"
#include "media/cFont.h"
#include "players/cDisplay.h"
#include "players/cPlayerMan.h"
#include "tests/players/World.h"

// Colours of the fixture's HUD bitmaps (see World.cpp).
class DisplayTest : public World {
 protected:
  void SetUp() override {
    // The base fixture is set up first. The font is needed because the score is drawn as text.
    World::SetUp();
    loadfont();
  }
  SDL_Color black() { return video.mapped(0, 0, 0); }
  // The level sits in the red part: level 0 gives 50 and level 4 gives 250. A level of 5 would
  // give 300, which no longer fits in a Uint8.
  SDL_Color gauge(int level) { return video.mapped(static_cast<Uint8>(50 * level + 50), 10, 10); }
  SDL_Color life(int type) { return video.mapped(220, 220, static_cast<Uint8>(60 * type + 10)); }
  SDL_Color special() { return video.mapped(240, 40, 90); }  // frame 0
  // The dark plate under a HUD whose column starts at bx, read at its
  // bottom-right corner, where nothing else is drawn.
  SDL_Color backing(int bx) { return video.pixel(bx + 127, 101); }
  // True when some pixel of the w x h box at (x, y) has colour `c`.
  bool anyPixel(int x, int y, int w, int h, SDL_Color c) {
    // Text is searched for in a box because the exact pixels depend on the glyph shapes. The right
    // and bottom limits are exclusive.
    for (int j = y; j < y + h; j++) {
      for (int i = x; i < x + w; i++) {
        if (video.pixel(i, j) == c) return true;
      }
    }
    return false;
  }
};

TEST_F(DisplayTest, PlayerOneLayoutWithFullRows) {
  cDisplay hud;
  ASSERT_TRUE(hud.load(number(ShipType::kFury), 0));
  hud.setleben(5);
  hud.setpowerup(3);
  hud.setdelay(4);
  hud.setscore(0);
  video.clear();
  hud.render(video.screen(), 0);

  EXPECT_EQ(video.pixel(8, 8), video.mapped(10, 200, 10)) << "score label 1";
  EXPECT_EQ(video.pixel(8, 32), gauge(4));
  EXPECT_EQ(video.pixel(27, 47), gauge(4)) << "gauge bitmap is 20 x 16";
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(video.pixel(8 + 25 * i, 52), life(1)) << "life icon " << i;
    EXPECT_EQ(video.pixel(8 + 25 * i + 19, 71), life(1)) << "life icon " << i;
  }
  EXPECT_EQ(video.pixel(108, 52), life(1)) << "the fifth at (108, 52)";
  EXPECT_EQ(video.pixel(133, 52), backing(8)) << "no sixth";
  for (int i = 0; i < 3; i++) EXPECT_EQ(video.pixel(8 + 22 * i, 78), special()) << "special " << i;
  EXPECT_EQ(video.pixel(52, 78), special()) << "the third at (52, 78)";
  EXPECT_EQ(video.pixel(74, 78), backing(8)) << "no fourth";
  EXPECT_FALSE(backing(8) == black()) << "a plate under the HUD";
  EXPECT_EQ(video.pixel(2, 0), backing(8)) << "the plate from (2, 0)";
  EXPECT_EQ(video.pixel(136, 50), black()) << "the plate ends at x 135";
  EXPECT_EQ(video.pixel(50, 102), black()) << "the plate ends at y 101";
  EXPECT_TRUE(anyPixel(42, 5, 12, 18, video.mapped(0, 255, 255))) << "score 0 in cyan at (42, 5)";
  EXPECT_FALSE(anyPixel(54, 5, 30, 18, video.mapped(0, 255, 255))) << "a single digit";
}

TEST_F(DisplayTest, PlayerTwoUsesTheRightColumnAndItsOwnLabelWithEmptyRows) {
  cDisplay hud;
  ASSERT_TRUE(hud.load(number(ShipType::kRage), 1));
  hud.setdelay(0);
  hud.setscore(1234567);
  video.clear();
  hud.render(video.screen(), 1);

  EXPECT_EQ(video.pixel(512, 8), video.mapped(10, 10, 200)) << "score label 2";
  EXPECT_EQ(video.pixel(512, 32), gauge(0));
  EXPECT_EQ(video.pixel(512, 52), backing(512)) << "no lives, no icon";
  EXPECT_EQ(video.pixel(512, 78), backing(512)) << "no specials, no icon";
  EXPECT_EQ(video.pixel(639, 0), backing(512)) << "the plate reaches the right edge";
  EXPECT_EQ(video.pixel(8, 8), black()) << "nothing in the left column";
  EXPECT_TRUE(anyPixel(546, 5, 12, 18, video.mapped(0, 255, 255)));
  EXPECT_TRUE(anyPixel(582, 5, 30, 18, video.mapped(0, 255, 255))) << "a long score grows right";
}

TEST_F(DisplayTest, ShipPushesItsValuesEveryFrame) {
  ships(1, ShipType::kRage);
  cPlayer &p = ship(0);
  p.addscore(250);
  p.dellife();
  p.setbspecial(true);
  frame(20);
  cDisplay *hud = p.getdisplay();
  EXPECT_EQ(hud->getscore(), 250);
  EXPECT_EQ(hud->getleben(), 2);
  EXPECT_EQ(hud->getpowerup(), 3) << "hidden ships fire no specials";
  p.setshieldstate(Shield::kNone);
  frame(120);
  EXPECT_EQ(hud->getpowerup(), 2);

  video.clear();
  cPlayerMan::getInstance()->renderhud(video.screen());
  EXPECT_EQ(video.pixel(8, 52), life(0)) << "rage life icon";
  EXPECT_EQ(video.pixel(33, 52), life(0));
  EXPECT_EQ(video.pixel(58, 52), backing(8));
}

// Under player one's plate, yellow: the difficulty's name when it is not the
// normal one; the text colour is left white for the match overlays.
TEST_F(DisplayTest, AGameOffNormalSaysItsDifficultyUnderPlayerOnesPlate) {
  const struct Restore {
    ~Restore() { cDifficulty::set(Difficulty::kNormal); }
  } restore;
  const SDL_Color yellow = video.mapped(255, 255, 0);
  for (Difficulty d : allkinds<Difficulty>()) {
    SCOPED_TRACE(kDifficulties[d].name);
    cDifficulty::set(d);
    ships(1);
    video.clear();
    cPlayerMan::getInstance()->renderhud(video.screen());
    EXPECT_EQ(anyPixel(8, 106, 60, 18, yellow), d != Difficulty::kNormal);
    cFont::getInstance()->print(video.screen(), 300, 300, "X");
    EXPECT_TRUE(anyPixel(300, 300, 14, 18, video.mapped(255, 255, 255)));
  }
}

// In the main loop's order (ships, effects, plates) an explosion over player
// one's plate leaves the plate and its score in sight, and the ship is still
// drawn under the explosion.
TEST_F(DisplayTest, ExplosionsAreDrawnBelowThePlates) {
  ASSERT_TRUE(cEffectMan::getInstance()->load());
  ships(1, ShipType::kRage);
  cPlayerMan *players = cPlayerMan::getInstance();
  cEffectMan *effects = cEffectMan::getInstance();
  effects->add(EffectType::kExplosion, 0, 0);  // 30 x 30, over the label and the score
  const SDL_Color explosion = video.mapped(255, 40, 90);
  SDL_Surface *screen = video.screen();
  video.clear();
  players->render(screen);
  EXPECT_EQ(video.pixel(8, 8), black()) << "the ship's drawing leaves the plate out";
  effects->render(screen);
  ASSERT_EQ(video.pixel(8, 8), explosion) << "the explosion lies where the label goes";
  players->renderhud(screen);
  EXPECT_EQ(video.pixel(8, 8), video.mapped(10, 200, 10)) << "score label on top";
  EXPECT_EQ(video.pixel(8, 32), gauge(0)) << "gauge on top (not updated yet: empty)";
  EXPECT_TRUE(anyPixel(42, 5, 12, 18, video.mapped(0, 255, 255))) << "the score on top";
  EXPECT_FALSE(anyPixel(2, 0, 28, 30, explosion)) << "the plate, from (2, 0), covers it there";
}

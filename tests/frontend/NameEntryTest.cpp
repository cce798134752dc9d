// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The high score screen while a name is typed: every key belongs to the
// name, and the row just named takes the keyboard focus.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cReplay.h"
#include "core/cSystem.h"
#include "core/cUtil.h"
#include "frontend/cHScore.h"
#include "frontend/cMenu.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "tests/frontend/FrontendProbe.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/Input.h"
#include "tests/harness/PlayManagers.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/StartupTree.h"
#include "tests/harness/TempTree.h"

namespace {
class NameEntry : public SdlVideoTest {
 protected:
  void SetUp() override {
    SdlVideoTest::SetUp();
    FakeClock::set(1000);
    writeStartupTree(tree);
    // Table 0 holds 1000 down to 910, table 1 900 down to 810, table 2 800 down to 710.
    std::string scores;
    for (int i = 0; i < 30; i++) scores += "BOB " + std::to_string(1000 - 10 * i) + " 50 3\n";
    tree.write("hscore.dat", scores);
    tree.use_as_datadir();
    cSystem::getInstance();
    ASSERT_TRUE(Probe::startMedia(tree));
    stdoutOf([] { ASSERT_TRUE(cMenu::getInstance()->load()); });
    cUtil::getInstance()->updatetime();
    Probe::clearSamples();
  }
  void TearDown() override {
    dropPlayManagers();
    cSystem::delInstance();
  }

  cMenu *menu() { return cMenu::getInstance(); }
  // One menu frame as the main loop runs it.
  void frame() {
    FakeClock::advance(20);
    cUtil::getInstance()->updatetime();
    cKeyboard::getInstance()->update();
    menu()->render(video.screen());
    menu()->update();
  }
  void key(int k) {
    Input::keyDown(k);
    frame();
    Input::keyUp(k);
    frame();
  }
  bool played(Sample sample) {
    const std::vector<Sample> &s = Probe::samples();
    return std::find(s.begin(), s.end(), sample) != s.end();
  }
  // The top left corner of the focus frame around a table row.
  bool framed(int row) {
    const SDL_Rect rect = cHScore::rowrect(row);
    return video.pixel(rect.x - 1, rect.y - 1) == video.mapped(255, 255, 255);
  }

  TempTree tree;
};

// Player one's Left and Right (the arrows), every other focus key and both
// fire keys do nothing while a name is typed; player two's letter keys type.
TEST_F(NameEntry, PlayAndFocusKeysOnlyType) {
  cHScore *hs = cHScore::getInstance();
  hs->checkfornewentry(5000, 90, 9, 0);
  hs->setmode(number(GameMode::kSuicide));
  menu()->setmenustate(cMenu::kStateHighscore);
  for (int k : {kKeyRight, kKeyLeft, kKeyDown, kKeyUp, kKeyTab, kKeyRCtrl, kKeyLCtrl, kKeyA,
                kKeyRight, kKeyD, kKeyLeft, kKeyLeft, kKeyDown, kKeyS}) {
    key(k);
    EXPECT_EQ(hs->getshowmode(), 0) << cKeyboard::keyname(k) << " paged the tables";
    EXPECT_EQ(menu()->getmenustate(), cMenu::kStateHighscore);
  }
  EXPECT_EQ(hs->getname(0, 0), "sad");
  EXPECT_TRUE(hs->entername());
  EXPECT_FALSE(played(Sample::kClick));
  key(kKeyReturn);
  EXPECT_FALSE(hs->entername());
  EXPECT_EQ(hs->getname(0, 0), "sad");
  // Once the name is saved the keys page the tables again.
  key(kKeyRight);
  EXPECT_EQ(hs->getshowmode(), 1);
}

// After Return the named row has the focus frame in its own table, whichever
// table the screen's clicks had reached, and the next Return plays its game.
TEST_F(NameEntry, TheNamedRowTakesTheFocus) {
  cHScore *hs = cHScore::getInstance();
  hs->checkfornewentry(895, 60, 4, number(GameMode::kEndless) - 1);  // row 1 of the endless table
  cReplay tape;
  tape.setup.mode = number(GameMode::kEndless);
  tape.lengths.push_back(16);
  hs->keepreplay(tape);
  hs->setmode(number(GameMode::kEndless));
  menu()->setmenustate(cMenu::kStateHighscore);
  key(kKeyJ);
  EXPECT_FALSE(framed(1));
  EXPECT_NE(menu()->getscoreselected(), number(GameMode::kEndless)) << "the screen counts apart";
  key(kKeyReturn);
  EXPECT_EQ(hs->getname(1, 1), "j");
  EXPECT_EQ(menu()->getscoreselected(), number(GameMode::kEndless));
  EXPECT_EQ(hs->getshowmode(), 1);
  EXPECT_TRUE(framed(1));
  EXPECT_FALSE(framed(0));
  EXPECT_FALSE(played(Sample::kClick));
  stdoutOf([this] { key(kKeyReturn); });
  EXPECT_TRUE(played(Sample::kClick)) << "Return did not choose the framed row";
}
}  // namespace

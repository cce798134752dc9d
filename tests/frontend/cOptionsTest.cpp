// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/cSystem.h"
#include "core/cUtil.h"
#include "frontend/cMenu.h"
#include "frontend/cOptions.h"
#include "media/cKeyboard.h"
#include "media/cSound.h"
#include "platform/cVideo.h"
#include "tests/frontend/FrontendProbe.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/Input.h"
#include "tests/harness/SdlVideo.h"
#include "tests/harness/SystemProbe.h"
#include "tests/harness/TempTree.h"

namespace {
// The installed settings: player one fires with Right Ctrl or Space.
const char kInstalled[] =
    "SCREEN=0\nMUSIC_VOLUME=96\nP1_LEFT=276\nP1_RIGHT=275\nP1_SHOT=305,32\nP1_SPECIAL=303\n"
    "P2_LEFT=97\nP2_RIGHT=100\nP2_SHOT=306\nP2_SPECIAL=304\n";

class Options : public SdlVideoTest {
 protected:
  // The order matters: the config is written and the tree made the data directory before the
  // system object is asked for and the key maps are loaded. A failed ASSERT here ends SetUp, and
  // GoogleTest then skips the test body.
  void SetUp() override {
    SdlVideoTest::SetUp();
    FakeClock::set(1000);
    tree.write("config.cfg", kInstalled);
    tree.use_as_datadir();
    cSystem::getInstance();
    ASSERT_TRUE(Probe::startMedia(tree));
    stdoutOf([] { cSystemProbe::loadkeymaps(); });
    ASSERT_TRUE(cVideo::getInstance()->open(false, 0));
    cOptions::getInstance()->open();
  }
  // Runs before the fixture's members are destroyed, so the tree still exists while the two
  // singletons are dropped.
  void TearDown() override {
    cOptions::delInstance();
    cSystem::delInstance();
  }

  cOptions *options() { return cOptions::getInstance(); }
  // What the player's own config.cfg holds for `key`, newline dropped.
  std::optional<std::string> saved(const char *key) {
    auto value = cUtil::getconfigvalue(cUtil::playerconfigpath(), key);
    if (value && !value->empty() && value->back() == '\n') value->pop_back();
    return value;
  }
  // One screen frame as the menu runs it.
  void frame() {
    FakeClock::advance(20);
    cKeyboard::getInstance()->update();
    alive = options()->update();
  }
  void key(int k, int mod = kModNone) {
    Input::keyDown(k, mod);
    frame();
    Input::keyUp(k);
    frame();
  }

  TempTree tree;
  // Result of the latest screen update; false means the screen asked to be left.
  bool alive = true;
};

TEST_F(Options, EachChangeTakesEffectAndIsSavedForTheNextStart) {
  cSound *sound = cSound::getInstance();
  cVideo *seam = cVideo::getInstance();
  struct Case {
    int row;
    int step;  // 0: chosen (Return or a click)
    const char *key, *value, *shown;
  };
  // AUTO wraps round to the last scale this desktop offers.
  const int last = seam->offeredscales().back();
  const std::string lastscale = last == cVideo::kFitScale ? "FIT" : std::to_string(last);
  const Case cases[] = {
      {cOptions::kRowMusic, +1, "MUSIC_VOLUME", "112", "112"},
      {cOptions::kRowMusic, -1, "MUSIC_VOLUME", "80", "80"},
      {cOptions::kRowEffects, +1, "SFX_VOLUME", "128", "128"},  // already full
      {cOptions::kRowEffects, 0, "SFX_VOLUME", "0", "0"},       // a click past full
      {cOptions::kRowScale, +1, "SCALE", "1", "1"},
      {cOptions::kRowScale, -1, "SCALE", lastscale.c_str(), lastscale.c_str()},
      {cOptions::kRowFlash, +1, "FLASH", "2", "ALL"},
      {cOptions::kRowFlash, -1, "FLASH", "0", "OFF"},
      {static_cast<int>(Setting::kDifficulty), +1, "DIFFICULTY", "2", "HARD"},
      {static_cast<int>(Setting::kDifficulty), -1, "DIFFICULTY", "0", "EASY"},
      {cOptions::kRowSound, 0, "SOUNDSYSTEM", "0", "OFF (AFTER RESTART)"},
      {cOptions::kRowFullScreen, 0, "SCREEN", "1", "ON"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(cOptions::label(c.row)) + " " + std::to_string(c.step));
    if (seam->getfullscreen()) seam->togglefullscreen();
    tree.remove(TempTree::kPlayerConfig);
    sound->setmusicvolume(96);
    sound->seteffectsvolume(128);
    stdoutOf([&] { c.step == 0 ? options()->choose(c.row) : options()->change(c.row, c.step); });
    EXPECT_EQ(saved(c.key).value_or("(none)"), c.value);
    EXPECT_EQ(options()->valuetext(c.row), c.shown);
  }
  // The effects beyond the file: the last cases left these in force.
  EXPECT_TRUE(seam->getfullscreen());
  EXPECT_EQ(sound->geteffectsvolume(), 128);
  options()->change(cOptions::kRowMusic, +1);
  EXPECT_EQ(sound->getmusicvolume(), 112);
  options()->change(cOptions::kRowScale, +1);  // AUTO -> 1 again, the file having no SCALE
  EXPECT_EQ(seam->getwindowscale(), 1);
}

TEST_F(Options, AKeyInUseByAnyActionIsRefusedAndOthersReplaceAllCodes) {
  const cSystem *system = cSystem::getInstance();
  struct Case {
    int row, code;
    bool taken;
    const char *message;
  };
  const Case cases[] = {
      {cOptions::kRowP2Fire, kKeySpace, false, "SPACE IS IN USE: PLAYER ONE FIRE"},
      {cOptions::kRowP1Left, kKeyRight, false, "RIGHT IS IN USE: PLAYER ONE RIGHT"},
      {cOptions::kRowP1Special, kKeyA, false, "A IS IN USE: PLAYER TWO LEFT"},
      {cOptions::kRowP1Fire, kKeyP, false, "P IS IN USE: PAUSE"},
      {cOptions::kRowP1Fire, kKeyX, true, "PLAYER ONE FIRE: X"},
      {cOptions::kRowP2Left, kKeySpace, true, "PLAYER TWO LEFT: SPACE"},  // no longer fire's
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    const std::string before =
        tree.exists(TempTree::kPlayerConfig) ? tree.read(TempTree::kPlayerConfig) : std::string();
    bool taken = false;
    stdoutOf([&] { taken = options()->bindkey(c.row, c.code); });
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(options()->getmessage(), c.message);
    if (!c.taken) {
      EXPECT_EQ(tree.exists(TempTree::kPlayerConfig) ? tree.read(TempTree::kPlayerConfig) : "",
                before);
    }
  }
  // The rebound fire key alone, read back into the key map in force.
  EXPECT_EQ(saved("P1_SHOT").value_or(""), "120");
  EXPECT_EQ(system->getkeymap(0).shot, kKeyX);
  EXPECT_EQ(system->getmorekeys(0).shot.count, 0);
  EXPECT_EQ(system->getkeymap(1).left, kKeySpace);
  EXPECT_EQ(options()->valuetext(cOptions::kRowP1Fire), "X");

  // A pad's buttons clash only with the same player's other buttons.
  EXPECT_FALSE(options()->bindbutton(cOptions::kRowP1PadFire, 1));
  // By the name the pad shows (none is plugged in: SDL 2 names the mapped layout's).
  EXPECT_EQ(options()->getmessage(), std::string(VANTORIX_SDL == 1 ? "BUTTON 1" : "B") +
                                         " IS IN USE: PLAYER ONE PAD SPECIAL");
  EXPECT_FALSE(saved("P1_JOY_SHOT"));
  EXPECT_TRUE(options()->bindbutton(cOptions::kRowP2PadFire, 3));
  EXPECT_EQ(saved("P2_JOY_SHOT").value_or(""), "3");
  // Without a pad plugged in there is nothing to press.
  options()->choose(cOptions::kRowP1PadPause);
  EXPECT_FALSE(options()->waiting());
  EXPECT_EQ(options()->getmessage(), "NO PAD FOR PLAYER ONE");
}

TEST_F(Options, DefaultsDropThePlayersValuesAndTheInstalledOnesApply) {
  tree.write(TempTree::kPlayerConfig, "NAME=BOB\nSCALE=2\nFLASH=0\n");
  cSound *sound = cSound::getInstance();
  stdoutOf([this] {
    options()->change(cOptions::kRowMusic, -1);
    options()->change(cOptions::kRowEffects, -1);
    options()->bindkey(cOptions::kRowP1Fire, kKeyX);
    options()->bindbutton(cOptions::kRowP1PadFire, 5);
    options()->choose(cOptions::kRowFullScreen);
    options()->choose(cOptions::kRowDefaults);
  });
  EXPECT_EQ(tree.read(TempTree::kPlayerConfig), "NAME=BOB\n") << "only what the screen sets goes";
  EXPECT_EQ(sound->getmusicvolume(), 96);
  EXPECT_EQ(sound->geteffectsvolume(), 128);
  EXPECT_FALSE(cVideo::getInstance()->getfullscreen());
  const cSystem *system = cSystem::getInstance();
  EXPECT_EQ(system->getkeymap(0).shot, kKeyRCtrl);
  ASSERT_EQ(system->getmorekeys(0).shot.count, 1);
  EXPECT_EQ(system->getmorekeys(0).shot.code[0], kKeySpace);
  EXPECT_EQ(options()->valuetext(cOptions::kRowScale), "AUTO");
  EXPECT_EQ(options()->valuetext(cOptions::kRowFlash), "LIMITED");
  EXPECT_EQ(options()->getmessage(), "INSTALLED SETTINGS RESTORED");
}

TEST_F(Options, KeysPadAndMouseWalkTheRowsAndChangeTheFocusedOne) {
  struct Step {
    int key;
    int mod;
    int focus;
  };
  // Reading order, wrapping at both ends; Left/Right never move the focus.
  const Step walk[] = {
      {kKeyDown, kModNone, 1},
      {kKeyTab, kModNone, 2},
      {kKeyTab, kModLShift, 1},
      {kKeyUp, kModNone, 0},
      {kKeyUp, kModNone, cOptions::kRowDefaults},
      {kKeyDown, kModNone, 0},
      {kKeyRight, kModNone, 0},  // full screen on
      {kKeyLeft, kModNone, 0},   // and off
  };
  for (const Step &s : walk) {
    key(s.key, s.mod);
    EXPECT_EQ(options()->getfocus(), s.focus) << cKeyboard::keyname(s.key);
  }
  EXPECT_EQ(saved("SCREEN").value_or(""), "0");
  Input::padHat(0, SDL_HAT_DOWN);
  frame();
  Input::padHat(0, SDL_HAT_CENTERED);
  frame();
  EXPECT_EQ(options()->getfocus(), 1);
  // Two presses within one frame are two steps, from a pad as from the keys.
  for (int press = 0; press < 2; press++) {
    Input::padHat(0, SDL_HAT_DOWN);
    Input::padHat(0, SDL_HAT_CENTERED);
  }
  frame();
  EXPECT_EQ(options()->getfocus(), 3);
  for (int press = 0; press < 2; press++) {
    Input::keyDown(kKeyUp);
    Input::keyUp(kKeyUp);
  }
  frame();
  EXPECT_EQ(options()->getfocus(), 1);

  // The mouse takes the focus, and a click chooses the row under it.
  const SDL_Rect flash = options()->rowrect(cOptions::kRowFlash);
  Input::mouseMove(flash.x + 10, flash.y + 4);
  Input::mouseDown(flash.x + 10, flash.y + 4);
  stdoutOf([this] { frame(); });
  Input::mouseUp(flash.x + 10, flash.y + 4);
  frame();
  EXPECT_EQ(options()->getfocus(), cOptions::kRowFlash);
  EXPECT_EQ(saved("FLASH").value_or(""), "2");

  // A key row waits for its key; Escape cancels the wait, not the screen.
  for (int i = cOptions::kRowFlash; i < cOptions::kRowP1Fire; i++) key(kKeyDown);
  key(kKeyReturn);
  EXPECT_TRUE(options()->waiting());
  key(kKeyEscape);
  EXPECT_FALSE(options()->waiting());
  EXPECT_TRUE(alive);
  EXPECT_FALSE(saved("P1_SHOT"));
  key(kKeySpace);
  stdoutOf([this] { key(kKeyLCtrl); });
  EXPECT_EQ(options()->getmessage(), "LEFT CTRL IS IN USE: PLAYER TWO FIRE");
  key(kKeySpace);
  stdoutOf([this] { key(kKeyZ); });
  EXPECT_EQ(saved("P1_SHOT").value_or(""), "122");
  EXPECT_EQ(cSystem::getInstance()->getkeymap(0).shot, kKeyZ);

  Input::keyDown(kKeyEscape);
  frame();
  EXPECT_FALSE(alive) << "Escape leaves the screen";
}

// Whatever the number of rows, the focused one shows between the title and the
// message line, and no two rows on the screen overlap.
TEST_F(Options, TheFocusedRowAlwaysShowsAboveTheMessageLine) {
  constexpr int kTitleBottom = 30, kMessageY = 428;
  for (int focus = 0; focus < cOptions::kNumRows + 2; focus++) {
    SCOPED_TRACE(focus);
    const SDL_Rect rect = options()->rowrect(options()->getfocus());
    EXPECT_TRUE(options()->rowshown(options()->getfocus()));
    EXPECT_GT(rect.y, kTitleBottom);
    EXPECT_LT(rect.h, kMessageY);
    int lastbottom = -1;
    for (int row = 0; row < cOptions::kNumRows; row++) {
      if (!options()->rowshown(row)) continue;
      EXPECT_GT(options()->rowrect(row).y, lastbottom) << "row " << row;
      lastbottom = options()->rowrect(row).h;
    }
    // Without a message, the line under the rows tells what the focused one does.
    Probe::clearTexts();
    options()->render(video.screen());
    const Probe::Text *help = Probe::findText(cOptions::helptext(options()->getfocus()));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->y, kMessageY);
    EXPECT_GE(help->x, 0) << "fits the screen";
    key(kKeyDown);
  }
  EXPECT_EQ(options()->getfocus(), 2) << "round once, and two more";
}

TEST_F(Options, TheMainMenusOptionsOpensTheScreenAndEscapeComesBack) {
  cMenu *menu = cMenu::getInstance();
  menu->setmenustate(cMenu::kStateMain);
  const auto menuframe = [menu] {
    FakeClock::advance(20);
    cKeyboard::getInstance()->update();
    menu->update();
  };
  for (int k : {kKeyTab, kKeyReturn, kKeyDown}) {
    Input::keyDown(k);
    menuframe();
    Input::keyUp(k);
    menuframe();
  }
  EXPECT_EQ(menu->getmenustate(), cMenu::kStateOptions);
  EXPECT_EQ(options()->getfocus(), 1) << "the screen starts on its first row";
  Input::keyDown(kKeyEscape);
  menuframe();
  EXPECT_EQ(menu->getmenustate(), cMenu::kStateMain);
  EXPECT_EQ(menu->getfocus(), 2) << "back on OPTIONS";
}
}  // namespace

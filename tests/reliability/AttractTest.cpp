// SPDX-FileCopyrightText: 2024 Mirelux Interactive
// SPDX-License-Identifier: GPL-3.0-or-later
// The attract mode on the real start-up, menu and main loop, with the demo
// the build recorded, on a copy of the shipped data: when the title pictures
// play it, what ends it, and what a demo that cannot be played leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "core/cReplay.h"
#include "core/cReplayDeck.h"
#include "core/cSystem.h"
#include "frontend/cMenu.h"
#include "platform/cDataDir.h"
#include "players/cPlayerMan.h"
#include "tests/harness/CaptureStdout.h"
#include "tests/harness/FakeClock.h"
#include "tests/harness/Input.h"
#include "tests/harness/PlayManagers.h"
#include "tests/reliability/DataCopy.h"
#include "tests/reliability/FlipHook.h"

namespace {
constexpr Uint32 kStartMs = 100000;
constexpr Uint32 kFrameMs = 20;    // the game's pacing, every frame on the fake clock
constexpr Uint32 kIdleMs = 30000;  // ms, as the player is told
constexpr long kLimitFrames = 20000;

// A frame as the hook saw it, shown and about to poll its input.
struct sSeen {
  Uint32 ms;
  bool demo;  // the demo is playing
  int menustate;
};

bool demoplaying() {
  return cReplayDeck::getInstance()->playing() &&
         cSystem::getInstance()->getgamestate() == cSystem::kStatePlay;
}

class Attract : public ::testing::Test {
 protected:
  void SetUp() override {
    const char *source = std::getenv("VANTORIX_DATADIR");
    ASSERT_NE(source, nullptr);
    sourcedir = source;
    data = std::make_unique<DataCopy>(sourcedir);
    setenv("VANTORIX_DATADIR", data->root().c_str(), 1);
  }
  void TearDown() override { setenv("VANTORIX_DATADIR", sourcedir.c_str(), 1); }

  // The game from its start-up, `frame` called after every frame until it
  // returns true; then the game quits. What the main loop printed.
  static std::string run(const std::function<bool(const sSeen &)> &frame) {
    FakeClock::set(kStartMs);
    bool started = false;
    const std::string startup = stdoutOf([&] { started = cSystem::getInstance()->init(); });
    EXPECT_TRUE(started) << startup;
    long frames = 0;
    FlipHook::set([&] {
      const sSeen seen{FakeClock::now(), demoplaying(), cMenu::getInstance()->getmenustate()};
      if (frame(seen) || ++frames > kLimitFrames) cSystem::getInstance()->quitgame();
    });
    std::string printed = stdoutOf([] {
      if (cSystem::getInstance()->getgamestate() != cSystem::kStateQuit)
        cSystem::getInstance()->gameLoop();
    });
    FlipHook::set(nullptr);
    EXPECT_LE(frames, kLimitFrames) << "the script did not finish";
    dropPlayManagers();
    stdoutOf([] { cSystem::delInstance(); });
    return printed;
  }

  static void tap(int key) {
    Input::keyDown(key);
    Input::keyUp(key);
  }

  std::unique_ptr<DataCopy> data;
  std::string sourcedir;
};
}  // namespace

// On either picture, from the last input on: still the picture at 29 s, the
// demo in the frame that reaches 30 s.
TEST_F(Attract, EitherTitlePictureLeftIdleForThirtySecondsPlaysTheDemo) {
  for (const int picture : {cMenu::kStateMaker, cMenu::kStateTitle}) {
    SCOPED_TRACE(picture);
    bool idle = false;
    Uint32 since = 0, started = 0;
    int at29 = -1;
    bool demoat29 = true;
    run([&](const sSeen &f) {
      if (!idle && f.menustate != picture) {
        tap(kKeySpace);  // the maker's picture to the title
        return false;
      }
      if (!idle) {
        idle = true;
        since = f.ms;
      }
      if (at29 < 0 && f.ms - since >= kIdleMs - 1000) {
        at29 = f.menustate;
        demoat29 = f.demo;
      }
      if (!f.demo) return false;
      started = f.ms;
      return true;
    });
    EXPECT_EQ(at29, picture);
    EXPECT_FALSE(demoat29);
    EXPECT_GE(started - since, kIdleMs);
    EXPECT_LT(started - since, kIdleMs + kFrameMs);
  }
}

// A key or a click ends the demo in the next frame, back on the title, and
// does nothing more there; the idle time starts over.
TEST_F(Attract, KeyOrClickEndsTheDemoOnTheTitleAndTheCountStartsOver) {
  struct sCase {
    const char *name;
    std::function<void()> press;
  };
  const sCase cases[] = {
      {"letter", [] { tap(kKeyA); }},
      {"space", [] { tap(kKeySpace); }},    // which on the title would open the main menu
      {"escape", [] { tap(kKeyEscape); }},  // which on the title would quit
      {"click",
       [] {
         Input::mouseDown(320, 240);
         Input::mouseUp(320, 240);
       }},
  };
  constexpr int kPlayFrames = 50;  // of the demo before the press
  for (const sCase &c : cases) {
    SCOPED_TRACE(c.name);
    int demoframes = 0, afterpress = -1, screenafter = -1;
    bool demoafter = true, lefttitle = false;
    Uint32 back = 0, again = 0;
    run([&](const sSeen &f) {
      if (afterpress < 0) {
        if (f.demo && ++demoframes == kPlayFrames) {
          c.press();
          afterpress = 0;
        }
        return false;
      }
      if (afterpress++ == 0) {
        demoafter = f.demo;
        screenafter = f.menustate;
        back = f.ms;
        return false;
      }
      lefttitle = lefttitle || (!f.demo && f.menustate != cMenu::kStateTitle);
      if (!f.demo) return false;
      again = f.ms;
      return true;
    });
    EXPECT_FALSE(demoafter);
    EXPECT_EQ(screenafter, cMenu::kStateTitle);
    EXPECT_FALSE(lefttitle);
    EXPECT_GE(again - back, kIdleMs);
    EXPECT_LT(again - back, kIdleMs + kFrameMs);
  }
}

// The shipped demo on the game's own code: every recorded frame, the game it
// recorded over with the score it recorded, then the title again.
TEST_F(Attract, DemoPlaysToItsEndWithItsScoreAndReturnsToTheTitle) {
  cReplay demo;
  ASSERT_EQ(cReplay::load(data->path(cMenu::kDemoFile), demo), cReplay::eRefusal::kNone);
  EXPECT_EQ(demo.row.table, -1);
  EXPECT_EQ(demo.setup.mode, number(GameMode::kSuicide));
  ASSERT_FALSE(demo.lengths.empty());
  size_t shown = 0;
  int score = -1, after = -1;
  bool over = false;
  const std::string printed = run([&](const sSeen &f) {
    if (f.demo) {
      ++shown;
      score = cPlayerMan::getInstance()->getscore(0);
      over = over || cSystem::getInstance()->getgameover();
      return false;
    }
    if (shown == 0) return false;
    after = f.menustate;
    return true;
  });
  // One frame more than recorded would be a game that ran past its recording.
  EXPECT_EQ(shown, demo.lengths.size());
  EXPECT_TRUE(over);
  EXPECT_EQ(score, demo.row.score);
  EXPECT_EQ(after, cMenu::kStateTitle);
  EXPECT_EQ(printed.find("demo"), std::string::npos) << printed;
}

// A demo that cannot be played gives its one line once and the title stays.
TEST_F(Attract, DemoThatCannotBePlayedSaysSoOnceAndTheTitleStays) {
  struct sCase {
    const char *name;
    std::function<void(const DataCopy &)> spoil;
    const char *reason;
  };
  // In this order: each case spoils the copy the one before left.
  const sCase cases[] = {
      {"damaged",
       [](const DataCopy &d) {
         std::string bytes = d.read(cMenu::kDemoFile);
         bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x5a);
         d.put(cMenu::kDemoFile, bytes);
       },
       "damaged"},
      {"too large",
       [](const DataCopy &d) {
         d.put(cMenu::kDemoFile, std::string(cReplay::kMaxFileBytes + 1, 'x'));
       },
       "too large"},
      {"missing", [](const DataCopy &d) { d.remove(cMenu::kDemoFile); }, "unreadable"},
  };
  constexpr Uint32 kWatchMs = 3 * kIdleMs;
  for (const sCase &c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil(*data);
    bool demo = false, moved = false;
    Uint32 first = 0;
    const std::string printed = run([&](const sSeen &f) {
      if (first == 0) first = f.ms;
      demo = demo || f.demo;
      moved = moved || f.menustate != cMenu::kStateMaker;
      return f.ms - first >= kWatchMs;
    });
    EXPECT_EQ(printed, "no demo: " + cDataDir::path(cMenu::kDemoFile) + ": " + c.reason + "\n");
    EXPECT_FALSE(demo);
    EXPECT_FALSE(moved);
  }
}
